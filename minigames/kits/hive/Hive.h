// The hive in a corner of the screen and what flies into it. The object name "Hive" is how the
// flying pieces find it.
// - Hive: on its first frame its anchored x becomes the right screen bound's x (the viewport value 1)
//   + offsetX; y unchanged.
// - FlagParticleToHive: flies linearly (clamped) from where it starts to the hive in travelTime,
//   shrinking to nothing over the last 15 %, then pops (its audio source, at the class-wide
//   globalPitch raised 0.025 per pop for the whole run) and is destroyed 1 s later.
// - ItemToHive: a UI particle along a quadratic curve (control point: the midpoint moved 500 left)
//   with a compounding shrink over the last 15 %; "Animation" sets "ItemCollected" on the hive 0.8 s
//   after ConfigureItem unless the item was destroyed first.
// - CollectedItemSpawnerUI.itemCollected: a copy of the particle under the container, scale 200.
// Our choice (faults mended): a FlagParticleToHive or ItemToHive without a "Hive" in the scene logs
// once, naming itself, and destroys itself; the pitch handed to the source is clamped by the mixer.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

class Hive : public eng::Component {
  ENG_COMPONENT(Hive, eng::Component)
 public:
  float offsetX = -45.0f;
  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
};

class FlagParticleToHive : public eng::Component {
  ENG_COMPONENT(FlagParticleToHive, eng::Component)
 public:
  static inline float globalPitch = 0.6f;
  float travelTime = 0.25f;
  eng::Handle<eng::Transform> hive;
  eng::Vec2 startPos{};
  float startTime = 0.0f;
  eng::Vec2 spawnScale{1, 1};
  bool stop = false;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
};

class ItemToHive : public eng::Component {
  ENG_COMPONENT(ItemToHive, eng::Component)
 public:
  float travelTime = 0.25f;
  eng::Handle<eng::Transform> hive;
  bool startMoving = false;
  eng::Vec3 startpos{};
  eng::Vec3 controlPoint{};
  float startTime = 0.0f;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
  void ConfigureItem(eng::Vec2 pos);
  void Animation();
  static eng::Vec3 Bezier2(eng::Vec3 s, eng::Vec3 p, eng::Vec3 e, float t);
  static void reflect(eng::ClassBuilder<ItemToHive>& b) { b.method("Animation", &ItemToHive::Animation); }

 private:
  bool FindHive();
};

class CollectedItemSpawnerUI : public eng::Component {
  ENG_COMPONENT(CollectedItemSpawnerUI, eng::Component)
 public:
  eng::Handle<eng::Object> particleObjectPrefab;
  void describe(eng::FieldBinder& b) override;
  void itemCollected(eng::Vec2 pos, eng::Color particleColor);
};
