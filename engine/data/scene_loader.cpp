/*
 * Builds trees of objects from JSON documents, and writes live trees back to JSON so that they can
 * be copied by the same route. Text is parsed, then DocumentBuild creates and links the objects,
 * binds component fields and applies prefab overrides, in that order. A prefab instance recurses
 * through build_prefab, with a LoadContext carrying the shared report and the chain of prefabs
 * being built. Faults come in two strengths: a lesser one is reported and the value or entry
 * passed over, while a fatal one frees the linked objects and leaves an error in the result.
 */
#include "engine/data/scene_loader.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "engine/core/json_util.h"
#include "engine/core/log.h"
#include "engine/data/project.h"
#include "engine/scene/registry.h"

namespace eng {

namespace {

using json = nlohmann::json;

// Work put off until the document's ids are known. `fields` points into the parsed document, which
// must stay alive until bind_fields has run, and is null when the entry has no usable "fields".
// The component belongs to its object, not to this record.
struct PendingComponent {
  Component* c;
  const json* fields;
  std::string type;
};

}  // namespace

void free_unattached(std::vector<Object*>& roots) {
  // Objects never attached: no lifecycle ran, delete directly (children with their parents).
  std::vector<Object*> stack(roots.begin(), roots.end());
  // Parents enter this list before their children, and the loop below deletes from the back, so
  // children go first. For A with children B and C the list is A, C, B and the deletions run B, C,
  // A.
  std::vector<Object*> all;
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    all.push_back(o);
    for (Transform* c : o->transform().children()) stack.push_back(c->object());
  }
  for (auto it = all.rbegin(); it != all.rend(); ++it) delete *it;
  roots.clear();
}

