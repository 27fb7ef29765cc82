// Scene JSON built in code for tests: objects and components with numeric ids, references and
// asset fields.
//   SceneBuilder b; int o = b.obj("Thing", 0, {{"transform", SceneBuilder::at(1, 2)}});
//   b.comp(o, "SpriteRenderer", {{"sprite", SceneBuilder::asset("Fx/Ink")}});
//   t.add_scene("S", b.text());
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace eng {

class SceneBuilder {
 public:
  using json = nlohmann::json;
  json objects = json::array();
  int next = 1;

  int obj(const std::string& name, int parent, json extra = json::object()) {
    json o = {{"id", next}, {"name", name}, {"parent", parent > 0 ? json(parent) : json(nullptr)},
              {"components", json::array()}};
    for (auto& [k, v] : extra.items()) o[k] = v;
    objects.push_back(o);
    return next++;
  }
  int comp(int object, const std::string& type, json fields = json::object()) {
    for (auto& o : objects)
      if (o["id"] == object) o["components"].push_back({{"id", next}, {"type", type}, {"fields", fields}});
    return next++;
  }
  static json ref(int id) { return {{"ref", id}}; }
  static json asset(const std::string& p) { return {{"asset", p}}; }
  static json at(float x, float y, float z = 0) { return {{"p", {x, y, z}}}; }
  std::string text() const { return json{{"format", 1}, {"objects", objects}}.dump(); }
};

}  // namespace eng
