/*
 * Opens the mouths of a row of cows in turn, each with a letter to judge, until the stop event
 * makes them all dance. The intro sets AllowNextCowOpenMouth, update spends it on a
 * SchedulingStep, and that step sets it again after its wait, so steps never overlap although the
 * openings they start do. CowsInPlay marks positions in AllCows, not cows, while an opening
 * follows its cow by handle. Taps come back through the cow's answered and IsCowSelected flags,
 * which the opening routines check after their waits.
 */
#include "minigames/puzzle/cow_mouths/ControlCowsAnimationBaaGame1.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"
#include "framework/screens/MinigameHost.h"
#include "framework/utils/CollectionsUtils.h"
#include "minigames/kits/cow/CowBaaGame.h"
#include "minigames/kits/letter_row/BaaGame1Manager.h"
#include "minigames/kits/letter_row/SoundManagerBaaGame1.h"
#include "minigames/kits/letter_row/SpawnlettersBaaCowGame1.h"


void ControlCowsAnimationBaaGame1::describe(eng::FieldBinder& b) {
  b.field("CowIndex", CowIndex);
  b.field("AllowNextCowOpenMouth", AllowNextCowOpenMouth);
}

void ControlCowsAnimationBaaGame1::reflect(eng::ClassBuilder<ControlCowsAnimationBaaGame1>& b) {
  // HandleOnStopGameChanged schedules AllCowsDance by name, so the string here must stay the same
  // as there.
  b.method("AllCowsDance", &ControlCowsAnimationBaaGame1::AllCowsDance)
      .method("SelectNextCowToOpenMouth", &ControlCowsAnimationBaaGame1::SelectNextCowToOpenMouth)
      .method("ShuffleCowsList", &ControlCowsAnimationBaaGame1::ShuffleCowsList)
      .method("HandleOnStopGameChanged", &ControlCowsAnimationBaaGame1::HandleOnStopGameChanged);
}

void ControlCowsAnimationBaaGame1::on_first_frame() {
  AllCows.clear();
  for (CowBaaGame* c : object()->get_components_in_children<CowBaaGame>()) AllCows.emplace_back(c);
  start_routine(MoveCowUpToPosition());
  if (BaaGame1Manager* m = BaaGame1Manager::Ins.get()) {
    // The handler captures this, so on_destroy must remove it. subscribed_ records that stopToken_
    // came from a real subscription.
    stopToken_ = m->OnStopGame.add(this, [this](int v) { HandleOnStopGameChanged(v); });
    subscribed_ = true;
  }
}

void ControlCowsAnimationBaaGame1::on_destroy() {
  if (!subscribed_) return;
  subscribed_ = false;
  // The manager is looked up again, since it may already be gone when the row is destroyed.
  if (BaaGame1Manager* m = BaaGame1Manager::Ins.get()) m->OnStopGame.remove(stopToken_);
}

eng::Routine ControlCowsAnimationBaaGame1::MoveCowUpToPosition() {
  if (AllowNextCowOpenMouth || AllCows.empty() || !AllCows[0].get()) co_return;
  // Read before the loop below sets the scales to zero. Every cow later grows to this one size,
  // whatever its own scale was.
  const eng::Vec3 size = AllCows[0]->transform().local_scale();
  for (auto& h : AllCows) {
    if (CowBaaGame* c = h.get()) {
      c->transform().set_local_scale({0, 0, 0});
      eng::tweens().move(c->transform(), c->transform().position() + eng::Vec3{0, 9.5f, 0}, 0);
    }
    co_await eng::NextFrame{};
  }
  for (auto& h : AllCows) {
    if (CowBaaGame* c = h.get()) eng::tweens().scale(c->transform(), size, 0.25f);
    // An empty handle still takes its turn here, so four entries take 1.6 s in all, and the sound
    // comes at the end of each turn.
    co_await eng::Seconds{0.4};
    if (SoundManagerBaaGame1* s = SoundManagerBaaGame1::Ins.get()) s->PlayBengCartoonSound();
  }
  AllowNextCowOpenMouth = true;
}

void ControlCowsAnimationBaaGame1::update() {
  if (!MinigameHost().IsTutorialPlaying()) SelectNextCowToOpenMouth();
}

void ControlCowsAnimationBaaGame1::SelectNextCowToOpenMouth() {
  if (!AllowNextCowOpenMouth) return;
  // Cleared before the routine starts, so the updates during its wait can't begin a second step.
  AllowNextCowOpenMouth = false;
  start_routine(SchedulingStep());
}

// With four cows, positions 0 to 3 open in turn and CowIndex reaches 4. The next step opens
// nothing, waits 0.5 to 1 s, shuffles and marks position 0. The step after that finds 0 marked, so
// it waits 2 to 2.6 s without an opening and moves on to position 1.
eng::Routine ControlCowsAnimationBaaGame1::SchedulingStep() {
  const int n = static_cast<int>(AllCows.size());
  if (CowsInPlay.count(CowIndex) || CowIndex >= n) eng::log_info("Re");
  else start_routine(PlayMooCowSequenceAnimation(CowIndex));
  float lo = 0.5f, hi = 1.0f;
  if (CowIndex == 0 || CowIndex == 1) lo = 2.0f, hi = 2.6f;
  else if (CowIndex == 3) lo = 1.5f, hi = 2.0f;
  co_await eng::Seconds{eng::random().range_float(lo, hi)};
  if (CowIndex < n) {
    // The longest wait, 2.6 s, is shorter than an opening's 4 s, so the mark is set before the
    // opening erases it.
    CowsInPlay.insert(CowIndex);
    ++CowIndex;
  } else {
    // Also removes the marks of openings that returned early and so never erased their own.
    CowsInPlay.clear();
    ShuffleCowsList();
    CowsInPlay.insert(CowIndex);
  }
  AllowNextCowOpenMouth = true;
}