namespace {

// A missing key counts as success and leaves `out` unchanged. The array starts from `out` so that
// a number read_floats does not fill keeps its value, and `out` is written only after the list was
// accepted.
bool read_vec3(const json& j, const char* key, Vec3& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  float f[3] = {out.x, out.y, out.z};
  if (!read_floats(*it, f, 2, 3)) return false;
  out = {f[0], f[1], f[2]};
  return true;
}

// Where a problem of an entry is: a fixed text ("objects[3]"), or an object's path, which is only
// made when there is a problem (a path costs as many steps as the object is deep).
std::string place_text(const std::string& s) { return s; }
std::string place_text(const Object& o) { return o.path(); }

// Reports a problem of an object entry (no component).
template <class Place>
void object_problem(LoadContext& ctx, const Place& place, const std::string& field, const std::string& msg,
                    ProblemKind kind = ProblemKind::BadField) {
  report_problem(&ctx, place_text(place), "", field, msg, kind);
}

std::string got(const json& j) { return std::string("got ") + j.type_name(); }

void read_transform(const json& t, Object& o, LoadContext& ctx) {
  if (!t.is_object()) {
    object_problem(ctx, o, "transform", "not an object (" + got(t) + "), keeping the defaults");
    return;
  }
  // Read into locals first, so one bad vector leaves the whole transform as it was. Missing keys
  // take these defaults, not the object's present values: an entry with just "p" also gets scale 1
  // and the rotation of zero angles, and this holds for a prefab instance too.
  Vec3 p{}, r{}, s{1, 1, 1};
  bool ok = read_vec3(t, "p", p) && read_vec3(t, "r", r) && read_vec3(t, "s", s);
  if (!ok) {
    object_problem(ctx, o, "transform", "bad transform, keeping the defaults");
    return;
  }
  Transform& tr = o.transform();
  tr.set_local_position(p);
  // A four-element "q" takes precedence over the Euler angles in "r". Its order is x, y, z, w, as
  // serialize_subtree writes it.
  if (auto q = t.find("q"); q != t.end() && q->is_array() && q->size() == 4) {
    float f[4];
    if (read_floats(*q, f, 4, 4)) tr.set_local_rotation(Quat{f[0], f[1], f[2], f[3]});
  } else {
    tr.set_local_rotation(Quat::euler(r));
  }
  tr.set_local_scale(s);
}

void read_rect(const json& j, Object& o, LoadContext& ctx) {
  if (!j.is_object()) {
    object_problem(ctx, o.path(), "rect", "not an object (" + got(j) + "), keeping the defaults");
    return;
  }
  // Fields are judged one by one: a bad one is reported and keeps its default while the others
  // still apply. The object receives a rectangle even from an empty entry.
  RectData r;
  auto v2 = [&](const char* k, Vec2& out) {
    auto it = j.find(k);
    if (it != j.end() && !read_floats(*it, &out.x, 2, 2))
      object_problem(ctx, o.path(), std::string("rect.") + k, "needs two numbers, keeping the default");
  };
  v2("anchor_min", r.anchor_min);
  v2("anchor_max", r.anchor_max);
  v2("pivot", r.pivot);
  v2("pos", r.anchored_position);
  v2("size", r.size_delta);
  o.rect() = r;
}

// Follows child names separated by '/' and returns null at the first one not found; an empty path
// means the root itself. For "Body/Arm" the first turn takes characters 0 to 3, the second starts
// at 5 and ends the loop because e has reached the end. A child whose own name contains '/' cannot
// be reached.
Object* find_by_relative_path(Object* root, const std::string& path) {
  if (path.empty()) return root;
  Object* cur = root;
  size_t b = 0;
  while (b <= path.size()) {
    size_t e = path.find('/', b);
    if (e == std::string::npos) e = path.size();
    const std::string part = path.substr(b, e - b);
    Transform* c = cur->transform().find_child(part);
    if (!c) return nullptr;
    cur = c->object();
    b = e + 1;
    if (e == path.size()) break;
  }
  return cur;
}

// A string member, when present: false (reported) when it is of another type.
template <class Place>
bool optional_string(const json& e, const char* key, std::string& out, LoadContext& ctx, const Place& place,
                     const std::string& field) {
  // A missing key returns true with `out` untouched, so a caller that must tell absent from
  // present tests contains() as well.
  auto it = e.find(key);
  if (it == e.end()) return true;
  if (!it->is_string()) {
    object_problem(ctx, place, field, std::string("\"") + key + "\" needs a string, " + got(*it));
    return false;
  }
  out = it->get<std::string>();
  return true;
}

// Works on a prefab copy whose own fields and overrides are already in place, so what is set here
// wins. An entry with "component" sets one field of that component; one without it can set the
// target's active state and name. Entries run in array order, and a bad one is reported without
// stopping the rest.
void apply_overrides(Object* root, const json& overrides, LoadContext& outer) {
  if (!overrides.is_array()) {
    object_problem(outer, root->path(), "overrides", "needs an array, " + got(overrides));
    return;
  }
  for (size_t i = 0; i < overrides.size(); ++i) {
    const json& ov = overrides[i];
    const std::string at = "overrides[" + std::to_string(i) + "]";
    if (!ov.is_object()) {
      object_problem(outer, root->path(), at, "needs an object, " + got(ov) + "; skipped");
      continue;
    }
    std::string path;
    if (!optional_string(ov, "path", path, outer, root->path(), at)) continue;
    Object* target = find_by_relative_path(root, path);
    if (!target) {
      object_problem(outer, root->path(), at, "override skipped: no child " + quote_text(path), ProblemKind::Dangling);
      continue;
    }
    if (ov.contains("component")) {
      std::string type, field;
      if (!optional_string(ov, "component", type, outer, root->path(), at)) continue;
      if (!optional_string(ov, "field", field, outer, root->path(), at)) continue;
      int64_t index = 0;
      if (auto ix = ov.find("index"); ix != ov.end()) {
        if (!ix->is_number_integer()) {
          object_problem(outer, root->path(), at, "\"index\" needs an integer, " + got(*ix) + "; skipped");
          continue;
        }
        index = ix->get<int64_t>();
      }
      int64_t seen = 0;
      Component* comp = nullptr;
      // "index" counts among components of the same type name, since seen++ runs just on a type
      // match. On an object with types A, B, B, asking for B with index 1 picks the third
      // component. A negative index matches nothing.
      for (auto& c : target->components())
        if (c->class_info().name == type && seen++ == index) comp = c.get();
      if (!comp || field.empty()) {
        object_problem(outer, target->path(), at,
                       "override skipped: " + (comp ? std::string("no \"field\"") : "no component " + quote_text(type) +
                                                                                        " #" + std::to_string(index)),
                       ProblemKind::Dangling);
        continue;
      }
      // The single value is wrapped as an object with one field, so describe() can read it the
      // same way as a full component entry. Without a "value" key the field is JSON null.
      json fields = json::object();
      fields[field] = ov.contains("value") ? ov["value"] : json();
      outer.object = target;
      outer.component_type = type;
      FieldBinder b(FieldBinder::Mode::Read, &fields, nullptr, &outer);
      comp->describe(b);
      b.check_unasked();
      outer.object = nullptr;
      outer.component_type.clear();
      continue;
    }
    if (auto a = ov.find("active"); a != ov.end()) {
      if (a->is_boolean()) target->set_active(a->get<bool>());
      else object_problem(outer, target->path(), at, "\"active\" needs true or false, " + got(*a));
    }
    std::string name;
    if (ov.contains("name") && optional_string(ov, "name", name, outer, target->path(), at)) target->set_name(name);
  }
}

void read_layer(const json& l, Object& o, LoadContext& ctx) {
  if (l.is_number_integer()) {
    // The range is checked on 64 bits, before the cast to int could change the value.
    const int64_t v = l.get<int64_t>();
    if (v < 0 || v > 31) object_problem(ctx, o.path(), "layer", "needs 0..31, got " + std::to_string(v));
    else o.set_layer(static_cast<int>(v));
  } else if (l.is_string()) {
    // Names resolve against project_settings(), so the project file has to be loaded before a
    // scene that uses its layer names. An unknown name leaves the layer unchanged.
    const int li = project_settings().layer_index(l.get<std::string>());
    if (li < 0) object_problem(ctx, o.path(), "layer", "unknown layer " + quote_text(l.get<std::string>()));
    else o.set_layer(li);
  } else {
    object_problem(ctx, o.path(), "layer", "needs a layer name or number, " + got(l));
  }
}

// Creates and attaches the components but leaves their fields to bind_fields, since a field may
// refer to an id further down the document. Unknown types and malformed entries are skipped; a
// repeated id sets `fatal`, which read_entry turns into a failed load.
void read_components(const json& list, Object& o, LoadContext& ctx, std::set<FileId>& seen,
                     std::vector<PendingComponent>& comps, std::string& fatal) {
  if (!list.is_array()) {
    object_problem(ctx, o.path(), "components", "needs an array, " + got(list));
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const json& cj = list[i];
    const std::string at = "components[" + std::to_string(i) + "]";
    if (!cj.is_object()) {
      object_problem(ctx, o.path(), at, "needs an object, " + got(cj) + "; skipped");
      continue;
    }
    auto t = cj.find("type");
    if (t == cj.end() || !t->is_string()) {
      object_problem(ctx, o.path(), at, "\"type\" needs a string" + (t == cj.end() ? std::string() : ", " + got(*t)) +
                                            "; skipped");
      continue;
    }
    const std::string type = t->get<std::string>();
    std::unique_ptr<Component> c = registry().create(type);
    if (!c) {
      report_problem(&ctx, o.path(), safe_text(type, 80), "", "unknown component type; skipped",
                     ProblemKind::UnknownType);
      continue;
    }
    if (auto en = cj.find("enabled"); en != cj.end()) {
      if (en->is_boolean()) c->enabled_ref() = en->get<bool>();
      else report_problem(&ctx, o.path(), type, "enabled", "needs true or false, " + got(*en), ProblemKind::BadField);
    }
    // Ownership passes to the object here, so freeing the object from now on frees the component
    // too. The raw pointer is kept for the id map and the pending list.
    Component* raw = o.add_component(std::move(c));
    // The id is optional, and an unreadable one is reported without dropping the component;
    // nothing can then refer to it by id. Objects and components share one set of ids, so a
    // component may not repeat an object's id either.
    if (auto id = cj.find("id"); id != cj.end()) {
      FileId cid;
      if (!file_id_of(*id, cid)) {
        report_problem(&ctx, o.path(), type, "id", "needs an integer or a string, " + got(*id), ProblemKind::BadField);
      } else if (!seen.insert(cid).second) {
        fatal = ctx.file + ": duplicate id " + file_id_text(cid);
        return;
      } else {
        ctx.ids[cid] = raw;
      }
    }
    const json* fields = nullptr;
    if (auto f = cj.find("fields"); f != cj.end()) {
      if (f->is_object()) fields = &*f;
      else report_problem(&ctx, o.path(), type, "fields", "needs an object, " + got(*f), ProblemKind::BadField);
    }
    comps.push_back({raw, fields, type});
  }
}

// The root of a prefab's objects once parents are resolved: exactly one, else nothing is kept.
void keep_one_root(BuiltObjects& b, const std::string& where) {
  // A build that has already failed keeps its own error. An object whose parent was not found is
  // kept at the top by place(), so inside a prefab it makes a second root and the prefab is
  // refused here.
  if (!b.report.ok || b.roots.size() == 1) return;
  b.report.ok = false;
  b.report.error = where + ": a prefab needs exactly one root object, found " + std::to_string(b.roots.size());
  free_unattached(b.roots);
}

std::string format_text(const json& f) {
  if (f.is_number_integer()) return std::to_string(f.get<int64_t>());
  if (f.is_string()) return quote_text(f.get<std::string>(), 40);
  return std::string("of type ") + f.type_name();
}

// One document built into objects, phase by phase (scene_loader.h): the objects, linked to their
// parents in file order; then the fields and references of their components, now that every id
// exists; then the overrides of prefab instances. Each step costs what its own entry holds, so a
// load is linear in the number of objects however deep they nest.
class DocumentBuild {
 public:
  DocumentBuild(const std::string& where, LoadContext* outer, BuiltObjects& out) : where_(where), out_(out) {
    if (outer) {
      // The outer ids are deliberately not taken over: ids belong to one document, so a prefab and
      // the scene around it may use the same ones without clashing.
      ctx_.clone_map = outer->clone_map;
      ctx_.open_prefabs = outer->open_prefabs;
    }
    // A prefab inside a scene counts its problems in the scene's report.
    ctx_.report = outer && outer->report ? outer->report : &out.report;
    ctx_.file = where;
  }

