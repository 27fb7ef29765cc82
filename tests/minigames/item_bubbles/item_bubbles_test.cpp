// The item bubbles game: the packs a tap releases as the game goes on, the hints, the taps that are
// ignored, the eighth right bubble's end, and the faults of short item lists and a missing source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/gaf/GafClip.h"
#include "minigames/puzzle/item_bubbles/ThaaGame2Controller.h"
#include "support/minigame_harness.h"
#include "tests/minigames/puzzle_fixture.h"

using puzzle_fixture::Builder;
using puzzle_fixture::Game;
using puzzle_fixture::json;
using puzzle_fixture::kFrame;

namespace {

// Gives the text of one letter bubble prefab. Right and wrong bubbles differ in their sprite and
// in the correct flag, and it is the flag that bubble() searches by. The sprite names must match
// those the Bubbles constructor registers.
std::string bubblePrefab(bool correct) {
  Builder b;
  const int o = b.obj("Letter", 0, {{"active", false}});
  b.comp(o, "SpriteRenderer", {{"sprite", Builder::asset(correct ? "Fx/Right" : "Fx/Wrong")}});
  b.comp(o, "CircleCollider", {{"radius", 0.5}});
  b.comp(o, "RigidBody", {{"body_type", "Dynamic"}});
  b.comp(o, "AudioSource");
  b.comp(o, "ThaaItem", {{"correct", correct}, {"letterAudio", Builder::asset("Clip/Letter")}});
  return b.text();
}

// Builds the game's scene with the asked number of items. Without audio the controller object gets
// no AudioSource, which is the case where the first visit has no instruction. The music sits on
// the camera, because the win fades the source found there.
std::string scene(int items, bool audio) {
  Builder b;
  const int cam = lesson_fixture::camera(b);
  b.comp(cam, "AudioSource", {{"clip", Builder::asset("Clip/Music")}, {"loop", true}, {"play_on_awake", true}});
  for (int k = 0; k < items; ++k) {
    // Items stand 10 units apart: k = 0 gives x = -5 and k = 1 gives x = 5, so item 0 is the left
    // one, in step with isLeftSide.
    const int it = b.obj("Item" + std::to_string(k), 0, {{"transform", Builder::at(-5.0f + 10 * k, -2)}});
    b.comp(it, "BoxCollider", {{"size", {2, 2}}});
    b.comp(it, "ThaaAnimatedItem", {{"isLeftSide", k == 0}});
    const int clip = b.obj("Clip", it);
    b.comp(clip, "VectorAnimationPlayer", {{"timeline", Builder::asset("Fx/Item")}, {"sorting_order", 7}});
    b.comp(clip, "GafClip");
  }
  const int m = b.obj("Controller", 0);
  if (audio) b.comp(m, "AudioSource");
  b.comp(m, "ThaaGame2Controller", {{"tutorial", Builder::asset("Clip/Tutorial")}, {"wrongEffect", Builder::asset("Fx/WrongFx")},
                                    {"prefabs", {Builder::asset("Fx/RightBubble"), Builder::asset("Fx/WrongBubble")}}});
  return b.text();
}

// One running game for a test. The resources are registered before open(), since the scene and its
// prefabs refer to them by name, and the controller is looked up after it, once the scene exists.
struct Bubbles : Game {
  explicit Bubbles(bool firstVisit = false, int items = 2, bool audio = true) : Game(firstVisit, ActiveLetter::thaa, SceneName::Game2) {
    for (const char* clip : {"Clip/Music", "Clip/Letter"}) t.add_resource(clip, "audio", R"({"length": 0.4})");
    t.add_resource("Clip/Tutorial", "audio", R"({"length": 2})");
    for (const char* s : {"Fx/Right", "Fx/Wrong"}) t.add_resource(s, "sprite", R"({"size": [100, 100]})");
    t.add_resource("Fx/Item", "vector", R"({"frame_count": 10})");
    t.add_resource("Fx/RightBubble", "prefab", bubblePrefab(true));
    t.add_resource("Fx/WrongBubble", "prefab", bubblePrefab(false));
    // The effect's 0.6 s timer is what lets the wrong-bubble check find it hidden 0.7 s after the
    // tap.
    t.add_resource("Fx/WrongFx", "prefab", R"({"format": 1, "objects": [{"id": 1, "name": "WrongFx", "components": [
      {"id": 2, "type": "ParticleTimer", "fields": {"timer": 0.6}}]}]})");
    open("Bubbles", scene(items, audio));
    c = t.world().find_first<ThaaGame2Controller>();
  }
  ThaaGame2Controller* c = nullptr;
  ThaaAnimatedItem* item(int k) { return obj("Item" + std::to_string(k))->get_component<ThaaAnimatedItem>(); }
  std::vector<ThaaItem*> bubbles() { return t.world().find_all<ThaaItem>(); }
  // Finds the first bubble of the asked kind whose collider is still enabled, passing over those
  // that can no longer be hit. The result is null when no such bubble is left.
  ThaaItem* bubble(bool right) {
    for (ThaaItem* b : bubbles())
      if (b->correct == right && b->object()->get_component<eng::Collider>()->enabled()) return b;
    return nullptr;
  }
};

}  // namespace

