// The egg game's ground, its falling zone and the egg's own sounds, and the scene's shake action.
// - DaGame1Ground, when a falling item collides with it: a wrong egg's collider goes off and it
//   gets a force of (0, -20), so it drops through; a right egg stops being simulated, plays its
//   hit sound (SoundFallingDa.PlayHitGround) and breaks: every renderer of the egg and its children
//   goes off and an EggBreak copy is made at the egg, unrotated; 1 s later "BreakEgg" is logged
//   and the copy shrinks to nothing over 1 s. Neither the egg nor the copy is destroyed.
// - FallingTriggerDaa: with ChangePhysics, a body entering the zone gets the velocity (0, 2), a
//   short rise before it falls again; without it the zone does nothing.
// - SoundFallingDa: AS is the egg's own source (found at its first frame). Every contact of the
//   egg that begins, solid or trigger, puts FallingDa back on AS and stops it. PlayFallinSound,
//   PlayHitGround, PlayHitGround2 and StopFallinSound set their clip and play it (the last one
//   too starts FallingDa: kept on purpose, though its name says stop).
//   The egg is dynamic and the ground is not, so the egg's contact step runs first in the same
//   dispatch (the engine calls the more mobile side first): the stop comes before the hit sound,
//   which is heard.
// - MiniGame::GiraffeScreenShake.RunAction (scene-bound) shakes its own object: 0.35 s, strength
//   (0.1, 0.1, 0), vibrato 30, randomness 90, fading. Our choice: a shake asked for during one ends
//   that one at its rest point first.
// Our choice: an object without EggType hitting the ground is ignored (logged once).
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "engine/tween/tween.h"

namespace eng {
class Object;
}

class DaGame1Ground : public eng::Component {
  ENG_COMPONENT(DaGame1Ground, eng::Component)
 public:
  eng::Handle<eng::Object> EggBreak;

  void describe(eng::FieldBinder& b) override { b.field("EggBreak", EggBreak); }
  void on_collision_enter(const eng::Collision& c) override;
  eng::Routine BreakEgg(eng::Handle<eng::Object> egg);
};

class FallingTriggerDaa : public eng::Component {
  ENG_COMPONENT(FallingTriggerDaa, eng::Component)
 public:
  bool ChangePhysics = false;

  void describe(eng::FieldBinder& b) override { b.field("ChangePhysics", ChangePhysics); }
  void on_trigger_enter(const eng::ContactInfo& c) override;
};

class SoundFallingDa : public eng::Component {
  ENG_COMPONENT(SoundFallingDa, eng::Component)
 public:
  eng::Handle<eng::AudioSource> AS;
  std::shared_ptr<eng::AudioClip> FallingDa, HitGround, HitGround2;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void on_collision_enter(const eng::Collision&) override { StopOnContact(); }
  void on_trigger_enter(const eng::ContactInfo&) override { StopOnContact(); }

  void PlayFallinSound() { Play(FallingDa); }
  void PlayHitGround() { Play(HitGround); }
  void PlayHitGround2() { Play(HitGround2); }
  void StopFallinSound() { Play(FallingDa); }
  static void reflect(eng::ClassBuilder<SoundFallingDa>& b);

 private:
  void Play(const std::shared_ptr<eng::AudioClip>& clip);
  void StopOnContact();
};

namespace MiniGame {
class GiraffeScreenShake : public eng::Component {
  ENG_COMPONENT(GiraffeScreenShake, eng::Component)
 public:
  void RunAction() { MakeScreenShake(); }
  void MakeScreenShake();
  static void reflect(eng::ClassBuilder<GiraffeScreenShake>& b) {
    b.method("RunAction", &GiraffeScreenShake::RunAction).method("MakeScreenShake", &GiraffeScreenShake::MakeScreenShake);
  }

 private:
  eng::Tween shake_;
};
}  // namespace MiniGame
