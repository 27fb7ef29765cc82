// The "Kit_Memory" sample of the real content on a fresh store, played by a child who watches each
// showing (the items that hop and say the letter) and then taps the same items in the same order:
// four stages of two repetitions each, then exactly one end screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/trace.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "game/game_registry.h"
#include "minigames/kits/memory/Shared_MemorySequenceManager.h"
#include "support/test_app.h"
#include "tests/minigames/kits/kit_fixture.h"

using namespace eng;

TEST(MemorySample, AChildRepeatingEachShowingWinsWithOneEndScreen) {
  TestApp t({.types = {register_game_types}});
  const std::string path = (std::filesystem::path(t.data_dir()) / "trace.jsonl").string();
  ASSERT_TRUE(trace().open(path));
  ASSERT_TRUE(t.load("Kit_Memory").ok);
  for (const char* name : {"MemoryManager", "Falcon1", "Falcon2", "Falcon3", "Butterfly1", "Butterfly2", "Butterfly3",
                           "Chicken1", "Chicken2", "Chicken3", "HoneyJar1", "HoneyJar2", "HoneyJar3", "HoneySpoon"})
    EXPECT_NE(t.world().find_by_name(name), nullptr) << name;
  auto* m = t.world().find_first<Shared_MemorySequenceManager>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->memorySequenceRounds.size(), 4u);
  const double t0 = Time::now_d();
  std::vector<std::string> shown;  // the items said during the current showing, in order
  size_t heard = 0;
  double next_tap = 0;
  while (kit_fixture::hub_events(path).empty() || Time::now_d() - t0 < 240) {
    const auto& rec = audio().record();
    for (; heard < rec.size(); ++heard)
      if (m->showingSequence && rec[heard].op == "one_shot" && rec[heard].clip == "sadd")
        shown.push_back(rec[heard].source.substr(rec[heard].source.rfind('/') + 1));
    if (!m->showingSequence && Shared_MemorySequenceManager::allowedToPlay && !shown.empty() && Time::now_d() >= next_tap) {
      Object* item = t.world().find_by_name(shown.front());
      ASSERT_NE(item, nullptr) << shown.front();
      shown.erase(shown.begin());
      t.tap_world(item->transform().position() + Vec3{0, 0.5f, 0});
      next_tap = Time::now_d() + 1.0;
    }
    t.step(1);
    int ends = 0;
    for (const auto& e : kit_fixture::hub_events(path)) ends += e["call"] == "ShowEndScreen";
    if (ends > 0 && Time::now_d() - t0 > 1) break;
  }
  t.step(300);
  trace().close();
  std::vector<std::string> calls;
  for (const auto& e : kit_fixture::hub_events(path)) calls.push_back(e["call"]);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowEndScreen"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "CollectToChest"), 8);  // two repetitions per stage
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "OnIncorrect"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "PlayMonsterInstruction"), 1);  // a first visit
}
