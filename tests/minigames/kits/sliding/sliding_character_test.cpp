// The sliding character, its camera follower, its ground sounds, the roller, the end relay and the
// add-ons, and the contract with derived games: the kit calls every replaced slot.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/anim/vector_player.h"
#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/utils/Placeholders.h"
#include "minigames/kits/sliding/PaticleSoundGroundSwich.h"
#include "minigames/kits/sliding/SecondaryMaanager.h"
#include "minigames/kits/sliding/SlidingAddOns.h"
#include "minigames/kits/sliding/SlidingRoller.h"
#include "support/probes.h"
#include "tests/minigames/kits/kit_fixture.h"
#include "tests/minigames/kits/sliding/sliding_fixture.h"

using namespace sliding_fixture;

namespace {

// Derived game pieces: each replaced slot notes itself, then runs the kit's own.
class TestSlidingManager : public SlidingGameManager {
  ENG_COMPONENT(TestSlidingManager, SlidingGameManager)
 public:
  // The note is made before the kit's own body runs, so in the journal a slot comes ahead of any
  // slots that it calls in turn.
  void MakeNewGame() override { probes::note("MakeNewGame"), SlidingGameManager::MakeNewGame(); }
  void PassPlatform() override { probes::note("PassPlatform"), SlidingGameManager::PassPlatform(); }

 protected:
  void on_first_frame() override { probes::note("first"), SlidingGameManager::on_first_frame(); }
  void callBack() override { probes::note("callBack"), SlidingGameManager::callBack(); }
};
// Slots that run every frame or physics step go through note_once, so they leave one entry each
// instead of filling the journal. Jump and AddForceBackward are noted at every call.
class TestSlidingPlayer : public SlidingPlayer {
  ENG_COMPONENT(TestSlidingPlayer, SlidingPlayer)
 public:
  // Counts calls, including those that the kit's own Jump then turns down. Tests therefore compare
  // it with a value taken beforehand, and can use it even while the character is in the air.
  int jumps = 0;
  void AddForceBackward() override { probes::note("AddForceBackward"), SlidingPlayer::AddForceBackward(); }
  void update() override { note_once("update"), SlidingPlayer::update(); }
  void on_physics_step() override { note_once("physics"), SlidingPlayer::on_physics_step(); }
  void Jump() override { ++jumps, probes::note("Jump"), SlidingPlayer::Jump(); }
  void late_update() override { note_once("late"), SlidingPlayer::late_update(); }

 private:
  void note_once(const std::string& s) {
    // The comma joins both actions under the one if. The set belongs to the instance, so a second
    // player would make its own first notes.
    if (!noted_.count(s)) probes::note(s), noted_.insert(s);
  }
  std::set<std::string> noted_;
};
// The physics step sets a plain flag on the instance instead of writing to the journal, so a test
// can ask one particular segment whether its replaced step ran.
class TestSlidingSegment : public SlidingPlatformController {
  ENG_COMPONENT(TestSlidingSegment, SlidingPlatformController)
 public:
  void Esta() override { probes::note("Esta"), SlidingPlatformController::Esta(); }
  void on_physics_step() override { physics = true, SlidingPlatformController::on_physics_step(); }
  bool physics = false;

 protected:
  void Stablish() override { probes::note("Stablish"), SlidingPlatformController::Stablish(); }
};
class TestSlidingItem : public SlidingCollectableItem {
  ENG_COMPONENT(TestSlidingItem, SlidingCollectableItem)
 public:
  void update() override { updated = true, SlidingCollectableItem::update(); }
  bool updated = false;

