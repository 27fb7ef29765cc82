// The rope slide: a rope's grab, pin, lockout, flight and throw; the fallbacks that never strand the
// runner; rope placement and linking across segments; what a segment places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "game/game_registry.h"
#include "minigames/kits/sliding/SlidingGameManager.h"
#include "minigames/kits/sliding/SlidingItems.h"
#include "minigames/kits/sliding/SlidingPlayer.h"
#include "minigames/runner/rope_slide/RopeSlide.h"
#include "support/scene_builder.h"
#include "support/test_app.h"

using eng::SceneBuilder;
using json = nlohmann::json;

namespace {

// Adds at most one for each log line, so the result can be compared with an exact number of
// messages.
int lines_with(eng::CaptureSink& log, const std::string& text) {
  int n = 0;
  for (const std::string& l : log.texts()) n += l.find(text) != std::string::npos ? 1 : 0;
  return n;
}

// Compares x and y only and leaves z out. The label names the failing check, since a failure is
// reported at these two lines and not at the caller.
void expect_at(eng::Vec3 got, eng::Vec2 want, float tol, const char* what) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
}

// A runner without gravity and ropes whose ends hold still (kinematic), at x 0, -5 and -15; rope 0
// links to `link` (-1: none). The grab zone sits below the end, where a hanging runner's centre is.
struct Ropes {
  eng::TestApp t{{.types = {register_game_types}}};
  SlidingPlayer* runner = nullptr;
  eng::RigidBody* body = nullptr;
  eng::HingeJoint* hinge = nullptr;
  RopeTrigger* rope[3] = {};

  // A negative link leaves rope 0 without a next rope. second_x moves only rope 1, so a test can
  // hang it out of range.
  explicit Ropes(int link, float second_x = -5.0f) {
    SceneBuilder b;
    const int cam = b.obj("Main Camera", 0, {{"tag", "MainCamera"}, {"transform", SceneBuilder::at(0, 0, -10)}});
    b.comp(cam, "Camera", {{"orthographic_size", 8}});
    const float xs[3] = {0.0f, second_x, -15.0f};
    int ends[3];
    for (int k = 0; k < 3; ++k) {
      ends[k] = b.obj("RopeEnd" + std::to_string(k), 0, {{"transform", SceneBuilder::at(xs[k], 0)}});
      b.comp(ends[k], "RigidBody", {{"body_type", "Kinematic"}});
      // The zone's centre lies at (-0.4, -1.3) from the rope's end and reaches 0.9 around it.
      // reach() uses the same offsets, so change them together.
      b.comp(ends[k], "CircleCollider", {{"radius", 0.9}, {"offset", {-0.4, -1.3}}, {"is_trigger", true}});
      b.comp(ends[k], "AudioSource", {{"play_on_awake", false}});
      b.comp(ends[k], "AudioSource", {{"play_on_awake", false}});
    }
    // The triggers need a loop of their own: rope 0 may refer to an end with a higher index, and
    // that id exists only once the first loop is done.
    for (int k = 0; k < 3; ++k) {
      json f = json::object();
      // Only rope 0 is ever linked. Ropes 1 and 2 are therefore last ropes, and a tap on them
      // throws the runner.
      if (k == 0 && link >= 0) f["nextRopeEnd"] = SceneBuilder::ref(ends[link]);
      b.comp(ends[k], "RopeTrigger", f);
    }
    // The runner starts 10.4 to the right of rope 0's zone, so no rope holds it until a test calls
    // reach(). Without gravity it also keeps its height while it waits.
    const int ch = b.obj("SlidingCharacter", 0, {{"transform", SceneBuilder::at(10, -1.3f)}});
    const int rb = b.comp(ch, "RigidBody", {{"gravity_scale", 0}, {"freeze_rotation", true}});
    b.comp(ch, "CircleCollider", {{"radius", 0.5}});
    b.comp(ch, "HingeJoint");
    const int on_rope = b.obj("OnRope", ch, {{"active", false}});
    const int rolling = b.obj("Rolling", ch, {{"active", false}});
    b.comp(ch, "SlidingPlayer", {{"rb", SceneBuilder::ref(rb)}, {"OnRope", SceneBuilder::ref(on_rope)},
                                 {"rollingAnim", SceneBuilder::ref(rolling)}});
    t.add_scene("Ropes", b.text());
    // This is EXPECT because the ASSERT macros return from the function, which a constructor
    // doesn't allow.
    EXPECT_TRUE(t.load("Ropes").ok);
    t.step(1);
    runner = t.world().find_first<SlidingPlayer>();
    body = runner->rb.get();
    hinge = runner->object()->get_component<eng::HingeJoint>();
    // The hinge is switched off here, so a test that later finds it enabled knows that a rope did
    // it.
    hinge->set_enabled(false);
    for (int k = 0; k < 3; ++k)
      rope[k] = t.world().find_by_name("RopeEnd" + std::to_string(k))->get_component<RopeTrigger>();
    // The start time is static and shared by all ropes, so a value from an earlier test would
    // otherwise carry over into this one's lockout.
    RopeTrigger::starTime = 0.0f;
  }