  void run(const json& doc) {
    // Fields and overrides can refer to ids anywhere in the document, so both wait until its
    // objects exist. When either step here returns false, the error is already in the result.
    if (!check_header(doc) || !create_objects(doc["objects"])) return;
    bind_fields();
    for (auto& [root, ov] : instances_)
      if (ov) apply_overrides(root, *ov, ctx_);
    // An instance counts as one object here, however many its prefab holds.
    out_.report.objects = static_cast<int>(created_.size());
    out_.depth = deepest_;
  }

 private:
  // Refused drops one entry and the load goes on. Failed means fail() has already run and the load
  // must stop.
  enum class Placed { Kept, Refused, Failed };

  // Frees what was made and fails the load.
  bool fail(const std::string& msg) {
    // Objects are reached through the roots, so one not linked yet must be freed by the caller
    // first, as place() does. The constant false lets callers end with "return fail(...)".
    free_unattached(out_.roots);
    out_.report.ok = false;
    out_.report.error = msg;
    return false;
  }

  bool check_header(const json& doc) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
      return fail(where_ + ": expected {\"format\": 1, \"objects\": [...]}");
    // A missing "format" is accepted. nlohmann compares numbers by value, so 1.0 passes as well as
    // 1.
    if (doc.contains("format") && doc["format"] != 1) return fail(where_ + ": unsupported format " + format_text(doc["format"]));
    return true;
  }

