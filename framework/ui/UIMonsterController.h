// The narrating HUD monster: talks through a screen's instruction (skippable with a double tap)
// and reacts at a screen's end, after which it asks the hub for the next screen. Shown and hidden
// by its scale alone (1 shown, 0 hidden).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/enum.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

class UIMonsterController : public eng::Component {
  ENG_COMPONENT(UIMonsterController, eng::Component)
 public:
  ENG_NESTED_ENUM(MonsterAnimations, Idle, Happy, Sad, ThumbsUp, Talk, BackRun)

  // The instruction: the talk starts kTalkDelay after the pop-in, the pop-out waits kPopOutDelay
  // after the talk, so it ends kTalkDelay + talking duration + kPopOutDelay after its start.
  static constexpr float kTalkDelay = 0.6f;
  static constexpr float kPopOutDelay = 0.4f;
  // The ending: the wait after the ending sound, then the intro, the reaction and the idle.
  static constexpr float kEndingSfxWait = 0.6f;
  static constexpr float kIntroSeconds = 1.0f;
  static constexpr float kReactionSeconds = 1.5f;
  static constexpr float kIdleSeconds = 1.0f;

  eng::Handle<eng::Object> tutorialSkipClickArea;
  eng::Vec3 insideScreenPos{};
  eng::Vec2 originalPos{};
  std::vector<std::shared_ptr<eng::AudioClip>> endingSfx;
  std::vector<std::shared_ptr<eng::AudioClip>> sadSfx;
  eng::Handle<eng::Object> monsterSkeleton;
  eng::Handle<eng::AudioSource> audioSource;
  bool endScreenActive = false;
  int lastHappyAnim = 0;
  int tapCount = 0;
  float newTime = 0.0f;
  float maxDubbleTapTime = 0.6f;
  bool skipTutorialCalled = false;
  bool isTutorialActive = false;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void update() override;

  void PopInTalking(float popInSpeed, float talkingDuration, float popOutSpeed, std::function<void()> callback);
  void PopIn(bool playEndingSfx, bool speedEndingSfx, bool playSadReaction, bool showMonster);
  void ForceHidingMonster();
  void OnClicked();
  bool IsEndScreenActive() const { return endScreenActive; }
  void SetEndScreenActive(bool s) { endScreenActive = s; }

  void PlayIdleAnimation() { Play(MonsterAnimations::Idle, true); }
  void PlayTalkingAnimation() { Play(MonsterAnimations::Talk, true); }
  void PlayIntroAnimation() { Play(MonsterAnimations::Happy, false); }
  void PlayHappyAnimation() { Play(MonsterAnimations::ThumbsUp, false); }
  void PlaySadAnimation() { Play(MonsterAnimations::Sad, false); }
  void PlayReactionAnimation(bool playSadReaction);
  // The animation last started on track 0.
  MonsterAnimations current_animation() const { return current_; }

  static void reflect(eng::ClassBuilder<UIMonsterController>& b);

 private:
  void Play(MonsterAnimations a, bool loop);
  void DressAvatar();
  void SetSkipArea(bool shown);
  eng::Routine TalkingSequence(float popInSpeed, float talkingDuration, float popOutSpeed, std::function<void()> callback);
  eng::Routine ReactionSequence(bool playEndingSfx, bool speedEndingSfx, bool playSadReaction, bool showMonster);
  eng::Routine PopOut(float speed, float delay, std::function<void()> callback, int generation);
  // Counts appearances: a pop-out waiting from before the latest appearance does nothing, so the
  // forced hide of a scene load cannot hide (or end) an instruction the new screen starts at once.
  int appearance_ = 0;
  MonsterAnimations current_ = MonsterAnimations::Idle;
};
