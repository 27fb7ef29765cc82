// The sheep sorting game: the game's letter hangs over one of three barns (drawn anew after every
// right drop), the two other letters over the other barns in ascending barn order; the child drags
// sheep into the barn of the game's letter, and sheepToSort right sheep end the game.
// - First visit: 0.5 s, the monster instruction, 0.65 s, the clip and the screen-seen mark; the
//   demonstration starts two thirds into the clip and play opens at the clip's end (or at a skip).
// - Fault mended: a skip before the demonstration drops it; started anyway, it picked a sheep up
//   and left it held, following the child's finger until a press and release on it.
// - ReleaseItem answers 0 (not the held sheep), 1 (right barn: door open 1.35 s, letters away and
//   back 1 s later over new barns, a trail from that barn's letter, counted unless demonstrating),
//   -1 (wrong barn: its door opens too, OnIncorrect) and -2 (no barn).
// - The sheepToSort-th right drop locks picking at once and the end (music stopped, end screen)
//   comes 1.35 s later, once.
// - Our choice: the demonstration sheep is the first in hierarchy order; a barn index outside the
//   barn lists is skipped with one log line.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "framework/screens/MinigameHost.h"
#include "framework/Enums.h"
#include "framework/gaf/Shared_AnimationPlayer.h"
#include "minigames/kits/hooks/EndOnce.h"

namespace eng {
class ParticleSystem;
}

class Sorting_GameManager : public eng::Component {
  ENG_COMPONENT(Sorting_GameManager, eng::Component)
 public:
  using SubClip = Shared_AnimationPlayer::SubClip;
  static inline bool StopGame = false;
  static inline bool ready = false;

  ActiveLetter correspondingLetter = ActiveLetter::alf;
  int sheepToSort = 3;
  eng::Handle<eng::Object> correctLetter;
  std::vector<eng::Handle<eng::Object>> otherLetters;
  std::vector<eng::Handle<eng::Transform>> barnLocationReferences;
  eng::Vec2 letterOffset{};
  std::vector<eng::Handle<eng::Object>> barnGaf;
  SubClip barnOpen, barnOpenIdle, barnClose, barnCloseIdle;
  eng::AnimationCurve maxDragY = eng::AnimationCurve::constant(-100, 100, 100);
  eng::AnimationCurve demoDrag = eng::AnimationCurve::linear(0, 0, 1, 1);
  eng::Handle<eng::ParticleSystem> cloudParticleEffect;
  eng::Handle<eng::ParticleSystem> wrongParticleEffect;
  std::shared_ptr<eng::AudioClip> wrongSoundEffect;
  std::shared_ptr<eng::AudioClip> letterSoundEffect;
  std::shared_ptr<eng::AudioClip> tutorialAudio;
  bool itemPickedUp = false;
  eng::Handle<eng::Transform> itemPicked;
  int barnInRange = -1;
  int currentCorrectIndex = 0;
  int sheepSorted = 0;
  bool demoPlaying = false;
  eng::Vec3 demoStartPos{};
  eng::Handle<eng::Object> demoSheep;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void on_disable() override;
  void update() override;

  int ReleaseItem(eng::Transform* item);
  void PickItem(eng::Transform* item, bool demo);
  void EnteredBarnsRange(int barnId) { barnInRange = barnId; }
  void BarnLeft() { barnInRange = -1; }
  void PlayCorrectLetterSoundEffect();
  void PlayWrongSoundEffect();
  void ShakeBarn(int index);
  void StopDemo();
  void ShowEndScreen();
  void Instance_OnTutorialSkipped();

  eng::Routine ChangeLetterPositions(bool instant);
  eng::Routine ShowInstructions();
  eng::Routine ShowDemo();
  eng::Routine BarnDoorAnimationEvent(float openedFor, eng::Handle<Shared_AnimationPlayer> barnAnimator);

  static void reflect(eng::ClassBuilder<Sorting_GameManager>& b);

 private:
  eng::AudioSource* Audio() const;
  void PlaceLetter(eng::Object* letter, int barn);
  void OpenDoor(int barn);
  eng::Vec2 AnchorPoint(int barn) const;
  eng::RoutineHandle demo_;
  eng::Routine Demonstration();
  SkipSubscription skip_;
  kits::EndOnce end_;
};