  // Makes a single pass in file order, which is why parents have to be listed before their
  // children. An entry of the wrong kind is skipped, but a missing, unreadable or repeated id
  // fails the whole load.
  bool create_objects(const json& objs) {
    for (size_t i = 0; i < objs.size(); ++i) {
      const json& e = objs[i];
      const std::string entry = "objects[" + std::to_string(i) + "]";
      if (!e.is_object()) {
        object_problem(ctx_, entry, "", "needs an object, " + got(e) + "; skipped");
        continue;
      }
      FileId id;
      if (!e.contains("id") || !file_id_of(e["id"], id))
        return fail(where_ + ": object #" + std::to_string(i) + " needs an \"id\" (an integer or a string)");
      if (!seen_.insert(id).second) return fail(where_ + ": duplicate id " + file_id_text(id));
      int levels = 1;  // of the entry itself: a prefab instance brings its prefab's
      Object* o = e.contains("prefab") ? make_instance(e, entry, levels) : make_object(e, entry);
      if (!o) continue;
      const Placed placed = place(*o, e, id, levels, i);
      if (placed == Placed::Failed) return false;
      if (placed == Placed::Refused) continue;
      // Registered after place(), so only a placed object can be found by id. A refused or skipped
      // one stays in seen_: its id may still not be reused, and entries naming it as parent are
      // reported and kept at the top.
      ctx_.ids[id] = o;
      created_.push_back(o);
      if (e.contains("prefab") && e.contains("overrides")) instances_.emplace_back(o, &e["overrides"]);
      if (!read_entry(e, *o)) return false;
    }
    return true;
  }

