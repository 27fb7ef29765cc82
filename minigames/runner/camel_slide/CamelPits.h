// The camel slide's pits and finish flag.
// - FallingSpawnCamelGeem (the trigger at a pit's mouth): whoever enters with a SlidingPlayer becomes
//   Camel; the camera holds (StopCamera(true)) and the falling loop starts. rePosetionCamel lets the
//   camera go and puts Camel at SpawnPoint (the zone's first child), its velocity kept.
// - GeemGame2HitGroundFalling (the trigger at a pit's bottom): any contact plays its sound, shakes the
//   camera for 0.15 s at 0.7, stops the falling loop and has the pit's respawn run 0.3 s later.
// - PlatformarFlag (the finish flag's trigger): any contact hides the camel's jump art, stops the
//   camel through the kit (its ending and end screen), stops the run and landing sounds, plays the
//   sit-down clip's "Sit" and stops the background music.
// Our choice: a pit entered by a body without a SlidingPlayer keeps the camel it had; a respawn with
// no camel or no spawn point does nothing; the sit-down clip is the second vector clip under the first
// one below the idle art (the first one itself counting first), none when there is no second.
#pragma once

#include "engine/audio/audio.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

class SlidingPlayer;
class SlidingCameraConroller;

class FallingSpawnCamelGeem : public eng::Component {
  ENG_COMPONENT(FallingSpawnCamelGeem, eng::Component)
 public:
  eng::Handle<eng::Transform> SpawnPoint;
  eng::Handle<SlidingPlayer> Camel;
  eng::Handle<SlidingCameraConroller> slidingCameraConroller;

  void on_first_frame() override;
  void on_trigger_enter(const eng::ContactInfo& c) override;
  void rePosetionCamel();
  static void reflect(eng::ClassBuilder<FallingSpawnCamelGeem>& b);
};

class GeemGame2HitGroundFalling : public eng::Component {
  ENG_COMPONENT(GeemGame2HitGroundFalling, eng::Component)
 public:
  eng::Handle<eng::AudioSource> ASHitGroundFalling;
  eng::Handle<FallingSpawnCamelGeem> fallingSpawnCamelGeem;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void on_trigger_enter(const eng::ContactInfo& c) override;

 private:
  eng::Routine Respawn();
};

class PlatformarFlag : public eng::Component {
  ENG_COMPONENT(PlatformarFlag, eng::Component)
 public:
  eng::Handle<eng::Object> JumpGaf;

  void on_first_frame() override;
  void on_trigger_enter(const eng::ContactInfo& c) override;
};