TEST(ItemBubbles, PacksGrowWithTheRightBubblesAndLeaveTogetherThenApart) {
  struct Case {
    int right;
    std::vector<double> leave;  // bubble creation moments after the tap
  };
  // The counter is set by hand instead of playing up to it: 0 right bubbles give a pack of two, 2
  // give three and 5 give four.
  for (const Case& k : {Case{0, {0, 0}}, Case{2, {0, 0, 0.1}}, Case{5, {0, 0, 0.1, 0.3}}}) {
    SCOPED_TRACE(k.right);
    Bubbles g;
    g.c->correctCounter = k.right;
    g.t.step(2);
    g.item(0)->OnClicked();
    const double tapped = g.at();
    std::vector<double> seen;
    size_t have = 0;
    // 1.5 s covers the latest bubble, which leaves at 0.3 s and grows for 1 s, so at 1.3 s all
    // have reached full scale before the checks below.
    while (g.at() < tapped + 1.5) {
      // Adds one entry for each new bubble, so two made in the same frame give two equal times.
      // The count is read before the first step, so bubbles made by the tap itself are noted at 0.
      for (size_t n = g.bubbles().size(); have < n; ++have) seen.push_back(g.at() - tapped);
      g.t.step(1);
    }
    ASSERT_EQ(seen.size(), k.leave.size());
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], k.leave[i], kFrame * 1.01) << i;
    for (ThaaItem* b : g.bubbles()) {
      // A negative gravity scale makes the body rise slowly instead of falling.
      const float gs = b->rigidbody2DRef.get()->gravity_scale();
      EXPECT_GE(gs, -0.04f);
      EXPECT_LE(gs, -0.02f);
      EXPECT_GT(b->rigidbody2DRef.get()->velocity().x, 0);  // item 0 stands on the left
      EXPECT_NEAR(b->transform().local_scale().x, 1, 1e-3);  // grown from 0.6 over 1 s
    }
  }
}

TEST(ItemBubbles, TapsWhileAPackLeavesOrOnTheSameItemWithinTwoSecondsAreIgnored) {
  Bubbles g;
  g.t.step(2);
  g.item(0)->OnClicked();
  // Had this tap counted, four bubbles would be found below instead of two.
  g.item(1)->OnClicked();  // a pack is being released
  g.to(g.at() + 0.8);
  EXPECT_EQ(g.bubbles().size(), 2u);
  g.item(0)->OnClicked();  // within 2 s of its last tap
  g.t.step(1);
  EXPECT_EQ(g.bubbles().size(), 2u);
  // The time since the first tap is now 0.8 s, one frame and 1.3 s, about 2.12 s in all, just past
  // the item's two seconds.
  g.to(g.at() + 1.3);
  g.item(0)->OnClicked();
  g.t.step(1);
  // No right bubble was tapped in between, so the second pack again has two: 2 + 2 = 4.
  EXPECT_EQ(g.bubbles().size(), 4u);
}

TEST(ItemBubbles, RightAndWrongBubblesAndTheEighthRightEndsOnce) {
  Bubbles g;
  g.t.step(2);
  double eighth = 0;
  for (int n = 1; n <= 8; ++n) {
    // A round lasts at least 1.3 + 1.0 = 2.3 s, and the items alternate as well, so neither the
    // release of a pack nor the two-second limit can swallow a tap.
    g.item(n % 2)->OnClicked();
    g.to(g.at() + 1.3);
    if (n == 1) {
      ThaaItem* w = g.bubble(false);
      w->OnClicked();
      eng::Object* fx = g.c->wrongEffectObj.get();
      EXPECT_TRUE(fx->active_self());
      // The effect object is moved to the tapped bubble, so its place is compared with that
      // bubble's.
      EXPECT_NEAR(fx->transform().position().x, w->transform().position().x, 1e-4);
      g.to(g.at() + 0.7);
      EXPECT_FALSE(fx->active_self());  // the effect hides itself
    }
    g.bubble(true)->OnClicked();
    // Taken in the tap's own frame, before the wait below, so that the end delay is measured from
    // the tap.
    if (n == 8) eighth = g.at();
    g.to(g.at() + 1.0);
  }
  EXPECT_TRUE(g.c->IsGameCompleted());
  EXPECT_EQ(g.calls("CollectToChest").size(), 8u);
  // One wrong bubble was tapped in the first round, yet the hub is not told of a mistake: the game
  // answers with its own effect.
  EXPECT_TRUE(g.calls("OnIncorrect").empty());
  // Floating bubbles ignore taps now.
  if (ThaaItem* w = g.bubble(false)) w->OnClicked();
  // The end is due 1.5 s after the eighth bubble. Running on to 3 s gives a second end call time
  // to show itself.
  g.to(eighth + 3);
  const auto end = g.calls("ShowEndScreen");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_NEAR(end[0].at - eighth, 1.5, kFrame * 1.01);
  EXPECT_EQ(end[0].args["playSpeedEnding"], false);
  EXPECT_EQ(end[0].args["showMonster"], true);
  EXPECT_NEAR(eng::Camera::main()->object()->get_component<eng::AudioSource>()->volume(), 0, 1e-3);
}

