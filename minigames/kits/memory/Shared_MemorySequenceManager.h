// The memory sequence game: stages of items that slide in, a sequence shown by revealing items one
// after another, and the child repeating it by tapping them. Within a stage the sequence grows by
// one after each right repetition until sequenceLength; after the last stage the screen ends.
//
// Timing (scaled game time):
// - Stage set-up: the previous stage's items leave for local y -18, then the stage's items move to
//   their places, one move starting every 0.2 s, each 1.5 s along movementCurve, 1 s after the last
//   start of each group. A stage with continueOnPreviousRound keeps the items and their places and
//   shows the HUD Next button.
// - First visit: the instruction (0.5 s, the monster, 0.65 s, the clip, the clip's length + 0.65 s);
//   a skip stops the clip and opens at once.
// - Showing: 0.55 s, then per entry reveal, sequenceShowPauseDuration, hide,
//   nextSequencePauseDuration; a request to stop ends it after the entry it is on.
// - Taps: ignored while preventPlayerInput (set by every extension until its showing ends). A tap
//   during a replay (after a wrong tap or idleness) stops the replay and counts.
// - Right tap: reveal, pauseDuration, hide, 0.1 s; the last of the sequence sends a chest trail
//   (2 s), plays roundSuccessSound, and 0.55 s later extends the sequence or moves on.
// - Wrong tap at T: "Failed"; at T + pauseDuration the effect (item + particleOffset, destroyed
//   7 s later), wrongSequenceSound and a 0.3 s camera shake; the item hides 0.7 s later; 0.5 s after
//   that the progress resets, the sequence replays, OnIncorrect(1); from the 3rd wrong tap on the
//   HUD Next button shows.
// - Idle: idleTime s after the last hide with taps allowed, the sequence replays once.
// - Glow: while a reveal runs every outline's alpha is 4 x e (full at 0.25 s), e the time since the
//   reveal began; after pauseDuration (sequenceShowPauseDuration while showing) it fades out in
//   0.15 s. revealTime follows the same clock (unclamped).
// - The statics are cleared on the first frame of each game.
// Bad scene data: a stage entry naming a missing item is skipped, logged once with the manager's
// path; the stage plays with the items it has (a stage with none ends at once as a success).
// Our choice: the skip answers only while the instruction is under way, so a late skip cannot add a
// second entry to the sequence.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/event_list.h"
#include "engine/scene/field_binder.h"
#include "framework/Enums.h"
#include "framework/screens/SkipSubscription.h"
#include "minigames/kits/hooks/EndOnce.h"

class Shared_OutlineGlow;

class Shared_MemorySequenceManager : public eng::Component {
  ENG_COMPONENT(Shared_MemorySequenceManager, eng::Component)
 public:
  struct MemorySequenceAvailableItem {
    eng::Handle<eng::Transform> transformReference;
    eng::EventList revealAction;
    eng::EventList hideAction;
    void describe(eng::FieldBinder& b);
  };
  struct MemorySequenceRoundItem {
    int availableitemIndex = 0;
    eng::Vec2 position{};
    void describe(eng::FieldBinder& b);
  };
  struct MemorySequenceRound {
    bool continueOnPreviousRound = false;
    std::vector<MemorySequenceRoundItem> selectedItems;
    void describe(eng::FieldBinder& b);
  };
  struct MemorySequencePair {
    int firstPairIndex = 0;
    int secondPairIndex = 0;
    void describe(eng::FieldBinder& b);
  };

  // Taps count as answers.
  static inline bool allowedToPlay = false;
  // The current answer was wrong.
  static inline bool gameFailed = false;
  // Progress of the glow: 0 at rest, rising while a letter is revealed.
  static inline float revealTime = 0.0f;

  ActiveLetter gameCorrespondingLetter = ActiveLetter::alf;
  unsigned int sequenceLength = 1;
  float idleTime = 10.0f;
  std::vector<MemorySequenceRound> memorySequenceRounds;
  std::vector<MemorySequenceAvailableItem> memorySequenceAvailableItems;
  eng::AnimationCurve movementCurve = eng::AnimationCurve::linear(0, 0, 1, 1);
  eng::Vec2 particleOffset{};
  std::shared_ptr<eng::AudioClip> roundSuccessSound;
  std::shared_ptr<eng::AudioClip> wrongSequenceSound;
  std::shared_ptr<eng::AudioClip> tutorialAudio;
  eng::Handle<eng::Object> wrongParticleEffect;
  bool useRandomPairs = false;
  std::vector<MemorySequencePair> pairs;
  float sequenceShowPauseDuration = 0.8f;
  float pauseDuration = 0.5f;
  float nextSequencePauseDuration = 0.5f;
  eng::EventList onShowingSequenceEndEvent;

  // ---- run state ----
  std::vector<int> sequence;
  std::vector<MemorySequenceAvailableItem> currentSelectedItems;
  int sequenceCount = 0;
  bool showingSequence = false;
  bool preventPlayerInput = false;
  bool cancelShowingSequence = false;
  bool showSequenceAgain = false;
  bool playingEffects = false;
  int currentRoundNumber = 0;
  std::vector<int> lettersStillNotShown;
  bool nextPairAvailable = false;
  int nextPairIndex = 0;
  int attemptProgressIndex = 0;
  int prevSelection = 0;
  int wrongTries = 0;
  float idleStartTime = 0.0f;
  float colorTransitionStartTime = 0.0f;
  bool playOutlineEffect = false;
  std::vector<eng::Handle<Shared_OutlineGlow>> outlineEffect;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
  void on_disable() override;

  void SelectSequenceItem(int value);
  void Instance_OnTutorialSkipped();
  static void reflect(eng::ClassBuilder<Shared_MemorySequenceManager>& b);

 private:
  eng::Routine SetupRound(int r);
  eng::Routine MoveItem(eng::Handle<eng::Transform> item, eng::Vec2 target, float duration);
  eng::Routine PlayInstruction();
  eng::Routine ShowSequence();
  eng::Routine AnswerRoutine(int value, bool finished);
  void ExtendSequence();
  // The stage is complete: the next one, or the end of the game.
  void FinishRound();
  void AddToSequence(int value);
  void RevealItem(int i);
  void HideItem(int i);
  void StartShowing();
  void SetGlowAlpha(float a);
  eng::Vec3 ItemPosition(int i) const;
  // No callers: the restart of the glow and a flight to a hive.
  void PlayOutlineEffect();
  void PlayParticleToHiveEffect(eng::Vec3 from);
  eng::Routine ParticleToHive(eng::Handle<eng::Transform> particle, eng::Vec3 from, eng::Vec3 to);
  eng::AudioSource* Audio() const;

  bool instructionRunning_ = false;
  SkipSubscription skip_;
  kits::EndOnce end_;
};