 protected:
  void collect() override { probes::note("collect"), SlidingCollectableItem::collect(); }
};

// The course scene names its component types as strings, so the derived types have to be
// registered with the app before such a scene is loaded. with_derived passes this function in with
// the app's options.
void register_derived(eng::Registry& r) {
  r.add<TestSlidingManager>();
  r.add<TestSlidingPlayer>();
  r.add<TestSlidingSegment>();
  r.add<TestSlidingItem>();
}

eng::TestAppOptions with_derived() { return {.types = {register_derived}}; }

// Matches whole entries only, and says that a slot was called at least once, not how often or in
// what order.
bool journaled(const std::string& s) {
  for (const std::string& j : probes::journal())
    if (j == s) return true;
  return false;
}

// A collision report from `other` (its first collider).
eng::Collision from(eng::Object* other) {
  // Sets only the collider and the body. Tests hand the result straight to a collision handler, so
  // a touch happens exactly when they want it, without arranging a real contact.
  eng::Collision c;
  c.collider = other->get_component<eng::Collider>();
  c.body = other->get_component<eng::RigidBody>();
  return c;
}

}  // namespace

TEST(SlidingPlayer, KnockBackIsFixedWhateverTheSceneSetForFORCE) {
  // The scene asks for (7, -9), but the check below wants (-45, 5) all the same. A forward
  // velocity of 0 keeps the character's own running out of the measured speed.
  Course c({.player = {{"ForwardVelocity", 0}, {"FORCE", {7, -9}}}});
  SlidingPlayer* p = c.player();
  EXPECT_EQ(p->FORCE, (eng::Vec2{-45, 5}));
  eng::RigidBody* b = c.body();
  b->set_gravity_scale(0);
  b->transform().set_position({0, 50, 0});  // far from the ground
  c.t.step(1);
  b->set_velocity({0, 0});
  // Set right before the push, because the manager's late step sets the mass from the speed and
  // would have replaced it during the step above.
  b->set_mass(1);
  p->AddForceBackward();
  c.t.step(2);  // at least one physics step
  // At mass 1 a force of 4500 acting for one physics step of 0.02 s gives a speed of 90, and -500
  // gives -10. That is -100 times FORCE on both axes.
  EXPECT_NEAR(b->velocity().x, 4500 * 0.02f, 0.5f);
  EXPECT_NEAR(b->velocity().y, -500 * 0.02f, 0.5f);
}

TEST(SlidingPlayer, RunningClipRateFollowsTheSpeed) {
  Course c;
  eng::RigidBody* b = c.body();
  // Kinematic and high above the ground, so neither gravity nor a contact changes the velocity
  // between setting it and the frame that reads it.
  b->set_body_type(eng::BodyType::Kinematic);
  b->transform().set_position({0, 50, 0});
  eng::VectorAnimationPlayer* clip = c.player()->clip.get();
  // In these rows the rate grows with the size of the speed: 5 gives 15, 12 gives 18, 15 gives 22
  // and 25 gives 30. The last row moves toward +x, so a positive velocity is covered too.
  for (auto [vx, fps] : std::vector<std::pair<float, float>>{{-5, 15}, {-15, 22}, {-25, 30}, {12, 18}}) {
    b->set_velocity({vx, 0});
    c.t.step(1);
    EXPECT_EQ(clip->fps(), fps) << vx;
  }
}

TEST(SlidingPlayer, WaitsStaticDuringTheInstructionAndRunsAfterIt) {
  // Built with the real hub, which is what puts the course into its instruction; the next line
  // stops the test if that didn't happen.
  Course c({}, true, SceneName::Game2);
  ASSERT_TRUE(c.g->tutorialPlaying);
  c.t.run_seconds(1);  // lands on the opening segment
  EXPECT_EQ(c.body()->body_type(), eng::BodyType::Static);
  EXPECT_FALSE(c.player()->RunningAnim->active_self());
  // Clearing the flag by hand stands for the end of the instruction, and one frame has to be
  // enough for the character to start running.
  c.g->tutorialPlaying = false;
  c.t.step(1);
  EXPECT_TRUE(c.body()->is_dynamic());
  EXPECT_TRUE(c.player()->RunningAnim->active_self());
}

