// The raccoon slide: the kit's course, runner and segments, with corn pickups that fly to a raccoon at
// the screen's right edge, the raccoon's eating and dance, and background layers that trail the
// runner.
// - RaGame2SlidingCollectableItem: takes the scene's kit manager when enabled. Collected: the whip
//   sound, the kit's count, clip (and pick) on AS, a chest trail of 1 s; then the corn flies to the
//   raccoon, or (FlyletterCollected clear) its frame hides, the right sound and particle play and it
//   is destroyed 1 s later. After the goal it silences the run and landing sources and deactivates
//   0.9 s after it first saw the goal.
// - CornParticals (a child of the raccoon): placed at the right edge when created. CornCollected: the
//   corn's box collider off, its second sprite hidden, a 2 s out-expo flight to ToPoint[0] with a
//   -800 degree punch; at 0.5 s it joins this object and goes to ToPoint[1] in 0.4 s (a -600 punch,
//   scale / 1.5 in 0.3 s); at 0.85 s its first sprite hides, "Eat" once, this object up by 1/3 and the
//   eating sound; 0.95 s the eating particles; 1.95 s "CornCollectedToRacoon", "RaccoonIdle" looping,
//   particles off, down by 1/3. At the goal, once: "Dance" looping and a move of (-1/2, +1/3); eating
//   then ends after the sound.
// - ParallexRaGame2 (each background layer, late step): before the goal and with the runner faster
//   than sqrt(2), the layer smooth-damps toward the runner and stands at (velocity.x x V, the damped y,
//   20); LockYAxis holds y at Y (z 0); SpawnSections adds a copy of Section every DelaySpawn seconds.
// Our choice: a raccoon with fewer than two ToPoint entries takes no corn in flight (the collider and
// the second sprite still go) and says so once, naming the list; one without its second clip neither
// eats nor dances and says so once; a flying corn taken with no raccoon in the scene stays as it is.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/routine/routine.h"
#include "minigames/kits/sliding/SlidingItems.h"

namespace eng {
class RigidBody;
class VectorAnimationPlayer;
}  // namespace eng

class RaGame2SlidingCollectableItem : public SlidingCollectableItem {
  ENG_COMPONENT(RaGame2SlidingCollectableItem, SlidingCollectableItem)
 public:
  eng::Handle<eng::AudioSource> ASourceWhipCorn;
  std::shared_ptr<eng::AudioClip> pick;
  bool FlyletterCollected = true;

  void describe(eng::FieldBinder& b) override;
  void on_enable() override;
  void update() override;
  void Destroyy();
  void SetActiveFalse();
  static void reflect(eng::ClassBuilder<RaGame2SlidingCollectableItem>& b);

 protected:
  void collect() override;
};

class CornParticals : public eng::Component {
  ENG_COMPONENT(CornParticals, eng::Component)
 public:
  std::vector<eng::Handle<eng::Transform>> ToPoint;
  eng::Handle<eng::Object> EatParticales;
  eng::Handle<eng::Transform> Raccoon;
  eng::Handle<eng::VectorAnimationPlayer> GafRaccoon;
  float Xoffset = 1.0f;
  eng::Handle<eng::Transform> corn;
  eng::Handle<eng::AudioSource> ASource;
  bool DontplyeEatRacoon = false;
  bool ISDunced = false;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  void update() override;
  void FixScreenRatio();
  void CornCollected(eng::Transform* Corn);
  static void reflect(eng::ClassBuilder<CornParticals>& b);

 private:
  eng::Routine CornCollectedToRacoon(eng::Handle<eng::Transform> c);
  void Play(const char* sequence, bool loop);
  bool HasPoints();
  bool said_ = false;
};

class ParallexRaGame2 : public eng::Component {
  ENG_COMPONENT(ParallexRaGame2, eng::Component)
 public:
  int V = 30;
  float speedResponse = 20.0f;
  eng::Vec3 velocity{};
  eng::Handle<eng::Transform> Player;
  eng::Handle<eng::RigidBody> RpPlayer;
  float Y = 0.0f;
  bool LockYAxis = false;
  bool SpawnSections = false;
  eng::Handle<eng::Object> Section;
  eng::Handle<eng::Transform> CurrentSection;
  float DelaySpawn = 0.0f;
  float timer = 0.0f;
  eng::Vec3 Offset{};

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void late_update() override;
};
