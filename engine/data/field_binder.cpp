/*
 * Converts references, float lists and animation curves between JSON and live values, and reports
 * bad ones. A reference takes one of two forms: "ref" holds a file id looked up in the load
 * context, and "ext" holds the slot index and generation of a live object. The context is
 * optional; without it, problems are still logged but not counted. Malformed input is signalled to
 * the caller, while a well-formed id that matches nothing is reported here and becomes null.
 */
#include "engine/data/field_binder.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace eng {

// With path "Yard/Gate", type "Mover" and field "speed" this gives "Yard/Gate Mover.speed";
// without a context, just the field.
static std::string where_of(const LoadContext* ctx, const std::string& field) {
  if (!ctx) return field;
  std::string w = ctx->object_path;
  if (!ctx->component_type.empty()) w += " " + ctx->component_type;
  if (!field.empty()) w += "." + field;
  return w;
}

void FieldBinder::bad_field(const std::string& name, const std::string& got) {
  if (ctx_ && ctx_->report) ++ctx_->report->bad_fields;
  log_warning("Bad field value at " + where_of(ctx_, name) + ": got " + got + ", keeping the default",
              ctx_ ? ctx_->object_path : std::string());
}

// Needs listing_ to be set. The first entry under a name wins and later ones are ignored.
void FieldBinder::list_field(const char* name, std::string kind, const nlohmann::json& value) {
  for (const auto& f : *listing_)
    if (f.name == name) return;
  listing_->push_back({name, std::move(kind), value});
}

void FieldBinder::dangling(const std::string& what) {
  if (ctx_ && ctx_->report) ++ctx_->report->dangling_refs;
  log_warning("Dangling reference at " + where_of(ctx_, "") + ": " + what, ctx_ ? ctx_->object_path : std::string());
}

// Accepts an integer or a non-empty string and leaves out untouched otherwise. The number 7 and
// the string "7" are different ids.
bool file_id_of(const nlohmann::json& j, FileId& out) {
  if (j.is_number_integer()) {
    out = j.get<int64_t>();
    return true;
  }
  if (j.is_string() && !j.get_ref<const std::string&>().empty()) {
    out = j.get<std::string>();
    return true;
  }
  return false;
}

std::string file_id_text(const FileId& id) {
  if (const auto* n = std::get_if<int64_t>(&id)) return std::to_string(*n);
  // Dumped as JSON, so a string id appears in quotes and can be told from a number in messages.
  return nlohmann::json(std::get<std::string>(id)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// ok turns false only for a malformed value. A null result with ok true means an explicit null, a
// "ref" read without a context, an id not found or a slot that resolves to nothing.
Trackable* FieldBinder::resolve_ref(const nlohmann::json& j, bool& ok) {
  ok = true;
  if (j.is_null()) return nullptr;
  if (!j.is_object()) {
    ok = false;
    return nullptr;
  }
  if (auto it = j.find("ext"); it != j.end()) {
    // A live object outside a copied subtree.
    if (!it->is_array() || it->size() != 2) { ok = false; return nullptr; }
    return detail::slots().resolve((*it)[0].get<uint32_t>(), (*it)[1].get<uint32_t>());
  }
  auto it = j.find("ref");
  if (it == j.end()) { ok = false; return nullptr; }
  if (it->is_null()) return nullptr;
  FileId id;
  if (!file_id_of(*it, id)) { ok = false; return nullptr; }
  if (!ctx_) return nullptr;
  auto f = ctx_->ids.find(id);
  if (f == ctx_->ids.end()) {
    dangling("no object or component with id " + file_id_text(id));
    return nullptr;
  }
  return f->second;
}

nlohmann::json FieldBinder::write_ref(const Trackable* t) {
  // Becomes JSON null, which resolve_ref reads back as a valid empty reference.
  if (!t) return nullptr;
  if (ctx_) {
    // A transform is written as its object.
    const Trackable* key = t;
    if (auto* tr = dynamic_cast<const Transform*>(t)) key = tr->object();
    auto it = ctx_->out_ids.find(key);
    if (it != ctx_->out_ids.end()) return nlohmann::json{{"ref", it->second}};
    // The fallback below then also stores the object's slot in place of the transform's;
    // ref_to_transform can get back from the object to its transform.
    t = key;
  }
  return nlohmann::json{{"ext", {t->slot_index(), t->slot_gen()}}};
}

// out needs room for max_n floats. Elements beyond the array's length keep the caller's values,
// and a failure midway leaves the earlier ones overwritten.
bool read_floats(const nlohmann::json& j, float* out, size_t min_n, size_t max_n) {
  if (!j.is_array() || j.size() < min_n || j.size() > max_n) return false;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

Trackable* ref_to_object(Trackable* t) {
  if (auto* o = dynamic_cast<Object*>(t)) return o;
  if (auto* c = dynamic_cast<Component*>(t)) return c->object();
  if (auto* tr = dynamic_cast<Transform*>(t)) return tr->object();
  return nullptr;
}

Trackable* ref_to_transform(Trackable* t) {
  // The static_cast holds because ref_to_object returns either an Object or null.
  auto* o = static_cast<Object*>(ref_to_object(t));
  return o ? &o->transform() : nullptr;
}

static bool wrap_from(const nlohmann::json& j, const char* key, WrapMode& m) {
  auto it = j.find(key);
  // A missing key is not an error: m keeps the caller's default.
  if (it == j.end()) return true;
  if (!it->is_string()) return false;
  const std::string s = it->get<std::string>();
  if (s == "clamp") m = WrapMode::Clamp;
  else if (s == "loop") m = WrapMode::Loop;
  else if (s == "pingpong" || s == "ping_pong" || s == "ping-pong") m = WrapMode::PingPong;
  else return false;
  return true;
}

static const char* wrap_name(WrapMode m) {
  switch (m) {
    case WrapMode::Clamp: return "clamp";
    case WrapMode::Loop: return "loop";
    case WrapMode::PingPong: return "pingpong";
  }
  return "clamp";
}

// Works on local values and assigns v at the end, so a failed read leaves the curve unchanged.
bool FieldIO<AnimationCurve>::read(const nlohmann::json& j, AnimationCurve& v, FieldBinder&) {
  if (!j.is_object() || !j.contains("keys") || !j["keys"].is_array()) return false;
  std::vector<CurveKey> keys;
  for (const auto& k : j["keys"]) {
    // Tangents are optional and default to zero: [0.5, 2] is time 0.5, value 2 and two flat
    // tangents, while [0.5, 2, 1] sets the in tangent to 1.
    float f[4] = {0, 0, 0, 0};
    if (!read_floats(k, f, 2, 4)) return false;
    keys.push_back({f[0], f[1], f[2], f[3]});
  }
  WrapMode pre = WrapMode::Clamp, post = WrapMode::Clamp;
  if (!wrap_from(j, "pre", pre) || !wrap_from(j, "post", post)) return false;
  v = AnimationCurve(std::move(keys), pre, post);
  return true;
}

nlohmann::json FieldIO<AnimationCurve>::write(const AnimationCurve& v, FieldBinder&) {
  // Created explicitly as an array, so that a curve without keys is written as [] and not as null,
  // which read would refuse.
  nlohmann::json keys = nlohmann::json::array();
  for (const auto& k : v.keys()) keys.push_back({k.time, k.value, k.in_tangent, k.out_tangent});
  return {{"keys", keys}, {"pre", wrap_name(v.pre_wrap())}, {"post", wrap_name(v.post_wrap())}};
}

}  // namespace eng
