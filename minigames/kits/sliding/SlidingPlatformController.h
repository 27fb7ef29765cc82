// One slope segment of the sliding kit: art and colliders, a pass trigger, a spawn point for its one
// letter or obstacle, a hidden "Flag" and a focus point for the finish.
// - Slots in order (derived games replace them): Esta, the physics step, Stablish.
// - Esta populates the segment 0.1 s later (Stablish): an obstacle on a draw of 1 from {0, 1, 2} when
//   Obs is not empty, else a letter from the manager's question.
// - Physics step: _collider2D is a trigger until passedLastPlatform, solid after; once the goal is
//   reached a segment not yet passed shows its Flag and has the camera focus on its focus point.
// - Pass (the character's name holds "SlidingCharacter" and it enters a trigger of the segment): the
//   first time it marks the segment passed and calls the manager's PassPlatform; after the goal it
//   stops the character (unless stopPlayerException), sets passedLastPlatform 0.3 s later and starts
//   the manager's end routine on this segment.
// - Enabled after the goal: logs "stop" and stops the scene music; disabled: destroys what it placed.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {
class Collider;
}
class SlidingGameManager;
class SlidingCollectableItem;
class SlidingObstacle;

class SlidingPlatformController : public eng::Component {
  ENG_COMPONENT(SlidingPlatformController, eng::Component)
 public:
  static inline bool passedLastPlatform = false;

  eng::Handle<SlidingGameManager> mngr;
  eng::Handle<eng::Transform> spawnPoint1;
  std::vector<eng::Handle<SlidingObstacle>> Obs;
  std::vector<eng::Handle<SlidingCollectableItem>> Instan;
  std::vector<eng::Handle<SlidingObstacle>> SOInstan;
  eng::Handle<eng::Object> Flag;
  eng::Handle<eng::Transform> focusPoint;
  bool passed = false;
  eng::Handle<eng::Collider> _collider2D;
  bool stopPlayerException = false;
  int count = 0;

  void describe(eng::FieldBinder& b) override;
  void on_enable() override;
  void on_disable() override;
  void on_trigger_enter(const eng::ContactInfo& c) override;

  virtual void Esta();

  // Public because the engine's registration reads the frame hooks.
  void on_physics_step() override;

 protected:
  virtual void Stablish();
  // A copy of Obs[k] (PlaceObstacle) or of the manager's next letter (PlaceLetter, GetItem) under
  // `at` at a local position, given the segment's manager and kept to be removed with the segment;
  // null without a template.
  SlidingObstacle* PlaceObstacle(size_t k, eng::Transform* at, eng::Vec3 local);
  SlidingCollectableItem* PlaceLetter(eng::Transform* at, eng::Vec3 local);

 public:
  // The character entered one of the segment's triggers.
  void Pass();
  void blockPlatforms() { passedLastPlatform = true; }
  static void reflect(eng::ClassBuilder<SlidingPlatformController>& b);
};
