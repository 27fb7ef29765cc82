/*
 * Runs the digging dog, the bones thrown from its hole and the taps on them. DogDiging works
 * through timed calls and enables SpwanBones, whose first frame starts the spawn schedule.
 * EggSpawn hands each bone to MoveToEndPos, which fixes the aim, and ShootSeed then pushes and
 * spins it frame by frame. HideBone is the landing, reached from the trigger zone or after a fall,
 * and it starts the Nudge drift.
 */
#include "minigames/puzzle/dog_bones/DogBones.h"

#include "engine/anim/animator.h"
#include "engine/anim/vector_player.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/effects/Effects.h"
#include "minigames/kits/thrown_letters/SeedFlight.h"

// ---- the dog ----

void DogDiging::describe(eng::FieldBinder& b) {
  b.field("particale", particale);
  b.field("particale2", particale2);
  b.field("spwanBones", spwanBones);
  b.field("activeLetter", activeLetter);
}

void DogDiging::reflect(eng::ClassBuilder<DogDiging>& b) {
  b.method("StartDogDiging", &DogDiging::StartDogDiging)
      .method("DigStart", &DogDiging::DigStart)
      .method("Diging", &DogDiging::Diging);
}

void DogDiging::on_first_frame() {
  clip_ = eng::Handle<eng::VectorAnimationPlayer>(object()->get_component_in_children<eng::VectorAnimationPlayer>());
  if (MinigameHost().IsFirstRun(activeLetter)) invoke("StartDogDiging", 3.1f);
  else StartDogDiging();
}

void DogDiging::StartDogDiging() {
  // Both delays count from this call, so digging follows 0.9 s after the dig start. On a first
  // visit that makes 4.0 s and 4.9 s after the dog's first frame.
  invoke("DigStart", 0.9f);
  invoke("Diging", 1.8f);
}

void DogDiging::DigStart() {
  if (SpwanBones* s = spwanBones.get()) s->set_enabled(true);
  for (const auto& h : {particale, particale2})
    if (eng::Object* o = h.get()) o->set_active(true);
  Play("Dig Start");
}

void DogDiging::Diging() { Play("Diging"); }

void DogDiging::Play(const char* sequence) {
  if (eng::VectorAnimationPlayer* p = clip_.get()) p->set_sequence(sequence, true);
}

// ---- the spawner and its landing zone ----

void SpwanBones::on_first_frame() {
  TakePoints();
  StartSpawn();
  Subscribe();
}

// Gives the name of the first empty list, with the base's lists checked before endPos2, or null
// when none is empty.
const char* SpwanBones::EmptyList() const {
  if (const char* e = SeedSpawner::EmptyList()) return e;
  return endPos2.empty() ? "endPos2" : nullptr;
}

void SpwanBones::AnimateCornPlanet() {
  if (eng::random().value() > 0.3f)
    if (SoundManager* s = SoundManager::Ins.get()) s->PlayHitBasketGameSound();
  // Only the animation needs the machine; the hit sound above may play without one.
  if (!CornPlanetAnimator.get()) return;
  SetMachine(true);
  invoke("StopAnimation", 1.0f);
}

void SpwanBones::EggSpawn() {
  if (!CanSpawn()) return;
  const int a = DrawPoint();
  AnimateCornPlanet();
  eng::Object* bone = Make(RightDraw() ? RightTemplate() : WrongTemplate(), PointPosition(a));
  if (BoneThrow* t = bone ? bone->get_component<BoneThrow>() : nullptr) t->MoveToEndPos(Landing(), endPos2);
  Advance();
}

void SpwanBones::on_trigger_enter(const eng::ContactInfo& c) {
  if (BoneThrow* b = c.get_component<BoneThrow>()) b->HideBone();
}

// ---- a bone ----

void BoneThrow::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("IsAddForce", IsAddForce);
}

