// The sliding character's run, landing and tap sounds and its ground dust.
// - ins is the first instance; a later one removes itself (the component, not its object).
// - Every frame while airborne (SlidingPlayer::IsGroundedGlobal clear) or frozen after the goal: the
//   air time grows, the run loop and the landing stop, the dust hides. On the ground (while
//   Stopparticle): the landing sound once per landing at volume air time / 1.5, the run loop, the
//   dust, the air time back to 0; a press plays the tap sound unless it plays.
// - A collision with an Egnor object makes the next landing silent; a collision with a segment sets
//   Stopparticle, entering a segment's trigger clears it and leaving it sets it again.
// - HandleOnStopGameChanged (SecondaryMaanager's stop) logs "ASRun" and stops the run loop.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"

class PaticleSoundGroundSwich : public eng::Component {
  ENG_COMPONENT(PaticleSoundGroundSwich, eng::Component)
 public:
  static inline eng::Handle<PaticleSoundGroundSwich> ins;

  eng::Handle<eng::Object> particleObject;
  std::shared_ptr<eng::AudioClip> Run;
  std::shared_ptr<eng::AudioClip> Landing;
  std::shared_ptr<eng::AudioClip> camelFalling;
  eng::Handle<eng::AudioSource> ASRun;
  eng::Handle<eng::AudioSource> AS2;
  eng::Handle<eng::AudioSource> LandingAS;
  eng::Handle<eng::AudioSource> SoundWheneClickAS;
  bool Islanded = false;
  bool Stopparticle = true;
  float Jumpingtime = 0.2f;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  void on_disable() override;
  void update() override;
  void on_collision_enter(const eng::Collision& c) override;
  void on_trigger_enter(const eng::ContactInfo& c) override;
  void on_trigger_exit(const eng::ContactInfo& c) override;

  void PlayLandingSound();
  void PlayRunSound();
  void StopRunSound();
  void StopLandingSound();
  void PlayCamelFallingSound();
  void StopCamelFallingSound();
  void HandleOnStopGameChanged(int obj);
  static void reflect(eng::ClassBuilder<PaticleSoundGroundSwich>& b);

 private:
  eng::EventToken stopToken_{};
  bool subscribed_ = false;
};