TEST(SlidingPlayer, RopeHangAndResume) {
  Course c;
  eng::Object* rope = c.t.world().create_object("RopeEnd");
  rope->transform().set_position({1, 4, 0});
  // The hinge joins two bodies, so the rope end needs one of its own. Kinematic keeps it where it
  // was put while the character hangs from it.
  eng::RigidBody* rb = rope->add_component<eng::RigidBody>();
  rb->set_body_type(eng::BodyType::Kinematic);
  c.t.step(1);
  SlidingPlayer* p = c.player();
  const float tilt = p->characterAnim->local_euler_angles().z;
  p->StopPlayerRunning(&rope->transform());
  // The course builds this joint disabled. Taking hold of the rope has to enable it and connect it
  // to the rope's body.
  eng::HingeJoint* j = p->object()->get_component<eng::HingeJoint>();
  EXPECT_TRUE(j->enabled());
  EXPECT_EQ(j->connected_body(), rb);
  EXPECT_EQ(j->anchor(), (eng::Vec2{0.35f, 0}));
  EXPECT_EQ(j->connected_anchor(), (eng::Vec2{0, -0.55f}));
  EXPECT_EQ(c.body()->mass(), 25.0f);
  EXPECT_TRUE(p->Stop);
  EXPECT_TRUE(p->OnRope->active_self());
  EXPECT_FALSE(p->RunningAnim->active_self());
  EXPECT_EQ(p->maxSpeed, 0.0f);
  c.m->canPlay = false;  // the manager's mass rule would run while hanging
  c.t.step(10);
  EXPECT_EQ(p->characterAnim->local_euler_angles().z, tilt);  // no tilt while hanging
  // Letting go has to undo the hang: the rope art is hidden, the mass drops from 25 to 6, and the
  // maximum speed goes from 0 back to 5.
  p->ResumePlayerRunning();
  EXPECT_FALSE(p->Stop);
  EXPECT_EQ(c.body()->mass(), 6.0f);
  EXPECT_EQ(p->maxSpeed, 5.0f);
  EXPECT_EQ(p->rollingClip->sequence_name(), "Swing flip");
  EXPECT_FALSE(p->OnRope->active_self());
}

TEST(SlidingPlayer, JumpsFromTheGroundOnlyAndNotWithinAFractionOfASecondOfTheLastJumpsEnd) {
  Course c;
  c.t.run_seconds(1.0);
  SlidingPlayer* p = c.player();
  ASSERT_TRUE(p->IsGrounded());
  // A jump that ended 0.1 s ago blocks a new one; one that ended 0.2 s ago does not.
  for (auto [ago, jumps] : std::vector<std::pair<float, bool>>{{0.1f, false}, {0.2f, true}}) {
    // The other conditions for a jump are reset in each row, so only the age of endTime decides.
    // No time passes between the rows, so the character is still on the ground for the second one.
    p->endTime = eng::Time::now() - ago;
    p->jumping = false;
    p->NumThisJump = 0;
    p->Jump();
    EXPECT_EQ(p->NumThisJump, jumps ? 1 : 0) << ago;
  }
  // The second row really jumped, so the character gets a second to land before its resting height
  // is read.
  c.t.run_seconds(1.0);
  const float y0 = c.body()->position().y;
  c.t.tap_world({0, 0, 0});
  EXPECT_EQ(p->NumThisJump, 1);
  const float end = p->endTime;
  p->Jump();  // in the air: nothing
  // An unchanged endTime shows that the refused call left the running jump's timing alone.
  EXPECT_EQ(p->endTime, end);
  c.t.run_seconds(0.25);
  EXPECT_GT(c.body()->position().y, y0 + 0.3f);
  EXPECT_TRUE(p->rollingAnim->active_self());
}

