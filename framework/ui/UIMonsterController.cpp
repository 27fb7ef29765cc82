/*
 * Runs two timed sequences, one for an instruction and one for a reaction, which scale the monster
 * up, step through skeleton animations and finish by starting PopOut(). Each start raises
 * appearance_, and a pop-out carries the number it was started with to find out whether it is
 * still wanted. While an instruction runs, OnClicked() counts taps and update() expires them. The
 * framework host hears of a finished reaction, a skipped instruction and every pop-out that goes
 * through.
 */
#include "framework/ui/UIMonsterController.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "framework/EngineGlue.h"
#include "framework/screens/FrameworkHost.h"
#include "framework/screens/ScreenInterfaces.h"

void UIMonsterController::describe(eng::FieldBinder& b) {
  b.field("tutorialSkipClickArea", tutorialSkipClickArea);
  b.field("insideScreenPos", insideScreenPos);
  b.field("endingSfx", endingSfx);
  b.field("sadSfx", sadSfx);
  b.field("maxDubbleTapTime", maxDubbleTapTime);
}

void UIMonsterController::reflect(eng::ClassBuilder<UIMonsterController>& b) {
  b.method("OnClicked", &UIMonsterController::OnClicked).method("ForceHidingMonster", &UIMonsterController::ForceHidingMonster);
}

void UIMonsterController::on_create() {
  originalPos = transform().local_position().xy();
  monsterSkeleton = eng::Handle<eng::Object>(object());
  audioSource = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
}

void UIMonsterController::Play(MonsterAnimations a, bool loop) {
  current_ = a;
  // The enumerator's name is passed on as the animation name, so renaming one changes which
  // animation is asked for.
  glue::PlaySkeleton(monsterSkeleton.get(), eng::Enum<MonsterAnimations>::name(a), loop);
}

void UIMonsterController::PlayReactionAnimation(bool playSadReaction) {
  if (playSadReaction) {
    Play(MonsterAnimations::Sad, false);
  } else if (lastHappyAnim) {
    Play(MonsterAnimations::Happy, false);
    lastHappyAnim = 0;
  } else {
    Play(MonsterAnimations::ThumbsUp, false);
    lastHappyAnim = 1;
  }
}

void UIMonsterController::DressAvatar() {
  if (IAvatarDressing* a = object()->get_component_in_children<IAvatarDressing>(true)) a->LoadSavedProgress();
}

void UIMonsterController::SetSkipArea(bool shown) {
  if (eng::Object* o = tutorialSkipClickArea.get()) o->set_active(shown);
}

void UIMonsterController::PopInTalking(float popInSpeed, float talkingDuration, float popOutSpeed, std::function<void()> callback) {
  ++appearance_;
  isTutorialActive = true;
  SetSkipArea(true);
  DressAvatar();
  // Set for an instruction too, because OnClicked() accepts a tap only when both this and
  // isTutorialActive are true.
  endScreenActive = true;
  start_routine(TalkingSequence(popInSpeed, talkingDuration, popOutSpeed, std::move(callback)));
}

eng::Routine UIMonsterController::TalkingSequence(float popInSpeed, float talkingDuration, float popOutSpeed,
                                                  std::function<void()> callback) {
  PlayIdleAnimation();
  eng::tweens().scale(transform(), 1.0f, popInSpeed).ease(eng::Ease::OutBack);
  // With a talkingDuration of 3, talking starts at 0.6 s, the idle returns at 3.6 s and the
  // pop-out begins at 4.0 s.
  co_await eng::Seconds{kTalkDelay};
  PlayTalkingAnimation();
  co_await eng::Seconds{talkingDuration};
  PlayIdleAnimation();
  // The flags drop before the pop-out's delay starts, so taps during that delay are no longer
  // counted.
  endScreenActive = false;
  skipTutorialCalled = false;
  isTutorialActive = false;
  SetSkipArea(false);
  start_routine(PopOut(popOutSpeed, kPopOutDelay, std::move(callback), appearance_));
  FrameworkHost().SetHomeButton(true);
}

