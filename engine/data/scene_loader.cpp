#include "engine/data/scene_loader.h"

#include <set>

#include "engine/core/log.h"
#include "engine/data/json_util.h"
#include "engine/data/project.h"

namespace eng {

namespace {

using json = nlohmann::json;

struct PendingComponent {
  Component* c;
  const json* fields;
  std::string type;
};

void free_roots(std::vector<Object*>& roots) {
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

bool read_vec3(const json& j, const char* key, Vec3& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  float f[3] = {out.x, out.y, out.z};
  if (!read_floats(*it, f, 2, 3)) return false;
  out = {f[0], f[1], f[2]};
  return true;
}

void read_transform(const json& t, Transform& tr, const std::string& where, LoadReport& rep) {
  if (!t.is_object()) return;
  Vec3 p{}, r{}, s{1, 1, 1};
  bool ok = read_vec3(t, "p", p) && read_vec3(t, "r", r) && read_vec3(t, "s", s);
  if (!ok) {
    ++rep.bad_fields;
    log_warning("Bad transform at " + where + ", keeping the defaults", where);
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

void read_rect(const json& j, Object& o) {
  if (!j.is_object()) return;
  RectData r;
  auto v2 = [&](const char* k, Vec2& out) {
    auto it = j.find(k);
    if (it != j.end()) read_floats(*it, &out.x, 2, 2);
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

void apply_overrides(Object* root, const json& overrides, const std::string& where, LoadContext& outer) {
  if (!overrides.is_array()) return;
  for (const auto& ov : overrides) {
    if (!ov.is_object()) continue;
    const std::string path = ov.value("path", std::string());
    Object* target = find_by_relative_path(root, path);
    if (!target) {
      log_warning("Prefab override skipped: no child \"" + path + "\" under " + root->path() + " in " + where,
                  root->path());
      if (outer.report) ++outer.report->bad_fields;
      continue;
    }
    if (ov.contains("component")) {
      const std::string type = ov.value("component", std::string());
      const int index = ov.value("index", 0);
      int seen = 0;
      Component* comp = nullptr;
      for (auto& c : target->components())
        if (c->class_info().name == type && seen++ == index) comp = c.get();
      if (!comp || !ov.contains("field")) {
        log_warning("Prefab override skipped: no component " + type + " on " + target->path(), target->path());
        if (outer.report) ++outer.report->bad_fields;
        continue;
      }
      json fields = json::object();
      fields[ov["field"].get<std::string>()] = ov.contains("value") ? ov["value"] : json();
      LoadContext ctx = outer;
      ctx.object_path = target->path();
      ctx.component_type = type;
      FieldBinder b(FieldBinder::Mode::Read, &fields, nullptr, &ctx);
      comp->describe(b);
      continue;
    }
    if (ov.contains("active") && ov["active"].is_boolean()) target->set_active(ov["active"].get<bool>());
    if (ov.contains("name") && ov["name"].is_string()) target->set_name(ov["name"].get<std::string>());
  }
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
  LoadReport& rep = out.report;
  auto fail = [&](const std::string& msg) {
    free_roots(out.roots);
    rep.ok = false;
    rep.error = msg;
    return out;
  };
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    return fail(where + ": expected {\"format\": 1, \"objects\": [...]}");
  if (doc.contains("format") && doc["format"] != 1) return fail(where + ": unsupported format " + doc["format"].dump());

  LoadContext ctx;
  if (outer) {
    ctx.clone_map = outer->clone_map;
  }
  ctx.report = &rep;
  std::vector<Object*> created;  // every object, file order
  std::vector<PendingComponent> comps;
  std::vector<std::pair<Object*, const json*>> instances;  // prefab instance roots and their overrides
  std::set<FileId> seen;

  const json& objs = doc["objects"];
  // Objects (and prefab instances), linked to their parents in file order.
  for (size_t i = 0; i < objs.size(); ++i) {
    const json& e = objs[i];
    FileId id;
    if (!e.is_object() || !e.contains("id") || !file_id_of(e["id"], id))
      return fail(where + ": object #" + std::to_string(i) + " needs an \"id\" (an integer or a string)");
    if (!seen.insert(id).second) return fail(where + ": duplicate id " + file_id_text(id));

    Object* o = nullptr;
    if (e.contains("prefab")) {
      const std::string path = e["prefab"].is_string() ? e["prefab"].get<std::string>() : std::string();
      auto prefab = resources().load<Prefab>(path);
      if (!prefab) {
        ++rep.dangling_refs;
        log_warning(where + ": prefab instance " + file_id_text(id) + " skipped: cannot load " + path);
        continue;
      }
      BuiltObjects inner = build_objects_from_json(prefab->doc(), prefab->path(), nullptr);
      rep.unknown_types += inner.report.unknown_types;
      rep.bad_fields += inner.report.bad_fields;
      rep.dangling_refs += inner.report.dangling_refs;
      if (!inner.report.ok || inner.roots.empty()) {
        log_warning(where + ": prefab instance " + file_id_text(id) + " skipped: " + inner.report.error);
        continue;
      }
      o = inner.roots.front();
      if (e.contains("name") && e["name"].is_string()) o->set_name(e["name"].get<std::string>());
      if (e.contains("transform")) read_transform(e["transform"], o->transform(), where, rep);
      instances.emplace_back(o, e.contains("overrides") ? &e["overrides"] : nullptr);
    } else {
      o = new Object(e.value("name", std::string("GameObject")));
      if (e.contains("tag") && e["tag"].is_string()) o->set_tag(e["tag"].get<std::string>());
      if (e.contains("layer")) {
        const json& l = e["layer"];
        if (l.is_number_integer()) o->set_layer(l.get<int>());
        else if (l.is_string()) {
          const int li = project_settings().layer_index(l.get<std::string>());
          if (li < 0) {
            ++rep.bad_fields;
            log_warning(where + ": unknown layer " + l.get<std::string>() + " on " + o->name());
          } else {
            o->set_layer(li);
          }
        }
      }
      if (e.contains("transform")) read_transform(e["transform"], o->transform(), where, rep);
      if (e.contains("rect")) read_rect(e["rect"], *o);
    }
    if (e.contains("active") && e["active"].is_boolean()) o->active_self_ref() = e["active"].get<bool>();
    ctx.ids[id] = o;
    created.push_back(o);

    // Parent link (direct, no world-space correction).
    Object* parent = nullptr;
    if (e.contains("parent") && !e["parent"].is_null()) {
      FileId pid;
      if (file_id_of(e["parent"], pid)) {
        auto p = ctx.ids.find(pid);
        if (p != ctx.ids.end()) parent = dynamic_cast<Object*>(p->second);
      }
      if (!parent) {
        ++rep.dangling_refs;
        log_warning(where + ": parent of " + o->name() + " not found (objects list parents first); kept at the top");
      }
    }
    if (parent) o->transform().set_parent(&parent->transform(), false);
    else out.roots.push_back(o);

    if (e.contains("prefab")) continue;
    // Components.
    if (e.contains("components") && e["components"].is_array()) {
      for (const json& cj : e["components"]) {
        if (!cj.is_object()) continue;
        const std::string type = cj.value("type", std::string());
        std::unique_ptr<Component> c = registry().create(type);
        if (!c) {
          ++rep.unknown_types;
          log_warning("Unknown component type " + type + " on " + o->path() + " in " + where + "; skipped", o->path());
          continue;
        }
        if (cj.contains("enabled") && cj["enabled"].is_boolean()) c->enabled_ref() = cj["enabled"].get<bool>();
        Component* raw = o->add_component(std::move(c));
        FileId cid;
        if (cj.contains("id") && file_id_of(cj["id"], cid)) {
          if (!seen.insert(cid).second) return fail(where + ": duplicate id " + file_id_text(cid));
          ctx.ids[cid] = raw;
        }
        comps.push_back({raw, cj.contains("fields") ? &cj["fields"] : nullptr, type});
      }
    }
  }

  // Fields and references, now that every id exists.
  for (auto& pc : comps) {
    if (!pc.fields) continue;
    ctx.object_path = pc.c->object()->path();
    ctx.component_type = pc.type;
    FieldBinder b(FieldBinder::Mode::Read, pc.fields, nullptr, &ctx);
    pc.c->describe(b);
  }
  for (auto& [root, ov] : instances)
    if (ov) apply_overrides(root, *ov, where, ctx);
  rep.objects = static_cast<int>(created.size());
  return out;
}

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

}  // namespace eng