TEST(ItemBubbles, HintsComeAfterFourThenEverySixSecondsNeverTheSameItemTwice) {
  Bubbles g;
  std::vector<double> hints;
  std::vector<int> picked;
  // Hints are due at about 4, 10 and 16 s and a fourth at 22 s, so 17 s holds exactly three.
  while (g.at() < 17) {
    const int before = g.c->mostRecentRandom;
    const float wait = g.c->waitTime;
    g.t.step(1);
    // The game reports no hint directly, so a rise of waitTime from one frame to the next is taken
    // as the moment a hint was given and the next wait set.
    if (g.c->waitTime > wait) {
      hints.push_back(g.at());
      picked.push_back(g.c->mostRecentRandom);
      EXPECT_NE(g.c->mostRecentRandom, before);
    }
  }
  ASSERT_EQ(hints.size(), 3u);
  EXPECT_NEAR(hints[0], 4, 2 * kFrame);
  EXPECT_NEAR(hints[1] - hints[0], 6, 2 * kFrame);
  EXPECT_EQ(picked[0], 1);  // the first hint never picks item 0
}

// A draw that must differ from the last one could not finish with a single item, and with no items
// there is nothing to draw from. Both cases must still pass through the hint step.
TEST(ItemBubbles, OneItemIsHintedWithoutAnEndlessDrawAndNoneWithoutItems) {
  for (int items : {1, 0}) {
    SCOPED_TRACE(items);
    Bubbles g(false, items);
    g.to(4.2);
    EXPECT_EQ(g.c->mostRecentRandom, 0);
    // The first wait is 4 s, so a value above 5 can only come from the six-second wait set after
    // it.
    EXPECT_GT(g.c->waitTime, 5);  // the hint step ran and set the next wait
  }
}

TEST(ItemBubbles, FirstVisitStartsAtTheInstructionsEndOrAtOnceWithoutASource) {
  {
    Bubbles g(true);
    EXPECT_FALSE(g.c->gameStarted);
    ASSERT_EQ(g.calls("PlayMonsterInstruction").size(), 1u);
    EXPECT_EQ(g.calls("PlayMonsterInstruction")[0].args["popInSpeed"], 0.5);
    // The hub's 0.6 s before the talk, the tutorial clip's length of 2 s and the 0.4 s pause make
    // 3 s. Two more frames allow for stepping.
    g.to(0.6 + 2 + 0.4 + 2 * kFrame);
    EXPECT_TRUE(g.c->gameStarted);
    ASSERT_EQ(g.calls("SetScreenSeen").size(), 1u);
    EXPECT_EQ(g.calls("SetScreenSeen")[0].args["letter"], "thaa");
  }
  Bubbles quiet(true, 2, false);
  EXPECT_TRUE(quiet.c->gameStarted);
  EXPECT_TRUE(quiet.calls("PlayMonsterInstruction").empty());
}

TEST(ItemBubbles, OnThaasSceneTheGamesCameraPlaysTheMusicAndTheWinFadesIt) {
  minigame_harness::Minigame m({.scene = "Island4_Game2", .letter = "thaa",
                                .script = minigame_harness::winning_script("Island4_Game2", "thaa")});
  m.run_seconds(1);
  eng::Camera* cam = eng::Camera::main();
  ASSERT_NE(cam, nullptr);
  eng::AudioSource* music = cam->object()->get_component<eng::AudioSource>();
  ASSERT_NE(music, nullptr) << "the main camera is the game's, with the music";
  EXPECT_TRUE(music->is_playing());
  // Proves the music was audible before the win, so the zero at the end is a fade and not a source
  // that was silent throughout.
  EXPECT_GT(music->volume(), 0.1f);
  ASSERT_TRUE(m.run_until("ShowEndScreen", 240));
  EXPECT_NEAR(music->volume(), 0.0f, 1e-3f);
}
