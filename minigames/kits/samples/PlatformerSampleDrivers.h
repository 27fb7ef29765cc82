// The sample scenes' own wiring of the platformer kit to the hive, and of the log spawner's trigger.
// - KitSampleHiveDriver.OnItemPicked (for itemPickEvent): a copy of flagParticle starts at the
//   player and flies to the hive, and itemSpawner sends a UI item from the player's screen point.
//   OnGameEnd (for gameEndEvent): hiveController's collect effect from the player (speed 1, the
//   particle colour).
// - KitSampleLogTrigger: on its first frame it hands the scene's log spawner an action that logs
//   "Log entered " + the log's name.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

class CollectedItemSpawnerUI;
class HiveController;

class KitSampleHiveDriver : public eng::Component {
  ENG_COMPONENT(KitSampleHiveDriver, eng::Component)
 public:
  eng::Handle<eng::Transform> player;
  eng::Handle<eng::Object> flagParticle;
  eng::Handle<CollectedItemSpawnerUI> itemSpawner;
  eng::Handle<HiveController> hiveController;
  eng::Color particleColor{1.0f, 0.85f, 0.2f, 1.0f};

  void describe(eng::FieldBinder& b) override;
  void OnItemPicked();
  void OnGameEnd();
  static void reflect(eng::ClassBuilder<KitSampleHiveDriver>& b) {
    b.method("OnItemPicked", &KitSampleHiveDriver::OnItemPicked).method("OnGameEnd", &KitSampleHiveDriver::OnGameEnd);
  }

 private:
  eng::Vec3 PlayerPosition() const;
};

class KitSampleLogTrigger : public eng::Component {
  ENG_COMPONENT(KitSampleLogTrigger, eng::Component)
 public:
  void on_first_frame() override;
};
