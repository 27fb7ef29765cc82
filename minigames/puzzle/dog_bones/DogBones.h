// The dog bones game: a dog digs, and bones bearing letters fly out of its hole, land, pop and
// drift down; the child taps the bones of the letter. The score keeper is the thrown-letter kit's
// RaaGameManager (twelve right taps; the raccoon dances; the end screen 1 s later).
// - DogDiging, first frame: takes the dog's vector clip; "StartDogDiging" 3.1 s later on a first
//   visit of activeLetter, at once otherwise. StartDogDiging schedules "DigStart" (0.9 s: the
//   spawner is enabled, both dust objects shown, the clip plays "Dig Start") and "Diging" (1.8 s:
//   the clip plays "Diging").
// - SpwanBones: the shared seed schedule (see SeedSpawner.h), started at its first frame, which
//   comes when the dog enables it. Each spawn first animates the optional machine (with the hit
//   sound when a uniform value > 0.3), then makes one bone (right for the first two, later when a
//   uniform value + 0.15 > 0.6) at the point's x and y and throws it toward an endPos2 point; no
//   follow-ups. A bone entering the spawner's trigger (its landing zone) lands.
// - BoneThrow: MoveToEndPos aims once at a transform drawn from ToPos2 (endPos2), the scale kept.
//   Within its first 0.75 s: one force of 6000 along the aim and "Slowing" 0.3 s later (velocity
//   / 2.2, mass 3); then a torque of 8 while 0.02 <= timer <= 0.06 or on a frame longer than
//   0.06 s, else -1.1 from 0.1 s; below y -4 the throw ends and "HideBone" follows 1.5 s later.
//   HideBone (the landing): velocity 0, rotation 0, the pop sound and the right-answer particle, the
//   scale eases to its original (0.4 s, in-out-back), and the drift routine pushes it down by
//   (u.x x 20, -175) + Dir every random 0.5 to 2.5 s until it goes.
// - SelectBone.OnClicked: the kit's tap answer without the particle manager's right particle.
// Our choices (mends): a landing ends the throw phase, so a bone that lands within its first
// 0.75 s gets no second 6000 push; a bone that lands again (the zone once more, or the pending
// "HideBone") replays the pop but keeps its one drift routine. An empty endPos2 spawns nothing
// (one warning), as an empty LetterEggs or endPos1 does.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "framework/Enums.h"
#include "framework/bases/ClickableItem.h"
#include "minigames/kits/thrown_letters/SeedFlight.h"
#include "minigames/kits/thrown_letters/SeedSpawner.h"

namespace eng {
class VectorAnimationPlayer;
}  // namespace eng
class SpwanBones;

class DogDiging : public eng::Component {
  ENG_COMPONENT(DogDiging, eng::Component)
 public:
  eng::Handle<eng::Object> particale;
  eng::Handle<eng::Object> particale2;
  eng::Handle<SpwanBones> spwanBones;
  ActiveLetter activeLetter = ActiveLetter::raa;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void StartDogDiging();
  void DigStart();
  void Diging();
  static void reflect(eng::ClassBuilder<DogDiging>& b);

 private:
  void Play(const char* sequence);
  eng::Handle<eng::VectorAnimationPlayer> clip_;
};

class SpwanBones : public thrown_letters::SeedSpawner {
  ENG_COMPONENT(SpwanBones, thrown_letters::SeedSpawner)
 public:
  void on_first_frame() override;
  void on_trigger_enter(const eng::ContactInfo& c) override;
  void EggSpawn() override;
  void AnimateCornPlanet();
  static void reflect(eng::ClassBuilder<SpwanBones>& b) { reflect_schedule(b); }

 protected:
  const char* EmptyList() const override;
};

class BoneThrow : public thrown_letters::SeedFlight {
  ENG_COMPONENT(BoneThrow, thrown_letters::SeedFlight)
 public:
  bool IsAddForce = false;
  eng::Vec3 direction{};

  void describe(eng::FieldBinder& b) override;
  void update() override { ShootSeed(); }

  void MoveToEndPos(eng::Transform* ToPos1, const std::vector<eng::Handle<eng::Transform>>& ToPos2);
  void ShootSeed();
  void Slowing();
  void HideBone();
  eng::Routine Nudge();
  void StartNudgeBubbel() {}
  static void reflect(eng::ClassBuilder<BoneThrow>& b);

 private:
  bool drifting_ = false;
};

class SelectBone : public ClickableItem {
  ENG_COMPONENT(SelectBone, ClickableItem)
 public:
  void OnClicked() override;
  void DDestroy();
  static void reflect(eng::ClassBuilder<SelectBone>& b) { b.method("DDestroy", &SelectBone::DDestroy); }
};
