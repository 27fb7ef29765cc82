// The sheep sorting game: where the letters stand, the three answers of a drop, the barn doors, the
// sheep's walk into a barn and its return, the drag cap, the end after the last right sheep, and the
// first visit's demonstration; on the slot row itself, the barn signs clear of the HUD's buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "minigames/puzzle/sheep_sorting/SortingItem_Sheep.h"
#include "minigames/puzzle/sheep_sorting/Sorting_GameManager.h"
#include "support/minigame_harness.h"
#include "support/screen_box.h"
#include "tests/minigames/puzzle_fixture.h"

using puzzle_fixture::Builder;
using puzzle_fixture::Game;
using puzzle_fixture::json;
using puzzle_fixture::kFrame;

namespace {

constexpr float kBarnX[3] = {-5, 0, 5};
constexpr float kGround = -3;

json sub(int a, int b) { return {{"startFrame", a}, {"endFrame", b}}; }

// Barns at x -5, 0, 5 (anchors at y 1, letters 2 above); regions in front at y 0; four spawn points
// on the ground at y -3; maxDragY 1 everywhere.
std::string scene(int sheepToSort) {
  Builder b;
  lesson_fixture::camera(b);
  json anchors = json::array(), gafs = json::array(), others = json::array();
  for (int k = 0; k < 3; ++k) {
    const int a = b.obj("Barn" + std::to_string(k), 0, {{"transform", Builder::at(kBarnX[k], 1)}});
    anchors.push_back(Builder::ref(a));
    const int d = b.obj("Door", a);
    b.comp(d, "VectorAnimationPlayer", {{"timeline", Builder::asset("Fx/Barn")}});
    b.comp(d, "Shared_AnimationPlayer", {{"clip", sub(1, 1)}});
    gafs.push_back(Builder::ref(d));
    const int r = b.obj("Region" + std::to_string(k), 0, {{"transform", Builder::at(kBarnX[k], 0)}});
    b.comp(r, "BoxCollider", {{"size", {3, 2}}, {"is_trigger", true}});
    b.comp(r, "Sorting_Region", {{"index", k}});
  }
  const int right = b.obj("Letter", 0);
  for (int k = 0; k < 2; ++k) others.push_back(Builder::ref(b.obj("Other" + std::to_string(k), 0)));
  json spawns = json::array();
  for (int k = 0; k < 4; ++k)
    spawns.push_back(Builder::ref(b.obj("Spawn" + std::to_string(k), 0, {{"transform", Builder::at(-6.0f + 4 * k, kGround)}})));
  const int sp = b.obj("Spawner", 0);
  b.comp(sp, "Sorting_SheepSpawner", {{"sheepPrefab", Builder::asset("Fx/Sheep")}, {"spawnPositions", spawns}});
  const int cloud = b.obj("Cloud", 0);
  const int cloudFx = b.comp(cloud, "ParticleSystem", {{"play_on_awake", false}});
  const int wrong = b.obj("WrongFx", 0);
  const int wrongFx = b.comp(wrong, "ParticleSystem", {{"play_on_awake", false}});
  const int music = b.obj("Music", 0);
  b.comp(music, "AudioSource", {{"clip", Builder::asset("Clip/Music")}, {"loop", true}, {"play_on_awake", true}});
  b.comp(music, "MusicLoopManager");
  const int m = b.obj("Manager", 0);
  b.comp(m, "AudioSource");
  b.comp(m, "Sorting_GameManager",
         {{"correspondingLetter", "khaa"}, {"sheepToSort", sheepToSort}, {"correctLetter", Builder::ref(right)},
          {"otherLetters", others}, {"barnLocationReferences", anchors}, {"letterOffset", {0, 2}}, {"barnGaf", gafs},
          {"barnOpen", sub(1, 5)}, {"barnOpenIdle", sub(5, 5)}, {"barnClose", sub(6, 10)}, {"barnCloseIdle", sub(1, 1)},
          {"maxDragY", {{"keys", {{-20, 1, 0, 0}, {20, 1, 0, 0}}}}}, {"cloudParticleEffect", Builder::ref(cloudFx)},
          {"wrongParticleEffect", Builder::ref(wrongFx)}, {"wrongSoundEffect", Builder::asset("Clip/Wrong")},
          {"letterSoundEffect", Builder::asset("Clip/Letter")}, {"tutorialAudio", Builder::asset("Clip/Tutorial")}});
  return b.text();
}

std::string sheep() {
  json doors = json::array();
  for (float x : kBarnX) doors.push_back({x, 0.5});
  Builder b;
  const int s = b.obj("Sheep", 0);
  b.comp(s, "RigidBody", {{"body_type", "Kinematic"}});
  b.comp(s, "BoxCollider", {{"size", {1.4, 1}}});
  b.comp(s, "AudioSource");
  b.comp(s, "SortingItem_Sheep",
         {{"inAirAnimation", sub(11, 14)}, {"idleAnimation", sub(15, 20)}, {"eatingGrassAnimation", sub(21, 30)},
          {"enteringBarnAnimation", sub(31, 40)}, {"presetBarnPositions", doors}, {"groundY", kGround},
          {"sheepSounds", {Builder::asset("Clip/Baa")}}, {"dustCloudSoundEffect", Builder::asset("Clip/Dust")},
          {"appearCurve", {{"keys", {{0, 0, 2, 2}, {0.5, 1, 0, 0}, {1, 1, 0, 0}}}}}});
  const int body = b.obj("Body", s);
  b.comp(body, "VectorAnimationPlayer", {{"timeline", Builder::asset("Fx/SheepClip")}});
  b.comp(body, "Shared_AnimationPlayer", {{"clip", sub(15, 20)}});
  return b.text();
}

struct Sort : Game {
  explicit Sort(bool firstVisit, int sheepToSort = 3, float tutorial = 3) : Game(firstVisit, ActiveLetter::khaa) {
    for (const auto& [path, len] : std::vector<std::pair<std::string, float>>{
             {"Clip/Music", 4}, {"Clip/Wrong", 0.5f}, {"Clip/Letter", 0.8f}, {"Clip/Tutorial", tutorial},
             {"Clip/Baa", 0.6f}, {"Clip/Dust", 0.4f}})
      t.add_resource(path, "audio", json{{"length", len}}.dump());
    t.add_resource("Fx/Barn", "vector", R"({"frame_count": 10})");
    t.add_resource("Fx/SheepClip", "vector", R"({"frame_count": 40})");
    t.add_resource("Fx/Sheep", "prefab", sheep());
    open("Sorting", scene(sheepToSort));
    m = t.world().find_first<Sorting_GameManager>();
  }
  Sorting_GameManager* m = nullptr;
  SortingItem_Sheep* sheepAt(int k) { return obj("Sheep" + std::to_string(k))->get_component<SortingItem_Sheep>(); }
  eng::Vec3 letterPos() { return obj("Letter")->transform().position(); }
  Shared_AnimationPlayer* door(int k) {
    return obj("Barn" + std::to_string(k))->transform().find_child("Door")->object()->get_component<Shared_AnimationPlayer>();
  }
  // Press on the sheep, carry it to x at the drag cap, release; returns the release moment.
  double drop(SortingItem_Sheep* s, float x) {
    t.press_world(s->transform().position());
    t.step(2);
    t.move_world({x, 3, 0});  // above the cap: the sheep is held at y 1
    t.step(10);
    t.pointer_up();
    const double at0 = at();
    t.step(1);
    return at0;
  }
  int barnOf(const eng::Vec3& p) {
    for (int k = 0; k < 3; ++k)
      if (std::abs(p.x - kBarnX[k]) < 1e-3) return k;
    return -1;
  }
};

}  // namespace

