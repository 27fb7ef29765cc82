// The schedule of the thrown-letter games (popcorn, bubbles, dog bones): when the next item is
// thrown, whether it is the right letter, and from which point.
// - SpawnPoints gets the spawner's children appended at its first frame (entries set in the scene
//   stay in front); CornPlanetAnimator is the animator on the spawner's parent (absent: the machine
//   is not animated). StartSpawn repeats "EggSpawn" after 2 s every SpawnRate s; the stop handler
//   (joined to the scene's game-stopped event, hearing the managers registered then) cancels it;
//   EventStartGame.OnStartPlay (when there is a start signal) sets startplay.
// - A spawn draws a point index (one redraw when it equals tempPointPos, the redraw stands) and
//   takes the right template (the last of LetterEggs) for the first two spawns, later when a
//   uniform value + 0.15 > 0.6; a wrong one is drawn from [0, count - 1). On the seventh spawn the
//   interval becomes 1.7 s (or the rate a spawner passes), once, after a fresh 2 s pause.
// Our choice (a mend): an empty LetterEggs or endPos1 spawns nothing (one warning naming the
// spawner) instead of indexing out of range; with one template every item is the right one.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

namespace eng {
class Animator;
class Object;
class Transform;
}  // namespace eng

namespace thrown_letters {

class SeedSpawner : public eng::Component {
  ENG_COMPONENT(SeedSpawner, eng::Component)
 public:
  float SpawnRate = 0;
  std::vector<eng::Handle<eng::Object>> LetterEggs;
  std::vector<eng::Handle<eng::Transform>> SpawnPoints;
  int countEggs = 0;
  int tempPointPos = 0;
  bool IsallowSpawnRate = true;
  std::vector<eng::Handle<eng::Transform>> endPos1;
  std::vector<eng::Handle<eng::Transform>> endPos2;
  bool startplay = true;
  eng::Handle<eng::Animator> CornPlanetAnimator;

  void describe(eng::FieldBinder& b) override;
  void StartSpawn();
  virtual void EggSpawn() = 0;
  void StopSpawn();
  void HandleOnStopGameChanged(int);
  void HandleOnStartPlayChanged(int);
  void StopAnimation();

  template <class T>
  static void reflect_schedule(eng::ClassBuilder<T>& b) {
    b.method("StartSpawn", &T::StartSpawn)
        .method("EggSpawn", &T::EggSpawn)
        .method("StopSpawn", &T::StopSpawn)
        .method("HandleOnStopGameChanged", &T::HandleOnStopGameChanged)
        .method("HandleOnStartPlayChanged", &T::HandleOnStartPlayChanged)
        .method("AnimateCornPlanet", &T::AnimateCornPlanet)
        .method("StopAnimation", &T::StopAnimation);
  }

 protected:
  // The first-frame set-up: the machine's animator and the child spawn points.
  void TakePoints();
  // The stop and start handlers on the sources registered now.
  void Subscribe();
  // False (one warning) when a list the spawn reads is empty, or play is held.
  bool CanSpawn();
  // The name of the first empty list a spawn reads, or null.
  virtual const char* EmptyList() const;
  // A point index with one redraw against tempPointPos, which it becomes.
  int DrawPoint();
  // Whether the next item is the right one (the first two always are).
  bool RightDraw() const { return countEggs < 2 || RightChance(); }
  static bool RightChance();
  eng::Object* RightTemplate() const { return LetterEggs.back().get(); }
  eng::Object* WrongTemplate() const;
  eng::Transform* Landing() const;
  // The template copied at the point's x and y (z 0), unrotated; null without one.
  eng::Object* Make(eng::Object* tmpl, eng::Vec3 at) const;
  eng::Vec3 PointPosition(int index) const;
  // The interval change to `stage2Rate` (once, on the seventh spawn) and the count.
  void Advance(float stage2Rate = 1.7f);
  void SetMachine(bool on);
};

}  // namespace thrown_letters