  // The runner reaches rope k's grab zone.
  void reach(int k) {
    // Puts the runner's centre exactly on the zone's centre. The fixed height fits because the
    // rope ends hang at y 0.
    runner->transform().set_position({rope[k]->transform().position().x - 0.4f, -1.3f, 0});
    // The overlap is noticed by a physics step and not by set_position, so the grab can only be
    // checked after stepping.
    t.step(2);
  }
  void tap() { t.tap_world({0, 0, 0}); }
  void run_to(double at) {
    while (eng::Time::now_d() < at - 0.5 / 60) t.step(1);
  }
};

}  // namespace

TEST(RopeSlideRope, GrabsPinsHoldsOffTapsInTheLockoutFliesAlongTheCurveAndThrowsFromTheLast) {
  Ropes r(1);
  // A jump count other than zero is set first, so the zero expected below must come from the grab.
  r.runner->NumThisJump = 2;
  r.reach(0);
  RopeTrigger& first = *r.rope[0];
  ASSERT_TRUE(first.connected && first.EnterTrigger);
  EXPECT_EQ(r.runner->NumThisJump, 0);
  EXPECT_TRUE(r.runner->Stop);
  EXPECT_TRUE(r.hinge->enabled());
  EXPECT_EQ(r.hinge->connected_body(), first.object()->get_component<eng::RigidBody>());
  // These anchors belong to a grab by touch. A landing from a flight uses another pair, checked
  // further down, so the two cases must stay apart.
  expect_at({r.hinge->anchor().x, r.hinge->anchor().y, 0}, {0.35f, 0.0f}, 1e-6f, "grab anchor");
  expect_at({r.hinge->connected_anchor().x, r.hinge->connected_anchor().y, 0}, {0.0f, -0.55f}, 1e-6f, "grab connected anchor");
  // The runner is heavy while it hangs. The throw at the end must bring the mass down to 3.
  EXPECT_FLOAT_EQ(r.body->mass(), 25.0f);
  r.t.step(5);
  // The runner is held at about (-0.287, -1.5). The hinge anchors alone would put an unrotated
  // runner at (-0.35, -0.55), so this place comes from the pinning and not from the joint.
  expect_at(r.runner->transform().position(), {-0.5f + 1.0f / 4.7f, -1.5f}, 1e-4f, "pinned");

  // A flight started 1 s ago (by any rope) keeps this tap from doing anything.
  RopeTrigger::starTime = eng::Time::now() - 1.0f;
  r.tap();
  r.t.step(1);
  EXPECT_FALSE(first.jumpingToRope);
  EXPECT_TRUE(first.connected);

  // One second after a flight the tap was ignored, and two seconds after it must work. The later
  // tap at 1.4 s narrows the lockout's end to somewhere between 1.0 and 1.4 s.
  RopeTrigger::starTime = eng::Time::now() - 2.0f;
  r.tap();
  ASSERT_TRUE(first.jumpingToRope);
  // The tap stamps the shared start time, so reading it back gives the flight's own zero for the
  // times below.
  const double t0 = RopeTrigger::starTime;
  // In flight the body is kinematic and the hinge is off, so neither physics nor the old rope
  // pulls the runner from its curve.
  EXPECT_EQ(r.body->body_type(), eng::BodyType::Kinematic);
  EXPECT_FALSE(r.hinge->enabled());
  // The end is the second rope's position (-5, 0) plus (-0.5, -1.5). It lies at the same height as
  // the start, so the line between them is level.
  const eng::Vec2 a = RopeTrigger::startPos, end{-5.5f, -1.5f};
  r.run_to(t0 + 0.375);
  // The midpoint is about (-2.89, -1.5), and two units up gives (-2.89, 0.5). One frame of a 0.75
  // s flight covers about 0.12 in x, which the 0.15 tolerance allows for.
  expect_at(r.runner->transform().position(), (a + end) * 0.5f + eng::Vec2{0, 2}, 0.15f, "half way: 2 above the line");

  // With half way at 0.375 s the flight takes 0.75 s, so this stop is just past its end.
  r.run_to(t0 + 0.8);
  RopeTrigger& second = *r.rope[1];
  EXPECT_FALSE(first.jumpingToRope);
  EXPECT_TRUE(second.connected) << "the next rope took the runner on the way";
  EXPECT_TRUE(first.stopThisIns) << "a rope that may not hold twice is done";
  EXPECT_EQ(r.hinge->connected_body(), second.object()->get_component<eng::RigidBody>());
  // The landing pair differs from the grab pair above, which shows that the second rope took the
  // runner out of a flight and not by a plain touch.
  expect_at({r.hinge->anchor().x, r.hinge->anchor().y, 0}, {0.5f, 1.0f}, 1e-6f, "landing anchor");
  expect_at({r.hinge->connected_anchor().x, r.hinge->connected_anchor().y, 0}, {0.0f, -4.0f}, 1e-6f, "landing connected anchor");
  // After a landing the body isn't simulated at all, so the throw has to switch simulation back on
  // as well as make the body dynamic.
  EXPECT_FALSE(r.body->simulated());
  EXPECT_FALSE(first.object()->get_component<eng::Collider>()->enabled()) << "left once, never grabbed again";

  // The second rope has no next one: after the lockout its tap throws the runner on.
  r.run_to(t0 + 1.4);
  r.tap();
  // The log line marks the branch for a rope with no next one, and its count shows that one tap
  // throws once.
  EXPECT_EQ(lines_with(r.t.log(), "nextRopeEnd Update2"), 1);
  EXPECT_FALSE(second.connected);
  // The rope must let go of its player, or a later tap would still act on a runner that has left.
  EXPECT_EQ(second.player.get(), nullptr);
  EXPECT_EQ(r.body->body_type(), eng::BodyType::Dynamic);
  EXPECT_TRUE(r.body->simulated());
  EXPECT_FALSE(r.hinge->enabled());
  EXPECT_FLOAT_EQ(r.body->mass(), 3.0f);
  // The run goes towards negative x, so the throw is 10 forward and 11 up.
  EXPECT_NEAR(r.body->velocity().x, -10.0f, 1e-4f);
  EXPECT_NEAR(r.body->velocity().y, 11.0f, 1e-4f);
  EXPECT_FALSE(r.runner->Stop);
}

