// The eater of the fish family.
// - First frame: correctX = its x scale, flippedX = -correctX; its own audio source and the second
//   audio source of its hierarchy (swimAudioSource, none when there is only one).
// - A press on the water (fishCanMove, game not completed, not eating) moves it there.
// - MoveToPoint(state, item): nothing while eating or for an inactive item; otherwise the letter's
//   collider goes off, both bobs pause, the letter slows to 0.3 and the eater moves to it.
// - MovePlayer: faces the point, a random swim sound, a 1 s move; OnTargetReached at its end. A later
//   move does not cancel an earlier one: the later decides where the eater ends up.
// - EatingProcess: "Eat" 0.2 s; the letter pulled to innerPivot at half size in 0.2 s, an eating
//   sound, 0.3 s; the letter disabled and a bubble burst, 0.8 s; a right letter: happy, OnCollect
//   at (x + direction x 0.5, y), grow, 0.6 s, the letter's sound; a wrong one: sad, wrongEffect on,
//   OnCollect(false), shrink while the y scale is above 1, 0.4 s; then idle.
// - Grow and shrink: scaleFactor on each axis (the x magnitude whichever way it faces), 0.4 s out-back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

class GafClip;
class FishItem;

class FishController : public eng::Component {
  ENG_COMPONENT(FishController, eng::Component)
 public:
  eng::Handle<GafClip> gafClip;
  std::string idleAnim = "FishSwim";
  std::string eatAnim = "Eat";
  std::string happyAnim = "Satisfied";
  std::string sadAnim = "Reject";
  eng::Handle<eng::Transform> innerPivot;
  std::vector<std::shared_ptr<eng::AudioClip>> eatingSfx;
  std::vector<std::shared_ptr<eng::AudioClip>> swimSfx;
  std::vector<std::shared_ptr<eng::AudioClip>> scaleSfx;
  eng::Handle<eng::AudioSource> audioSource;
  eng::Handle<eng::AudioSource> swimAudioSource;
  eng::Handle<eng::Object> wrongEffect;
  bool fishCanMove = false;
  float scaleFactor = 0.1f;
  float direction = 1.0f;
  float correctX = 1.0f;
  float flippedX = -1.0f;
  bool canMove = false;
  eng::Handle<FishItem> target;
  bool isEating = false;
  float movementSpeed = 1.0f;

  void describe(eng::FieldBinder& b) override;

  // ---- virtual steps, in slot order ----
  void on_first_frame() override;
  virtual void CheckDirection(eng::Vec2 point);
  virtual void MoveToPoint(bool state, FishItem* fishItem);
  virtual void MovePlayer(bool state, eng::Vec2 point, bool isEmptyTarget);
  virtual void OnTargetReached(bool isEmptyTarget);
  virtual eng::Routine EatingProcess();
  virtual void ScaleUpPlayer();
  virtual void ScaleDownPlayer();
  void update() override;
  virtual void PointAndMove();

  static void reflect(eng::ClassBuilder<FishController>& b);

 protected:
  void PlayRandom(eng::AudioSource* source, const std::vector<std::shared_ptr<eng::AudioClip>>& clips);
  void PlaySequence(const std::string& name, bool loop);
  void ScaleBy(float sign, size_t sfx);
};
