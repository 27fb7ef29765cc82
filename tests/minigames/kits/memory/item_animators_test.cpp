// The memory items' animators: frames and moves along a sub-clip's curve, the ignored requests, the
// glow switch, the idle, the butterfly's flower, the chicken's sounds and the honey jar's spoon.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/vector_player.h"
#include "engine/audio/audio.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "game/game_registry.h"
#include "minigames/kits/memory/MemoryItemAnimators.h"
#include "support/scene_builder.h"
#include "support/test_app.h"

using nlohmann::json;
using eng::SceneBuilder;

namespace {

// One step of the test clock. Checks add or take one of these around a moment, because a state may
// change on the step that lands on it or the next one.
constexpr double kFrame = 1.0 / 60;

// The default 0.4 s puts the middle of a clip at 0.2 s, so the tests below can check half-way
// values after exactly 12 steps.
json sub(int a, int b, float x, float y, bool reversed = false, float duration = 0.4f) {
  return {{"startFrame", a}, {"endFrame", b}, {"endPosition", {x, y}}, {"duration", duration}, {"reversed", reversed}};
}

// A loaded scene with one animated item and a second item that has only an outline. All moments in
// the tests count from t0, taken after the first step.
struct Anim {
  eng::TestApp t{{.types = {register_game_types}}};
  double t0 = 0, real0 = 0;
  // kind: "Falcon", "Butterfly" or "Chicken"; fields: the animator's own (its clip reference added).
  Anim(const std::string& kind, json fields) {
    t.add_resource("Fx/Bird", "vector", R"({"frame_count": 40})");
    t.add_resource("Sfx/Letter", "audio", R"({"length": 0.5})");
    t.add_resource("Sfx/Wing", "audio", R"({"length": 0.3})");
    t.add_resource("Sfx/Cluck", "audio", R"({"length": 0.3})");
    SceneBuilder b;
    const int item = b.obj("Item", 0);
    b.comp(item, "AudioSource", {{"play_on_awake", false}});
    const int clipObj = b.obj("Clip", item, {{"transform", SceneBuilder::at(0, 0)}});
    // Automatic play is off so that a frame read by a test can only come from the item's animator,
    // not from the player running by itself.
    const int clip = b.comp(clipObj, "VectorAnimationPlayer", {{"timeline", SceneBuilder::asset("Fx/Bird")}, {"play_automatically", false}});
    const int glowObj = b.obj("Glow", item);
    const int glowSprite = b.comp(glowObj, "SpriteRenderer");
    b.comp(item, "Shared_OutlineGlow", {{"glowSprite", SceneBuilder::ref(glowSprite)}});
    // This item has no animator. It gives the reveal a foreign outline to switch off.
    const int other = b.obj("Other", 0);
    const int otherGlow = b.obj("OtherGlow", other);
    const int otherSprite = b.comp(otherGlow, "SpriteRenderer");
    b.comp(other, "Shared_OutlineGlow", {{"glowSprite", SceneBuilder::ref(otherSprite)}});
    const int flower = b.obj("Flower", 0);
    // Each controller names its clip field differently, and any kind other than the first two gets
    // the chicken's field. The same word also forms the component name below, so it must match a
    // registered type.
    const std::string ref = kind == "Falcon" ? "falconReference" : kind == "Butterfly" ? "butterflyReference" : "chickenReference";
    fields[ref] = SceneBuilder::ref(clip);
    fields["correspondingLetterSound"] = SceneBuilder::asset("Sfx/Letter");
    if (kind == "Butterfly") {
      fields["flowerReference"] = SceneBuilder::ref(flower);
      fields["wingFlagSfx"] = SceneBuilder::asset("Sfx/Wing");
    }
    // With a single sound in the list, whichever entry is picked, the test knows its name.
    if (kind == "Chicken") fields["chickenSounds"] = {SceneBuilder::asset("Sfx/Cluck")};
    b.comp(item, kind + "MemoryController", fields);
    t.add_scene("S", b.text());
    EXPECT_TRUE(t.load("S").ok);
    t.step(1);
    t0 = eng::Time::now_d();
    real0 = eng::Time::real_now_d();
  }
  double at() const { return eng::Time::now_d() - t0; }
  // The small slack stops rounding in the summed frame times from costing an extra step when the
  // clock is a hair short of s. A moment already past steps nothing.
  void to(double s) {
    while (at() + 1e-9 < s) t.step(1);
  }
  eng::Object* obj(const std::string& n) { return t.world().find_by_name(n); }
  eng::VectorAnimationPlayer* clip() { return obj("Clip")->get_component<eng::VectorAnimationPlayer>(); }
  MemoryClipAnimator* anim() { return obj("Item")->get_component<MemoryClipAnimator>(); }
  // A failed ASSERT here leaves only this helper, so the calling test carries on with its later
  // checks.
  void call(const std::string& method) { ASSERT_TRUE(anim()->call_method(method)); }
  // Counts over the whole record since the app started, so a later check sees earlier sounds too.
  // Clips are recorded without their folder: "Letter", not "Sfx/Letter".
  int sounds(const std::string& clipName) const {
    int n = 0;
    for (const eng::AudioRecord& r : eng::audio().record())
      if (r.clip == clipName && r.op == "one_shot") ++n;
    return n;
  }
};

}  // namespace