TEST(SheepSorting, TheRightLetterStandsAtARandomBarnAndTheOthersInAscendingOrder) {
  Sort g(false);
  g.t.step(1);
  const int right = g.barnOf(g.letterPos());
  EXPECT_EQ(right, g.m->currentCorrectIndex);
  EXPECT_NEAR(g.letterPos().y, 3, 1e-4);
  std::vector<int> rest;
  for (int k = 0; k < 2; ++k) rest.push_back(g.barnOf(g.obj("Other" + std::to_string(k))->transform().position()));
  std::vector<int> want;
  for (int k = 0; k < 3; ++k)
    if (k != right) want.push_back(k);
  EXPECT_EQ(rest, want);
  EXPECT_TRUE(Sorting_GameManager::ready);
  EXPECT_FALSE(Sorting_GameManager::StopGame);  // a repeat visit plays at once
  // Four sheep, named by their spawn points, on the ground.
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(g.sheepAt(k)->transform().position().y, kGround, 1e-4) << k;
}

TEST(SheepSorting, ARightDropOpensTheDoorMovesTheLettersAndBringsTheSheepBack) {
  Sort g(false);
  g.to(0.5);
  const int right = g.m->currentCorrectIndex;
  SortingItem_Sheep* s = g.sheepAt(1);
  const eng::Vec3 anchor = g.obj("Barn" + std::to_string(right))->transform().position();
  const double t0 = g.drop(s, kBarnX[right]);
  EXPECT_EQ(g.m->sheepSorted, 1);
  EXPECT_TRUE(s->vanished);
  const auto trail = g.calls("CollectToChest");
  ASSERT_EQ(trail.size(), 1u);
  EXPECT_FLOAT_EQ(trail[0].args["x"].get<float>(), anchor.x);
  EXPECT_FLOAT_EQ(trail[0].args["y"].get<float>(), anchor.y + 2);
  EXPECT_EQ(trail[0].args["duration"], 1.5);
  EXPECT_EQ(g.door(right)->CurrentPlayingClip(), (Shared_AnimationPlayer::SubClip{1, 5}));
  EXPECT_NEAR(g.obj("Letter")->transform().local_scale().x, 0, 1e-6);
  const auto when = g.first_times(t0 + 4.5, {
      {"closing", [&] { return g.door(right)->CurrentPlayingClip() == Shared_AnimationPlayer::SubClip{6, 10}; }},
      {"ready", [] { return Sorting_GameManager::ready; }},
      {"back", [&] { return !s->vanished; }}});
  EXPECT_NEAR(when.at("closing") - t0, 1.35, kFrame * 1.01);
  EXPECT_NEAR(when.at("ready") - t0, 1.0, kFrame * 1.01);
  // The walk (0.15 s), the pause (0.5 s), the entering (0.5 s), then 3 s away.
  EXPECT_NEAR(when.at("back") - t0, 0.15 + 0.5 + 0.5 + 3, 3 * kFrame);
  g.to(t0 + 4.6);
  EXPECT_NEAR(s->transform().position().x, -2, 1e-4);
  EXPECT_NEAR(s->transform().local_scale().x, 1, 1e-4);
  EXPECT_TRUE(g.calls("OnIncorrect").empty());
}

