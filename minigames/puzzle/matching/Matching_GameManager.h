// The matching game: three slots show letter pictures, the child drags each word picture onto the
// slot of its first letter; a level passes when every slot is solved, and three levels end the game.
// - First visit: 0.5 s, the slots fill, 2 s, the monster instruction (both clips' lengths), 0.65 s,
//   the general clip and the screen-seen mark, then (unless skipped) the specific clip with a
//   demonstration, and play when it ends or at a skip. Repeat visit: the slots fill 0.5 s after
//   the start and play opens when the last slot's clip has played.
// - A letter change fills the slots last to first with indices not yet shown (waiting each clip's
//   length); with fewer than three left it draws three from all six anew, 0.5 s apart.
// - Level pass: play locks; 0.35 s: a trail from the second slot and the pass sound; 1 s later the
//   letters change and the used items come back 0.1 s apart. After the last level: the trail and the
//   pass sound, 1 s later the music stops and the end screen shows, once.
// - The class flags are cleared at the first frame (allowedToPlay, demoPlaying, the item over a slot
//   and letterSelected), so leaving during the demonstration cannot lock the next visit.
// - Our choice: the demonstration drags the first item in hierarchy order that matches the first
//   slot (the first item when none does), and never solves it (a slot takes an item only while a finger is down).
// - A letterSelected outside the slot list is ignored with one log line (the drop answers false).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "framework/screens/MinigameHost.h"
#include "framework/Enums.h"
#include "minigames/kits/hooks/EndOnce.h"

namespace eng {
class ParticleSystem;
}
class Matching_Letter;
class Matching_ItemController;

class Matching_GameManager : public eng::Component {
  ENG_COMPONENT(Matching_GameManager, eng::Component)
 public:
  static inline int letterSelected = -1;
  static inline bool allowedToPlay = false;
  static inline bool demoPlaying = false;

  int levelsCount = 3;
  std::vector<eng::Handle<Matching_Letter>> letters;
  eng::Handle<eng::ParticleSystem> particleOnCorrect;
  eng::Handle<eng::ParticleSystem> wrongParticle;
  ActiveLetter correspondingLetter = ActiveLetter::alf;
  eng::AnimationCurve demoDrag = eng::AnimationCurve::linear(0, 0, 1, 1);
  std::shared_ptr<eng::AudioClip> generalTutorialAudio;
  std::shared_ptr<eng::AudioClip> specificTutorialAudio;
  std::shared_ptr<eng::AudioClip> wrongAnswerAudio;
  std::shared_ptr<eng::AudioClip> levelPassAudio;
  std::vector<int> lettersNotSeen{0, 1, 2, 3, 4, 5};
  std::vector<eng::Handle<Matching_Letter>> lettersReversed;
  std::vector<eng::Handle<Matching_ItemController>> items;
  int levelsPassed = 0;
  eng::Handle<Matching_ItemController> demoItem;
  bool changingLetters = false;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void on_disable() override;

  void ChangeLetters(bool resumeWhenFinishing);
  bool CheckAnswer(int itemIndex);
  bool LevelFinished();
  void Instance_OnTutorialSkipped();
  // Delayed call target of the repeat visit's first letter change.
  void ChangeLettersResume() { ChangeLetters(true); }

  eng::Routine ShowInstructions();
  eng::Routine ShowDemo();
  eng::Routine IEChangeLetters(bool resumeWhenFinishing);
  eng::Routine Reset(bool levelPass);
  eng::Routine GameEndingEvents();

  static void reflect(eng::ClassBuilder<Matching_GameManager>& b);

 private:
  eng::AudioSource* Audio() const;
  void PlayOnce(const std::shared_ptr<eng::AudioClip>& c);
  void PassEffects();
  eng::Routine SpecificInstruction();
  eng::RoutineHandle demo_;
  SkipSubscription skip_;
  kits::EndOnce end_;
};