TEST(SlidingCameraConroller, OffsetAppliedTwiceWithoutTheFixedAspectPosition) {
  for (bool fixed : {false, true}) {
    kit_fixture::Kit k;
    eng::Object* target = k.make("T");
    auto* f = k.with<SlidingCameraConroller>("Cam");
    f->offSet = {0.1f, 0.2f, 0};
    f->useFixedAspectRatioPosition = fixed;
    f->Target = eng::Handle<eng::Transform>(&target->transform());
    k.run(20);
    // A follower that closes 0.02 * 4 = 0.08 of the gap to its goal per step, and then has the
    // offset added again, settles at 1 + 1 / 0.08 = 13.5 offsets. So x is 1.35 and y is 2.7,
    // against 0.1 and 0.2 with the fixed aspect position. The 20 seconds let it settle.
    const float factor = fixed ? 1.0f : 1.0f + 1.0f / (0.02f * 4.0f);
    EXPECT_NEAR(f->transform().position().x, 0.1f * factor, 1e-3) << fixed;
    EXPECT_NEAR(f->transform().position().y, 0.2f * factor, 1e-3) << fixed;
    EXPECT_EQ(f->transform().position().z, -10.0f);
  }
}

TEST(SlidingCameraConroller, FocusIsFinalAfterTheGoalAndStopCameraThenIgnored) {
  kit_fixture::Kit k;
  eng::Object* a = k.make("A");
  eng::Object* b = k.make("B");
  b->transform().set_position({5, 5, 0});
  auto* f = k.with<SlidingCameraConroller>("Cam");
  f->focusPoint = eng::Handle<eng::Transform>(&k.make("Focus")->transform());
  f->focus(&a->transform());  // before the goal: not final
  EXPECT_FALSE(f->finished);
  EXPECT_EQ(f->followSpeed, 2.0f);
  // This flag is static and is shared by all the tests in the process, so it is put back to false
  // at the end.
  SlidingGameManager::finishedCollecting = true;
  f->focus(&b->transform());
  EXPECT_TRUE(f->finished);
  EXPECT_EQ(f->focusPoint->position(), b->transform().position());
  // With finished set, a new focus and a request to stop are both ignored, so the camera stays on
  // b.
  f->focus(&a->transform());
  EXPECT_EQ(f->Target.get(), &b->transform());
  f->StopCamera(true);
  EXPECT_FALSE(f->stopCamera);
  SlidingGameManager::finishedCollecting = false;
}

TEST(PaticleSoundGroundSwich, LandingVolumeFollowsTheAirTimeAndEgnorSilencesTheNextLanding) {
  kit_fixture::Kit k;
  add_resources(k.t);
  auto src = [&](const char* n) {
    auto* a = k.with<eng::AudioSource>(n);
    a->set_clip(eng::resources().load<eng::AudioClip>("Sfx/Loop"));
    // Without this a source could start by itself, and is_playing would say nothing about the
    // switch.
    a->set_play_on_awake(false);
    return a;
  };
  eng::AudioSource* run = src("Run");
  eng::AudioSource* land = src("Land");
  auto* sw = k.with<PaticleSoundGroundSwich>("Switch");
  sw->ASRun = eng::Handle<eng::AudioSource>(run);
  sw->LandingAS = eng::Handle<eng::AudioSource>(land);
  SlidingPlayer::IsGroundedGlobal = true;
  k.step(2);
  EXPECT_TRUE(run->is_playing());
  // Reaching the ground for the first time may have started the landing sound, so it is stopped
  // here. The check after the fall then sees only the new landing.
  land->stop();
  SlidingPlayer::IsGroundedGlobal = false;
  k.step(45);  // 0.75 s in the air
  EXPECT_FALSE(run->is_playing());
  SlidingPlayer::IsGroundedGlobal = true;
  k.step(1);
  EXPECT_TRUE(land->is_playing());
  EXPECT_NEAR(land->volume(), 0.5f, 0.02f);
  EXPECT_TRUE(run->is_playing());
  land->stop();
  SlidingPlayer::IsGroundedGlobal = false;
  k.step(30);
  eng::Object* marked = k.make("Rock");
  marked->add_component<Egnor>();
  marked->add_component<eng::BoxCollider>();
  // The contact is reported while the grounded flag is still false and the flag changes after it.
  // The mark has to be remembered until the landing is handled in the next frame.
  sw->on_collision_enter(from(marked));  // lands on it
  SlidingPlayer::IsGroundedGlobal = true;
  k.step(1);
  EXPECT_FALSE(land->is_playing());
  // A later instance removes itself.
  auto* second = k.with<PaticleSoundGroundSwich>("Second");
  // The newcomer has to mark itself for destruction and leave ins pointing at the first instance.
  EXPECT_TRUE(second->destroy_pending());
  EXPECT_EQ(PaticleSoundGroundSwich::ins.get(), sw);
  SlidingPlayer::IsGroundedGlobal = false;
}