TEST(RopeSlideRope, NeverStrandsTheRunner) {
  struct Case {
    const char* what;
    float second_x;     // where the linked rope hangs
    bool second_closed;  // its grab zone is off: the flight ends with nobody holding the runner
  };
  // Both cases must end in the same state as a throw from a last rope, although rope 0 has a link
  // each time. In the first no flight should start, and in the second the flight finds no one to
  // catch the runner.
  for (const Case& k : {Case{"a linked rope 10 away counts as none", -10.0f, false},
                        Case{"a flight that ends ungrabbed turns into a throw", -5.0f, true}}) {
    SCOPED_TRACE(k.what);
    Ropes r(1, k.second_x);
    // With the collider off, rope 1 is still linked and in range, so the flight starts but no
    // contact can end it.
    if (k.second_closed) r.rope[1]->object()->get_component<eng::Collider>()->set_enabled(false);
    r.reach(0);
    ASSERT_TRUE(r.rope[0]->connected);
    // Moves the shared start time back beyond the lockout, so the tap counts at once.
    RopeTrigger::starTime = eng::Time::now() - 2.0f;
    r.tap();
    // One second outlasts the 0.75 s flight, so the fallback must have acted by the time the state
    // is checked.
    r.t.run_seconds(1.0);
    EXPECT_EQ(r.rope[0]->player.get(), nullptr);
    EXPECT_FALSE(r.rope[0]->jumpingToRope);
    EXPECT_EQ(r.body->body_type(), eng::BodyType::Dynamic);
    EXPECT_TRUE(r.body->simulated());
    EXPECT_FALSE(r.hinge->enabled());
    EXPECT_FALSE(r.runner->Stop);
    // The bound is looser than the exact -10 because the body may have moved freely for some time
    // since the throw.
    EXPECT_LT(r.body->velocity().x, -9.0f) << "thrown on, not left hanging";
  }
}

