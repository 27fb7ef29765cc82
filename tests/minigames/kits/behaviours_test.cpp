/*
 * Runs small scene behaviours inside a stepped test scene and checks the positions, colours,
 * sorting orders and lifetimes they leave behind. Each test builds its own Kit, attaches
 * components to named objects, sets their public fields, steps frames and compares with values
 * worked out by hand. Moments on the game clock are reached through to_time, which only moves
 * forward, so the times in one test must rise. Contact callbacks are called directly with
 * hand-built contacts instead of waiting for a collision. The static reveal time outlives a Kit,
 * so the test that changes it puts it back to zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "minigames/kits/effects/Behaviours.h"
#include "minigames/kits/effects/CharacterFloating.h"
#include "minigames/kits/memory/PositionAtReveal_t.h"
#include "minigames/kits/memory/Shared_MemorySequenceManager.h"
#include "minigames/kits/sliding/SecondaryMaanager.h"
#include "minigames/kits/sliding/SlidingAddOns.h"
#include "tests/minigames/kits/kit_fixture.h"

using kit_fixture::Kit;

namespace {
// Steps until the game clock reaches `s` (at most one frame past it).
void to_time(Kit& k, double s) {
  while (eng::Time::now_d() + 1e-9 < s) k.step();
}
// Fills in only the collider, through which a relay can reach the other object and its tag. Every
// call adds one more BoxCollider to that object, so a contact is made once and reused.
eng::ContactInfo contact_with(eng::Object* other) {
  eng::ContactInfo c;
  c.collider = other->add_component<eng::BoxCollider>();
  return c;
}
}  // namespace

TEST(CharacterFloating, BobsAroundItsBaseAndResumesFromIt) {
  Kit k;
  eng::Object* o = k.make("Floater");
  o->transform().set_local_position({2, 1, 0});
  auto* f = o->add_component<CharacterFloating>();
  f->amplitude = 0.5f;
  f->speed = 2;
  EXPECT_TRUE(f->canFloat);
  k.step();
  // Land on a frame whose clock is π/4 (within a frame) and check the formula there.
  to_time(k, std::numbers::pi / 4);
  const float t = eng::Time::now();
  // At a clock of π/4 and speed 2 the sine argument is π/2, the top of the bob: 1 + 0.5 = 1.5.
  // This check uses the exact clock; the next one has a wider tolerance because the frame may land
  // slightly late.
  EXPECT_NEAR(o->transform().local_position().y, 1 + 0.5f * std::sin(2 * t), 1e-5f);
  EXPECT_NEAR(o->transform().local_position().y, 1.5f, 0.01f);
  EXPECT_FLOAT_EQ(o->transform().local_position().x, 2.0f);

  f->PauseFloating();
  EXPECT_FLOAT_EQ(f->lastState.x, 2.0f);
  // A move made during the pause must survive ten frames, which shows that a paused floater does
  // not write its position. Resuming then discards the move and returns to lastState.
  o->transform().set_local_position({2, 3, 0});
  k.step(10);
  EXPECT_FLOAT_EQ(o->transform().local_position().y, 3.0f);
  f->ResumeFloating();
  EXPECT_FLOAT_EQ(o->transform().local_position().x, f->lastState.x);
  EXPECT_FLOAT_EQ(o->transform().local_position().y, f->lastState.y);
  // Both start outside the reachable range, so the first sample replaces them. The pause came near
  // the top, at about 1.5; a range of 0.5 to 1.5 shows that the centre is still the original 1,
  // not lastState or the hand-set 3.
  float lo = 10, hi = -10;
  for (int i = 0; i < 200; ++i) {  // a little over one period (π s)
    k.step();
    lo = std::min(lo, o->transform().local_position().y);
    hi = std::max(hi, o->transform().local_position().y);
  }
  EXPECT_NEAR(lo, 0.5f, 0.01f);
  EXPECT_NEAR(hi, 1.5f, 0.01f);
}

TEST(CharacterFloating, AxisModes) {
  Kit k;
  eng::Object* x = k.make("X");
  auto* fx = x->add_component<CharacterFloating>();
  fx->floatingOnX = true;
  eng::Object* both = k.make("Both");
  both->transform().set_local_position({1, 2, 3});
  auto* fb = both->add_component<CharacterFloating>();
  // This flag works without floatingOnX. Both axes get the same offset, so the object moves along
  // a diagonal and z stays at 3.
  fb->floatingOnBothAxises = true;
  for (CharacterFloating* f : {fx, fb}) {
    f->amplitude = 1;
    f->speed = 1;
  }
  k.step(30);
  // Amplitude and speed are both 1, so the offset is the plain sine of the clock.
  const float w = std::sin(eng::Time::now());
  EXPECT_NEAR(x->transform().local_position().x, w, 1e-5f);
  EXPECT_FLOAT_EQ(x->transform().local_position().y, 0.0f);
  EXPECT_NEAR(both->transform().local_position().x, 1 + w, 1e-5f);
  EXPECT_NEAR(both->transform().local_position().y, 2 + w, 1e-5f);
  EXPECT_FLOAT_EQ(both->transform().local_position().z, 3.0f);
  fb->SetCanFloat(false);  // the loading monster's switch
  const eng::Vec3 held = both->transform().local_position();
  k.step(10);
  EXPECT_EQ(both->transform().local_position().x, held.x);
}

TEST(TriggerRelays, PlayerTagFilterAndMissingMethod) {
  Kit k;
  eng::Object* relay = k.make("Log");
  auto* inv = relay->add_component<OnTriggerEnterInvoke>();
  auto* ev = relay->add_component<OnTriggerEnterEvent>();
  eng::Object* player = k.make("Player");
  player->set_tag("Player");
  eng::Object* other = k.make("Rock");
  const eng::ContactInfo pc = contact_with(player), oc = contact_with(other);

  inv->on_trigger_enter(pc);  // no method: ignored
  int events = 0;
  ev->action.add_listener([&] { ++events; });
  std::vector<eng::Object*> got;
  inv->method = [&](eng::Object* o) { got.push_back(o); };
  inv->checkForPlayerTag = ev->checkForPlayerTag = true;
  // With the filter on, the player's contact passes and the rock's is dropped, which leaves one
  // call per relay.
  for (const eng::ContactInfo* c : {&pc, &oc}) {
    inv->on_trigger_enter(*c);
    ev->on_trigger_enter(*c);
  }
  ASSERT_EQ(got.size(), 1u);
  // The callback gets the object that carries the relay, not the one that entered.
  EXPECT_EQ(got[0], relay);
  EXPECT_EQ(events, 1);
  inv->checkForPlayerTag = ev->checkForPlayerTag = false;
  inv->on_trigger_enter(oc);
  ev->on_trigger_enter(oc);
  EXPECT_EQ(got.size(), 2u);
  EXPECT_EQ(events, 2);
}

TEST(Lifetimes, DefaultDelaysAndUnparent) {
  Kit k;
  // Handles turn null once their object is destroyed, while raw pointers would be left dangling by
  // these behaviours.
  eng::Handle<eng::Object> six(k.with<DestroyObject>("Six")->object());
  eng::Handle<eng::Object> twenty(k.with<DestroyAfterSpawn>("Twenty")->object());
  eng::Object* parent = k.make("Parent");
  parent->transform().set_position({5, 0, 0});
  eng::Object* child = k.make("Child", parent);
  child->transform().set_local_position({1, 0, 0});
  child->add_component<UnParent>();
  k.step();
  EXPECT_EQ(child->transform().parent(), nullptr);
  // Leaving the parent keeps the world position, 5 + 1 = 6. Keeping the local position instead
  // would put the child at 1.
  EXPECT_FLOAT_EQ(child->transform().position().x, 6.0f);
  // The margin of 0.05 s on each side of 6 s and 20 s absorbs the frame by which to_time may
  // overshoot.
  to_time(k, 5.95);
  EXPECT_TRUE(six.get());
  to_time(k, 6.05);
  EXPECT_FALSE(six.get());
  to_time(k, 19.95);
  EXPECT_TRUE(twenty.get());
  to_time(k, 20.05);
  EXPECT_FALSE(twenty.get());
}

TEST(ConstraintsOnTransform, StaysUprightUnderATurningParent) {
  Kit k;
  eng::Object* parent = k.make("Parent");
  eng::Object* child = k.make("Upright", parent);
  child->add_component<ConstraintsOnTransform>();
  // The parent gets a new angle before each step, so a single correction at the start would fail
  // on the second pass.
  for (int i = 1; i <= 30; ++i) {
    parent->transform().set_local_euler_angles({0, 0, static_cast<float>(i)});
    k.step();
    // The remainder folds the angle into -180 to 180, so 359.9999 counts as -0.0001 and not as a
    // full turn of error.
    EXPECT_NEAR(std::remainder(child->transform().euler_angles().z, 360.0f), 0.0f, 1e-3f);
  }
}

TEST(PositionHelpers, RevealAlphaAndFollow) {
  Kit k;
  auto* rev = k.with<PositionAtReveal_t>("Reveal");
  rev->t0Position = {0, 0, 0};
  rev->t1Position = {2, 4, 6};
  // Halfway between the two positions, so y becomes 0 + 0.5 * 4 = 2.
  Shared_MemorySequenceManager::revealTime = 0.5f;

  eng::Object* src = k.make("Source");
  auto* srcSprite = src->add_component<eng::SpriteRenderer>();
  srcSprite->color.a = 0.0f;
  eng::Object* pair = k.make("Pair");
  auto* own = pair->add_component<eng::SpriteRenderer>();
  auto* link = pair->add_component<AlphaColorLink>();
  link->toLinkFrom = eng::handle_of(srcSprite);
  // The source alpha of 0 is below this floor, so the linked sprite shows 0.2 after the first
  // step.
  link->minAlpha = 0.2f;
  auto* at = pair->add_component<PositionAtAlpha>();
  at->optionalReference = eng::handle_of(srcSprite);
  at->alpha1Position = {10, 0, 0};

  eng::Object* target = k.make("Target");
  target->transform().set_position({3, 4, 5});
  auto* follow = k.with<PositionFollow>("Follower");
  follow->target = eng::handle_of(&target->transform());
  // The follower keeps its own y of 0 while x and z are taken from the target.
  follow->ignoreY = true;
  k.step();
  EXPECT_FLOAT_EQ(rev->transform().local_position().y, 2.0f);
  EXPECT_FLOAT_EQ(own->color.a, 0.2f);
  EXPECT_FLOAT_EQ(at->transform().local_position().x, 0.0f);
  EXPECT_FLOAT_EQ(follow->transform().position().x, 3.0f);
  EXPECT_FLOAT_EQ(follow->transform().position().y, 0.0f);
  EXPECT_FLOAT_EQ(follow->transform().position().z, 5.0f);

  // Above the floor the alpha is copied unchanged, and the position is blended by it: 0.5 * 10 =
  // 5.
  srcSprite->color.a = 0.5f;
  k.step();
  EXPECT_FLOAT_EQ(own->color.a, 0.5f);
  EXPECT_FLOAT_EQ(at->transform().local_position().x, 5.0f);
  // An inactive source counts as alpha 0 even though its colour still holds 0.5. The linked sprite
  // then drops to 0, below minAlpha, so the floor does not apply here.
  src->set_active(false);
  k.step();
  EXPECT_FLOAT_EQ(own->color.a, 0.0f);
  EXPECT_FLOAT_EQ(at->transform().local_position().x, 0.0f);
  Shared_MemorySequenceManager::revealTime = 0.0f;
}

TEST(DisableCollider, FollowsTheSlidingRelayOnlyWhenOneExists) {
  Kit k;
  // The order of creation is the point: this one exists before any relay, the other is made after
  // it. The later one must be off as soon as EndGame returns, while this one is checked only after
  // another frame.
  auto* alone = k.with<DisableCollider>("Alone");
  auto* relay = k.with<SecondaryMaanager>("Relay");
  k.step();
  auto* hooked = k.with<DisableCollider>("Hooked");
  k.step();
  relay->EndGame();
  relay->EndGame();
  EXPECT_FALSE(hooked->object()->active_self());
  k.step();
  EXPECT_FALSE(alone->object()->active_self());  // the per-frame test of isInvoking
}

TEST(SmallBehaviours, SortingOrderImpactVolumeBoundsAndEmptySprites) {
  Kit k;
  auto* ch = k.with<ChangeChildrenSpriteRenderer>("Root");
  auto* rootSprite = ch->object()->add_component<eng::SpriteRenderer>();
  eng::Object* kid = k.make("Kid", ch->object());
  // Inactive before the call, so reaching 7 shows that the walk includes inactive children as well
  // as the root's own renderer.
  kid->set_active(false);
  auto* kidSprite = kid->add_component<eng::SpriteRenderer>();
  ch->sortingOrder = 7;
  ch->chagneLayer();
  EXPECT_EQ(rootSprite->sorting_order(), 7);
  EXPECT_EQ(kidSprite->sorting_order(), 7);

  auto* imp = k.with<Shared_AudioOnImpact>("Ball");
  EXPECT_FLOAT_EQ(imp->VolumeFor(9), 1.0f);
  imp->velocityBasedVolume = true;
  // The rows fit speed / 45 held between 0.1 and 1: 2 / 45 is about 0.04 and is raised to 0.1, 9 /
  // 45 is 0.2, and 90 / 45 is 2 and is cut to 1.
  struct Row { float speed, volume; } rows[] = {{0, 0.1f}, {2, 0.1f}, {9, 0.2f}, {45, 1}, {90, 1}};
  for (const Row& r : rows) EXPECT_FLOAT_EQ(imp->VolumeFor(r.speed), r.volume) << r.speed;

  auto* bounds = k.with<Shared_DestroyOutOfBounds>("Leaf");
  // Only the lower limit is switched on here: y -4.9 is still inside -5 and survives, y -5.1 is
  // past it and the object is destroyed.
  bounds->activeOnNegativeY = true;
  bounds->negativeY = -5;
  eng::Handle<eng::Object> leaf(bounds->object());
  bounds->transform().set_position({0, -4.9f, 0});
  k.step();
  EXPECT_TRUE(leaf.get());
  bounds->transform().set_position({100, -5.1f, 0});
  k.step();
  EXPECT_FALSE(leaf.get());

  eng::Object* face = k.make("Face");
  face->add_component<eng::SpriteRenderer>();
  face->add_component<RandomSprite>();
  k.step();
  EXPECT_TRUE(k.logged("Face: RandomSprite.sprites is empty"));
}

TEST(RiduMovementController, MovesToItsTargetAfterTheDelay) {
  Kit k;
  auto* m = k.with<RiduMovementController>("Cam");
  m->transform().set_local_position({0, 0, -10});
  m->targetDirection = {0, 40};
  m->movementDuration = 2;
  m->StartMoving(1.0f);
  // Still inside the one-second delay. The next run brings the total to 3.2 s, past the end of the
  // move at 1 + 2 = 3 s.
  k.run(0.9);
  EXPECT_FLOAT_EQ(m->transform().local_position().y, 0.0f);
  k.run(2.3);
  EXPECT_NEAR(m->transform().local_position().y, 40.0f, 1e-4f);
  // The target has only x and y, and the move ends at z 0 instead of keeping the starting -10.
  EXPECT_NEAR(m->transform().local_position().z, 0.0f, 1e-4f);
}

TEST(correctspritePos, HalfTheMaximumCornerFromTheScreenEdge) {
  Kit k;
  eng::Object* cam = k.make("Main Camera");
  cam->set_tag("MainCamera");
  cam->transform().set_position({0, 0, -10});
  cam->add_component<eng::Camera>()->set_orthographic_size(5);
  const float half_w = 5.0f * 1920.0f / 1080.0f;
  // The badge is 100 pixels at 100 per unit, so it is one unit wide and its maximum corner is at x
  // + 0.5. From x 0, half of that corner is 0.25, giving 8.89 - 0.25 = 8.64 on the right and -8.89
  // + 1 - 0.25 = -8.14 on the left: the amount is subtracted at either edge. The axis that is not
  // aligned keeps its start value.
  struct Row { bool bottom, right; float offset; eng::Vec3 start, want; } rows[] = {
      {false, true, 0, {0, 0, 0}, {half_w - 0.25f, 0, 0}},
      {false, false, 1, {0, 0, 0}, {-half_w + 1 - 0.25f, 0, 0}},
      // Placed at x 2 its maximum x is 2.5: half of it, not half the size, comes off.
      {false, true, 0, {2, 1, 0}, {half_w - 1.25f, 1, 0}},
      {true, false, 0.5f, {3, 0, 0}, {3, -5 + 0.5f - 0.25f, 0}},
  };
  for (const Row& r : rows) {
    eng::Object* o = k.make("EdgeBadge");
    o->transform().set_position(r.start);
    o->add_component<eng::SpriteRenderer>()->sprite = eng::Sprite::make("badge", {100, 100}, 100);
    auto* c = o->add_component<correctspritePos>();
    c->toButtomScreenBound = r.bottom;
    c->toRightScreenBound = r.right;
    c->Offset = r.offset;
    k.step();
    EXPECT_NEAR(o->transform().position().x, r.want.x, 1e-3f);
    EXPECT_NEAR(o->transform().position().y, r.want.y, 1e-3f);
  }
}
