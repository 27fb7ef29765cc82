/*
 * Turns JSON into field values and back, and gathers what went wrong while loading. References go
 * through the load context: resolve_ref looks file ids up in its table of loaded things, and
 * write_ref does the reverse, falling back to a live slot when there is no id. The binder's
 * reporting methods all end in report_problem, which adds to the context's report or, without one,
 * just logs. The number readers test range before converting and return false on a misfit, leaving
 * the reaction to the caller.
 */
#include "engine/scene/field_binder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/json_util.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace eng {

namespace {

// Limits log lines, not the report, which goes on storing and counting problems beyond this.
constexpr size_t kLoggedProblems = 100;

// Edits (insert, delete, replace, swap of neighbours) from a to b.
size_t edit_distance(const std::string& a, const std::string& b) {
  // The table is stored row by row: d[i * w + j] is the cost of turning the first i letters of a
  // into the first j letters of b.
  const size_t w = b.size() + 1;
  std::vector<size_t> d((a.size() + 1) * w);
  // Turning i letters into nothing takes i deletions; the next line does the same for insertions.
  // These edges feed every later cell.
  for (size_t i = 0; i <= a.size(); ++i) d[i * w] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[j] = j;
  for (size_t i = 1; i <= a.size(); ++i)
    for (size_t j = 1; j <= b.size(); ++j) {
      // The cheapest of deleting a letter, inserting one, or replacing one, where equal letters
      // cost nothing.
      size_t v = std::min({d[(i - 1) * w + j] + 1, d[i * w + j - 1] + 1,
                           d[(i - 1) * w + j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // A swap counts as one edit: "ab" to "ba" costs 1 here and would cost 2 by replacement. The
      // i and j tests keep the look two rows and columns back inside the table.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) v = std::min(v, d[(i - 2) * w + j - 2] + 1);
      d[i * w + j] = v;
    }
  return d[a.size() * w + b.size()];
}

// The closest of `known` to `name` when the two differ by little (a slip of one or two letters).
std::string nearest(const std::string& name, const std::set<std::string>& known) {
  // Time and table size grow with the product of both lengths, so very long names from the
  // document are not compared.
  if (name.size() > 200) return {};
  std::string best;
  size_t best_d = std::string::npos;
  for (const auto& k : known) {
    const size_t d = edit_distance(name, k);
    // Strictly less, so among equally close names the first in set order wins.
    if (d < best_d) {
      best_d = d;
      best = k;
    }
  }
  // About one slip in three letters, at most three.
  const size_t limit = std::min<size_t>(3, std::max(name.size(), best.size()) / 3);
  // For "sped" and "speed" the distance is 1 and the limit 5 / 3 = 1, so it is offered. Two-letter
  // names have a limit of 0 and get no suggestion. With no known names best_d stays at its maximum
  // and the result is empty.
  return best_d <= limit ? best : std::string();
}

}  // namespace

std::string LoadContext::object_path() const { return object ? object->path() : std::string(); }

void report_problem(LoadContext* ctx, const std::string& object, const std::string& component,
                    const std::string& field, const std::string& message, ProblemKind kind) {
  // Names and values come from the document: bounded and escaped.
  LoadProblem p{ctx ? ctx->file : std::string(), safe_text(object, 200), safe_text(component, 80),
                safe_text(field, 120), safe_text(message, 300)};
  LoadReport* rep = ctx ? ctx->report : nullptr;
  // Without a report there is nowhere to remember earlier problems, so each one is logged.
  if (!rep) {
    log_warning(p.text(), object);
    return;
  }
  // The zero bytes keep the parts apart, so "a" + "bc" and "ab" + "c" give different keys. The
  // message is not in the key: a second problem on the same field is neither counted nor stored.
  std::string key = p.file;
  for (const std::string* part : {&object, &component, &field}) key.append(1, '\0').append(*part);
  if (!rep->problem_keys.insert(std::move(key)).second) return;
  switch (kind) {
    case ProblemKind::UnknownType: ++rep->unknown_types; break;
    case ProblemKind::BadField: ++rep->bad_fields; break;
    case ProblemKind::Dangling: ++rep->dangling_refs; break;
    case ProblemKind::UnknownField: ++rep->unknown_fields; break;
    case ProblemKind::BadEvent: ++rep->bad_events; break;
  }
  rep->problems.push_back(p);
  // Tested after the push: the 100th problem is still logged, the 101st writes the closing notice,
  // and later ones write nothing.
  if (rep->problems.size() <= kLoggedProblems) log_warning(p.text(), object);
  else if (rep->problems.size() == kLoggedProblems + 1)
    log_warning(p.file + ": more problems; they are counted but not logged", object);
}

// Reports against the field being bound now, with the prefix of the enclosing binders; bad_field
// is given the name instead.
void FieldBinder::problem(const std::string& message, ProblemKind kind) {
  report_problem(ctx_, ctx_ ? ctx_->object_path() : std::string(), ctx_ ? ctx_->component_type : std::string(),
                 prefix_ + current_, message, kind);
}

void FieldBinder::bad_field(const std::string& name, const std::string& got) {
  report_problem(ctx_, ctx_ ? ctx_->object_path() : std::string(), ctx_ ? ctx_->component_type : std::string(),
                 prefix_ + name, "bad value: got " + got + ", keeping the default", ProblemKind::BadField);
}

void FieldBinder::dangling(const std::string& what) {
  problem("dangling reference: " + what, ProblemKind::Dangling);
}

// Must run after the type has asked for its fields: a key not yet in asked_ is reported as
// unknown. The suggestions come from the same set.
void FieldBinder::check_unasked() {
  if (mode_ != Mode::Read || !in_ || !in_->is_object()) return;
  for (const auto& [key, value] : in_->items()) {
    if (asked_.count(key)) continue;
    std::string msg = "unknown field";
    const std::string near = nearest(key, asked_);
    if (!near.empty()) msg += "; did you mean \"" + near + "\"?";
    report_problem(ctx_, ctx_ ? ctx_->object_path() : std::string(), ctx_ ? ctx_->component_type : std::string(),
                   prefix_ + safe_text(key, 80), msg, ProblemKind::UnknownField);
  }
}

FieldBinder FieldBinder::nested(const nlohmann::json* in) const {
  FieldBinder sub(mode_, in, nullptr, ctx_);
  // Makes names in messages full paths: prefix "a." with current field "b" gives "a.b." for the
  // inner binder. The shared context puts inner problems into the same report.
  sub.prefix_ = prefix_ + current_ + ".";
  return sub;
}

void FieldBinder::list_field(const char* name, std::string kind, const nlohmann::json& value) {
  // The first listing of a name wins; a later one with the same name is ignored.
  for (const auto& f : *listing_)
    if (f.name == name) return;
  listing_->push_back({name, std::move(kind), value});
}

// Accepts whole numbers and non-empty strings, and leaves out untouched otherwise. The two kinds
// stay distinct, so 7 and "7" are different ids.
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
  return quote_text(std::get<std::string>(id), 80);
}

// ok turns false for a malformed reference only. A null reference, or a well-formed id that is not
// found, gives null with ok still true; the latter is reported here as dangling, so callers need
// not report it again.
Trackable* FieldBinder::resolve_ref(const nlohmann::json& j, bool& ok) {
  ok = true;
  if (j.is_null()) return nullptr;
  if (!j.is_object()) {
    ok = false;
    return nullptr;
  }
  // Tested before "ref" and resolved without the id table, so it works without a context.
  if (auto it = j.find("ext"); it != j.end()) {
    // A live object outside a copied subtree.
    uint32_t slot = 0, gen = 0;
    if (!it->is_array() || it->size() != 2 || !to_uint32((*it)[0], slot) || !to_uint32((*it)[1], gen)) {
      ok = false;
      return nullptr;
    }
    return detail::slots().resolve(slot, gen);
  }
  auto it = j.find("ref");
  if (it == j.end()) { ok = false; return nullptr; }
  // An explicit {"ref": null} means no target, unlike an object with neither key, which is
  // malformed.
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

// Writes the forms resolve_ref reads: null, {"ref": id} for things that have an id in the context,
// or {"ext": [slot, generation]} for others.
nlohmann::json FieldBinder::write_ref(const Trackable* t) {
  if (!t) return nullptr;
  if (ctx_) {
    // A transform is written as its object.
    const Trackable* key = t;
    if (auto* tr = dynamic_cast<const Transform*>(t)) key = tr->object();
    auto it = ctx_->out_ids.find(key);
    if (it != ctx_->out_ids.end()) return nlohmann::json{{"ref", it->second}};
    // The fallback below then names the object too, not the transform.
    t = key;
  }
  return nlohmann::json{{"ext", {t->slot_index(), t->slot_gen()}}};
}

bool json_to_float(const nlohmann::json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  // Converting a double outside float's range is undefined.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

bool to_uint32(const nlohmann::json& j, uint32_t& out) {
  int64_t v = 0;
  // json_to_int also takes whole floats, so 4.0 passes; -1 and 4294967296 are refused before the
  // cast could wrap them.
  if (!json_to_int(j, v) || v < 0 || v > std::numeric_limits<uint32_t>::max()) return false;
  out = static_cast<uint32_t>(v);
  return true;
}

bool json_to_int(const nlohmann::json& j, int64_t& out) {
  // Must come before the next test, which is true for unsigned values as well: read as signed,
  // 2^63 would turn negative.
  if (j.is_number_unsigned()) {
    const uint64_t u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    out = static_cast<int64_t>(u);
    return true;
  }
  if (j.is_number_integer()) {
    out = j.get<int64_t>();
    return true;
  }
  if (j.is_number_float()) {
    // Whole numbers only, inside int64's range (-2^63 <= d < 2^63), checked before converting.
    const double d = j.get<double>();
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused. 2.0 gives 2, while 2.5 fails the truncation test.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0) || d != std::trunc(d)) return false;
    out = static_cast<int64_t>(d);
    return true;
  }
  return false;
}

// out needs room for max_n floats. Elements not present keep the caller's values, and a failure
// midway leaves the earlier ones already written, so callers should pass a scratch array.
bool read_floats(const nlohmann::json& j, float* out, size_t min_n, size_t max_n) {
  if (!j.is_array() || j.size() < min_n || j.size() > max_n) return false;
  for (size_t i = 0; i < j.size(); ++i)
    if (!json_to_float(j[i], out[i])) return false;
  return true;
}

// The result is typed Trackable but points to an Object or is null; ref_to_transform and the event
// list rely on that when they cast it down.
Trackable* ref_to_object(Trackable* t) {
  if (auto* o = dynamic_cast<Object*>(t)) return o;
  if (auto* c = dynamic_cast<Component*>(t)) return c->object();
  if (auto* tr = dynamic_cast<Transform*>(t)) return tr->object();
  return nullptr;
}

Trackable* ref_to_transform(Trackable* t) {
  auto* o = static_cast<Object*>(ref_to_object(t));
  return o ? &o->transform() : nullptr;
}

static bool wrap_from(const nlohmann::json& j, const char* key, WrapMode& m) {
  auto it = j.find(key);
  // A missing key counts as success and leaves m alone, so the caller's default stands; an unknown
  // name or a non-string fails.
  if (it == j.end()) return true;
  if (!it->is_string()) return false;
  const std::string s = it->get<std::string>();
  if (s == "clamp") m = WrapMode::Clamp;
  else if (s == "loop") m = WrapMode::Loop;
  else if (s == "pingpong" || s == "ping_pong" || s == "ping-pong") m = WrapMode::PingPong;
  else return false;
  return true;
}

// Gives one spelling per mode, each of which wrap_from accepts.
static const char* wrap_name(WrapMode m) {
  switch (m) {
    case WrapMode::Clamp: return "clamp";
    case WrapMode::Loop: return "loop";
    case WrapMode::PingPong: return "pingpong";
  }
  return "clamp";
}

// Everything is read into locals and v is assigned last, so a fault in any key or mode leaves the
// curve as it was.
bool FieldIO<AnimationCurve>::read(const nlohmann::json& j, AnimationCurve& v, FieldBinder&) {
  if (!j.is_object() || !j.contains("keys") || !j["keys"].is_array()) return false;
  std::vector<CurveKey> keys;
  for (const auto& k : j["keys"]) {
    // Reset for each key, so tangents left out are 0: [1, 5] gives time 1, value 5 and flat
    // tangents, and [1, 5, 2] sets just the in tangent.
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
  nlohmann::json keys = nlohmann::json::array();
  // Writes all four numbers even when the tangents are 0, within the two to four that read
  // accepts.
  for (const auto& k : v.keys()) keys.push_back({k.time, k.value, k.in_tangent, k.out_tangent});
  return {{"keys", keys}, {"pre", wrap_name(v.pre_wrap())}, {"post", wrap_name(v.post_wrap())}};
}

}  // namespace eng
