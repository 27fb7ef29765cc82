/*
 * Runs a row of winged characters that take turns opening to show a letter. Once the intro is over
 * and no tutorial is playing, update asks for a step each frame, but AllowNextGAFOpen is a token
 * that a running SchedulingStep holds, so steps follow one another while the longer openings they
 * start may overlap. GAfIndex is the position to open next and GAFsInPlay marks positions a step
 * must pass over. The stop handler ends the cycle by cancelling the routines and withholding the
 * token.
 */
#include "minigames/puzzle/winged_characters/ControlGAFAnimation.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"
#include "framework/screens/MinigameHost.h"
#include "framework/utils/CollectionsUtils.h"
#include "minigames/kits/letter_row/BaaGame1Manager.h"
#include "minigames/kits/letter_row/SoundManagerBaaGame1.h"
#include "minigames/kits/letter_row/SpawnlettersBaaCowGame1.h"
#include "minigames/puzzle/winged_characters/CharacterGAF.h"

void ControlGAFAnimation::describe(eng::FieldBinder& b) {
  b.field("GAfIndex", GAfIndex);
  b.field("AllowNextGAFOpen", AllowNextGAFOpen);
}

void ControlGAFAnimation::reflect(eng::ClassBuilder<ControlGAFAnimation>& b) {
  b.method("AllGAFDance", &ControlGAFAnimation::AllGAFDance)
      .method("SelectNextGAfToOpen", &ControlGAFAnimation::SelectNextGAfToOpen)
      .method("ShuffleGAFsList", &ControlGAFAnimation::ShuffleGAFsList)
      .method("HandleOnStopGameChanged", &ControlGAFAnimation::HandleOnStopGameChanged);
}

// Out-of-range positions and emptied handles both come back as null, so callers need a single
// test.
CharacterGAF* ControlGAFAnimation::At(int index) const {
  if (index < 0 || index >= static_cast<int>(AllGAF.size())) return nullptr;
  return dynamic_cast<CharacterGAF*>(AllGAF[static_cast<size_t>(index)].get());
}

void ControlGAFAnimation::on_first_frame() {
  AllGAF.clear();
  for (ThisGAF* g : object()->get_components_in_children<ThisGAF>()) {
    if (!dynamic_cast<CharacterGAF*>(g))
      eng::log_warning("ControlGAFAnimation: a clip table that is not a character is skipped", g->path());
    else
      AllGAF.emplace_back(g);
  }
  start_routine(MoveCowUpToPosition());
  if (BaaGame1Manager* m = BaaGame1Manager::Ins.get()) {
    stopToken_ = m->OnStopGame.add(this, [this](int v) { HandleOnStopGameChanged(v); });
    subscribed_ = true;
  }
}

void ControlGAFAnimation::on_destroy() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (BaaGame1Manager* m = BaaGame1Manager::Ins.get()) m->OnStopGame.remove(stopToken_);
}

eng::Routine ControlGAFAnimation::MoveCowUpToPosition() {
  // The token is a bound field, so scene data can set it beforehand and start the row without the
  // intro.
  if (AllowNextGAFOpen) co_return;
  co_await eng::Seconds{0.6};
  // The loop keeps its place in AllGAF across the waits, so the list must not be resized or
  // reordered until the token is set below.
  for (auto& h : AllGAF) {
    if (SoundManagerBaaGame1* s = SoundManagerBaaGame1::Ins.get()) s->PlayBengCartoonSound();
    if (ThisGAF* g = h.get()) eng::tweens().move(g->transform(), g->transform().position() + eng::Vec3{0, 9.2f, 0}, 0.25f);
    co_await eng::Seconds{0.4};
  }
  AllowNextGAFOpen = true;
}

void ControlGAFAnimation::update() {
  if (!MinigameHost().IsTutorialPlaying()) SelectNextGAfToOpen();
}

void ControlGAFAnimation::SelectNextGAfToOpen() {
  if (!AllowNextGAFOpen) return;
  // Taken before the routine starts; otherwise the next frame's update would start a second step
  // beside this one.
  AllowNextGAFOpen = false;
  start_routine(SchedulingStep());
}

eng::Routine ControlGAFAnimation::SchedulingStep() {
  const int n = static_cast<int>(AllGAF.size());
  // With five characters, positions 0 to 4 can open, and position 5 is the extra step that leads
  // to the reshuffle.
  if (GAFsInPlay.count(GAfIndex) || GAfIndex >= n) eng::log_info("Re");
  else start_routine(PlayGAFSequenceAnimation(GAfIndex));
  float lo = 0.5f, hi = 1.0f;
  if (GAfIndex == 0 || GAfIndex == 1) lo = 2.0f, hi = 2.6f;
  else if (GAfIndex == 3) lo = 1.0f, hi = 2.0f;
  co_await eng::Seconds{eng::random().range_float(lo, hi)};
  // The mark goes on after the wait, with the index still at the position just handled. With five
  // characters, index 4 is marked and becomes 5; the next step finds 5, clears the marks,
  // reshuffles back to 0 and marks 0, so the step after that opens nothing and moves on to 1.
  if (GAfIndex < n) {
    GAFsInPlay.insert(GAfIndex);
    ++GAfIndex;
  } else {
    GAFsInPlay.clear();
    ShuffleGAFsList();
    GAFsInPlay.insert(GAfIndex);
  }
  AllowNextGAFOpen = true;
}