// The 10.5 row tells half-to-even from plain rounding up, which would give 11. Reversed swaps the
// ends: a quarter of the way from 20 to 10 is 17.5.
TEST(MemoryAnimators, SubClipFramesRoundHalvesToEvenAndReversedRunsBackwards) {
  struct Case {
    unsigned a, b;
    float c;
    bool reversed;
    unsigned frame;
  } cases[] = {
      {10, 20, 0.0f, false, 10}, {10, 20, 0.5f, false, 15}, {10, 20, 1.0f, false, 20},
      {10, 11, 0.5f, false, 10},  // 10.5 -> 10
      {11, 12, 0.5f, false, 12},  // 11.5 -> 12
      {10, 20, 0.0f, true, 20},  {10, 20, 1.0f, true, 10},  {10, 20, 0.25f, true, 18},  // 17.5 -> 18
  };
  for (const Case& k : cases) {
    MemorySubClip s;
    s.startFrame = k.a;
    s.endFrame = k.b;
    s.reversed = k.reversed;
    EXPECT_EQ(s.FrameAt(k.c), k.frame) << k.a << ".." << k.b << " c " << k.c << " reversed " << k.reversed;
  }
}

TEST(MemoryAnimators, FalconRevealScrubsAndMovesThenHoldsWithTheLetterSoundOnce) {
  // The idle delay of 5 s lies beyond the last moment checked (3 s), so the idle cannot start and
  // change the held frame.
  Anim k("Falcon", {{"revealClip", sub(10, 20, 2, 4)}, {"hideClip", sub(20, 10, 0, 0)}, {"animationStartTime", 5}});
  // Both outlines start in the opposite of the expected state, so the call itself must flip each
  // of them.
  k.obj("OtherGlow")->set_active(true);
  k.obj("Glow")->set_active(false);
  k.call("PlayRevealAnimation");
  // Only the revealed item's own outline can show.
  EXPECT_TRUE(k.obj("Item")->transform().find_child("Glow")->object()->active_self());
  EXPECT_FALSE(k.obj("Other")->transform().find_child("OtherGlow")->object()->active_self());
  k.call("PlayHideAnimation");  // ignored while the reveal runs
  EXPECT_FALSE(k.anim()->playSitDown);
  k.to(0.2);
  // 0.2 s of 0.4 s is half: frame 10 + 10 * 0.5 = 15, and half of the move from (0, 0) to (2, 4)
  // is (1, 2).
  EXPECT_EQ(k.clip()->frame(), 15);
  EXPECT_NEAR(k.obj("Clip")->transform().local_position().x, 1.0f, 1e-4);
  EXPECT_NEAR(k.obj("Clip")->transform().local_position().y, 2.0f, 1e-4);
  EXPECT_EQ(k.sounds("Letter"), 0);
  k.to(0.4 + kFrame);
  EXPECT_FALSE(k.anim()->playStandUp);
  EXPECT_EQ(k.sounds("Letter"), 1);
  k.to(3);
  EXPECT_EQ(k.sounds("Letter"), 1);
  EXPECT_EQ(k.clip()->frame(), 20);
  // Compared exactly, without a tolerance: the finished move must sit on its end position.
  EXPECT_EQ(k.obj("Clip")->transform().local_position(), (eng::Vec3{2, 4, 0}));
  EXPECT_FALSE(k.anim()->playIdle);  // the revealed pose holds
}

