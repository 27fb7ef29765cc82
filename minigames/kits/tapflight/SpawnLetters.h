// The letter spawners of the tap-to-fly family. Virtual slots in order: the first-frame step and
// LetterSpawn (repeated by name, "LetterSpawn").
// - First frame: SpawnPoints = the direct children in child order, StartSpawn (first after 2 s, then
//   every SpawnRate s; RepeatDelay first for SpawnFlowers), and the stop handler subscribed to
//   Game1ManagerFaa.OnStopGame when there is one.
// - A tick is lost while an instruction plays or without spawn points. Spawn point: a random index,
//   one redraw when it equals tempPointPos; the result becomes tempPointPos.
// - SpawnLetters and SpawnFlowers: the right letter (the last entry) for the first two and then 60 %
//   of the time, else one of the first five; made at the point (z 0), unrotated, and tweened to endPos
//   over 20 s. The seventh switches to one a second after a fresh pause (2 s; RepeatDelay for flowers).
//   The stop hides every AnswerType object 0.5 s later ("HideAllLetter") and stops spawning; the
//   flowers' stop only stops spawning.
// - SpawnletterGame2: Letters in list order, flying flat to a marker at (endPos x, point y); on 20 %
//   of spawns (and with obstacles) a random obstacle 2.3 above flying to (2.1 x endPos x, y + 2.3);
//   after the last entry the list is shuffled and starts again; no second stage; the stop hides the
//   letters 0.8 s later.
// - SpawnFlowers, every frame: with stopFlowers every scene tween pauses (RepeatDelay 100, SpawnRate
//   5), otherwise every scene tween resumes (RepeatDelay 2, SpawnRate 2).
// Our choice: each SpawnletterGame2 end marker is destroyed when its flight ends or its item goes.
// Our choice (a mend): with fewer than six Letters the wrong letter is drawn among the entries before
// the last (one entry: always the right one; none: nothing spawns), with one warning naming the
// spawner.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "engine/tween/tween.h"

namespace eng {
class Object;
class Transform;
}  // namespace eng

namespace kits {

// What the three letter spawners share: the fields, the spawn point and letter choice, the flights,
// the stop steps.
class LetterStream : public eng::Component {
  ENG_COMPONENT(LetterStream, eng::Component)
 public:
  std::vector<eng::Handle<eng::Transform>> SpawnPoints;
  std::vector<eng::Handle<eng::Object>> Letters;
  eng::Handle<eng::Transform> endPos;
  std::vector<eng::Handle<eng::Transform>> endPos2;
  float SpawnRate = 0.0f;
  int countEggs = 0;
  int tempPointPos = 0;
  bool IsallowSpawnRate = true;

  void describe(eng::FieldBinder& b) override;
  virtual void LetterSpawn() = 0;

  void StopSpawn() { cancel_invoke("LetterSpawn"); }
  void MoveToEndPos(eng::Transform* GO, eng::Transform* endPos);
  void MoveToEndPos(eng::Transform* GO, eng::Transform* endPos, float speed);
  void MoveToEndPos(eng::Transform* GO, const std::vector<eng::Handle<eng::Transform>>& endPoss);
  void HideAllLetter();
  // A new empty object at (Endposition x, spawnPosition y): the end of a flat flight.
  eng::Transform* CreateEndPosetion(eng::Vec2 spawnPosition, eng::Vec2 Endposition);

 protected:
  // The first-frame work: the children as spawn points, the repetition, the stop handler.
  void Begin(float firstDelay, std::function<void(int)> onStop);
  eng::Transform* TickPoint();
  // The right letter for the first two, then 60 %; else one of the first five (see the header).
  eng::Object* PickLetter();
  eng::Object* Make(eng::Object* tmpl, eng::Vec3 at);
  // The second stage (once, from the seventh letter) and the count.
  void Advance(float restartDelay);
  // Flies `item` flat to a new end marker over `seconds`; the marker goes with the flight.
  void FlyTo(eng::Object* item, eng::Vec2 spawnPosition, eng::Vec2 Endposition, float seconds);

 private:
  eng::Routine DropMarker(eng::Tween flight, eng::Handle<eng::Object> marker);
};

}  // namespace kits

class SpawnLetters : public kits::LetterStream {
  ENG_COMPONENT(SpawnLetters, kits::LetterStream)
 public:
  void on_first_frame() override;
  void LetterSpawn() override;
  void StartSpawn() { invoke_repeating("LetterSpawn", 2.0f, SpawnRate); }
  void HandleOnStopGameChanged(int);
  static void reflect(eng::ClassBuilder<SpawnLetters>& b);
};

class SpawnletterGame2 : public SpawnLetters {
  ENG_COMPONENT(SpawnletterGame2, SpawnLetters)
 public:
  std::vector<eng::Handle<eng::Object>> Obastacles;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void LetterSpawn() override;
  void HandleOnStopGameChanged(int);
  static void reflect(eng::ClassBuilder<SpawnletterGame2>& b);
};

class SpawnFlowers : public kits::LetterStream {
  ENG_COMPONENT(SpawnFlowers, kits::LetterStream)
 public:
  bool stopFlowers = false;
  float RepeatDelay = 2.0f;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void LetterSpawn() override;
  void update() override;
  void StartSpawn() { invoke_repeating("LetterSpawn", RepeatDelay, SpawnRate); }
  void HandleOnStopGameChanged(int) { StopSpawn(); }
  static void reflect(eng::ClassBuilder<SpawnFlowers>& b);
};