TEST(RopeSlideRope, ASecondRopeDoesNotTakeAHangingRunner) {
  Ropes r(-1);
  r.reach(0);
  ASSERT_TRUE(r.rope[0]->connected);
  // Rope 1's zone reaches the hanging runner.
  r.rope[1]->transform().set_position(r.rope[0]->transform().position() + eng::Vec3{0.3f, 0, 0});
  // Rope 1's zone is now centred on (-0.1, -1.3), about 0.27 from the pinned runner and well
  // inside its radius of 0.9. The contact is real, so the rope has to refuse it.
  r.t.step(3);
  EXPECT_FALSE(r.rope[1]->connected);
  EXPECT_EQ(r.hinge->connected_body(), r.rope[0]->object()->get_component<eng::RigidBody>());
}

TEST(RopeSlidePlacement, RopesHangAtTheRootAtTheirSizeAndLinkBelowSevenAcrossSegments) {
  eng::TestApp t({.types = {register_game_types}});
  SceneBuilder b;
  // The templates sit under an inactive parent, which lets the search below tell them from the
  // ropes that were placed.
  const int templates = b.obj("Templates", 0, {{"active", false}});
  // The scale of 2.5 is there to be noticed: a placed rope's root is expected to have scale 1.
  const int rope = b.obj("Rope", templates, {{"active", false}, {"transform", {{"s", {2.5, 2.5, 1}}}}});
  const int end = b.obj("End", rope);
  b.comp(end, "RopeTrigger");
  // Segment A's points at x 0 and -6.2, segment B's at -12.8 (6.6 on) and -25 (12.2 on).
  const float xs[2][2] = {{0.0f, -6.2f}, {-12.8f, -25.0f}};
  for (int s = 0; s < 2; ++s) {
    const int seg = b.obj(s == 0 ? "SegA" : "SegB", 0);
    const int p0 = b.obj("P0", seg, {{"transform", SceneBuilder::at(xs[s][0], 2)}});
    const int p1 = b.obj("P1", seg, {{"transform", SceneBuilder::at(xs[s][1], 2)}});
    b.comp(seg, "SpawnRopePoint", {{"RopePoints", {SceneBuilder::ref(p0), SceneBuilder::ref(p1)}},
                                   {"Ropes", {SceneBuilder::ref(rope)}}});
    b.comp(seg, "SlidingPlatformControllerMeemGame1");
  }
  t.add_scene("P", b.text());
  // Segments take their first frames one after the other, in the run's order.
  ASSERT_TRUE(t.load("P").ok);
  t.step(1);
  for (const char* name : {"SegA", "SegB"}) {
    eng::Object* seg = t.world().find_by_name(name);
    auto* placer = seg->get_component<SpawnRopePoint>();
    auto* controller = seg->get_component<SlidingPlatformControllerMeemGame1>();
    // The guard ends the retries after 64, so a draw that never succeeds fails the assertion below
    // and doesn't hang the test.
    int guard = 0;
    // The draw is one half: retry until this segment hangs its ropes.
    while (!controller->IsThisPlatformWithRopes() && guard++ < 64) placer->on_first_frame();
    ASSERT_TRUE(controller->IsThisPlatformWithRopes()) << name;
  }
  std::vector<RopeTrigger*> ends;
  for (RopeTrigger* e : t.world().find_all<RopeTrigger>())
    if (e->object()->active_in_hierarchy()) ends.push_back(e);
  // Two segments with two points each give four ropes. The template's own end is also found, but
  // it is inactive and filtered out.
  ASSERT_EQ(ends.size(), 4u);
  // Sorts from right to left, the direction of the run, so each rope's neighbour is the next
  // entry. The order of find_all isn't relied on.
  std::sort(ends.begin(), ends.end(), [](RopeTrigger* l, RopeTrigger* r) {
    return l->transform().position().x > r->transform().position().x;
  });
  for (RopeTrigger* e : ends) {
    eng::Transform& root = e->transform().root();
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_NEAR(root.local_scale().x, 1.0f, 1e-6f);
  }
  // The gaps are 6.2, 6.6 and 12.2. The first two are below seven and link, and the third doesn't.
  EXPECT_EQ(ends[0]->nextRopeEnd.get(), &ends[1]->transform());
  EXPECT_EQ(ends[1]->nextRopeEnd.get(), &ends[2]->transform()) << "across the segments' boundary";
  EXPECT_EQ(ends[2]->nextRopeEnd.get(), nullptr) << "12.2 apart: not linked";
  // Four ropes have three gaps, and each is logged once, including the one too wide to link.
  EXPECT_EQ(lines_with(t.log(), "Dis :"), 3);
}