TEST(SheepSorting, DropsAnswerByTheRegionTheSheepIsIn) {
  struct Case {
    const char* what;
    int barnFromRight;  // 0: the right barn, 1: another barn, -1: none
    int answer;
  };
  for (const Case& c : {Case{"right", 0, 1}, Case{"wrong", 1, -1}, Case{"none", -1, -2}}) {
    SCOPED_TRACE(c.what);
    Sort g(false);
    g.to(0.5);
    const int right = g.m->currentCorrectIndex;
    const int barn = c.barnFromRight < 0 ? -1 : (right + c.barnFromRight) % 3;
    SortingItem_Sheep* s = g.sheepAt(0);
    g.t.press_world(s->transform().position());
    g.t.step(2);
    g.t.move_world({barn < 0 ? -8.0f : kBarnX[barn], 3, 0});
    g.t.step(10);
    EXPECT_NEAR(s->transform().position().y, 1, 0.02);  // held at the cap
    EXPECT_EQ(g.m->barnInRange, barn);
    EXPECT_EQ(g.m->ReleaseItem(&g.sheepAt(3)->transform()), 0);  // not the held sheep
    EXPECT_EQ(g.m->ReleaseItem(&s->transform()), c.answer);
    EXPECT_EQ(g.m->sheepSorted, c.answer == 1 ? 1 : 0);
    EXPECT_EQ(g.calls("OnIncorrect").size(), c.answer == -1 ? 1u : 0u);
    if (barn >= 0) {
      EXPECT_EQ(g.door(barn)->CurrentPlayingClip(), (Shared_AnimationPlayer::SubClip{1, 5}));
    }
    g.t.pointer_up();
    g.to(g.at() + 2);
    if (c.answer == -2) {
      EXPECT_NEAR(s->transform().position().y, kGround, 1e-4);  // fell back to the ground
    }
  }
}

TEST(SheepSorting, TheLastRightSheepLocksPickingAndTheEndComesOnceLater) {
  Sort g(false, 3);
  g.to(0.5);
  double last = 0;
  for (int n = 0; n < 3; ++n) {
    g.to(g.at() + 1.2);  // the letters stand again
    last = g.drop(g.sheepAt(n), kBarnX[g.m->currentCorrectIndex]);
  }
  EXPECT_TRUE(Sorting_GameManager::StopGame);
  // A press on another sheep is ignored now.
  g.t.press_world(g.sheepAt(3)->transform().position());
  g.t.step(2);
  EXPECT_FALSE(g.m->itemPickedUp);
  g.t.pointer_up();
  g.to(last + 5);
  const auto end = g.calls("ShowEndScreen");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_NEAR(end[0].at - last, 1.35, kFrame * 1.01);
  EXPECT_EQ(end[0].args["playSpeedEnding"], true);
  EXPECT_EQ(end[0].args["showMonster"], true);
  EXPECT_FALSE(g.obj("Music")->get_component<eng::AudioSource>()->is_playing());
}