void UIMonsterController::PopIn(bool playEndingSfx, bool speedEndingSfx, bool playSadReaction, bool showMonster) {
  ++appearance_;
  DressAvatar();
  endScreenActive = true;
  start_routine(ReactionSequence(playEndingSfx, speedEndingSfx, playSadReaction, showMonster));
}

eng::Routine UIMonsterController::ReactionSequence(bool playEndingSfx, bool speedEndingSfx, bool playSadReaction,
                                                   bool showMonster) {
  if (showMonster) {
    PlayIdleAnimation();
    eng::tweens().scale(transform(), 1.0f, 0.4f).ease(eng::Ease::OutBack);
  }
  if (playEndingSfx) {
    const auto& list = playSadReaction ? sadSfx : endingSfx;
    if (list.empty()) {
      eng::log_warning(std::string("UIMonsterController: no ") + (playSadReaction ? "sad" : "ending") +
                           " sound to play",
                       path());
    } else {
      // speedEndingSfx takes the last clip, index 3 in a list of four, so the order of the list
      // matters.
      const size_t i = speedEndingSfx ? list.size() - 1
                                      : static_cast<size_t>(eng::random().range_int(0, static_cast<int>(list.size())));
      glue::PlayClip(audioSource.get(), list[i]);
    }
    // The wait also runs when the list was empty, so a missing sound does not shift the steps that
    // follow.
    co_await eng::Seconds{kEndingSfxWait};
  }
  if (showMonster) {
    PlayIntroAnimation();
    co_await eng::Seconds{kIntroSeconds};
    PlayReactionAnimation(playSadReaction);
    co_await eng::Seconds{kReactionSeconds};
    PlayIdleAnimation();
    co_await eng::Seconds{kIdleSeconds};
  }
  endScreenActive = false;
  // With both sound and monster this comes after 0.6 + 1.0 + 1.5 + 1.0 = 4.1 s. With neither, no
  // wait precedes it.
  FrameworkHost().OnGameCompleted(true, false);
  start_routine(PopOut(0.4f, 1.0f, nullptr, appearance_));
}

eng::Routine UIMonsterController::PopOut(float speed, float delay, std::function<void()> callback, int generation) {
  co_await eng::Seconds{delay};
  // A newer appearance has raised the counter during the delay. Leaving here also drops this
  // pop-out's callback and its notice to the host.
  if (generation != appearance_) co_return;
  eng::tweens().scale(transform(), 0.0f, speed).ease(eng::Ease::OutBack);
  // Called as the shrinking starts; neither the callback nor the host waits for the tween to end.
  if (callback) callback();
  FrameworkHost().OnMonsterCompleteNarration();
  skipTutorialCalled = false;
}

void UIMonsterController::ForceHidingMonster() {
  endScreenActive = false;
  skipTutorialCalled = false;
  isTutorialActive = false;
  // The flags above are cleared in any case, but the pop-out needs an active object to run on. On
  // an inactive one the scale stays as it is and the host gets no notice.
  if (object()->active_in_hierarchy()) start_routine(PopOut(0.3f, 0.0f, nullptr, appearance_));
}

void UIMonsterController::OnClicked() {
  if (!endScreenActive || !isTutorialActive || skipTutorialCalled) return;
  const float now = eng::Time::now();
  // The first tap sees 0 and opens the window. At the default 0.6, a tap at 10.0 s sets newTime to
  // 10.6, so a second one at 10.5 s skips; further taps inside the window do nothing.
  const int count = tapCount++;
  if (count == 0) {
    newTime = now + maxDubbleTapTime;
  } else if (count == 1 && now <= newTime) {
    eng::log_info("Double Tap", path());
    skipTutorialCalled = true;
    SetSkipArea(false);
    FrameworkHost().SkipTutorial();
    start_routine(PopOut(0.3f, 0.0f, nullptr, appearance_));
  }
}

void UIMonsterController::update() {
  // Without this reset tapCount would stay above 0 after a single tap, and no later tap could open
  // a new window.
  if (eng::Time::now() > newTime && tapCount > 0) {
    tapCount = 0;
    eng::log_info("tap reset", path());
  }
}