TEST(SecondaryMaanager, RaisesTheStopOnceResumesTheCharacterAndHoldsItKinematicAfterTheFreeze) {
  // Instance is static, so it is emptied first; an entry left from another test could otherwise be
  // taken for the relay made below.
  SecondaryMaanager::Instance = {};
  Course c;
  auto* relay = c.t.world().create_object("Relay")->add_component<SecondaryMaanager>();
  int raised = 0;
  // Adds up the arguments, so a total of 1 means one event that carried 1. A second such event
  // would make it 2.
  relay->OnStopGame.add([&](int v) { raised += v; });
  c.t.step(2);
  EXPECT_EQ(raised, 0);
  // Made kinematic so that the later check for a dynamic body can pass only if something has
  // changed it back.
  c.body()->set_body_type(eng::BodyType::Kinematic);
  // With a goal of one letter, the single CollectItem below finishes the collecting.
  c.m->lettersToCollect = 1;
  c.m->CollectItem("x");
  c.t.step(1);
  EXPECT_EQ(raised, 1);
  relay->EndGame();
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(c.body()->is_dynamic());
  EXPECT_EQ(c.player()->maxSpeed, 5.0f);
  SlidingGameManager::forcePlayerStop = true;
  c.t.step(1);
  EXPECT_TRUE(c.body()->is_kinematic());
}

TEST(AutoJump, HiddenWithoutAnInstructionAndJumpsAfterItsDelayDuringOne) {
  for (bool instruction : {false, true}) {
    Course c(CourseOptions{.playerType = "TestSlidingPlayer"}, instruction, SceneName::Game2, with_derived());
    eng::Object* point = c.t.world().create_object("AutoJumpPoint");
    point->add_component<AutoJump>();
    auto* p = static_cast<TestSlidingPlayer*>(c.player());
    // The count is taken before the delay has run, so only jumps made from here on are compared.
    const int before = p->jumps;
    c.to(0.1 - 1e-6);
    EXPECT_TRUE(point->active_self());
    c.to(0.1 + lesson_fixture::kFrame);
    EXPECT_EQ(point->active_self(), instruction);
    if (instruction) {
      // The jump is boxed in to one frame on either side of 1.0 s: none yet just before it,
      // exactly one just after.
      c.to(1.0 - lesson_fixture::kFrame);
      EXPECT_EQ(p->jumps, before);
      c.to(1.0 + lesson_fixture::kFrame);
      EXPECT_EQ(p->jumps, before + 1);
    }
  }
}

