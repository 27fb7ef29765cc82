// A kit scene under the real persistent root with the harness trace open: the hub calls the scene
// made, each with its game time, and moments measured from the scene's first frame.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/trace.h"
#include "tests/lessons/lesson_fixture.h"
#include "tests/minigames/kits/kit_fixture.h"

namespace hub_calls {

struct Screen : lesson_fixture::Lesson {
  explicit Screen(SceneName screen = SceneName::Game1, eng::TestAppOptions opt = {})
      : Lesson(true, screen, std::move(opt)) {
    path_ = (std::filesystem::path(t.data_dir()) / "hub_trace.jsonl").string();
    EXPECT_TRUE(eng::trace().open(path_));
  }
  ~Screen() { eng::trace().close(); }
  // Marks the screen's tutorial of `letter` as seen before the scene opens (a repeat visit).
  void seen(ActiveLetter letter, SceneName screen) {
    flow().currentSceneIndex = static_cast<int>(screen);
    g->SetScreenSeen(letter);
  }
  // The hub calls named `call` so far, with "at" = game seconds since the first frame.
  std::vector<nlohmann::json> calls(const std::string& call) const {
    std::vector<nlohmann::json> out;
    for (nlohmann::json& j : kit_fixture::hub_events(path_)) {
      if (j["call"] != call) continue;
      j["at"] = j["t"].get<double>() - t0;
      out.push_back(j);
    }
    return out;
  }
  int count(const std::string& call) const { return static_cast<int>(calls(call).size()); }

 private:
  std::string path_;
};

}  // namespace hub_calls
