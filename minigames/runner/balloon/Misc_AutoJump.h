// The sky of the lam climbing game: the monster's victory jump and the endless cloud band.
// Misc_AutoJump jumps as soon as its object is active and again in the first frame after each
// jump ends: a crouch (0.355 x actionLength) during which the lift-off time follows the clock, the
// flight (0.3 x actionLength) 6.5 up and back along jumpAnimationCurve, and the landing; the jump
// clip's frame follows the action's progress (never 0). Misc_AutoJump.animTime is the current
// action's age (the balloon dips by it).
// MonsterJumping_InfiniteClouds moves two halves of a band along one axis and wraps each at
// 2 x boundSize; with affectedByGlobalMovement it speeds up while a landed balloon sinks and while
// the win's centring runs, and eases back to its first speed at 35 units/s^2 otherwise.
#pragma once

#include <memory>

#include "engine/anim/vector_player.h"
#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

class Misc_AutoJump : public eng::Component {
  ENG_COMPONENT(Misc_AutoJump, eng::Component)
 public:
  static inline float animTime = 0.0f;

  eng::Handle<eng::VectorAnimationPlayer> jumpAnimation;
  eng::Handle<eng::VectorAnimationPlayer> idleAnimation;
  eng::AnimationCurve jumpAnimationCurve;
  float actionLength = 1.6f;
  std::shared_ptr<eng::AudioClip> monsterJumpSFX;
  bool useJumpSound = false;
  eng::Vec2 startPos{};
  eng::Vec2 endPos{};
  float animStartJumpDuration = 0.0f;
  float animEndJumpDuration = 0.0f;
  float jumpDuration = 0.0f;
  float actionStartTime = 0.0f;
  float startTime = 0.0f;
  bool playedJumpSFX = false;
  bool playingAction = false;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void update() override;
  void TriggerAction();
  static eng::Vec2 Lerp3(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, float t);
};

class MonsterJumping_InfiniteClouds : public eng::Component {
  ENG_COMPONENT(MonsterJumping_InfiniteClouds, eng::Component)
 public:
  float speed = 1.0f;
  bool flipDirection = false;
  eng::Handle<eng::Transform> part1;
  eng::Handle<eng::Transform> part2;
  bool autoFetchBound = false;
  float boundSize = 128.0f;
  bool verticalMovement = false;
  bool affectedByGlobalMovement = false;
  float startSpeed = 0.0f;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
};