TEST(MemoryAnimators, IdleStartsAtItsDelayAndAfterEachHideAndLeavesThePosition) {
  Anim k("Falcon", {{"revealClip", sub(10, 20, 2, 4)},
                    {"hideClip", sub(20, 10, 0, 0)},
                    {"idleClip", {{"startFrame", 1}, {"endFrame", 9}, {"duration", 1},
                                  {"movementCurve", {{"keys", {{0, 0, 1, 1}, {1, 1, 1, 1}}}, {"post", "loop"}}}}},
                    {"animationStartTime", 0.5}});
  k.to(0.5 - kFrame);
  EXPECT_FALSE(k.anim()->playIdle);
  k.to(0.5 + kFrame);
  EXPECT_TRUE(k.anim()->playIdle);
  k.to(1.0);
  // The idle began at 0.5 s and lasts 1 s, so the curve is at 0.5 and the frame is 1 + 8 * 0.5 =
  // 5.
  EXPECT_EQ(k.clip()->frame(), 5);  // half of 1..9
  k.to(1.75);
  EXPECT_EQ(k.clip()->frame(), 3);  // the curve wraps: 1.25 s in loops to 0.25
  k.call("PlayRevealAnimation");
  // The reveal ends at about 2.15 s. Waiting past that matters, since a hide asked for while it
  // runs would be ignored.
  k.to(2.5);
  k.call("PlayHideAnimation");
  k.to(2.5 + 0.2);
  EXPECT_EQ(k.clip()->frame(), 15);
  EXPECT_FALSE(k.anim()->playIdle);
  k.to(2.5 + 0.4 + kFrame);
  EXPECT_TRUE(k.anim()->playIdle);
  EXPECT_EQ(k.obj("Clip")->transform().local_position(), (eng::Vec3{0, 0, 0}));
  // The idle has been running for about 0.6 s here and names no end position, so the place left by
  // the hide must stay.
  k.to(3.5);
  EXPECT_EQ(k.obj("Clip")->transform().local_position(), (eng::Vec3{0, 0, 0}));
}

TEST(MemoryAnimators, ButterflyWingSoundAtTheRevealAndTheFlowerFollowsTheCurve) {
  Anim k("Butterfly", {{"revealClip", sub(1, 11, 0, 1)}, {"hideClip", sub(11, 1, 0, 0)},
                       {"scaleYOnAction", 0.6}, {"rotationOnAction", 30}, {"animationStartTime", 9}});
  eng::Transform& flower = k.obj("Flower")->transform();
  k.call("PlayRevealAnimation");
  EXPECT_EQ(k.sounds("Wing"), 1);
  k.to(0.2);
  // Half-way, the height is 1 + (0.6 - 1) * 0.5 = 0.8 and the turn is 30 * 0.5 = 15 degrees; the
  // width is not touched.
  EXPECT_NEAR(flower.local_scale().y, 0.8f, 1e-4);
  EXPECT_NEAR(flower.local_scale().x, 1.0f, 1e-4);
  EXPECT_NEAR(flower.local_euler_angles().z, 15.0f, 1e-3);
  k.to(0.5);
  // Once the clip is over the flower is back at rest, not held at 0.6 and 30 degrees, so the hide
  // bends it from the same start.
  EXPECT_NEAR(flower.local_scale().y, 1.0f, 1e-4);
  EXPECT_NEAR(std::fmod(flower.local_euler_angles().z + 360.0f, 360.0f), 0.0f, 1e-3);
  k.call("PlayHideAnimation");
  k.to(0.7);
  EXPECT_NEAR(flower.local_scale().y, 0.8f, 1e-4);
  EXPECT_NEAR(flower.local_euler_angles().z, 15.0f, 1e-3);
  EXPECT_EQ(k.sounds("Wing"), 1);
}

TEST(MemoryAnimators, ChickenPlaysOneOfItsSoundsAtStandUpAndSitsDownByName) {
  Anim k("Chicken", {{"standClip", sub(1, 11, 0, 1)}, {"sitClip", sub(11, 1, 0, 0)}, {"animationStartTime", 9}});
  k.call("PlayStandUpAnimation");
  EXPECT_EQ(k.sounds("Cluck"), 1);
  k.to(0.5);
  EXPECT_EQ(k.clip()->frame(), 11);
  k.call("PlaySitDownAnimation");
  k.to(1.0);
  EXPECT_EQ(k.clip()->frame(), 1);
  // The start delay is 9 s, so at 1 s only the finished sit-down can have started the idle.
  EXPECT_TRUE(k.anim()->playIdle);
  EXPECT_EQ(k.sounds("Cluck"), 1);
}