  // The caller holds the result until place() links it to a parent or to the roots. A "name" of
  // the wrong type is reported and the fallback name stays.
  Object* make_object(const json& e, const std::string& entry) {
    std::string name = "GameObject";
    optional_string(e, "name", name, ctx_, entry, "name");
    return new Object(name);
  }

  // The root of a prefab's copy (null when skipped); `levels` becomes the prefab's depth.
  Object* make_instance(const json& e, const std::string& entry, int& levels) {
    std::string path;
    if (!optional_string(e, "prefab", path, ctx_, entry, "prefab")) return nullptr;
    auto prefab = resources().load<Prefab>(path);
    if (!prefab) {
      object_problem(ctx_, entry, "prefab", "prefab instance skipped: cannot load " + quote_text(path), ProblemKind::Dangling);
      return nullptr;
    }
    // open_prefabs is the chain of prefabs being built: if A holds B and B holds A, the chain is
    // A, B when A turns up again, and that instance is skipped. Two instances of one prefab side
    // by side are allowed, because each is built with its own copy of the chain.
    if (std::find(ctx_.open_prefabs.begin(), ctx_.open_prefabs.end(), prefab.get()) != ctx_.open_prefabs.end()) {
      // Followed, it would never end.
      object_problem(ctx_, entry, "prefab", "prefab instance skipped: " + quote_text(path) + " is inside itself",
                     ProblemKind::Dangling);
      return nullptr;
    }
    LoadContext inner_ctx;
    inner_ctx.report = ctx_.report;
    inner_ctx.open_prefabs = ctx_.open_prefabs;
    BuiltObjects inner = build_prefab(*prefab, &inner_ctx);
    // A failed build has already freed its roots, so nothing is left to delete here. A successful
    // one has exactly one root, ensured by keep_one_root, which makes front() valid below.
    if (!inner.report.ok) {
      object_problem(ctx_, entry, "prefab", "prefab instance skipped: " + inner.report.error, ProblemKind::Dangling);
      return nullptr;
    }
    Object* o = inner.roots.front();
    levels = inner.depth;
    std::string name;
    if (optional_string(e, "name", name, ctx_, entry, "name") && e.contains("name")) o->set_name(name);
    return o;
  }

  // Links the object to its parent (direct, no world-space correction), or keeps it at the top.
  Placed place(Object& o, const json& e, const FileId& id, int levels, size_t i) {
    Object* parent = nullptr;
    if (e.contains("parent") && !e["parent"].is_null()) {
      FileId pid;
      const bool named = file_id_of(e["parent"], pid);
      if (named && pid == id) {
        // Neither a root nor anyone's child: refused (what referred to it dangles).
        object_problem(ctx_, o.name(), "parent", "an object cannot be its own parent; refused");
        // Wrapped in a list because free_unattached also takes the descendants, which a prefab
        // instance may have.
        std::vector<Object*> refused{&o};
        free_unattached(refused);
        return Placed::Refused;
      }
      if (named) {
        // The map holds components as well as objects. The cast gives null for a component, so its
        // id is treated like a parent that was not found.
        auto p = ctx_.ids.find(pid);
        if (p != ctx_.ids.end()) parent = dynamic_cast<Object*>(p->second);
      }
      if (!parent)
        object_problem(ctx_, o.name(), "parent", "parent not found (objects list parents first); kept at the top",
                       ProblemKind::Dangling);
    }
    const int level = parent ? level_[parent] + 1 : 1;
    // `level` is where this object sits and `levels` how deep its own subtree goes: an instance of
    // depth 4 placed at level 3 reaches 3 + 4 - 1 = 6. Tested before linking, while the object can
    // still be freed without touching a parent.
    if (level + levels - 1 > kMaxObjectDepth) {
      std::vector<Object*> lone{&o};
      free_unattached(lone);
      fail(where_ + ": object #" + std::to_string(i) + " is nested deeper than " + std::to_string(kMaxObjectDepth) +
           " levels");
      return Placed::Failed;
    }
    if (parent) o.transform().set_parent(&parent->transform(), false);
    else out_.roots.push_back(&o);
    level_[&o] = level;
    deepest_ = std::max(deepest_, level + levels - 1);
    return Placed::Kept;
  }

