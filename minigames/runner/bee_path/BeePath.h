// The bee path game: a bee flies up an endless winding path of recycled segments; the child drags
// anywhere to steer it sideways through letter bubbles; the 15th right bubble ends the game.
// - BeeGame2Controller is the scene's singleton (Instance: the registered one, else the first found
//   by a search, cleared when disabled). Camera size 4 on the widest screens, 4.5 on other wide ones.
// - First visit: the clip 0.5 s after the start with PlayMonsterInstruction(0.5, clip length, 0.5,
//   OnTutorialCompleted); the skip counts only on the Game2 screen with noon. OnTutorialCompleted
//   starts the scrolling and SetScreenSeen, and opens steering 2 s later. A repeat visit starts at
//   once (steering then open at once too).
// Fault mended: without an audio source on the manager the first visit's instruction is talked in
//   silence (with one warning) and play opens after it; it used to wait for good.
// - Recycling: a BeeSwitchTrigger's contact with a segment's end marker marks the segment as
//   entered the first time, and from the second on puts the next segment of the ring at local
//   (0, 32.6, 0), activated afresh with new bubble offsets.
// - Steering: a press keeps the bee's offset from the finger; while the finger is down the bee
//   blends toward (finger x + offset x) by movementSpeed x frame time ("Reached Target" when the
//   blend reaches 1); the tilt follows last frame's sideways motion, clamped to 40 degrees.
// - A path edge (a collider on a BeePathSegment) shows the stars and moves the bee in 0.3 s to the
//   nearest waypoint's x of the current segment, with steering and its collider off meanwhile; a
//   second edge contact while the stars show does nothing.
// Our choice: the stars and the wrong effect hide themselves (a ParticleTimer on each in our data).
#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "framework/bases/IAspectRatio.h"
#include "framework/bases/ObjectBase.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/hooks/EndOnce.h"

namespace eng {
class Camera;
}
class BeePathSegment;

class BeeItem : public Vennrit::ObjectBase {
  ENG_COMPONENT(BeeItem, Vennrit::ObjectBase)
 public:
  bool correct = false;
  std::shared_ptr<eng::AudioClip> letterAudio;
  eng::Handle<eng::AudioSource> audioSource;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void DisableItem() override;
  void EnableItem() override;

 private:
  eng::Routine HideItem();
  void Show(bool on);
};

class BeeWaypoint : public eng::Component {
  ENG_COMPONENT(BeeWaypoint, eng::Component)
 public:
  float rotationVal = 0.0f;
  eng::Handle<BeePathSegment> pathSegment;

  void describe(eng::FieldBinder& b) override { b.field("rotationVal", rotationVal); }
  void on_create() override;
  void update() override;
};

class BeePathSegment : public eng::Component {
  ENG_COMPONENT(BeePathSegment, eng::Component)
 public:
  std::vector<eng::Handle<eng::Object>> bubbles;
  int id = 0;
  std::vector<eng::Handle<BeeWaypoint>> beeWaypoints;
  std::unordered_set<BeeWaypoint*> beePoints;
  bool enteredScreen = false;
  eng::Handle<BeePathSegment> nextSegment;
  std::vector<eng::Handle<BeeItem>> bubblesPool;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  void ActivateSegment();
  void RecycleSegment();
  BeeWaypoint* GetClosestPoint(eng::Vec3 playerPos);
  int GetWaypointsLength() const { return static_cast<int>(beeWaypoints.size()); }
  void AddNewWaypoint(BeeWaypoint* w);
  int GetWaypointId(BeeWaypoint* w) const;
  int GetSegmentId() const { return id; }
};

class BeeSegmentEndTrigger : public eng::Component {
  ENG_COMPONENT(BeeSegmentEndTrigger, eng::Component)
 public:
  eng::Handle<BeePathSegment> pathSegment;
  void on_create() override;
};

class BeeSwitchTrigger : public eng::Component {
  ENG_COMPONENT(BeeSwitchTrigger, eng::Component)
 public:
  void on_trigger_enter(const eng::ContactInfo& c) override;
};

class BeeController : public eng::Component {
  ENG_COMPONENT(BeeController, eng::Component)
 public:
  float movementSpeed = 4.0f;
  bool canMove = true;
  eng::Handle<eng::Object> starsOverHead;
  eng::RoutineHandle animateBeeBack;
  eng::Vec3 mouseOffSet;
  eng::Vec2 calculatedVelocity;
  eng::Vec2 prevPosition;

  void describe(eng::FieldBinder& b) override;
  void update() override;
  void on_trigger_enter(const eng::ContactInfo& c) override;
  void MoveCharacter();
  virtual void RotateCharacter();

 private:
  eng::Routine AnimateBeeBackToCenter(float hitXPosition);
  eng::Vec3 FingerWorld() const;
};

class BeeGame2Controller : public eng::Component, public IAspectRatio {
  ENG_COMPONENT(BeeGame2Controller, eng::Component)
 public:
  std::shared_ptr<eng::AudioClip> tutorial;
  float yMovementSpeed = 2.0f;
  bool canScroll = false;
  bool gameStarted = false;
  bool playerCanMove = false;
  bool gameCompleted = false;
  eng::Handle<BeePathSegment> currentSegment;
  eng::Handle<eng::Object> wrongEffect;
  eng::Handle<eng::Object> wrongEffectObj;
  std::vector<eng::Handle<BeePathSegment>> Segments;
  int correctCounter = 0;
  eng::Handle<eng::Camera> gameCamera;
  eng::Handle<eng::AudioSource> audioSource;

  static BeeGame2Controller* Instance();

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  void on_disable() override;
  void update() override;
  void FixScreenRatio() override;
  void OnItemClicked(BeeItem* beeItem);
  void RecycleSegment(BeePathSegment* segment);
  void CheckGameTutorial();
  void PlayGameTutorial();
  void OnTutorialCompleted();
  void Instance_OnTutorialSkipped();
  void StartScrolling() { canScroll = true; }
  eng::Object* InstantiateWrongEffect();
  static void reflect(eng::ClassBuilder<BeeGame2Controller>& b) {
    b.method("OnTutorialCompleted", &BeeGame2Controller::OnTutorialCompleted)
        .method("StartScrolling", &BeeGame2Controller::StartScrolling);
  }

 private:
  eng::Routine DelayGameStartAfterTutorial();
  eng::Routine GameTutorial();
  static inline eng::Handle<BeeGame2Controller> _instance;
  SkipSubscription skip_;
  kits::EndOnce end_;
};
