// The drag and puzzle games' fixture: a game scene built in code under the real persistent root,
// on a first or a repeat visit of the screen, with the hub calls read back from the trace and
// moments measured from the scene's first frame on the 1/60 s clock.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/trace.h"
#include "framework/GlobalManager.h"
#include "framework/TransitionController.h"
#include "tests/lessons/lesson_fixture.h"

namespace puzzle_fixture {

using nlohmann::json;
using lesson_fixture::kFrame;
using Builder = eng::SceneBuilder;

struct HubCall {
  std::string call;
  double at = 0;  // seconds from the scene's first frame
  json args;
};

struct Game : lesson_fixture::Lesson {
  // firstVisit false: the screen's instruction of `letter` is marked seen before the scene loads.
  Game(bool firstVisit, ActiveLetter letter, SceneName screen = SceneName::Game1, eng::TestAppOptions opt = {})
      : Lesson(true, screen, std::move(opt)) {
    GlobalManager::Prefs()->SetActiveLetter(letter);
    flow().currentSceneIndex = static_cast<int>(screen);
    if (!firstVisit) g->SetScreenSeen(letter);
    trace_ = (std::filesystem::path(t.data_dir()) / "trace.jsonl").string();
    EXPECT_TRUE(eng::trace().open(trace_));
  }
  ~Game() { eng::trace().close(); }

  std::vector<HubCall> hub() const {
    std::vector<HubCall> out;
    std::ifstream in(trace_);
    for (std::string line; std::getline(in, line);) {
      json j = json::parse(line, nullptr, false);
      if (j.is_discarded() || j["kind"] != "hub") continue;
      out.push_back({j["call"], j["t"].get<double>() - t0, j});
    }
    return out;
  }
  std::vector<HubCall> calls(const std::string& name) const {
    std::vector<HubCall> out;
    for (const HubCall& c : hub())
      if (c.call == name) out.push_back(c);
    return out;
  }
  eng::Object* obj(const std::string& name) { return t.world().find_by_name(name); }

 private:
  std::string trace_;
};

}  // namespace puzzle_fixture
