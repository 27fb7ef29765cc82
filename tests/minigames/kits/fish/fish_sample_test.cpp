// The "Kit_Fish" sample of the real content on a fresh store, played by a child who taps a bubble of
// the right letter whenever the fish is free: the demonstration and eleven more right bites, then
// exactly one end screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/trace.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "game/game_registry.h"
#include "minigames/kits/fish/FishController.h"
#include "minigames/kits/fish/FishGameController.h"
#include "minigames/kits/fish/FishItem.h"
#include "support/test_app.h"
#include "tests/minigames/kits/kit_fixture.h"

using namespace eng;

TEST(FishSample, AChildTappingTheRightBubblesWinsWithOneEndScreen) {
  TestApp t({.types = {register_game_types}});
  const std::string path = (std::filesystem::path(t.data_dir()) / "trace.jsonl").string();
  ASSERT_TRUE(trace().open(path));
  ASSERT_TRUE(t.load("Kit_Fish").ok);
  // The stable names (the letter templates are inactive).
  for (const char* name : {"FishGame", "Eater", "LetterRight", "LetterWrong1", "LetterWrong2", "LetterWrong3",
                           "SpawnLeft1", "SpawnLeft2", "SpawnRight1", "SpawnRight2"}) {
    bool found = false;
    t.world().visit_all(true, [&](const Object& o) {
      found = found || o.name() == name;
      return !found;
    });
    EXPECT_TRUE(found) << name;
  }
  FishController* eater = t.world().find_first<FishController>();
  FishGameController* game = t.world().find_first<FishGameController>();
  ASSERT_TRUE(eater && game);
  const double t0 = Time::now_d();
  double next_tap = t0;
  while (!game->gameCompleted && Time::now_d() - t0 < 240) {
    if (Time::now_d() >= next_tap && eater->fishCanMove && !eater->isEating) {
      for (FishItem* i : t.world().find_all<FishItem>()) {
        Collider* c = i->object()->get_component<Collider>();
        const Vec3 p = i->transform().position();
        if (i->isCorrect && c && c->enabled() && std::fabs(p.x) < 7.0f) {
          t.tap_world(p);
          break;
        }
      }
      next_tap = Time::now_d() + 0.5;
    }
    t.step(1);
  }
  const int eaten = game->correctCounter;  // read before the hub leaves the screen
  t.run_seconds(3);
  trace().close();
  std::vector<std::string> calls;
  for (const auto& e : kit_fixture::hub_events(path)) calls.push_back(e["call"]);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowEndScreen"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "CollectToChest"), 12);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "OnIncorrect"), 0);
  EXPECT_EQ(eaten, 12);
}
