// The crocodile of a letter-sequence game: it idles on a frame loop, and a tap makes it lift its head
// and bite (actionClip); a right letter bitten (ShakeOnBite during the bite) runs the tongue frames
// on to correctPickUpClip.endFrame with one slurp. The mouth collider is active only while the frame
// is inside colliderFrameStart..colliderFrameEnd. One frame every playFrameEach seconds of frame time.
// - The head follows liftCurve during the bite and falls back along dropCurve over the idle frames.
// - PlayEndingAnimation: once the head is down (local y < 0.05) the clip swims to x -20 in 4 s.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/scene/component.h"
#include "minigames/kits/letter_stream/ActorParts.h"

class Shared_CrocodileController : public eng::Component {
  ENG_COMPONENT(Shared_CrocodileController, eng::Component)
 public:
  struct subClip : ActorFrameRange {};

  eng::Handle<eng::Transform> gafParent;
  eng::Handle<eng::VectorAnimationPlayer> gafAnimation;
  subClip idleClip;
  subClip actionClip;
  subClip correctPickUpClip;
  float liftAmount = 0.0f;
  eng::AnimationCurve liftCurve;
  eng::AnimationCurve dropCurve;
  float colliderFrameStart = 0.0f;
  float colliderFrameEnd = 0.0f;
  eng::Handle<eng::Object> colliderReference;
  std::shared_ptr<eng::AudioClip> munchSfx;
  std::shared_ptr<eng::AudioClip> tongueSlurpSfx;
  std::shared_ptr<eng::AudioClip> jumpSound;
  float playFrameEach = 0.033f;
  uint32_t frm = 1;

  float deltaTimeTotal = 0.0f;
  bool playingAction = false;
  bool playedMunchSound = false;
  bool playedSlurpSound = false;
  eng::Vec2 gooseStartPos{};
  bool playEndingAnimaion = false;
  float startTime = 0.0f;
  bool playTongueAnimation = false;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;

  void TriggerAction();
  void ShakeOnBite();
  void OnWrongBite();
  void PlayEndingAnimation();
  void playIdleAnimation();
  void playDiveClip();
  static void reflect(eng::ClassBuilder<Shared_CrocodileController>& b);

 private:
  void Bite(eng::Transform* head);
  void Rest(eng::Transform* head);
  void EndBite();
};
