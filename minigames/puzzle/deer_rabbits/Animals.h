// The running animals of the deer and rabbits game.
// Both, at their first frame: the stop handler joins GheinGame1Manager.OnStopGame (when Ins is set);
// target = targets[0]; GAfDeer = the second vector animation of the animal and its descendants in
// hierarchy order (the first is the shadow's); Animation1 (ThisAnimation) or "RunAnimation" plays;
// ShodwPos = the animal's own local position. Jump: IsJump, once, ClickAnimation or
// "JumpAnimation", "ReturnToRun" 0.5 s later. ReturnToRun: IsJump off, 50 fps looping
// "RunAnimation", speed + 3 (the jump wave's phase carries on). Walk: Walkspeed, "WalkAnimation",
// targets[1]. Idle only counts its calls.
// - DeerWalk: run speed drawn in [Runspeed, Runspeed + 3]; every frame a straight move toward the
//   target by speed x dt; while jumping speed = Jumpspeed + 5 and world y = 1.4 sin(timer) - offsetY
//   (timer += dt x jumpFreq), the shadow's local y ShodwPos.y - 1; deactivated once closer than 0.001
//   to its target. The stop switches its collider off (it runs on, untappable).
// - MoveRabbit: speed as set. Timer2 += 10 dt; it hops (world y = 1.4 sin(Timer2) / 1.2 - offsetY,
//   moving toward the target) while Timer2 <= 5.1 or once clicked, else it lands ("JumpDownIdle")
//   and "ResetTimer2" (0.5 to 0.75 s later) starts the next hop. The jump and landing sounds play
//   when its source is silent. A jump makes it hop on without pauses. Deactivated once closer than 5
//   to its target; the stop deactivates it.
// Our choice: a switch to the sequence already playing leaves it running (the hop asks for its
// sequence every frame); with a single vector animation that one plays, with one warning.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/vector_player.h"
#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

// What the deer and the rabbit share (not a scene class of its own).
class RunningAnimal : public eng::Component {
  ENG_COMPONENT(RunningAnimal, eng::Component)
 public:
  std::vector<eng::Handle<eng::Transform>> targets;
  eng::Handle<eng::Transform> target;
  float speed = 1;
  float Runspeed = 1;
  float Jumpspeed = 1;
  float Walkspeed = 1;
  eng::Handle<eng::VectorAnimationPlayer> GAfDeer;
  bool ThisAnimation = false;
  std::string Animation1;
  std::string ClickAnimation;
  bool IsJump = false;
  float timer = 0;
  float jumpFreq = 9;
  float offsetY = 0;
  eng::Handle<eng::Transform> Shodw;
  eng::Vec3 ShodwPos{};
  int idleCalls = 0;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;

  void Jump();
  void ReturnToRun();
  void Walk();
  void Idle() { ++idleCalls; }
  virtual void HandleOnStopGameChanged(int) = 0;

 protected:
  // The shadow's local y after a jump, below ShodwPos.y.
  virtual float ShadowDropAfterJump() const = 0;
  void Switch(const std::string& sequence);
  void SetShadowY(float y);
  void SetWorldY(float y);
  void MoveToTarget();
  // Deactivates the animal once closer than `d` to its target.
  void ArriveWithin(float d);
  template <class T>
  static void reflect_moves(eng::ClassBuilder<T>& b) {
    b.method("Jump", &T::Jump).method("ReturnToRun", &T::ReturnToRun).method("Walk", &T::Walk).method("Idle", &T::Idle);
  }
};

class DeerWalk : public RunningAnimal {
  ENG_COMPONENT(DeerWalk, RunningAnimal)
 public:
  void on_first_frame() override;
  void update() override;
  void HandleOnStopGameChanged(int) override;
  static void reflect(eng::ClassBuilder<DeerWalk>& b) { reflect_moves(b); }

 protected:
  float ShadowDropAfterJump() const override { return 0; }
};

class MoveRabbit : public RunningAnimal {
  ENG_COMPONENT(MoveRabbit, RunningAnimal)
 public:
  float Timer2 = 0.4f;
  bool clicked = false;
  float offsetYJump = 0.5f;
  eng::Handle<eng::AudioSource> AudioSource;
  std::shared_ptr<eng::AudioClip> JumpAudioClip;
  std::shared_ptr<eng::AudioClip> LandingAudioClip;

  void describe(eng::FieldBinder& b) override;
  void update() override;
  void HandleOnStopGameChanged(int) override;
  void ResetTimer2() { Timer2 = 0; }
  void ResetTimer() { Switch(Animation1); }
  static void reflect(eng::ClassBuilder<MoveRabbit>& b);

 protected:
  float ShadowDropAfterJump() const override { return 5; }

 private:
  void PlayWhenSilent(const std::shared_ptr<eng::AudioClip>& clip, float volume);
};