TEST(SheepSorting, FirstVisitDemonstratesARightDropWithoutCountingIt) {
  const float L = 3;
  Sort g(true, 3, L);
  // The demonstration drags for 2 s from two thirds into the clip.
  const auto when = g.first_times(1.15 + L / 1.5 + 2.5, {{"demo", [&] { return g.m->demoPlaying; }},
                                                       {"play", [] { return !Sorting_GameManager::StopGame; }}});
  const auto ins = g.calls("PlayMonsterInstruction");
  ASSERT_EQ(ins.size(), 1u);
  EXPECT_NEAR(ins[0].at, 0.5, kFrame * 1.01);
  EXPECT_NEAR(g.calls("SetScreenSeen").at(0).at, 1.15, kFrame * 1.01);
  EXPECT_NEAR(when.at("demo"), 1.15 + L / 1.5, kFrame * 1.01);
  EXPECT_NEAR(when.at("play"), 1.15 + L, kFrame * 1.01);
  // The demonstration sheep went into the right barn: the trail flew, nothing was counted.
  EXPECT_EQ(g.calls("CollectToChest").size(), 1u);
  EXPECT_EQ(g.m->sheepSorted, 0);
  EXPECT_TRUE(g.sheepAt(0)->vanished);
}

TEST(SheepSorting, ASkipDuringTheDemonstrationReleasesTheSheepAndOpensPlay) {
  Sort g(true, 3, 3);
  g.to(1.15 + 2 + 0.3);
  ASSERT_TRUE(g.m->demoPlaying);
  g.g->SkipTutorial();
  g.t.step(2);
  EXPECT_FALSE(g.m->demoPlaying);
  EXPECT_FALSE(Sorting_GameManager::StopGame);
  EXPECT_FALSE(g.m->itemPickedUp);
  EXPECT_EQ(g.m->sheepSorted, 0);
}

// A skip before the demonstration drops it: no sheep is picked up by itself later, so none sticks
// to the child's finger.
TEST(SheepSorting, ASkipBeforeTheDemonstrationDropsIt) {
  const float L = 3;
  Sort g(true, 3, L);
  g.to(1.5);
  g.g->SkipTutorial();
  EXPECT_FALSE(Sorting_GameManager::StopGame);
  g.to(1.15 + L / 1.5 + 1);
  EXPECT_FALSE(g.m->demoPlaying);
  EXPECT_FALSE(g.m->itemPickedUp);
  EXPECT_EQ(g.calls("CollectToChest").size(), 0u);
}

// The row as it ships, on screens from 4:3 to 21:9 at 1080 px: once the letters stand, no barn's
// sign (the letter's board) lies under a picture of the HUD (its home button and chest above, its
// back and next buttons below), where the outer signs' top corners went at 4:3.
TEST(SheepSorting, TheRowsSignsStayClearOfTheHudOnEveryScreen) {
  for (const int w : {1440, 1620, 1728, 1920, 2520}) {
    SCOPED_TRACE(std::to_string(w) + " x 1080");
    minigame_harness::Minigame m({.scene = "Island4_Game1", .letter = "khaa", .screen_w = w});
    m.run_seconds(1);
    const eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    std::vector<support::ScreenBox> signs;
    for (const eng::SpriteRenderer* r : m.world().find_all<eng::SpriteRenderer>()) {
      if (r->object()->name() == "Sign") signs.push_back(support::sprite_box(*r, *cam));
    }
    ASSERT_EQ(signs.size(), 3u);
    int hud = 0;
    for (eng::Image* img : m.world().find_all<eng::Image>()) {
      const std::string& name = img->object()->name();
      if (name != "HomeButton" && name != "Chest" && name != "BackButton" && name != "NextButton") continue;
      eng::Vec2 c[4];
      if (!img->enabled() || !eng::screen_corners(*img->object(), c)) continue;
      ++hud;
      const support::ScreenBox b = support::ScreenBox::around(c);
      for (const support::ScreenBox& sign : signs) EXPECT_FALSE(sign.overlaps(b)) << name << " over a sign";
    }
    EXPECT_GE(hud, 2) << "the home button and the chest are shown";
  }
}
