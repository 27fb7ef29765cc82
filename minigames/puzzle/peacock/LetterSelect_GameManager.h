// The peacock game: the peacock opens its tail, letter slots pop up on it (three, or five when
// randomPositionCount is above 3), the child taps the game's letter; after every answer the slots
// hide, the tail closes and, after pauseAmount, opens again with a new arrangement. The
// correctLettersToCollect-th right tap ends the game after that turn's hide and pause.
// - A repeat visit starts the turns 1.5 s after the first frame; the first visit at the end of the
//   instruction clip or at a skip, whichever comes first.
// - A tap is taken whenever it comes (even before the reveal) and judged while the cycle waits for
//   an answer; taps during the pause are dropped. Wrong taps cost nothing and report nothing.
// - LetterSelect_PeacockController sits on the manager's object: the tail's frame ranges, the slot
//   pictures, the reveal and hide sequences, and sounds tied to frames of the peacock's animation
//   (each watcher plays each of its two sounds at most once, and stops at hideClip's end frame).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/event_list.h"
#include "framework/Enums.h"
#include "framework/gaf/Shared_AnimationPlayer.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/hooks/EndOnce.h"

namespace eng {
class ParticleSystem;
class SpriteRenderer;
class Sprite;
class ClipAnimation;
}  // namespace eng

class LetterSelect_GameManager : public eng::Component {
  ENG_COMPONENT(LetterSelect_GameManager, eng::Component)
 public:
  static inline int currentCorrectIndex = 0;

  int correctLettersToCollect = 7;
  int randomPositionCount = 3;
  float pauseAmount = 1.5f;
  ActiveLetter correspondingLetter = ActiveLetter::alf;
  eng::EventList revealAction;
  eng::EventList hideAction;
  std::shared_ptr<eng::AudioClip> correctLetterSound;
  std::shared_ptr<eng::AudioClip> wrongAnswerSound;
  std::shared_ptr<eng::AudioClip> tutorialAudio;
  eng::Handle<eng::ParticleSystem> wrongParticleEffect;
  int playerAnswer = -1;
  bool playerAnswered = false;
  eng::Vec2 particlePosition{};
  int correctAnswers = 0;
  bool stopGame = false;
  bool next = false;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void on_disable() override;

  void SelectLetter(int index, eng::Vec2 pos);
  void Instance_OnTutorialSkipped();
  eng::Routine ShowInstructions();
  eng::Routine StartGameCycle(bool instantStart);

  static void reflect(eng::ClassBuilder<LetterSelect_GameManager>& b) {
    b.method("Instance_OnTutorialSkipped", &LetterSelect_GameManager::Instance_OnTutorialSkipped);
  }

 private:
  eng::AudioSource* Audio() const;
  SkipSubscription skip_;
  kits::EndOnce end_;
};

class LetterSelect_PeacockController : public eng::Component {
  ENG_COMPONENT(LetterSelect_PeacockController, eng::Component)
 public:
  using SubClip = Shared_AnimationPlayer::SubClip;
  eng::Handle<Shared_AnimationPlayer> peacockAnimation;
  SubClip revealClip, revealIdleClip, hideClip, hideIdleClip;
  std::vector<std::shared_ptr<eng::Sprite>> letters;
  std::shared_ptr<eng::Sprite> CorrectLetter;
  std::vector<eng::Handle<eng::SpriteRenderer>> lettersRenderer;
  uint32_t revealSoundFrameTrigger = 0;
  std::shared_ptr<eng::AudioClip> revealSound;
  uint32_t hideSoundFrameTrigger = 0;
  std::shared_ptr<eng::AudioClip> hideSound;
  uint32_t whooshSoundInFrameTrigger = 0;
  std::shared_ptr<eng::AudioClip> whooshSoundIn;
  uint32_t whooshSoundOutFrameTrigger = 0;
  std::shared_ptr<eng::AudioClip> whooshSoundOut;
  std::vector<eng::Handle<eng::ClipAnimation>> randomPopUp;

  void describe(eng::FieldBinder& b) override;
  void RevealAction();
  void HideAction();
  void ChangeCorrectLetterPosition(int index);
  eng::Routine RevealEvent();
  eng::Routine HideEvent();
  eng::Routine PlayRevealSound();
  eng::Routine PlayHideSound();

  static void reflect(eng::ClassBuilder<LetterSelect_PeacockController>& b) {
    b.method("RevealAction", &LetterSelect_PeacockController::RevealAction)
        .method("HideAction", &LetterSelect_PeacockController::HideAction);
  }

 private:
  bool ShowsSlot(int j) const;
  void PlayOn(size_t i, const char* clip);
  eng::Routine WatchFrames(uint32_t firstTrigger, std::shared_ptr<eng::AudioClip> first, uint32_t secondTrigger,
                           std::shared_ptr<eng::AudioClip> second);
};

// One tappable slot on the tail: a press records its index and position as the answer.
class LetterSelect_Letter : public eng::Component {
  ENG_COMPONENT(LetterSelect_Letter, eng::Component)
 public:
  int index = 0;
  void describe(eng::FieldBinder& b) override;
  bool wants_pointer() const override { return true; }
  void on_pointer_press() override;
};
