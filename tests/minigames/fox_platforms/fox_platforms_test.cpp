// The fox platforms game: the jump's range, posing, sounds and landing; the rows, the letter bag and
// the flag; and the whole game on thaa's island scene through to its single end.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/vector_player.h"
#include "engine/core/trace.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/game_registry.h"
#include "minigames/runner/fox_platforms/VerticalJumping_FoxController.h"
#include "minigames/runner/fox_platforms/VerticalJumping_GameManager.h"
#include "minigames/runner/fox_platforms/VerticalJumping_Platform.h"
#include "minigames/runner/fox_platforms/VerticalJumping_PlatformManager.h"
#include "support/minigame_harness.h"
#include "support/scene_builder.h"
#include "support/test_app.h"

using eng::SceneBuilder;
using json = nlohmann::json;

namespace {

// A fox at the origin with its clip (frames 1..21 posed by hand, the fox moving in 6..16) and two
// sounds; the vector player counts frames from 1.
struct Jumper {
  eng::TestApp t{{.types = {register_game_types}}};
  VerticalJumping_FoxController* fox = nullptr;
  eng::VectorAnimationPlayer* clip = nullptr;
  std::string trace;
  Jumper() {
    t.add_resource("Fx/Fox", "vector", R"({"frame_count": 21})");
    t.add_resource("Fx/Jump", "audio", R"({"length": 0.2})");
    t.add_resource("Fx/Land", "audio", R"({"length": 0.2})");
    SceneBuilder b;
    const int o = b.obj("Fox", 0, {{"tag", "Player"}});
    b.comp(o, "AudioSource");
    b.comp(o, "VectorAnimationPlayer", {{"timeline", SceneBuilder::asset("Fx/Fox")}, {"play_automatically", false}});
    const int anim = b.comp(o, "Shared_AnimationPlayer");
    b.comp(o, "VerticalJumping_FoxController",
           {{"foxAnimation", SceneBuilder::ref(anim)},
            {"jumpClip", {{"startFrame", 1}, {"endFrame", 21}}},
            {"translateRegion", {{"startFrame", 6}, {"endFrame", 16}}},
            {"jumpSound", SceneBuilder::asset("Fx/Jump")},
            {"landingSound", SceneBuilder::asset("Fx/Land")}});
    t.add_scene("S", b.text());
    trace = (std::filesystem::path(t.data_dir()) / "trace.jsonl").string();
    EXPECT_TRUE(eng::trace().open(trace));
    EXPECT_TRUE(t.load("S").ok);
    t.step(1);
    fox = t.world().find_first<VerticalJumping_FoxController>();
    clip = t.world().find_first<eng::VectorAnimationPlayer>();
    VerticalJumping_GameManager::preventInput = false;
  }
  ~Jumper() { eng::trace().close(); }
  eng::Vec3 at() const { return fox->transform().position(); }
  // The frames (counted from the jump's first) at which a clip was played as a one-shot.
  std::vector<std::pair<std::string, int64_t>> sounds(int64_t from) {
    eng::trace().close();
    std::vector<std::pair<std::string, int64_t>> out;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
      const json j = json::parse(line);
      if (j["kind"] == "audio" && j["op"] == "one_shot") out.emplace_back(j["clip"], j["f"].get<int64_t>() - from);
    }
    return out;
  }
};

}  // namespace

TEST(FoxJump, AcceptsFiveToTwentyUnitsUpOrDownAndNothingElse) {
  struct Case {
    float dy;
    bool jumps;
  };
  for (const Case& c : {Case{0, false}, Case{4.9f, false}, Case{5, true}, Case{20, true}, Case{20.1f, false},
                        Case{-10, true}, Case{-4.9f, false}}) {
    SCOPED_TRACE(c.dy);
    Jumper j;
    j.fox->JumpTo({1, c.dy});
    EXPECT_EQ(j.fox->jumpInProgress, c.jumps);
    if (!c.jumps) continue;
    j.fox->JumpTo({-3, c.dy});  // refused while a jump runs
    j.t.run_seconds(1.1);
    EXPECT_FALSE(j.fox->jumpInProgress);
    EXPECT_EQ(j.at().x, 1.0f);
    EXPECT_EQ(j.at().y, c.dy);
  }
  Jumper j;
  VerticalJumping_GameManager::preventInput = true;
  j.fox->JumpTo({0, 10});
  EXPECT_FALSE(j.fox->jumpInProgress);
  VerticalJumping_GameManager::preventInput = false;
}