TEST(MemoryAnimators, HoneyJarCallsTheSpoonOverShakesRingsAndSendsItBack) {
  eng::TestApp t{{.types = {register_game_types}}};
  t.add_resource("Sfx/Note", "audio", R"({"length": 0.3})");
  t.add_resource("Sfx/Letter", "audio", R"({"length": 0.5})");
  t.add_resource("Anim/Dip", "anim", R"({"length": 0.3, "loop": false, "curves": []})");
  SceneBuilder b;
  const int jar = b.obj("Jar", 0, {{"transform", SceneBuilder::at(4, 0)}});
  b.comp(jar, "AudioSource", {{"play_on_awake", false}});
  // The honey position is relative to the jar: (4, 0) + (0, 2) gives the (4, 2) where the spoon
  // arrives.
  b.comp(jar, "HoneyJarMemoryController",
         {{"honeyPosition", {0, 2}}, {"noteSFX", SceneBuilder::asset("Sfx/Note")}, {"correspondingLetterSound", SceneBuilder::asset("Sfx/Letter")}});
  const int spoon = b.obj("Spoon", 0, {{"transform", SceneBuilder::at(-4, 2)}});
  const int anim = b.comp(spoon, "ClipAnimation", {{"clips", {SceneBuilder::asset("Anim/Dip")}}, {"play_automatically", false}});
  b.comp(spoon, "HoneySpoonMemoryController", {{"animatedSpoon", SceneBuilder::ref(anim)}});
  t.add_scene("S", b.text());
  ASSERT_TRUE(t.load("S").ok);
  t.step(1);
  auto* c = t.world().find_first<HoneyJarMemoryController>();
  eng::Transform& sp = t.world().find_by_name("Spoon")->transform();
  eng::Transform& jt = t.world().find_by_name("Jar")->transform();
  EXPECT_EQ(c->defaultHoneySpoonPosition, (eng::Vec2{-4, 2}));
  const double t0 = eng::Time::now_d();
  auto at = [&] { return eng::Time::now_d() - t0; };
  c->PlayAction();
  t.step(6);  // halfway: the spherical path keeps the length between the two (both ~4.47 from the origin)
  EXPECT_NEAR(sp.position().magnitude(), std::sqrt(20.0f), 1e-3);
  // The arc's middle is about (0, 4.47), while a straight move would pass at height 2, so a limit
  // of 3 separates the two.
  EXPECT_GT(sp.position().y, 2.0f + 1.0f);  // above the straight line through (0, 2)
  while (at() < 0.2 + 1e-9) t.step(1);
  EXPECT_NEAR(sp.position().x, 4.0f, 1e-3);
  EXPECT_NEAR(sp.position().y, 2.0f, 1e-3);
  t.step(1);
  EXPECT_TRUE(t.world().find_by_name("Spoon")->get_component<eng::ClipAnimation>()->is_playing());
  int notes = 0, letters = 0;
  bool shook = false;
  while (at() < 0.8) {
    t.step(1);
    // The record keeps everything, so both counts restart on each step instead of adding old
    // entries again.
    notes = letters = 0;
    for (const eng::AudioRecord& r : eng::audio().record()) {
      notes += r.clip == "Note";
      letters += r.clip == "Letter";
    }
    // The jar must be seen off its place after the note and before the letter, which fixes the
    // order of the three.
    if (notes == 1 && letters == 0 && jt.local_position() != eng::Vec3{4, 0, 0}) shook = true;
  }
  EXPECT_TRUE(shook);
  EXPECT_EQ(notes, 1);
  EXPECT_EQ(letters, 1);
  EXPECT_EQ(jt.local_position(), (eng::Vec3{4, 0, 0}));
  c->ResetHoneySpoon();
  // 13 steps are the 12 of a 0.2 s move and one to spare.
  t.step(13);
  EXPECT_NEAR(sp.position().x, -4.0f, 1e-3);
  EXPECT_NEAR(sp.position().y, 2.0f, 1e-3);
}

TEST(MemoryAnimators, ASubClipWithoutDurationCompletesAtItsFirstUpdate) {
  // With no duration there is no fraction of the way to compute, yet one step must still bring the
  // full ending: last frame, end position, cleared flag and letter sound.
  Anim k("Falcon", {{"revealClip", sub(10, 20, 2, 4, false, 0.0f)}, {"animationStartTime", 5}});
  k.call("PlayRevealAnimation");
  k.t.step(1);
  EXPECT_FALSE(k.anim()->playStandUp);
  EXPECT_EQ(k.clip()->frame(), 20);
  EXPECT_EQ(k.obj("Clip")->transform().local_position(), (eng::Vec3{2, 4, 0}));
  EXPECT_EQ(k.sounds("Letter"), 1);
}
