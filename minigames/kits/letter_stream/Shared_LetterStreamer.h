// The stream of the letter-sequence game: while play runs, one letter every spawnDelayRange seconds
// at spawnPosition (a coin toss puts it randomAdditionalHeight higher), right with probability 0.55
// beyond the forced start (every letter is right without wrong templates), right templates drawn
// from a bag (each once before any repeats). Once collecting is finished only enders come, every
// 1.5 x delay. Every copy carries a Shared_PickableItem, optionally a Shared_FloatMotion and a
// Shared_LetterVanish, sorts at spriteLayer and is destroyed 25 s after its spawn.
// - HideAllSpawnedItems (with vanishSpawnedItemsOnEnd): every Shared_LetterVanish of the scene
//   vanishes, the enders spared while the stream runs.
// - ChangeHorizontalSpeed gives a new speed to every float motion not ignoring the change.
// Our choice: a template's own Shared_PickableItem is kept (its look stays) and only its flags set;
// templates are objects of the scene (usually kept inactive), copies are activated.
// Faults mended: without right templates a right draw spawns a wrong letter (the tick is skipped
// when there are none either); a vanishing object without Shared_PickableItem counts as no ender,
// logged once naming it.
#pragma once

#include <vector>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "minigames/kits/effects/SpawnDraws.h"

class Shared_LetterSequenceGameManager;

class Shared_LetterStreamer : public eng::Component {
  ENG_COMPONENT(Shared_LetterStreamer, eng::Component)
 public:
  eng::Handle<eng::Transform> spawnPosition;
  eng::Vec2 spawnDelayRange{3, 5};
  eng::Handle<eng::Object> gameEnderPrefab;
  std::vector<eng::Handle<eng::Object>> correctLetterPrefabs;
  std::vector<eng::Handle<eng::Object>> wrongLetterPrefabs;
  bool addFloatMotion = false;
  eng::AnimationCurve motionCurve;
  float verticalSpeed = 0.3f;
  float horizontalSpeed = 1.0f;
  float verticalRange = 4.0f;
  bool randomizeCurveStartPoint = true;
  float randomAdditionalHeight = 0.0f;
  bool useRandomHorizontalSpeed = false;
  eng::Vec2 randomHorizontalSpeedRange{};
  bool forceFirstSequenceCorrect = false;
  int sequenceLength = 1;
  int spriteLayer = 0;
  bool vanishSpawnedItemsOnEnd = false;
  bool useDifferentFloatRangeForWrongItems = false;
  float wrongItemsVerticalFloatRange = 0.0f;
  float wrongItemsVerticalSpeed = 0.0f;

  bool gameStarted = false;
  float nextSpawnTime = 0.0f;
  int spawnCount = 0;
  VariationBag remainingIndexes;
  eng::Handle<Shared_LetterSequenceGameManager> manager;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  void update() override;

  void SpawnLetter(bool correct);
  void SpawnGameEnderItem();
  void HideAllSpawnedItems();
  void ChangeHorizontalSpeed(float speed);
  float HorizontalSpeed() const { return horizontalSpeed; }
  void StartGame() { gameStarted = true; }
  void EndGame() { gameStarted = false; }
  static void reflect(eng::ClassBuilder<Shared_LetterStreamer>& b);

 private:
  eng::Object* Spawn(const eng::Object& tmpl, eng::Vec3 at, bool correct, bool ender, float speed, float vSpeed,
                     float vRange);
  eng::Vec3 SpawnPoint() const;
  float DrawDelay() const;
  bool missingPickLogged_ = false;
};