TEST(FoxJump, PosesTheClipByHandAndMovesOnlyInsideTheRegion) {
  Jumper j;
  const int64_t start = j.t.frame();
  j.fox->JumpTo({-4, 10});
  EXPECT_EQ(j.fox->transform().local_scale().x, -1.0f);  // a target left of the middle: facing left
  EXPECT_EQ(j.fox->previousPos.x, 0.0f);
  for (int f = 0; f < 62; ++f) {
    const float t = static_cast<float>(f) / 60.0f;
    const int expected = std::min(20, static_cast<int>(std::nearbyint(20 * t)));  // from the clip's start
    if (t <= 1.0f) {
      SCOPED_TRACE(f);
      EXPECT_EQ(j.clip->frame(), 1 + expected);
      if (expected < 5) {
        EXPECT_EQ(j.at().y, 0.0f);
      } else if (expected >= 15) {
        EXPECT_NEAR(j.at().y, 10.0f, 1e-4);
      } else if (expected > 5) {
        EXPECT_GT(j.at().y, 0.0f);
      }
    }
    j.t.step(1);
  }
  EXPECT_FALSE(j.fox->jumpInProgress);
  EXPECT_EQ(j.at().x, -4.0f);
  EXPECT_EQ(j.at().y, 10.0f);
  // The jump sound with the region's first pose (t = 14/60, round(4.67) = 5), the landing with its
  // last (t = 44/60, round(14.67) = 15): the 14th and 44th frames after the call, traced as the
  // 13th and 43rd frame numbers after the one the call came in.
  const auto s = j.sounds(start);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].first, "Jump");
  EXPECT_EQ(s[0].second, 13);
  EXPECT_EQ(s[1].first, "Land");
  EXPECT_EQ(s[1].second, 43);
}

TEST(FoxJump, BackToThePreviousPlatformInterruptsTheJump) {
  Jumper j;
  j.fox->transform().set_position({2, 3, 0});
  j.fox->JumpTo({5, 13});
  j.t.run_seconds(0.5);
  const eng::Vec3 mid = j.at();
  EXPECT_GT(mid.y, 3.0f);
  j.fox->JumpToPreviousPlatform();
  EXPECT_EQ(j.fox->previousPos.x, mid.x);  // the way back starts wherever the fox is
  j.t.run_seconds(1.1);
  EXPECT_EQ(j.at().x, 2.0f);
  EXPECT_EQ(j.at().y, 3.0f);
  EXPECT_EQ(j.fox->transform().local_scale().x, 1.0f);
}

TEST(FoxJump, RegionOfOneFrameLandsInOneStep) {
  Jumper j;
  j.fox->translateRegion = {11, 11};  // posed at t >= 0.475
  j.fox->JumpTo({3, 8});
  j.t.run_seconds(0.45);
  EXPECT_EQ(j.at().y, 0.0f);
  j.t.run_seconds(0.05);
  EXPECT_EQ(j.at().y, 8.0f);  // at the region's frame, no division by its zero length
}