TEST(SectionsGenarator, PlacesTheNextSectionWhenTheCharacterComesWithinReach) {
  kit_fixture::Kit k;
  eng::Object* holder = k.make("Templates");
  eng::Object* tmpl = k.make("Section", holder);
  k.make("LastspawnPoint", tmpl)->transform().set_local_position({10, 0, 0});
  // Only the holder is switched off. The template itself stays active, so a copy placed under
  // another parent is active at once.
  holder->set_active(false);
  eng::Object* first = k.make("First");
  k.make("LastspawnPoint", first)->transform().set_local_position({10, 0, 0});
  eng::Object* player = k.make("Player");
  player->transform().set_position({-15, 0, 5});
  eng::Object* gen = k.make("Scenery");
  // Kept inactive while its fields are filled in, so that its start code doesn't run before the
  // first section, the templates and the player are set.
  gen->set_active(false);
  auto* g = gen->add_component<SectionsGenarator>();
  g->FirstSectionsPart = eng::Handle<eng::Transform>(&first->transform());
  g->Sections = {eng::Handle<eng::Object>(tmpl)};
  g->Player = eng::Handle<eng::Transform>(&player->transform());
  gen->set_active(true);
  k.step(2);
  EXPECT_EQ(gen->transform().child_count(), 0);  // 25 units away; z is ignored
  // Now 20 units from the end point at x 10, which is within reach, while 25 was not. With z at 50
  // a distance that included depth would be over 50, so this also shows that only the plane
  // counts.
  player->transform().set_position({-10, 0, 50});
  k.step(1);
  ASSERT_EQ(gen->transform().child_count(), 1);
  // The new section starts at the old end point, x 10, and its own end point 10 further on becomes
  // the next one, at x 20.
  EXPECT_EQ(gen->transform().child(0)->position(), (eng::Vec3{10, 0, 0}));
  EXPECT_EQ(g->LastSpawnPos->position(), (eng::Vec3{20, 0, 0}));
  k.step(1);
  EXPECT_EQ(gen->transform().child_count(), 1);  // 30 from the new end
  // 15 units from the end at x 20, so one more section follows and the end moves to x 30.
  player->transform().set_position({5, 0, 0});
  k.step(1);
  EXPECT_EQ(gen->transform().child_count(), 2);
  EXPECT_EQ(g->LastSpawnPos->position(), (eng::Vec3{30, 0, 0}));
}

TEST(SlidingKit, CallsEveryReplacedSlotOfDerivedGames) {
  Course c({.managerType = "TestSlidingManager", .playerType = "TestSlidingPlayer", .segmentType = "TestSlidingSegment",
            .itemType = "TestSlidingItem"},
           false, SceneName::Game2, with_derived());
  // These three slots have already run by the time the course is built, so no frame is stepped
  // before they are checked.
  EXPECT_TRUE(journaled("MakeNewGame"));
  EXPECT_TRUE(journaled("first"));
  EXPECT_TRUE(journaled("callBack"));
  c.t.step(2);
  EXPECT_TRUE(journaled("update") && journaled("physics") && journaled("late"));
  EXPECT_TRUE(static_cast<TestSlidingSegment*>(c.live()[0])->physics);
  // The character enters the segment ahead through physics.
  c.body()->set_body_type(eng::BodyType::Kinematic);
  // The pass trigger sits 9 to the right of its segment's origin and the ground is 19 wide, so a
  // segment laid to the left of one at 0 has its trigger at -19 + 9 = -10.
  c.body()->transform().set_position({-10, 2, 0});
  c.t.step(3);
  EXPECT_TRUE(journaled("PassPlatform"));
  EXPECT_TRUE(journaled("Esta"));
  c.t.run_seconds(0.2);
  EXPECT_TRUE(journaled("Stablish"));
  // A tap reaches the character's Jump through the manager; an obstacle's touch its knock-back.
  c.t.tap_world({0, 0, 0});
  EXPECT_TRUE(journaled("Jump"));
  // Copies the obstacle template of a live segment. That segment needs a non-empty Obs list, which
  // the middle template doesn't have.
  eng::Object* log = c.t.world().instantiate(*c.live()[0]->Obs[0]->object());
  log->set_active(true);
  auto* ob = log->get_component<SlidingObstacle>();
  // The test makes this copy itself, so it also has to give it the manager through which the
  // obstacle works.
  ob->mngr = eng::Handle<SlidingGameManager>(c.m);
  c.t.step(1);
  ob->on_collision_enter(from(c.player()->object()));
  EXPECT_TRUE(journaled("AddForceBackward"));
  // A letter's trigger runs the derived collect.
  auto* itemTmpl = static_cast<TestSlidingItem*>(c.m->Items[0].get());
  eng::Object* item = c.t.world().instantiate(*itemTmpl->object());
  item->set_active(true);
  // Placed right on the character, so the overlap of the trigger starts the collecting and not a
  // direct call.
  item->transform().set_position(c.player()->transform().position());
  auto* it = item->get_component<TestSlidingItem>();
  it->mngr = eng::Handle<SlidingGameManager>(c.m);
  c.t.step(3);
  EXPECT_TRUE(journaled("collect"));
  EXPECT_TRUE(it->updated);
  EXPECT_EQ(c.m->lettersCollected, 1);
}

