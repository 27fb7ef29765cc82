// The platformer kit's score keeper: it starts play after the first-visit instruction (at once on a
// repeat visit, without an instruction clip, or on a skip), sends every pickup to the chest, wins on
// the pickup that makes the count greater than correctItemsToPickup, and answers obstacle hits.
// - startGame and GameEnded are class-wide and cleared by each manager's first frame.
// - ItemPicketUp: pop sound and effect, chest trail (1.5 s), the item's own sound, the item destroyed
//   (still readable until the frame's sweep), the scene's pickup followers (IPickupFollowers, found
//   at the first frame: the goose game's goslings) told of the item, the count and
//   at most one win, then itemPickEvent after every pickup. The item's `correct` is not read.
// - The hive report comes at the next per-frame step: particleToHiveReference hidden, "ItemCollected"
//   set on the hive's state machine; several pickups before that step give one report.
// - OnObstacleCollide: a bite ("mouth open", back to "Crocodile_idle" after 0.867 s) on animated
//   obstacles, otherwise a burst and the obstacle destroyed; then pickUpEvent or the player's
//   knock-back; then OnHitObstacle(1).
// Our choice: no visible pickup-to-hive flight; the report completes on the next frame.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/event_list.h"
#include "framework/Enums.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/effects/Shared_PickableItem.h"
#include "minigames/kits/hooks/EndOnce.h"

namespace eng {
class ParticleSystem;
class VectorAnimationPlayer;
}  // namespace eng
class Shared_PlatformController;

namespace kits {
// What follows the player's pickups in a game of its own (the goose game's goslings): the manager
// hands it the place of every item picked up.
class IPickupFollowers {
 public:
  virtual ~IPickupFollowers() = default;
  virtual void FollowPickup(eng::Transform* at) = 0;
};
}  // namespace kits

class Shared_PlatformerGameManager : public eng::Component, public kits::IPickupTaker {
  ENG_COMPONENT(Shared_PlatformerGameManager, eng::Component)
 public:
  static inline bool startGame = false;
  static inline bool GameEnded = false;

  ActiveLetter gameCorrespondingLetter = ActiveLetter::alf;
  int correctItemsToPickup = 10;
  eng::Handle<eng::Transform> hiveReference;
  eng::Handle<eng::Transform> particleToHiveReference;
  eng::Handle<eng::Object> wrongParticleEffect;
  eng::Handle<eng::ParticleSystem> popParticleEffect;
  bool obstacleAnimated = false;
  bool useCustomEventOnPickup = false;
  eng::EventList pickUpEvent;
  eng::EventList gameEndEvent;
  eng::EventList itemPickEvent;
  eng::EventList onInstructionEnds;
  bool endScreenHandlesInEvents = false;
  bool vanishSpawnedItemsOnEnd = false;
  std::shared_ptr<eng::AudioClip> bubblePopSfx;
  std::shared_ptr<eng::AudioClip> tutorialAudio;
  std::shared_ptr<eng::AudioClip> objectCollideSound;
  std::shared_ptr<eng::AudioClip> objectCollideSound2;

  eng::Handle<Shared_PlatformController> platformController;
  eng::InterfaceHandle<kits::IPickupFollowers> goslingManager;
  int correctItemsPickedUp = 0;
  bool moveParticle = false;
  bool animationPlaying = false;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
  void on_disable() override;

  bool TakesPlatformerPickups() const override { return true; }
  void ItemPicketUp(eng::Object* o) override;
  void OnObstacleCollide(eng::Object* o);
  void Instance_OnTutorialSkipped();
  static void reflect(eng::ClassBuilder<Shared_PlatformerGameManager>& b);

 private:
  eng::Routine ShowInstructions();
  eng::Routine ResetAnimation(eng::Handle<eng::VectorAnimationPlayer> clip, std::string sequence, float delay);
  void StartPlay();
  eng::AudioSource* Audio() const;
  SkipSubscription skip_;
  kits::EndOnce end_;
};
