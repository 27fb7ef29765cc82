// The goose of a letter-sequence game: it idles on a frame loop that restarts at frame 1 (not at
// idleClip.startFrame), and a tap makes it dive (actionClip) with a splash 0.15 s after the dive
// begins. One frame every playFrameEach seconds of frame time. PlayEndingAnimation ends the screen
// through the hub at once, stops the music, and swims the clip to x -15 in 4 s.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/scene/component.h"
#include "minigames/kits/hooks/EndOnce.h"
#include "minigames/kits/letter_stream/ActorParts.h"

namespace eng {
class ParticleSystem;
}

class Shared_GooseController : public eng::Component {
  ENG_COMPONENT(Shared_GooseController, eng::Component)
 public:
  struct subClip : ActorFrameRange {};

  eng::Handle<eng::VectorAnimationPlayer> gooseAnimation;
  subClip idleClip;
  subClip actionClip;
  std::vector<std::shared_ptr<eng::AudioClip>> splashSoundEffects;
  eng::Handle<eng::ParticleSystem> splashParticle;
  float playFrameEach = 0.033f;
  uint32_t frm = 1;

  float deltaTimeTotal = 0.0f;
  bool playingAction = false;
  eng::Vec2 gooseStartPos{};
  bool playEndingAnimaion = false;
  float startTime = 0.0f;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;

  void TriggerAction();
  void playDiveClip();
  void PlaySplashSoundEffect();
  void playIdleAnimation();
  void PlayEndingAnimation();
  static void reflect(eng::ClassBuilder<Shared_GooseController>& b);

 private:
  kits::EndOnce end_;
};
