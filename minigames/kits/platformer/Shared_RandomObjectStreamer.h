// Random floating objects on a timer: the first on the first frame, then every uniform
// [spawnDelayRange.x, .y] x 1.5 s; each is a copy of a random template at spawnPosition, a correct
// Shared_PickableItem (reporting to the letter-sequence manager), optionally riding a
// Shared_FloatMotion that ignores the stream's speed-up, drawn at spriteLayer, gone after 45 s.
#pragma once

#include <vector>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

class Shared_RandomObjectStreamer : public eng::Component {
  ENG_COMPONENT(Shared_RandomObjectStreamer, eng::Component)
 public:
  eng::Handle<eng::Transform> spawnPosition;
  eng::Vec2 spawnDelayRange{3, 5};
  std::vector<eng::Handle<eng::Object>> spawnablePrefabs;
  bool addFloatMotion = false;
  eng::AnimationCurve motionCurve;
  float verticalSpeed = 0.3f;
  float horizontalSpeed = 1.0f;
  float verticalRange = 4.0f;
  bool randomizeCurveStartPoint = true;
  int spriteLayer = 0;
  float nextSpawnTime = 0.0f;

  void describe(eng::FieldBinder& b) override;
  void update() override;
  void SpawnObject();
  static void reflect(eng::ClassBuilder<Shared_RandomObjectStreamer>& b) {
    b.method("SpawnObject", &Shared_RandomObjectStreamer::SpawnObject);
  }
};
