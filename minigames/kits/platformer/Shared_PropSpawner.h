// Decorations on demand: SpawnProps (wired to scene events) places the next shuffled combination of
// props at the platform spawner's covered distance; after the last one a proceeding call only
// reshuffles. Unless spawnEveryCall, 40 % of calls do nothing. Props may carry a pickup from the
// variation bag and may be destroyed 20 s later.
// Our choice: the shuffle sorts by one fresh key per entry with a stable sort (equal keys keep their
// order); without a platform spawner in the scene the props go to x 0, logged once.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "minigames/kits/platformer/PlatformSpawning.h"

class Shared_PlatformSpawner;

class Shared_PropSpawner : public eng::Component {
  ENG_COMPONENT(Shared_PropSpawner, eng::Component)
 public:
  struct Prop {
    eng::Handle<eng::Object> prefab;
    eng::Vec2 positionOffset{};
    bool spawnPickableItem = false;
    eng::Vec2 itemSpawnOffset{};
    void describe(eng::FieldBinder& b);
  };
  struct CombinationProps {
    std::vector<Prop> combinations;
    void describe(eng::FieldBinder& b);
  };

  std::vector<CombinationProps> combinationProps;
  eng::Handle<eng::Object> itemPrefab;
  bool destroyAfter20Seconds = false;
  bool spawnEveryCall = false;

  eng::Handle<Shared_PlatformSpawner> platformSpawner;
  int index = 0;
  VariationBag remainingIndexes;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void SpawnProps();
  void SpawnPropsAtPosition(int i, float posX);
  static void reflect(eng::ClassBuilder<Shared_PropSpawner>& b) { b.method("SpawnProps", &Shared_PropSpawner::SpawnProps); }

 private:
  void Shuffle();
  bool bagFilled_ = false;
  bool missingLogged_ = false;
};