  // The entry's own values; false when the load fails.
  bool read_entry(const json& e, Object& o) {
    // "transform" and "active" apply to a prefab instance too, replacing what the prefab gave its
    // root.
    if (e.contains("transform")) read_transform(e["transform"], o, ctx_);
    if (auto a = e.find("active"); a != e.end()) {
      if (a->is_boolean()) o.active_self_ref() = a->get<bool>();
      else object_problem(ctx_, o, "active", "needs true or false, " + got(*a));
    }
    // An instance keeps its prefab's tag, layer, rectangle and components.
    if (e.contains("prefab")) return true;
    std::string tag;
    if (e.contains("tag") && optional_string(e, "tag", tag, ctx_, o, "tag")) o.set_tag(tag);
    if (e.contains("layer")) read_layer(e["layer"], o, ctx_);
    if (e.contains("rect")) read_rect(e["rect"], o, ctx_);
    if (e.contains("components")) {
      std::string fatal;
      read_components(e["components"], o, ctx_, seen_, comps_, fatal);
      if (!fatal.empty()) return fail(fatal);
    }
    return true;
  }

  // By now the map holds the ids of the document's objects and components, so a field can refer to
  // an entry later in the file. A component without fields is passed over and describe() is not
  // called for it.
  void bind_fields() {
    for (auto& pc : comps_) {
      if (!pc.fields) continue;
      ctx_.object = pc.c->object();
      ctx_.component_type = pc.type;
      FieldBinder b(FieldBinder::Mode::Read, pc.fields, nullptr, &ctx_);
      pc.c->describe(b);
      b.check_unasked();
    }
    ctx_.object = nullptr;
    ctx_.component_type.clear();
  }

  // Held by reference, so the caller's string must outlive the build.
  const std::string& where_;
  BuiltObjects& out_;
  LoadContext ctx_;
  std::vector<Object*> created_;  // every object, file order
  std::vector<PendingComponent> comps_;
  std::vector<std::pair<Object*, const json*>> instances_;  // prefab instance roots and their overrides
  std::set<FileId> seen_;
  // An instance is recorded by its root alone, which is enough because parents are looked up among
  // this document's own ids.
  std::unordered_map<const Object*, int> level_;  // 1 at the top
  int deepest_ = 0;
};

}  // namespace

BuiltObjects build_objects_from_text(const std::string& text, const std::string& where) {
  BuiltObjects out;
  json doc;
  std::string err;
  if (!parse_json_text(text, where, doc, err)) {
    out.report.ok = false;
    out.report.error = err;
    return out;
  }
  // With no outer context, problems count in this result's own report. The parsed document stays
  // alive for the whole call, as the build keeps pointers into it.
  return build_objects_from_json(doc, where, nullptr);
}

BuiltObjects build_objects_from_json(const json& doc, const std::string& where, LoadContext* outer) {
  BuiltObjects out;
  // The last guard: nothing thrown while building leaves the loader.
  try {
    // The build writes into `out` as it goes, so the handlers below can reach and free the roots
    // linked before the exception.
    DocumentBuild(where, outer, out).run(doc);
  } catch (const std::exception& ex) {
    free_unattached(out.roots);
    out.report.ok = false;
    out.report.error = where + ": cannot be loaded: " + safe_text(ex.what(), 160);
  } catch (...) {
    free_unattached(out.roots);
    out.report.ok = false;
    out.report.error = where + ": cannot be loaded";
  }
  return out;
}

