// Birds near the player: one attempt every 2 s from t 2; an attempt succeeds when a uniform draw
// exceeds 1 - spawnChance and places a bird under the spawner's parent at the player + spawnPosOffset
// (z 0), mirrored in x with reverseScale.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

class PlatformerBirdSpawner : public eng::Component {
  ENG_COMPONENT(PlatformerBirdSpawner, eng::Component)
 public:
  eng::Handle<eng::Object> birdPrefab;
  eng::Handle<eng::Transform> playerReference;
  eng::Vec2 spawnPosOffset{};
  float spawnChance = 0.0f;
  bool reverseScale = false;
  float nextSpawnAttempt = 2.0f;

  void describe(eng::FieldBinder& b) override;
  void update() override;
};
