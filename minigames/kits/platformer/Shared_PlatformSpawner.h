// Keeps a platformer level endless: while |camera x| - coveredDistance > -coverThreshHold it places
// one copy of the first platform template (at most one per frame) at local (-coveredDistance, or
// +coveredDistance with inverseDirection; its spawnHeight) and advances coveredDistance by the copy's
// coverDistance. A platform may carry a pickup or an obstacle; the first three items are pickups.
// - Garbage: with the newest added at most garbageSize + 1 spawned platforms live, oldest destroyed.
// - Variation bag: every pickup variation once before any repeats.
// - hideAll is class-wide, cleared when a spawner starts; HideAllSpawnedItems vanishes every
//   Shared_LetterVanish and every pickup spawned afterwards.
// - Rope mode (the first template carries Shared_Rope): each copy's rope end goes to the scene's
//   Shared_RopeSwingController.
// Our choice: templates are objects of the scene (usually kept inactive); copies are activated.
// Without a template the spawner logs once, naming itself, and spawns nothing (fault mended).
#pragma once

#include <vector>

#include "engine/core/enum.h"
#include "engine/scene/component.h"
#include "engine/scene/event_list.h"
#include "minigames/kits/platformer/PlatformSpawning.h"

class Shared_PlatformSpawner : public eng::Component {
  ENG_COMPONENT(Shared_PlatformSpawner, eng::Component)
 public:
  ENG_NESTED_ENUM(PlatformType, Normal, RopeSwing)
  static inline bool hideAll = false;

  float coveredDistance = 19.0f;
  float coverThreshHold = 15.0f;
  int garbageSize = 3;
  std::vector<eng::Handle<eng::Object>> platformPrefabs;
  eng::Handle<eng::Transform> platformContainer;
  bool doNotSpawnItems = false;
  eng::Vec2 itemSpawnPosition{1, 1};
  eng::Vec2 itemScale{1, 1};
  float itemSpawnChance = 0.5f;
  float goodItemSpawnChance = 0.5f;
  bool randomize = false;
  bool useSecondarySpawnPosition = false;
  eng::Vec2 SecondaryItemSpawnPosition{1, 1};
  eng::Handle<eng::Object> pickableItemPrefab;
  std::vector<eng::Handle<eng::Object>> obstaclePrefabs;
  bool useCustomSpawnPosForObstacle = false;
  eng::Vec2 obstacleSpawnPos{};
  bool inverseDirection = false;
  eng::EventList OnPlatformSpawn;

  PlatformType platformType = PlatformType::Normal;
  eng::Handle<eng::Transform> mainCamera;
  std::vector<eng::Handle<eng::Object>> garbage;
  VariationBag remainingIndexes;
  int spawnCorrect = 0;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;

  void SpawnPlatform();
  void AddToGarbage(eng::Object* o);
  void HideAllSpawnedItems();
  float GetCoveredDistance() const { return coveredDistance; }
  void RefillIndexesArray();
  int GenerateRandomIndexForVariation();
  static void reflect(eng::ClassBuilder<Shared_PlatformSpawner>& b);

 private:
  bool missingLogged_ = false;
};
