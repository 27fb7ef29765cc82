// The fox platforms game of thaa: 8 rows at the first frame (3 single platforms, then pairs), a row
// more for every letter or obstacle landed on, a flag on the next letter platform when one letter
// is left, and the end at lettersToCollect letters.
// - preventInput is class-wide: set at the first frame and at the end, cleared when play opens.
// - First visit: 0.5 s, PlayMonsterInstruction(0.65, clip length, 0.65, none), 0.65 s, the clip on
//   the manager's own source with SetScreenSeen, then after the clip's length taps open (a skip has
//   already opened them) and the fox jumps to the first platform as a demonstration.
// - An obstacle: OnHitObstacle(1), the burst moved there; 0.15 s later ("wrongEvent") the burst and
//   buzz play, the platform goes, the fox jumps back and a row is added.
// - The end: every Shared_LetterVanish vanishes, input closes, and 0.25 s later the music stops and
//   ShowEndScreen(true, true, false, true) is called, once per game whatever lands afterwards.
// The chest is shown by the scene's AspectRatioHandler.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/routine/routine.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/hooks/EndOnce.h"

namespace eng {
class ParticleSystem;
}

class VerticalJumping_GameManager : public eng::Component {
  ENG_COMPONENT(VerticalJumping_GameManager, eng::Component)
 public:
  static inline bool preventInput = false;

  eng::Handle<eng::ParticleSystem> wrongEffect;
  std::shared_ptr<eng::AudioClip> buzzSound;
  std::shared_ptr<eng::AudioClip> tutorialAudio;
  int lettersToCollect = 15;
  int lettersCollected = 0;
  bool skipped = false;
  eng::Handle<eng::Object> platformToDisable;
  int count = 0;
  bool spawnedFirst = false;
  eng::Handle<eng::Transform> firstPlatform;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void on_disable() override;
  void SpawnPlatform();
  void OnLetterCollect(eng::Vec3 pos);
  void OnObstacleHit(eng::Vec3 pos, eng::Object* platform);
  void wrongEvent();
  static void reflect(eng::ClassBuilder<VerticalJumping_GameManager>& b) {
    b.method("SpawnPlatform", &VerticalJumping_GameManager::SpawnPlatform)
        .method("wrongEvent", &VerticalJumping_GameManager::wrongEvent);
  }

 private:
  eng::Routine ShowInstructions();
  eng::Routine GameEndEvents();
  void OnTutorialSkipped();
  eng::AudioSource* Audio() const;
  SkipSubscription skip_;
  bool ended_ = false;
  kits::EndOnce end_;
};
