// The scene and prefab format and its loader.
//
// {"format": 1, "objects": [
//   {"id": 1, "name": "A", "parent": null, "active": true, "tag": "Untagged", "layer": 0 | "Ground",
//    "transform": {"p": [x, y, z], "r": [ex, ey, ez], "s": [sx, sy, sz]},
//    "rect": {"anchor_min": [..], "anchor_max": [..], "pivot": [..], "pos": [..], "size": [..]},
//    "components": [{"id": 10, "type": "Name", "enabled": true, "fields": {...}}]},
//   {"id": 2, "prefab": "Prefabs/X", "parent": 1, "transform": {...}, "name": "X2", "active": true,
//    "overrides": [{"path": "Child/Grand", "component": "Type", "index": 0, "field": "x", "value": 3},
//                  {"path": "Child", "active": false}, {"path": "", "name": "Renamed"}]}]}
// Objects appear parents first; children keep file order. Prefabs use the same format with one root.
//
// Phases: parse, create objects (inactive, outside any scene), create components, bind fields and
// resolve references, apply prefab overrides. The caller attaches the roots, which runs the creation
// and enable steps in hierarchy order.
// Ids are integers or strings (field_binder.h); "parent" and {"ref": id} name either kind.
// An object naming itself as its parent is refused (freed, reported); what follows it keeps its
// place. Nothing thrown while building leaves these functions: it fails the load with the file named.
// A load costs time linear in the number of objects, however deep they nest. Our choice: an object
// nested deeper than kMaxObjectDepth levels (a top-level object is level 1; a prefab instance
// counts its prefab's levels) fails the load, "<file>: object #<i> is nested deeper than 10000
// levels", and creates nothing. Content needs about ten levels; the engine walks hierarchies
// without recursion, and the limit bounds what one path or world position costs. Copies of live
// objects are held to it too.
// Errors are never thrown: malformed JSON, an object without an id or a duplicate id fails the load
// and creates nothing; an unknown component type keeps the object and skips the component; a field
// of the wrong type keeps its default; a key no describe() asks for is an unknown field; an event
// entry whose target has no such method (or takes another argument kind) is a bad event; a
// dangling reference becomes empty. Our choice: entries of the wrong JSON type are skipped (an
// object or component entry that is no JSON object, a "type" that is no string, an override with
// a "path", "component" or "field" that is no string or an "index" that is no integer), and a
// wrong-typed "name", "tag", "active", "enabled", "layer", "transform" or "rect" keeps its default;
// the load goes on. Each problem is a warning "file: object path: Component.field: message"
// (field_binder.h), listed and counted in the report.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/field_binder.h"
#include "engine/scene/world.h"

namespace eng {

constexpr int kMaxObjectDepth = 10000;

BuiltObjects build_objects_from_text(const std::string& text, const std::string& where);
// Deletes built objects that were never attached (no lifecycle step runs).
void free_unattached(std::vector<Object*>& roots);
BuiltObjects build_objects_from_json(const nlohmann::json& doc, const std::string& where, LoadContext* outer);
// A prefab's objects: the load fails (and keeps nothing) unless exactly one root remains once
// parents are resolved. An instance of a prefab inside itself (at any remove) is skipped and
// reported.
BuiltObjects build_prefab(const Prefab& prefab, LoadContext* outer);
// A copy of a live subtree with its current serialised state; references into the subtree point
// to the copy, references outside it are kept.
BuiltObjects clone_subtree(const Object& root);
// The subtree in the scene format (ids local to it).
nlohmann::json serialize_subtree(const Object& root, LoadContext& ctx);
// This reader, for the world (World::set_scene_format).
SceneFormat scene_format();

}  // namespace eng
