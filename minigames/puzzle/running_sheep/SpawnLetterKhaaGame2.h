// The running sheep's stream of letters and obstacles, their waypoint paths and the letter touch.
// - SpawnLetterKhaaGame2, first frame: Container = the child "Container"; "StartSpawn" 3 s later
//   (the first object 2 s after that, then one every SpawnRate s, also while an instruction plays);
//   the stop handler joins GameManagerKhaaShepGame2.OnStopGame when there is a manager.
// - LetterSpawn: a spawn point drawn uniformly (one redraw when it repeats the last), the template
//   Letters[countEggs] made at its 2D position, unrotated, and listed in Spwnobjects; it follows
//   WayPoints1 from point 0, WayPoints2 from any other (2.5 s to the first waypoint) and goes under
//   Container keeping its world place. countEggs walks Letters in order; after the last entry it
//   returns to 0 and Letters is shuffled: the first pass keeps the scene's order, every pass brings
//   each template once.
// - The stop: "in" is logged, spawning stops and "HideAllLetters" (Container hidden) follows 1 s
//   later.
// - MoveItemsOnwayPoints.Move: while waypoints remain, a linear move to the first over `duration`;
//   then count + 1, s sorts at 4, and NewDirection runs leg after leg, each 0.3 s shorter than the
//   one before (legs of zero or less end at once, one a frame); after the last waypoint the object
//   deactivates.
// - SellectLetterKhaaSheepGame2, when a trigger contact begins: a wrong letter plays the wrong sound
//   and particle, reports OnIncorrect(1) and logs "False"; a right one sends a chest trail from its
//   place (2 s), logs "True", plays its answer and the correct sound, scores and plays ExplodePs. Both
//   then switch off the collider, the own sprite and the glyph's (the second sprite renderer of the
//   letter and its children) and are destroyed 6 s later ("DDestroy").
// Our choices (mends): a path of one waypoint ends at it (there is no further leg to run); without
// spawn points or templates a tick spawns nothing and says so once.
#pragma once

#include <vector>

#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "minigames/kits/tapflight/SpawnLetters.h"

class SpawnLetterKhaaGame2 : public SpawnLetters {
  ENG_COMPONENT(SpawnLetterKhaaGame2, SpawnLetters)
 public:
  static constexpr float kFirstLeg = 2.5f;
  eng::Handle<eng::Transform> Container;
  std::vector<eng::Handle<eng::Transform>> WayPoints1;
  std::vector<eng::Handle<eng::Transform>> WayPoints2;
  std::vector<eng::Handle<eng::Transform>> Spwnobjects;
  int count = 0;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void LetterSpawn() override;
  void MoveTo(eng::Transform* t, const std::vector<eng::Handle<eng::Transform>>& wayPoints);
  void StopSpawns() { cancel_invoke("LetterSpawn"); }
  void HandleOnStopGameChanged(int);
  void HideAllLetters();
  static void reflect(eng::ClassBuilder<SpawnLetterKhaaGame2>& b);
};

class MoveItemsOnwayPoints : public eng::Component {
  ENG_COMPONENT(MoveItemsOnwayPoints, eng::Component)
 public:
  static constexpr float kShorter = 0.3f;
  int count = 0;
  eng::Handle<eng::SpriteRenderer> s;

  void describe(eng::FieldBinder& b) override {
    b.field("count", count);
    b.field("s", s);
  }
  void Move(const std::vector<eng::Handle<eng::Transform>>& wayPoints, float duration);
  void NewDirection(const std::vector<eng::Handle<eng::Transform>>& wayPoints, float duration);
};

class SellectLetterKhaaSheepGame2 : public eng::Component {
  ENG_COMPONENT(SellectLetterKhaaSheepGame2, eng::Component)
 public:
  eng::Handle<eng::ParticleSystem> ExplodePs;

  void describe(eng::FieldBinder& b) override { b.field("ExplodePs", ExplodePs); }
  void on_first_frame() override;
  void on_trigger_enter(const eng::ContactInfo& other) override;
  void HandleOnStopGameChanged(int) {}
  void DDestroy();
  void PlayParticleGameSound() {}
  static void reflect(eng::ClassBuilder<SellectLetterKhaaSheepGame2>& b) {
    b.method("DDestroy", &SellectLetterKhaaSheepGame2::DDestroy)
        .method("PlayParticleGameSound", &SellectLetterKhaaSheepGame2::PlayParticleGameSound);
  }
};