void BoneThrow::reflect(eng::ClassBuilder<BoneThrow>& b) {
  b.method("Slowing", &BoneThrow::Slowing)
      .method("HideBone", &BoneThrow::HideBone)
      .method("StartNudgeBubbel", &BoneThrow::StartNudgeBubbel);
}

void BoneThrow::MoveToEndPos(eng::Transform* ToPos1, const std::vector<eng::Handle<eng::Transform>>& ToPos2) {
  FirstPoint = eng::Handle<eng::Transform>(ToPos1);
  targetPoint = ToPos2;
  // A bone is aimed once. A later call still replaces FirstPoint and targetPoint but leaves the
  // direction alone.
  if (IsStartMove || ToPos2.empty()) return;
  const eng::Transform* aim = ToPos2[static_cast<size_t>(eng::random().range_int(0, static_cast<int>(ToPos2.size())))].get();
  // A missing target falls back to the bone's own position, which makes the direction zero.
  midPos = aim ? aim->position() : transform().position();
  direction = midPos - transform().position();
  // Kept here because HideBone eases the scale back to it.
  OrigenalScale = transform().local_scale();
  IsStartMove = true;
}

void BoneThrow::ShootSeed() {
  if (finishshoot) return;
  timer += eng::Time::dt();
  // Past this time the fall check below no longer runs either, so from then on a bone lands
  // through the trigger zone.
  if (timer > 0.75f) return;
  eng::RigidBody* rb = rigidbody.get();
  if (!IsAddForce) {
    IsAddForce = true;
    if (rb) rb->add_force(direction.xy().normalized() * 6000);
    invoke("Slowing", 0.3f);
  } else if (rb) {
    // At 60 frames a second the push comes at 0.017 s, the frames at 0.033 and 0.05 s get the
    // torque of 8, and the weak counter-torque begins around 0.1 s. Frames of 0.07 s would step
    // over the short window, so the second test gives them the strong torque as well.
    if ((timer >= 0.02f && timer <= 0.06f) || eng::Time::dt() > 0.06f) rb->add_torque(8);
    else if (timer >= 0.1f) rb->add_torque(-1.1f);
  }
  if (transform().position().y < -4) {
    finishshoot = true;
    // Clears a call that is still pending, so that the landing is not queued twice.
    cancel_invoke("HideBone");
    invoke("HideBone", 1.5f);
  }
}

void BoneThrow::Slowing() {
  if (eng::RigidBody* rb = rigidbody.get()) {
    rb->set_velocity(rb->velocity() / 2.2f);
    rb->set_mass(3);
  }
}

// Despite its name this leaves the bone visible. Clearing IsAddForce alone would make ShootSeed
// push again, so finishshoot has to be set along with it.
void BoneThrow::HideBone() {
  IsAddForce = false;
  finishshoot = true;  // the landing ends the throw
  if (eng::RigidBody* rb = rigidbody.get()) rb->set_velocity({0, 0});
  transform().set_rotation(eng::Quat::identity());
  if (SoundManager* s = SoundManager::Ins.get()) s->PlayPopBubbleGameSound();
  if (ParticleManager* p = ParticleManager::Ins.get()) p->PlayParticleSelectCurrect(transform().position());
  eng::tweens().scale(transform(), OrigenalScale, 0.4f).ease(eng::Ease::InOutBack);
  IsStartMove = true;
  // Nudge never returns, so a second start would leave two loops pushing the same bone.
  if (drifting_) return;
  drifting_ = true;
  start_routine(Nudge());
}

eng::Routine BoneThrow::Nudge() {
  for (;;) {
    // The first push comes before any wait, so a bone starts to drift as soon as it has landed.
    thrown_letters::PushDown(rigidbody.get(), Dir);
    co_await eng::Seconds{eng::random().range_float(0.5f, 2.5f)};
  }
}

// ---- the tap ----

void SelectBone::OnClicked() { thrown_letters::AnswerTap(*this, false); }

void SelectBone::DDestroy() { eng::world().destroy(object()); }