TEST(RopeSlidePlacement, ARopeSegmentCarriesItsLetterAndTheLastObstacleAndShortListsAreSaidOnce) {
  eng::TestApp t({.types = {register_game_types}});
  SceneBuilder b;
  const int templates = b.obj("Templates", 0, {{"active", false}});
  const int letter = b.obj("Letter", templates);
  const int item_c = b.comp(letter, "SlidingCollectableItem");
  int obs[4];
  for (int k = 0; k < 4; ++k) {
    // The slot first holds the object's id and then the component's, because the segments' lists
    // must refer to the SlidingObstacle and not to its object.
    obs[k] = b.obj("Obstacle" + std::to_string(k), templates);
    obs[k] = b.comp(obs[k], "SlidingObstacle");
  }
  const int mngr_o = b.obj("Manager", 0);
  b.comp(mngr_o, "SlidingGameManager", {{"Items", {SceneBuilder::ref(item_c)}}});
  // Builds a segment that gets the first n_obs templates. Its two spawn points differ in x, but
  // the checks use local positions and the parent's name, so these places don't matter.
  auto segment = [&](const std::string& name, int n_obs) {
    const int seg = b.obj(name, 0);
    const int p1 = b.obj("SpawnPoint1", seg, {{"transform", SceneBuilder::at(2, 5)}});
    const int p2 = b.obj("SpawnPoint2", seg, {{"transform", SceneBuilder::at(-1, 5)}});
    json list = json::array();
    for (int k = 0; k < n_obs; ++k) list.push_back(SceneBuilder::ref(obs[k]));
    b.comp(seg, "SlidingPlatformControllerMeemGame1", {{"spawnPoint1", SceneBuilder::ref(p1)},
                                                       {"spawnPoint2", SceneBuilder::ref(p2)}, {"Obs", list}});
  };
  segment("Ropes", 4);
  segment("Plain", 4);
  segment("Short", 2);
  t.add_scene("S", b.text());
  ASSERT_TRUE(t.load("S").ok);
  t.step(1);
  auto* m = t.world().find_first<SlidingGameManager>();
  ASSERT_EQ(m->Items.size(), 1u);
  // Four entries of the same item are put back before each placement, so no draw runs out of
  // letters and a missing letter can't be blamed on an empty list.
  auto refill = [&] { m->NeededItems.assign(4, m->Items[0]); };
  // The kit's manager hands itself to the segments it places.
  auto seg = [&](const char* name) {
    auto* s = t.world().find_by_name(name)->get_component<SlidingPlatformControllerMeemGame1>();
    s->mngr = eng::Handle<SlidingGameManager>(m);
    return s;
  };
  // Time runs on after Esta so that anything it puts off is done before the lists are read.
  auto stablish = [&](SlidingPlatformControllerMeemGame1* s) {
    refill();
    s->Esta();
    t.run_seconds(0.15);
  };

  SlidingPlatformControllerMeemGame1* ropes = seg("Ropes");
  // This segment has no rope placer, so the flag that a placer would set is set by hand.
  ropes->SetIsThisPlatformWithRopes(true);
  stablish(ropes);
  ASSERT_EQ(ropes->Instan.size(), 1u);
  ASSERT_EQ(ropes->SOInstan.size(), 1u);
  EXPECT_EQ(ropes->Instan[0]->transform().parent()->object()->name(), "SpawnPoint1");
  expect_at(ropes->Instan[0]->transform().local_position(), {0, 0}, 1e-6f, "the rope segment's letter");
  EXPECT_EQ(ropes->SOInstan[0]->object()->name(), "Obstacle3(Clone)") << "the last template";
  EXPECT_EQ(ropes->SOInstan[0]->transform().parent()->object()->name(), "SpawnPoint2");
  expect_at(ropes->SOInstan[0]->transform().local_position(), {3, 0}, 1e-6f, "its obstacle");

  // Ordinary segments, many draws: only the shapes below, never the first or last obstacle template.
  SlidingPlatformControllerMeemGame1* plain = seg("Plain");
  // The layout is drawn at random and the lists grow from call to call, so 40 placements are
  // gathered and then checked together.
  for (int i = 0; i < 40; ++i) stablish(plain);
  // The names don't separate by height: the first counts letters under SpawnPoint1 and the second
  // those under the other point. Both must occur, or one of the layouts was never drawn.
  int letters_low = 0, second_letters = 0;
  for (auto& h : plain->Instan) {
    const eng::Vec3 lp = h->transform().local_position();
    EXPECT_NEAR(lp.y, -4.5f, 1e-6f);
    const std::string at = h->transform().parent()->object()->name();
    (at == "SpawnPoint1" ? letters_low : second_letters) += 1;
  }
  EXPECT_GT(letters_low, 0);
  EXPECT_GT(second_letters, 0);
  for (auto& h : plain->SOInstan) {
    const std::string name = h->object()->name();
    // Of templates 0 to 3 only 1 and 2 may appear here. The last one is kept for rope segments, as
    // checked above.
    EXPECT_TRUE(name == "Obstacle1(Clone)" || name == "Obstacle2(Clone)") << name;
    const eng::Vec3 lp = h->transform().local_position();
    const std::string at = h->transform().parent()->object()->name();
    // The parent tells the two layouts apart: an obstacle at SpawnPoint1 stands alone, and one at
    // SpawnPoint2 follows a letter and is shifted by 1 / 0.6, about 1.67.
    if (at == "SpawnPoint1") expect_at(lp, {0, -2}, 1e-6f, "obstacle alone");
    else expect_at(lp, {1.0f / 0.6f, -2}, 1e-5f, "obstacle after a letter");
  }

  SlidingPlatformControllerMeemGame1* shortList = seg("Short");
  // Leaving out the first and last of two templates leaves none to draw, so no obstacle may
  // appear. Twenty tries also show that the message comes once and not at each placement.
  for (int i = 0; i < 20; ++i) stablish(shortList);
  EXPECT_TRUE(shortList->SOInstan.empty());
  EXPECT_EQ(lines_with(t.log(), "Obs holds 2 obstacle templates"), 1);
}
