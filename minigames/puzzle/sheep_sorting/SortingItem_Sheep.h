// One sheep of the sorting game: picked up and dragged (the manager moves it), dropped into a barn
// region it walks in and comes back at its spawn point 3 s after it went in; dropped elsewhere it
// falls back to the ground. Standing, it bleats when picked and now and then grazes.
// - Every frame: above groundY and not away, the body is dynamic; otherwise kinematic at rest. Our
//   choice: a sheep that falls below groundY within one step is set back on groundY, and a held
//   sheep keeps no speed from the frames it was held, so a drop falls from rest.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "framework/gaf/Shared_AnimationPlayer.h"

class Sorting_GameManager;

class SortingItem_Sheep : public eng::Component {
  ENG_COMPONENT(SortingItem_Sheep, eng::Component)
 public:
  using SubClip = Shared_AnimationPlayer::SubClip;
  SubClip inAirAnimation, idleAnimation, eatingGrassAnimation, enteringBarnAnimation;
  std::vector<eng::Vec2> presetBarnPositions;
  eng::AnimationCurve vanishCurve = eng::AnimationCurve::linear(0, 1, 1, 0);
  eng::AnimationCurve appearCurve = eng::AnimationCurve::linear(0, 0, 1, 1);
  eng::AnimationCurve centerCurve = eng::AnimationCurve::linear(0, 0, 1, 1);
  float groundY = 0;
  std::vector<std::shared_ptr<eng::AudioClip>> sheepSounds;
  std::shared_ptr<eng::AudioClip> dustCloudSoundEffect;
  eng::Handle<Sorting_GameManager> manager;
  eng::Handle<Shared_AnimationPlayer> animationPlayer;
  int barnIndex = -1;
  bool vanished = false;
  bool vanishInProgress = false;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void update() override;
  bool wants_pointer() const override { return true; }
  void on_pointer_press() override;
  void on_pointer_release() override { Release(); }

  void DemoPickUp();
  void DemoRelease() { Release(); }
  eng::Routine VanishItem(bool wrong);
  eng::Routine ResetSheep();
  eng::Routine RandomEatGrassEvent();

  static void reflect(eng::ClassBuilder<SortingItem_Sheep>& b) {
    b.method("DemoPickUp", &SortingItem_Sheep::DemoPickUp).method("DemoRelease", &SortingItem_Sheep::DemoRelease);
  }

 private:
  void PickUp();
  void Release();
  void Bleat();
  eng::AudioSource* Audio() const;
};

// The trigger region in front of one barn.
class Sorting_Region : public eng::Component {
  ENG_COMPONENT(Sorting_Region, eng::Component)
 public:
  int index = 0;
  void describe(eng::FieldBinder& b) override;
  void on_trigger_enter(const eng::ContactInfo& other) override;
  void on_trigger_exit(const eng::ContactInfo& other) override;
};

// Places a sheep on every spawn point that holds none, at its first frame.
class Sorting_SheepSpawner : public eng::Component {
  ENG_COMPONENT(Sorting_SheepSpawner, eng::Component)
 public:
  std::shared_ptr<eng::Prefab> sheepPrefab;
  std::vector<eng::Handle<eng::Transform>> spawnPositions;
  bool RandomizeDirection = false;
  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
};
