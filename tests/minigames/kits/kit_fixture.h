// The kits' fixture: an empty scene on the 1/60 s clock with the seeded random service, objects
// built in code, and the captured log.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "game/game_registry.h"
#include "support/test_app.h"

namespace kit_fixture {

// The "hub" events of a trace file (the hub's protocol calls), in order.
inline std::vector<nlohmann::json> hub_events(const std::string& path) {
  std::vector<nlohmann::json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    nlohmann::json j = nlohmann::json::parse(line);
    if (j["kind"] == "hub") out.push_back(j);
  }
  return out;
}

struct Kit {
  eng::TestApp t;
  explicit Kit(eng::TestAppOptions opt = {}) : t(with_types(std::move(opt))) {
    t.add_scene("Empty", R"({"format":1,"objects":[]})");
    EXPECT_TRUE(t.load("Empty").ok);
  }
  static eng::TestAppOptions with_types(eng::TestAppOptions o) {
    o.types.push_back(register_game_types);
    return o;
  }
  eng::World& world() { return t.world(); }
  eng::Object* make(const std::string& name, eng::Object* parent = nullptr) {
    return world().create_object(name, parent ? &parent->transform() : nullptr);
  }
  template <class T>
  T* with(const std::string& name, eng::Object* parent = nullptr) {
    return make(name, parent)->add_component<T>();
  }
  // Loads a fresh empty scene, destroying everything made so far.
  void reload() { EXPECT_TRUE(t.load("Empty").ok); }
  void step(int n = 1) { t.step(n); }
  void run(double s) { t.run_seconds(s); }
  // Some line holds `text`.
  bool logged(const std::string& text) {
    for (const std::string& l : t.log().texts())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

}  // namespace kit_fixture
