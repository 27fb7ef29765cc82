// The monster of a letter-sequence game: a tap swaps the idle clip for the action clip for
// actionLength seconds: a crouch (0.266 L), a flight 6.5 up and back along jumpAnimationCurve
// (0.466 L, the jump sound once) and a landing (0.266 L) in which the body squashes to 85 % height
// and springs back; the action clip's frame follows the elapsed share of the three (nearest, halves
// to even; frame 1 for 0). Taps while acting do nothing. The ending is the "playEndingAnim" trigger.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {
class Animator;
class VectorAnimationPlayer;
}  // namespace eng

class Shared_MonsterController : public eng::Component {
  ENG_COMPONENT(Shared_MonsterController, eng::Component)
 public:
  eng::Handle<eng::Transform> monsterParent;
  eng::Handle<eng::Transform> giraffePivot;
  eng::Handle<eng::Animator> gafObjectsParentAnimator;
  eng::Handle<eng::VectorAnimationPlayer> idleAnimation;
  eng::Handle<eng::VectorAnimationPlayer> actionAnimation;
  eng::AnimationCurve jumpAnimationCurve;
  float actionLength = 1.6f;
  std::shared_ptr<eng::AudioClip> monsterJumpSFX;

  eng::Vec2 startPos{};
  eng::Vec2 endPos{};
  float animStartJumpDuration = 0.0f;
  float animEndJumpDuration = 0.0f;
  float jumpDuration = 0.0f;
  bool playedJumpSFX = false;
  bool playingAction = false;
  float actionStartTime = 0.0f;
  float startTime = 0.0f;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void update() override;

  void TriggerAction();
  void playEndAnimation();
  static eng::Vec2 Lerp3(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, float t);
  static void reflect(eng::ClassBuilder<Shared_MonsterController>& b);

 private:
  void ShowAction(bool action) const;
};
