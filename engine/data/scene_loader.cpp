#include "engine/data/scene_loader.h"

#include <set>

#include "engine/core/json_util.h"
#include "engine/core/log.h"
#include "engine/data/project.h"
#include "engine/scene/registry.h"

namespace eng {

namespace {

using json = nlohmann::json;

struct PendingComponent {
  Component* c;
  const json* fields;
  std::string type;
};

}  // namespace

void free_unattached(std::vector<Object*>& roots) {
  // Objects never attached: no lifecycle ran, delete directly (children with their parents).
  std::vector<Object*> stack(roots.begin(), roots.end());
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

bool read_vec3(const json& j, const char* key, Vec3& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  float f[3] = {out.x, out.y, out.z};
  if (!read_floats(*it, f, 2, 3)) return false;
  out = {f[0], f[1], f[2]};
  return true;
}

// Reports a problem of an object entry (no component).
void object_problem(LoadContext& ctx, const std::string& object, const std::string& field, const std::string& msg,
                    ProblemKind kind = ProblemKind::BadField) {
  report_problem(&ctx, object, "", field, msg, kind);
}

std::string got(const json& j) { return std::string("got ") + j.type_name(); }

void read_transform(const json& t, Transform& tr, const std::string& object, LoadContext& ctx) {
  if (!t.is_object()) {
    object_problem(ctx, object, "transform", "not an object (" + got(t) + "), keeping the defaults");
    return;
  }
  Vec3 p{}, r{}, s{1, 1, 1};
  bool ok = read_vec3(t, "p", p) && read_vec3(t, "r", r) && read_vec3(t, "s", s);
  if (!ok) {
    object_problem(ctx, object, "transform", "bad transform, keeping the defaults");
    return;
  }
  tr.set_local_position(p);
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
bool optional_string(const json& e, const char* key, std::string& out, LoadContext& ctx, const std::string& object,
                     const std::string& field) {
  auto it = e.find(key);
  if (it == e.end()) return true;
  if (!it->is_string()) {
    object_problem(ctx, object, field, std::string("\"") + key + "\" needs a string, " + got(*it));
    return false;
  }
  out = it->get<std::string>();
  return true;
}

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
      for (auto& c : target->components())
        if (c->class_info().name == type && seen++ == index) comp = c.get();
      if (!comp || field.empty()) {
        object_problem(outer, target->path(), at,
                       "override skipped: " + (comp ? std::string("no \"field\"") : "no component " + quote_text(type) +
                                                                                        " #" + std::to_string(index)),
                       ProblemKind::Dangling);
        continue;
      }
      json fields = json::object();
      fields[field] = ov.contains("value") ? ov["value"] : json();
      LoadContext ctx = outer;
      ctx.object_path = target->path();
      ctx.component_type = type;
      FieldBinder b(FieldBinder::Mode::Read, &fields, nullptr, &ctx);
      comp->describe(b);
      b.check_unasked();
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
    const int64_t v = l.get<int64_t>();
    if (v < 0 || v > 31) object_problem(ctx, o.path(), "layer", "needs 0..31, got " + std::to_string(v));
    else o.set_layer(static_cast<int>(v));
  } else if (l.is_string()) {
    const int li = project_settings().layer_index(l.get<std::string>());
    if (li < 0) object_problem(ctx, o.path(), "layer", "unknown layer " + quote_text(l.get<std::string>()));
    else o.set_layer(li);
  } else {
    object_problem(ctx, o.path(), "layer", "needs a layer name or number, " + got(l));
  }
}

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
    Component* raw = o.add_component(std::move(c));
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

void build_into(const json& doc, const std::string& where, LoadContext* outer, BuiltObjects& out);

// The root of a prefab's objects once parents are resolved: exactly one, else nothing is kept.
void keep_one_root(BuiltObjects& b, const std::string& where) {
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
  return build_objects_from_json(doc, where, nullptr);
}

BuiltObjects build_objects_from_json(const json& doc, const std::string& where, LoadContext* outer) {
  BuiltObjects out;
  // The last guard: nothing thrown while building leaves the loader.
  try {
    build_into(doc, where, outer, out);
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
  BuiltObjects b = build_objects_from_json(prefab.doc(), prefab.file(), outer);
  keep_one_root(b, prefab.file());
  return b;
}

namespace {

void build_into(const json& doc, const std::string& where, LoadContext* outer, BuiltObjects& out) {
  LoadReport& rep = out.report;
  auto fail = [&](const std::string& msg) {
    free_unattached(out.roots);
    rep.ok = false;
    rep.error = msg;
  };
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    return fail(where + ": expected {\"format\": 1, \"objects\": [...]}");
  if (doc.contains("format") && doc["format"] != 1)
    return fail(where + ": unsupported format " + format_text(doc["format"]));

  LoadContext ctx;
  if (outer) ctx.clone_map = outer->clone_map;
  // A prefab inside a scene counts its problems in the scene's report.
  ctx.report = outer && outer->report ? outer->report : &rep;
  ctx.file = where;
  std::vector<Object*> created;  // every object, file order
  std::vector<PendingComponent> comps;
  std::vector<std::pair<Object*, const json*>> instances;  // prefab instance roots and their overrides
  std::set<FileId> seen;

  const json& objs = doc["objects"];
  // Objects (and prefab instances), linked to their parents in file order.
  for (size_t i = 0; i < objs.size(); ++i) {
    const json& e = objs[i];
    const std::string entry = "objects[" + std::to_string(i) + "]";
    if (!e.is_object()) {
      object_problem(ctx, entry, "", "needs an object, " + got(e) + "; skipped");
      continue;
    }
    FileId id;
    if (!e.contains("id") || !file_id_of(e["id"], id))
      return fail(where + ": object #" + std::to_string(i) + " needs an \"id\" (an integer or a string)");
    if (!seen.insert(id).second) return fail(where + ": duplicate id " + file_id_text(id));

    Object* o = nullptr;
    if (e.contains("prefab")) {
      std::string path;
      if (!optional_string(e, "prefab", path, ctx, entry, "prefab")) continue;
      auto prefab = resources().load<Prefab>(path);
      if (!prefab) {
        object_problem(ctx, entry, "prefab", "prefab instance skipped: cannot load " + quote_text(path),
                       ProblemKind::Dangling);
        continue;
      }
      LoadContext inner_ctx;
      inner_ctx.report = ctx.report;
      BuiltObjects inner = build_prefab(*prefab, &inner_ctx);
      if (!inner.report.ok) {
        object_problem(ctx, entry, "prefab", "prefab instance skipped: " + inner.report.error,
                       ProblemKind::Dangling);
        continue;
      }
      o = inner.roots.front();
      std::string name;
      if (optional_string(e, "name", name, ctx, entry, "name") && e.contains("name")) o->set_name(name);
    } else {
      std::string name = "GameObject";
      optional_string(e, "name", name, ctx, entry, "name");
      o = new Object(name);
    }
    // Parent link (direct, no world-space correction).
    Object* parent = nullptr;
    if (e.contains("parent") && !e["parent"].is_null()) {
      FileId pid;
      if (file_id_of(e["parent"], pid) && pid == id) {
        // Neither a root nor anyone's child: refused (what referred to it dangles).
        object_problem(ctx, o->name(), "parent", "an object cannot be its own parent; refused");
        std::vector<Object*> refused{o};
        free_unattached(refused);
        continue;
      }
      if (file_id_of(e["parent"], pid)) {
        auto p = ctx.ids.find(pid);
        if (p != ctx.ids.end()) parent = dynamic_cast<Object*>(p->second);
      }
      if (!parent)
        object_problem(ctx, o->name(), "parent", "parent not found (objects list parents first); kept at the top",
                       ProblemKind::Dangling);
    }
    if (parent) o->transform().set_parent(&parent->transform(), false);
    else out.roots.push_back(o);
    ctx.ids[id] = o;
    created.push_back(o);

    if (e.contains("prefab") && e.contains("overrides")) instances.emplace_back(o, &e["overrides"]);
    const std::string path = o->path();
    if (e.contains("transform")) read_transform(e["transform"], o->transform(), path, ctx);
    if (auto a = e.find("active"); a != e.end()) {
      if (a->is_boolean()) o->active_self_ref() = a->get<bool>();
      else object_problem(ctx, path, "active", "needs true or false, " + got(*a));
    }
    if (e.contains("prefab")) continue;
    std::string tag;
    if (e.contains("tag") && optional_string(e, "tag", tag, ctx, path, "tag")) o->set_tag(tag);
    if (e.contains("layer")) read_layer(e["layer"], *o, ctx);
    if (e.contains("rect")) read_rect(e["rect"], *o, ctx);
    if (e.contains("components")) {
      std::string fatal;
      read_components(e["components"], *o, ctx, seen, comps, fatal);
      if (!fatal.empty()) return fail(fatal);
    }
  }

  // Fields and references, now that every id exists.
  for (auto& pc : comps) {
    if (!pc.fields) continue;
    ctx.object_path = pc.c->object()->path();
    ctx.component_type = pc.type;
    FieldBinder b(FieldBinder::Mode::Read, pc.fields, nullptr, &ctx);
    pc.c->describe(b);
    b.check_unasked();
  }
  ctx.object_path.clear();
  ctx.component_type.clear();
  for (auto& [root, ov] : instances)
    if (ov) apply_overrides(root, *ov, ctx);
  rep.objects = static_cast<int>(created.size());
}

}  // namespace

// ---- copies of live objects ----

json serialize_subtree(const Object& root, LoadContext& ctx) {
  std::vector<const Object*> order;
  root.visit_subtree(true, [&](const Object& o) {
    order.push_back(&o);
    return true;
  });
  int64_t next = 1;
  for (const Object* o : order) {
    ctx.out_ids[o] = next++;
    for (auto& c : o->components())
      if (!c->destroy_pending()) ctx.out_ids[c.get()] = next++;
  }
  json objs = json::array();
  for (const Object* o : order) {
    json e;
    e["id"] = ctx.out_ids[o];
    e["name"] = o->name();
    const Object* p = o->parent_object();
    e["parent"] = (o == &root || !p) ? json() : json(ctx.out_ids[p]);
    e["active"] = o->active_self();
    e["tag"] = o->tag();
    e["layer"] = o->layer();
    const Transform& t = o->transform();
    const Vec3 lp = t.local_position(), ls = t.local_scale();
    const Quat lq = t.local_rotation();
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
      ctx.object_path = o->path();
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

BuiltObjects clone_subtree(const Object& root) {
  LoadContext ctx;
  const json doc = serialize_subtree(root, ctx);
  return build_objects_from_json(doc, "copy of " + root.path(), &ctx);
}

SceneFormat scene_format() { return SceneFormat{build_objects_from_text, build_prefab, clone_subtree}; }

}  // namespace eng