void ControlCowsAnimationBaaGame1::ShuffleCowsList() {
  // Does nothing in the middle of a pass; the order changes only once CowIndex is past the last
  // cow.
  if (CowIndex <= static_cast<int>(AllCows.size()) - 1) return;
  IListExtensions::Shuffle(AllCows);
  CowIndex = 0;
}

eng::Routine ControlCowsAnimationBaaGame1::PlayMooCowSequenceAnimation(int Index) {
  if (Index < 0 || Index >= static_cast<int>(AllCows.size())) co_return;
  // The cow is held by handle because a shuffle can put another cow at Index before this opening
  // ends. The handle is resolved again after each wait, as the cow may be destroyed meanwhile.
  eng::Handle<CowBaaGame> h = AllCows[static_cast<size_t>(Index)];
  CowBaaGame* cow = h.get();
  if (!cow) co_return;
  cow->IsCowSelected = false;
  // A cow that still has a letter is left as it is, so a letter in use is not replaced.
  if (cow->CurrentLetter.get()) co_return;
  SpawnlettersBaaCowGame1* supplier = SpawnlettersBaaCowGame1::_Ins.get();
  eng::Object* letter = nullptr;
  if (supplier) {
    const eng::Transform* mouth = cow->LetterPos.get();
    const eng::Vec3 m = mouth ? mouth->position() : cow->transform().position();
    letter = supplier->SelectNextLetter({m.x, m.y});
  }
  cow->CurrentLetter = eng::Handle<eng::Object>(letter);
  if (supplier) supplier->CurrentLetter = eng::Handle<eng::Object>(letter);
  AnswerType* mark = letter ? letter->get_component<AnswerType>() : nullptr;
  // No supplier, no letter or no AnswerType on it all count as a wrong answer.
  const TypeAnswer answer = mark ? mark->GetAnswerType() : TypeAnswer::False;
  cow->answered = false;
  cow->IsCowHaveTrueAnswer = answer == TypeAnswer::True;
  // Runs alongside this routine: its 0.4 s fall within the 2.9 s counted below.
  start_routine(OpenThisCowMouth(answer, h));
  co_await eng::Seconds{2.9};
  // SelectCow sets IsCowSelected on a right tap, and the extra 0.3 s gives the reaction more time
  // before the close.
  if ((cow = h.get()) && cow->IsCowSelected) co_await eng::Seconds{0.3};
  if ((cow = h.get())) CloseThisCowMouth(*cow);
  co_await eng::Seconds{0.3};
  if ((cow = h.get())) cow->PlayCowIdleAnimation();
  co_await eng::Seconds{0.3};
  if ((cow = h.get())) cow->PlayCowEatAnimation();
  co_await eng::Seconds{0.5};
  CowsInPlay.erase(Index);
  if ((cow = h.get())) cow->PlayCowIdleAnimationAnimation();
}

eng::Routine ControlCowsAnimationBaaGame1::OpenThisCowMouth(TypeAnswer answerType, eng::Handle<CowBaaGame> ThisCow) {
  if (CowBaaGame* cow = ThisCow.get()) cow->PlayCowOpenAnimation();
  co_await eng::Seconds{0.25};
  CowBaaGame* cow = ThisCow.get();
  // SelectCow sets answered and drops the letter, so going on would show a letter or open a mouth
  // after the tap was judged. The check is repeated after the second wait for the same reason.
  if (!cow || cow->answered) co_return;
  if (eng::Object* l = cow->CurrentLetter.get()) l->set_active(true);
  if (SoundManagerBaaGame1* s = SoundManagerBaaGame1::Ins.get()) s->PlayMooCowSoundSFX();
  co_await eng::Seconds{0.15};
  cow = ThisCow.get();
  if (!cow || cow->answered) co_return;
  cow->PlayCowOpenMouthAnimation();
  cow->IsCowHaveTrueAnswer = answerType == TypeAnswer::True;
}

void ControlCowsAnimationBaaGame1::CloseThisCowMouth(CowBaaGame& cow) {
  cow.PlayCowCloseAnimation();
  // After a tap the letter has already been dropped by SelectCow, so DropLetter must allow a
  // second call in one opening.
  cow.DropLetter();
}

void ControlCowsAnimationBaaGame1::HandleOnStopGameChanged(int) {
  // Stops the routines before closing the mouths; an opening still waiting could otherwise reopen
  // one, and a waiting step would set the token again.
  stop_all_routines();
  for (auto& h : AllCows)
    if (CowBaaGame* c = h.get()) CloseThisCowMouth(*c);
  AllowNextCowOpenMouth = false;
  invoke("AllCowsDance", 1.0f);
}

void ControlCowsAnimationBaaGame1::AllCowsDance() {
  for (auto& h : AllCows)
    if (CowBaaGame* c = h.get()) c->PlayCowDanceAnimationLloop();
}