TEST(SlidingObstacle, KnocksBackOnEveryTouchAndGoesAtTheFourthUnlessIndestructible) {
  for (bool indestructible : {false, true}) {
    Course c({.player = {{"ForwardVelocity", 0}}});
    eng::Object* log = c.t.world().instantiate(*c.live()[0]->Obs[0]->object());
    log->set_active(true);
    auto* ob = log->get_component<SlidingObstacle>();
    ob->mngr = eng::Handle<SlidingGameManager>(c.m);
    ob->IsNotAllowDestroyOnTouch = indestructible;
    c.t.step(1);
    eng::Collider* col = log->get_component<eng::Collider>();
    for (int touch = 1; touch <= 4; ++touch) {
      ob->on_collision_enter(from(c.player()->object()));
      EXPECT_FALSE(col->enabled()) << touch;
      // A touch turns the collider off at once, and it is back within 0.95 s. Only the fourth
      // touch of a destructible obstacle leaves it off; the obstacle itself must still exist then,
      // as its fields are read below.
      const bool gone = !indestructible && touch >= 4;
      c.t.run_seconds(0.95);
      EXPECT_EQ(col->enabled(), !gone) << touch;
      EXPECT_EQ(ob->Hitcount, touch);
    }
  }
}

TEST(SlidingObstacle, EasesTheCharacterAwayWhileItStaysInContact) {
  for (float back : {0.0f, 2.0f}) {
    Course c({.player = {{"ForwardVelocity", 0}}});
    eng::Object* log = c.t.world().instantiate(*c.live()[0]->Obs[0]->object());
    log->set_active(true);
    auto* ob = log->get_component<SlidingObstacle>();
    ob->moveBackword = back;
    c.body()->set_body_type(eng::BodyType::Kinematic);
    c.body()->set_velocity({-1e-4f, 0});  // a resting body would be nudged by the character itself
    const eng::Vec3 p0 = c.player()->transform().position();
    // Just over the 0.05 s between two moves, so the first report moves the character at once. The
    // timer restarts and holds only 1/60 = 0.017 s, so the second report has to wait.
    ob->timer = 0.06f;
    ob->on_collision_stay(from(c.player()->object()));
    EXPECT_NEAR(ob->timer, 1.0f / 60, 1e-4);  // reset, then the step's time added
    ob->on_collision_stay(from(c.player()->object()));  // within 0.05 s: no second move
    c.t.run_seconds(0.2);
    const eng::Vec3 p = c.player()->transform().position();
    // A moveBackword of 2 gives a move of (2, 1), while 0 falls back to (1, 0). If the second
    // report had moved the character too, the distance would be too large.
    const eng::Vec3 want = back > 0 ? eng::Vec3{back, 1, 0} : eng::Vec3{1, 0, 0};
    EXPECT_NEAR(p.x - p0.x, want.x, 0.05f) << back;
    EXPECT_NEAR(p.y - p0.y, want.y, 0.05f) << back;
  }
}

