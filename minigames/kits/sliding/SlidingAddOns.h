// Optional scene add-ons of the sliding kit.
// - SectionsGenarator: endless scenery. Each section template has a direct child "LastspawnPoint"
//   where the next begins; when the character comes within MinDistanceForSpawnSection of the newest
//   one (x and y only) a copy of a uniformly drawn template is placed there + OffsetSections, under
//   the generator; old sections stay. Nothing while an instruction plays.
// - AutoJump: the instruction's demonstration jump point. Hidden 0.1 s in when no instruction plays;
//   jumps the character after Delay (useTimer) and whenever the character enters its trigger.
// - CameraFocusObject: the character entering its trigger has the camera follow focusPoint, which
//   slides in 2 s from its place to endPoint's x; 0.25 s after the goal it shifts by -offseX_OnEnd.
// - DisableWhenWin hides its object once the goal is reached.
// - DisableCollider: with a SecondaryMaanager registered at its first frame, the relay's stop event
//   deactivates the object, and so does every frame in which the relay's isInvoking is set.
// Our choice: a section template without "LastspawnPoint", or no templates, stops the generator
// with one warning naming it.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

class SlidingPlayer;

class SectionsGenarator : public eng::Component {
  ENG_COMPONENT(SectionsGenarator, eng::Component)
 public:
  eng::Handle<eng::Transform> FirstSectionsPart;
  std::vector<eng::Handle<eng::Object>> Sections;
  eng::Handle<eng::Transform> LastSpawnPos;
  eng::Vec3 OffsetSections{};
  float MinDistanceForSpawnSection = 20.0f;
  eng::Handle<eng::Transform> Player;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void update() override;
  void SpawnSection();
  // Places a copy of levelPart at position under the generator; its "LastspawnPoint", or null.
  eng::Transform* Instantiate(const eng::Object& levelPart, eng::Vec3 position);
  static void reflect(eng::ClassBuilder<SectionsGenarator>& b);
};

class AutoJump : public eng::Component {
  ENG_COMPONENT(AutoJump, eng::Component)
 public:
  eng::Handle<SlidingPlayer> player;
  bool useTimer = true;
  float Delay = 1.0f;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void on_trigger_enter(const eng::ContactInfo& c) override;
  void HideObject();
  void autoJump();
  static void reflect(eng::ClassBuilder<AutoJump>& b);
};

class CameraFocusObject : public eng::Component {
  ENG_COMPONENT(CameraFocusObject, eng::Component)
 public:
  float offseX_OnEnd = 0.0f;
  eng::Handle<eng::Transform> focusPoint;
  eng::Handle<eng::Transform> endPoint;
  float startTime = 0.0f;
  eng::Vec2 startPos{};
  eng::Vec2 endPos{};
  bool startMovingFocusPoint = false;
  bool movedFocusPoint = false;

  void describe(eng::FieldBinder& b) override;
  void update() override;
  void on_trigger_enter(const eng::ContactInfo& c) override;
  void moveFocusPoint();
  static void reflect(eng::ClassBuilder<CameraFocusObject>& b);
};

class DisableWhenWin : public eng::Component {
  ENG_COMPONENT(DisableWhenWin, eng::Component)
 public:
  void update() override;
};

class DisableCollider : public eng::Component {
  ENG_COMPONENT(DisableCollider, eng::Component)
 public:
  void on_first_frame() override;
  void update() override;
};