TEST(FoxGame, ThaasIslandSceneIsWonByTappingLetterPlatforms) {
  using minigame_harness::Minigame;
  Minigame m({.scene = "Island4_Game1", .letter = "thaa"});
  auto* rows = m.world().find_first<VerticalJumping_PlatformManager>();
  ASSERT_TRUE(rows);
  m.step(2);
  // 8 rows: 3 single letter platforms, then pairs of one letter and one obstacle.
  ASSERT_EQ(rows->spawnedPlatforms.size(), 13u);
  std::set<std::string> forms;
  int letters = 0;
  for (size_t i = 0; i < rows->spawnedPlatforms.size(); ++i) {
    auto* p = rows->spawnedPlatforms[i].get()->object()->get_component<VerticalJumping_Platform>();
    if (i >= 3 && (i - 3) % 2 == 1) {
      auto* a = rows->spawnedPlatforms[i - 1].get()->object()->get_component<VerticalJumping_Platform>();
      EXPECT_NE(a->correct, p->correct) << "a pair holds one letter and one obstacle";
    }
    if (p->correct && letters++ < 6) forms.insert(p->letterSpriteRenderer.get()->sprite->path());
  }
  EXPECT_EQ(forms.size(), 6u) << "the first six letter platforms show the six forms";
  EXPECT_FALSE(VerticalJumping_GameManager::preventInput) << "a repeat visit opens play at once";

  ASSERT_TRUE(m.play(minigame_harness::winning_script("Island4_Game1", "thaa")));
  ASSERT_TRUE(m.run_until("ShowEndScreen", 120));
  auto* game = m.world().find_first<VerticalJumping_GameManager>();
  EXPECT_EQ(game->lettersCollected, 15);
  EXPECT_TRUE(VerticalJumping_GameManager::preventInput);
  const auto chest = m.calls("CollectToChest");
  ASSERT_EQ(chest.size(), 15u);
  const auto end = m.calls("ShowEndScreen");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_NEAR(end[0].time - chest.back().time, 0.25, 1.0 / 60 + 1e-6);
  EXPECT_EQ(end[0].args["playSpeedEnding"], true);
  EXPECT_EQ(end[0].args["showMonster"], true);
  // After the 14th letter a flag stands on the next letter platform above the fox.
  int flags = 0;
  for (const auto& h : rows->spawnedPlatforms)
    if (eng::Transform* t = h.get())
      if (auto* p = t->object()->get_component<VerticalJumping_Platform>(); p && p->flag.get()->active_self()) ++flags;
  EXPECT_EQ(flags, 1);
  m.run_seconds(1);
  EXPECT_EQ(m.calls("ShowEndScreen").size(), 1u);
}

TEST(FoxGame, ObstacleSendsTheFoxBackAndAddsARow) {
  using minigame_harness::Minigame;
  Minigame m({.scene = "Island4_Game1", .letter = "thaa"});
  // The three single rows, then the cactus of the first pair.
  ASSERT_TRUE(m.play("+0.5 repeat 3 1.3 tap-object Platform*@*/thaa_*\n+4.5 tap-object Platform*@*/Cactus\n"));
  ASSERT_TRUE(m.run_until("OnHitObstacle", 8));
  auto* rows = m.world().find_first<VerticalJumping_PlatformManager>();
  auto* game = m.world().find_first<VerticalJumping_GameManager>();
  auto* fox = m.world().find_first<VerticalJumping_FoxController>();
  EXPECT_EQ(game->lettersCollected, 3);
  EXPECT_EQ(m.calls("OnHitObstacle")[0].args["damage"], 1);
  const size_t before = rows->spawnedPlatforms.size();
  eng::Object* hit = game->platformToDisable.get();
  ASSERT_TRUE(hit);
  const eng::Vec2 from = fox->previousPos;
  m.run_seconds(0.2);
  EXPECT_FALSE(hit->active_self());
  EXPECT_EQ(rows->spawnedPlatforms.size(), before + 2);  // one pair more
  m.run_seconds(1.2);
  EXPECT_FALSE(fox->jumpInProgress);
  EXPECT_EQ(fox->transform().position().x, from.x);
  EXPECT_EQ(fox->transform().position().y, from.y);
  EXPECT_EQ(game->lettersCollected, 3);
  EXPECT_TRUE(m.calls("ShowEndScreen").empty());
}