TEST(SlidingGameManager, LateStepSetsTheMassByTheSpeedAndPassesTapsOnOnlyWhilePlayIsAllowedAndSlowEnough) {
  struct Case {
    bool canPlay;
    float vx;
    float mass;
    bool jumps;
  };
  // Speed 10 gives mass 3 and lets the tap through; speed 31 gives mass 6 and blocks it. The last
  // row shows that the mass is set even when play is not allowed, while the tap is dropped.
  for (const Case k : {Case{true, -10, 3, true}, Case{true, -31, 6, false}, Case{false, -10, 3, false}}) {
    Course c(CourseOptions{.playerType = "TestSlidingPlayer"}, false, SceneName::Game2, with_derived());
    auto* p = static_cast<TestSlidingPlayer*>(c.player());
    eng::Object* trail = c.t.world().create_object("Trail");
    p->ps = eng::Handle<eng::Object>(trail);
    c.body()->set_body_type(eng::BodyType::Kinematic);
    c.body()->transform().set_position({0, 50, 0});
    c.m->canPlay = k.canPlay;
    c.body()->set_velocity({k.vx, 0});
    // The character hangs at height 50, where the kit's own Jump does nothing, so the test counts
    // calls that arrive and not real jumps.
    const int before = p->jumps;
    c.t.pointer_down({960, 400});
    c.t.step(1);
    EXPECT_EQ(c.body()->mass(), k.mass) << k.vx;
    EXPECT_EQ(p->jumps - before, k.jumps ? 1 : 0) << k.canPlay << " " << k.vx;
    EXPECT_TRUE(trail->active_self());  // held: kept
    c.t.pointer_up();
    c.t.step(1);
    EXPECT_FALSE(trail->active_self());  // no pointer: hidden
  }
}

TEST(SectionsGenarator, ATemplateWithoutItsEndPointStopsTheSceneryWithOneWarning) {
  kit_fixture::Kit k;
  eng::Object* holder = k.make("Templates");
  eng::Object* tmpl = k.make("Bare", holder);
  holder->set_active(false);
  eng::Object* first = k.make("First");
  k.make("LastspawnPoint", first)->transform().set_local_position({10, 0, 0});
  eng::Object* gen = k.make("Scenery");
  gen->set_active(false);
  auto* g = gen->add_component<SectionsGenarator>();
  g->FirstSectionsPart = eng::Handle<eng::Transform>(&first->transform());
  g->Sections = {eng::Handle<eng::Object>(tmpl)};
  // The player stands at the first section's origin, 10 units from its end point, so scenery is
  // wanted from the first frame.
  g->Player = eng::Handle<eng::Transform>(&first->transform());
  gen->set_active(true);
  k.step(5);
  // The bare section is still placed, but without an end point nothing can follow it. Five frames
  // therefore leave one child and one warning, not one of each per frame.
  EXPECT_EQ(gen->transform().child_count(), 1);
  EXPECT_EQ(lines_with(k.t.log(), "has no child \"LastspawnPoint\"; no more scenery is made"), 1);
}

TEST(SlidingPlayer, TheJumpClipStartsOncePerJumpNotEveryStep) {
  Course c;
  c.t.run_seconds(1.0);
  SlidingPlayer* p = c.player();
  eng::VectorAnimationPlayer* roll = p->rollingClip.get();
  c.t.tap_world({0, 0, 0});
  ASSERT_EQ(p->NumThisJump, 1);
  EXPECT_EQ(roll->sequence_name(), "Monkey run jump");
  c.t.run_seconds(0.15);  // off the ground: the per-frame step no longer stops the clip
  ASSERT_FALSE(p->IsGrounded());
  // If the clip were started again in each step, the serial would change and the frame would keep
  // falling back to the start. Here the serial has to stay the same while the frame moves on.
  const uint64_t serial = roll->play_serial();
  const int frame = roll->frame();
  c.t.run_seconds(0.2);
  EXPECT_EQ(roll->play_serial(), serial);
  EXPECT_GT(roll->frame(), frame);
}
