// Logs of varying length ahead of the camera (same spawn test and garbage rule as the platform
// spawner): each copy of the 12-unit sliced log grows by a uniform integer in [min, max) (min when
// they are equal), its box collider with it; consecutive logs leave 2 units between their ends. The
// item anchor and the two ends follow the stretched edges; the anchor then moves to the container.
// Items: a pickup (at (0, 1.2) on a coin toss with spawnAnExtraItemRandomlyInTheMiddle, else at
// itemSpawnPosition) or an obstacle; no three-pickup rule, no spawn event. After
// SetupPlatformTrigger every new log's OnTriggerEnterInvoke gets the action.
// Our choice: a log template with fewer than three children skips the layout of the missing ones;
// without a template the spawner logs once, naming itself, and spawns nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/enum.h"
#include "engine/scene/component.h"
#include "minigames/kits/platformer/PlatformSpawning.h"

class Shared_SlicedPlatformSpawner : public eng::Component {
  ENG_COMPONENT(Shared_SlicedPlatformSpawner, eng::Component)
 public:
  ENG_NESTED_ENUM(PlatformType, CrocodilePlatformerLog)

  float coveredDistance = 19.0f;
  float coverThreshHold = 15.0f;
  int minExtraLength = 0;
  int maxExtraLength = 5;
  int garbageSize = 3;
  PlatformType platformType = PlatformType::CrocodilePlatformerLog;
  std::vector<eng::Handle<eng::Object>> slicedPlatformPrefabs;
  eng::Handle<eng::Transform> platformContainer;
  bool doNotSpawnItems = false;
  eng::Vec2 itemSpawnPosition{1, 1};
  eng::Vec2 itemScale{1, 1};
  float itemSpawnChance = 0.5f;
  float goodItemSpawnChance = 0.5f;
  bool spawnAnExtraItemRandomlyInTheMiddle = false;
  eng::Handle<eng::Object> pickableItemPrefab;
  std::vector<eng::Handle<eng::Object>> obstaclePrefabs;
  std::string Notes;

  bool setupEvent = false;
  std::function<void(eng::Object*)> onTriggerEnterEvent;
  eng::Handle<eng::Transform> mainCamera;
  std::vector<eng::Handle<eng::Object>> garbage;
  VariationBag remainingIndexes;
  float prevLogLength = 0.0f;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
  void SpawnPlatform();
  void SetupPlatformTrigger(std::function<void(eng::Object*)> a);
  void RefillIndexesArray();
  int GenerateRandomIndexForVariation() { return remainingIndexes.Draw(); }

 private:
  bool missingLogged_ = false;
};