void ControlGAFAnimation::ShuffleGAFsList() {
  // Does nothing until the index has run past the last position. The size is cast to int first, so
  // an empty list compares with -1 instead of a wrapped unsigned value.
  if (GAfIndex <= static_cast<int>(AllGAF.size()) - 1) return;
  IListExtensions::Shuffle(AllGAF);
  GAfIndex = 0;
}

eng::Routine ControlGAFAnimation::PlayGAFSequenceAnimation(int Index) {
  CharacterGAF* ch = At(Index);
  // A character still holding a letter is left alone, since a second opening would replace that
  // letter in mid-show.
  if (!ch || ch->CurrentLetter.get()) co_return;
  // Later steps go through this handle, not the index: a reshuffle can fall within the three
  // seconds and put another character at that position.
  eng::Handle<CharacterGAF> h(ch);
  SpawnlettersBaaCowGame1* supplier = SpawnlettersBaaCowGame1::_Ins.get();
  eng::Object* letter = nullptr;
  if (supplier) {
    const eng::Transform* at = ch->LetterPos.get();
    const eng::Vec3 p = at ? at->position() : ch->transform().position();
    letter = supplier->SelectNextLetter({p.x, p.y});
    supplier->CurrentLetter = eng::Handle<eng::Object>(letter);
  }
  ch->CurrentLetter = eng::Handle<eng::Object>(letter);
  AnswerType* mark = letter ? letter->get_component<AnswerType>() : nullptr;
  // No letter, or a letter without an AnswerType, counts as a wrong answer.
  const TypeAnswer answer = mark ? mark->GetAnswerType() : TypeAnswer::False;
  ch->answered = false;
  ch->IsCowHaveTrueAnswer = answer == TypeAnswer::True;
  // Started alongside, not awaited, so its 0.3 s wait lies inside the 2 s below.
  start_routine(OpenThisGAf(answer, h));
  co_await eng::Seconds{2.0};
  if ((ch = h.get())) ch->PlayGAF("CloseWings");
  co_await eng::Seconds{0.5};
  if ((ch = h.get())) CloseThisGAF(*ch);
  co_await eng::Seconds{0.5};
  GAFsInPlay.erase(Index);
}

eng::Routine ControlGAFAnimation::OpenThisGAf(TypeAnswer answerType, eng::Handle<CharacterGAF> thisGAF) {
  if (CharacterGAF* ch = thisGAF.get()) {
    ch->EnableEagleCollider2D(true);
    ch->PlayGAF("OpenWings");
  }
  co_await eng::Seconds{0.3};
  CharacterGAF* ch = thisGAF.get();
  if (!ch || ch->answered) co_return;
  if (eng::Object* l = ch->CurrentLetter.get()) l->set_active(true);
  if (SoundManagerBaaGame1* s = SoundManagerBaaGame1::Ins.get()) s->PlayMooCowSoundSFX();
  ch->IsCowHaveTrueAnswer = answerType == TypeAnswer::True;
}

void ControlGAFAnimation::CloseThisGAF(CharacterGAF& thisGAF) {
  thisGAF.EnableEagleCollider2D(false);
  thisGAF.PlayGAF("IdleAnimation");
  thisGAF.DropLetter();
}

void ControlGAFAnimation::HandleOnStopGameChanged(int) {
  // Comes first, so that no pending opening can play wings or show a letter after the characters
  // are closed below.
  stop_all_routines();
  for (int i = 0; i < static_cast<int>(AllGAF.size()); ++i)
    if (CharacterGAF* ch = At(i)) CloseThisGAF(*ch);
  // The cancelled step can no longer return the token, and clearing it here also covers a stop
  // that arrives between two steps.
  AllowNextGAFOpen = false;
  invoke("AllGAFDance", 1.0f);
}

void ControlGAFAnimation::AllGAFDance() {
  if (SoundManagerBaaGame1* s = SoundManagerBaaGame1::Ins.get()) s->PlayEndGameSound();
  for (int i = 0; i < static_cast<int>(AllGAF.size()); ++i)
    if (CharacterGAF* ch = At(i)) ch->PlayGAF("OpenWings");
}