BuiltObjects build_prefab(const Prefab& prefab, LoadContext* outer) {
  LoadContext ctx;
  if (outer) {
    ctx.report = outer->report;
    ctx.open_prefabs = outer->open_prefabs;
  }
  // The prefab joins the chain before its document is built; that is what lets make_instance
  // notice a prefab inside itself, at whatever depth.
  ctx.open_prefabs.push_back(&prefab);
  BuiltObjects b = build_objects_from_json(prefab.doc(), prefab.file(), &ctx);
  keep_one_root(b, prefab.file());
  return b;
}

// ---- copies of live objects ----

json serialize_subtree(const Object& root, LoadContext& ctx) {
  // Works in two passes: ids are given out first and fields written second, so a reference to an
  // object further on already has its number. A root with two components and one bare child gets 1
  // for itself, 2 and 3 for the components and 4 for the child. Parents must come before children
  // in this list, because place() looks a parent up among the objects already read.
  std::vector<const Object*> order;
  root.visit_subtree(true, [&](const Object& o) {
    order.push_back(&o);
    return true;
  });
  int64_t next = 1;
  for (const Object* o : order) {
    ctx.out_ids[o] = next++;
    // Components waiting to be destroyed get no id, and the second pass leaves them out by the
    // same test. The two tests must agree, or a component would be written without a number of its
    // own.
    for (auto& c : o->components())
      if (!c->destroy_pending()) ctx.out_ids[c.get()] = next++;
  }
  json objs = json::array();
  for (const Object* o : order) {
    json e;
    e["id"] = ctx.out_ids[o];
    e["name"] = o->name();
    const Object* p = o->parent_object();
    // The root's parent is written as null even when it has one, so the copy comes out as a
    // top-level object.
    e["parent"] = (o == &root || !p) ? json() : json(ctx.out_ids[p]);
    e["active"] = o->active_self();
    e["tag"] = o->tag();
    e["layer"] = o->layer();
    const Transform& t = o->transform();
    const Vec3 lp = t.local_position(), ls = t.local_scale();
    const Quat lq = t.local_rotation();
    // The rotation is written as a quaternion, so a copy does not pass through Euler angles.
    e["transform"] = {{"p", {lp.x, lp.y, lp.z}}, {"q", {lq.x, lq.y, lq.z, lq.w}}, {"s", {ls.x, ls.y, ls.z}}};
    if (o->rect()) {
      const RectData& r = *o->rect();
      e["rect"] = {{"anchor_min", {r.anchor_min.x, r.anchor_min.y}},
                   {"anchor_max", {r.anchor_max.x, r.anchor_max.y}},
                   {"pivot", {r.pivot.x, r.pivot.y}},
                   {"pos", {r.anchored_position.x, r.anchored_position.y}},
                   {"size", {r.size_delta.x, r.size_delta.y}}};
    }
    json comps = json::array();
    for (auto& c : o->components()) {
      if (c->destroy_pending()) continue;
      json cj;
      cj["id"] = ctx.out_ids[c.get()];
      cj["type"] = c->class_info().name;
      cj["enabled"] = c->enabled();
      json fields = json::object();
      ctx.object = o;
      ctx.component_type = c->class_info().name;
      FieldBinder b(FieldBinder::Mode::Write, nullptr, &fields, &ctx);
      c->describe(b);
      cj["fields"] = fields;
      comps.push_back(cj);
    }
    e["components"] = comps;
    objs.push_back(e);
  }
  return json{{"format", 1}, {"objects", objs}};
}

// One context serves both halves: whatever writing leaves in clone_map is handed on to the binders
// that read the copy. Instances are written out as ordinary objects, so no prefab is loaded again.
// The result is not linked to the original's parent; that is left to the caller.
BuiltObjects clone_subtree(const Object& root) {
  LoadContext ctx;
  const json doc = serialize_subtree(root, ctx);
  return build_objects_from_json(doc, "copy of " + root.path(), &ctx);
}

// The order must match the members of SceneFormat: build from text, build a prefab, copy a
// subtree.
SceneFormat scene_format() { return SceneFormat{build_objects_from_text, build_prefab, clone_subtree}; }

}  // namespace eng
