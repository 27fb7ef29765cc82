/*
 * Makes hub calls directly on the global manager in an empty scene, then reads back the trace they
 * left, one JSON object per line. hub_events keeps the records of kind "hub" in file order, so the
 * test can match calls and arguments by index. The trace is opened after the scene, before the
 * first call, and closed before the file is read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/trace.h"
#include "tests/lessons/lesson_fixture.h"
#include "support/end_screen.h"

namespace {

std::vector<nlohmann::json> hub_events(const std::string& path) {
  std::vector<nlohmann::json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    // A line that is not valid JSON makes parse throw, which fails the test instead of skipping
    // the record.
    nlohmann::json j = nlohmann::json::parse(line);
    if (j["kind"] == "hub") out.push_back(j);
  }
  return out;
}

}  // namespace

TEST(HubTrace, OneEventPerProtocolCallWithItsArguments) {
  lesson_fixture::Lesson l(true, SceneName::Game1);
  l.open("Game", R"({"format":1,"objects":[]})");
  const std::string path = (std::filesystem::path(l.t.data_dir()) / "trace.jsonl").string();
  ASSERT_TRUE(eng::trace().open(path));
  GlobalManager* g = l.g;
  g->EnableChest(nullptr, 150, 10);
  g->PlayMonsterInstruction(1, 2.5f, 1, nullptr);
  g->SetScreenSeen(ActiveLetter::ba);
  g->CollectToChest({1, 2}, 0.5f);
  g->OnIncorrect(1);
  g->OnHitObstacle(2);
  g->SetNextButton(true);
  g->ShowEndScreen(true, false, false, true);
  eng::trace().close();

  const auto ev = hub_events(path);
  // The count is asserted first because the checks below index ev directly up to 7.
  ASSERT_EQ(ev.size(), 8u);
  const std::vector<std::string> calls = {"EnableChest", "PlayMonsterInstruction", "SetScreenSeen", "CollectToChest",
                                          "OnIncorrect", "OnHitObstacle",          "SetNextButton", "ShowEndScreen"};
  for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(ev[i]["call"], calls[i]);
  EXPECT_TRUE(ev[0]["camera"].is_null());
  EXPECT_EQ(ev[0]["distanceFromCamera"], 150);
  EXPECT_EQ(ev[0]["orderInLayer"], 10);
  EXPECT_EQ(ev[1]["talkingDuration"], 2.5);
  EXPECT_EQ(ev[2]["letter"], "ba");
  EXPECT_EQ(ev[3]["x"], 1);
  EXPECT_EQ(ev[3]["y"], 2);
  EXPECT_EQ(ev[3]["duration"], 0.5);
  EXPECT_EQ(ev[5]["damage"], 2);
  EXPECT_EQ(ev[6]["state"], true);
  EXPECT_TRUE(support::shows_end_screen(ev[7], {.playEndingSfx = true, .showMonster = true}));
}
