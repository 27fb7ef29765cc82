/*
 * Runs a game of repeated rounds in which letters appear on a peacock and the player must press
 * the right one. StartGameCycle invokes the reveal event, picks the right slot, waits for the
 * answer that a pressed letter stores through SelectLetter, then judges it and invokes the hide
 * event. The peacock controller reads the chosen slot from the static currentCorrectIndex, fills
 * the sprites and plays the pop-ups and frame-timed sounds. The delays matter, because the reveal
 * relies on the slot being chosen before its first wait ends.
 */
#include "minigames/puzzle/peacock/LetterSelect_GameManager.h"

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/hooks/FirstVisitOpening.h"

void LetterSelect_GameManager::describe(eng::FieldBinder& b) {
  b.field("correctLettersToCollect", correctLettersToCollect);
  b.field("randomPositionCount", randomPositionCount);
  b.field("pauseAmount", pauseAmount);
  b.field("correspondingLetter", correspondingLetter);
  b.field("revealAction", revealAction);
  b.field("hideAction", hideAction);
  b.field("correctLetterSound", correctLetterSound);
  b.field("wrongAnswerSound", wrongAnswerSound);
  b.field("tutorialAudio", tutorialAudio);
  b.field("wrongParticleEffect", wrongParticleEffect);
}

// Looked up on each call and null when the object has no source, so callers test the result.
eng::AudioSource* LetterSelect_GameManager::Audio() const { return object()->get_component<eng::AudioSource>(); }

void LetterSelect_GameManager::on_first_frame() {
  IMinigameHost& g = MinigameHost();
  g.EnableChest(eng::Camera::main(), 150, 10);
  skip_.join(this, [this] { Instance_OnTutorialSkipped(); });
  if (g.IsFirstRun(correspondingLetter)) start_routine(ShowInstructions());
  else start_routine(StartGameCycle(false));
}

void LetterSelect_GameManager::on_disable() { skip_.leave(); }

eng::Routine LetterSelect_GameManager::ShowInstructions() {
  kits::Opening opening{.speak = {.letter = correspondingLetter, .clip = tutorialAudio}, .skip = skip_.signal()};
  co_await kits::FirstVisitOpening(*this, std::move(opening));
  // The instruction has already filled the time, so the cycle starts without its 1.5 s lead-in.
  start_routine(StartGameCycle(true));
}

void LetterSelect_GameManager::Instance_OnTutorialSkipped() {
  if (eng::AudioSource* a = Audio()) a->stop();
  skip_.raise();
}

// Only records the press; StartGameCycle judges it when it next resumes. If two presses arrive
// before that, the later one counts.
void LetterSelect_GameManager::SelectLetter(int index, eng::Vec2 pos) {
  playerAnswer = index;
  playerAnswered = true;
  particlePosition = pos;
}

eng::Routine LetterSelect_GameManager::StartGameCycle(bool instantStart) {
  if (!instantStart) co_await eng::Seconds{1.5};
  for (;;) {
    if (stopGame) co_return;
    revealAction.invoke();
    // Chosen after the reveal event is invoked, which works because RevealEvent waits 1.3 s before
    // reading it. With a count of 3 the result is 0, 1 or 2.
    currentCorrectIndex = eng::random().range_int(0, randomPositionCount);
    next = false;
    while (!playerAnswered) co_await eng::NextFrame{};
    next = true;
    eng::AudioSource* a = Audio();
    if (playerAnswer == currentCorrectIndex) {
      correctAnswers += 1;
      MinigameHost().CollectToChest(particlePosition, 1.5f);
      if (a && correctLetterSound) a->play_one_shot(correctLetterSound);
      // Sets a flag instead of leaving at once, so the letters still hide and the pause passes
      // before the end screen.
      if (correctAnswers >= correctLettersToCollect) stopGame = true;
    } else {
      if (eng::ParticleSystem* p = wrongParticleEffect.get()) {
        p->transform().set_position({particlePosition.x, particlePosition.y, 0});
        p->play();
      }
      if (a && wrongAnswerSound) a->play_one_shot(wrongAnswerSound);
    }
    hideAction.invoke();
    co_await eng::Seconds{pauseAmount};
    if (stopGame) end_.End({.playEndingSfx = true, .showMonster = true});
    // Cleared after the pause, so presses made while the letters are going away do not answer the
    // next round. After a win the loop then leaves at its first test.
    playerAnswered = false;
  }
}

void LetterSelect_PeacockController::describe(eng::FieldBinder& b) {
  b.field("peacockAnimation", peacockAnimation);
  b.field("revealClip", revealClip);
  b.field("revealIdleClip", revealIdleClip);
  b.field("hideClip", hideClip);
  b.field("hideIdleClip", hideIdleClip);
  b.field("letters", letters);
  b.field("CorrectLetter", CorrectLetter);
  b.field("lettersRenderer", lettersRenderer);
  b.field("revealSoundFrameTrigger", revealSoundFrameTrigger);
  b.field("revealSound", revealSound);
  b.field("hideSoundFrameTrigger", hideSoundFrameTrigger);
  b.field("hideSound", hideSound);
  b.field("whooshSoundInFrameTrigger", whooshSoundInFrameTrigger);
  b.field("whooshSoundIn", whooshSoundIn);
  b.field("whooshSoundOutFrameTrigger", whooshSoundOutFrameTrigger);
  b.field("whooshSoundOut", whooshSoundOut);
}

void LetterSelect_PeacockController::RevealAction() { start_routine(RevealEvent()); }
void LetterSelect_PeacockController::HideAction() { start_routine(HideEvent()); }

// Slots 0 to 2 are always used; 3 and 4 only when the manager on the same object has more than
// three positions. Without a manager only the first three show.
bool LetterSelect_PeacockController::ShowsSlot(int j) const {
  if (j <= 2) return true;
  LetterSelect_GameManager* m = object()->get_component<LetterSelect_GameManager>();
  return m && m->randomPositionCount > 3;
}

void LetterSelect_PeacockController::PlayOn(size_t i, const char* clip) {
  // Lists shorter than five slots are allowed, and a hide before the first reveal finds the list
  // empty and does nothing.
  if (i >= randomPopUp.size()) return;
  if (eng::ClipAnimation* a = randomPopUp[i].get()) a->play(clip);
}

eng::Routine LetterSelect_PeacockController::RevealEvent() {
  if (Shared_AnimationPlayer* p = peacockAnimation.get()) p->PlayClipSequence(revealClip, revealIdleClip, false);
  start_routine(PlayRevealSound());
  co_await eng::Seconds{1.3};
  // The new sprites go in just before the pop-ups start.
  ChangeCorrectLetterPosition(LetterSelect_GameManager::currentCorrectIndex);
  randomPopUp.clear();
  for (const auto& h : lettersRenderer) {
    eng::SpriteRenderer* r = h.get();
    eng::Object* parent = r ? r->object()->parent_object() : nullptr;
    // A missing renderer or parent still adds a null entry, so positions here keep matching those
    // in lettersRenderer.
    randomPopUp.emplace_back(parent ? parent->get_component<eng::ClipAnimation>() : nullptr);
  }
  PlayOn(0, "LetterReveal");
  // Slots follow 0.1 s apart, at 1.4, 1.5, 1.6 and 1.7 s after the start. The wait also runs for a
  // slot that is not shown.
  for (int j = 1; j <= 4; ++j) {
    co_await eng::Seconds{0.1};
    if (ShowsSlot(j)) PlayOn(static_cast<size_t>(j), "LetterReveal");
  }
}

void LetterSelect_PeacockController::ChangeCorrectLetterPosition(int index) {
  // Wrong letters are drawn without putting them back, so no entry is used twice in a round. With
  // five slots and index 2, slots 0, 1, 3 and 4 receive entries 0 to 3 in random order; once the
  // pool is empty, further slots keep their sprite.
  std::vector<int> pool{0, 1, 2, 3};
  for (int s = 0; s < static_cast<int>(lettersRenderer.size()); ++s) {
    eng::SpriteRenderer* r = lettersRenderer[static_cast<size_t>(s)].get();
    if (s == index) {
      if (r) r->sprite = CorrectLetter;
      continue;
    }
    if (pool.empty()) continue;
    const int k = eng::random().range_int(0, static_cast<int>(pool.size()));
    const size_t pick = static_cast<size_t>(pool[static_cast<size_t>(k)]);
    if (r && pick < letters.size()) r->sprite = letters[pick];
    pool.erase(pool.begin() + k);
  }
}

// Hides the slots in the order they appeared. The peacock starts closing 0.1 + 4 x 0.1 + 0.33 =
// 0.83 s after the start, once each pop-up has been told to hide.
eng::Routine LetterSelect_PeacockController::HideEvent() {
  PlayOn(0, "LetterHide");
  co_await eng::Seconds{0.1};
  for (int i = 1; i <= 4; ++i) {
    if (ShowsSlot(i)) PlayOn(static_cast<size_t>(i), "LetterHide");
    co_await eng::Seconds{0.1};
  }
  co_await eng::Seconds{0.33};
  if (Shared_AnimationPlayer* p = peacockAnimation.get()) p->PlayClipSequence(hideClip, hideIdleClip, false);
  start_routine(PlayHideSound());
}

// Plays two sounds when the animation reaches their frames. The clips are taken by value, so the
// routine keeps them alive across its waits.
eng::Routine LetterSelect_PeacockController::WatchFrames(uint32_t firstTrigger, std::shared_ptr<eng::AudioClip> first,
                                                         uint32_t secondTrigger, std::shared_ptr<eng::AudioClip> second) {
  bool firstPlayed = false, secondPlayed = false;
  for (;;) {
    Shared_AnimationPlayer* p = peacockAnimation.get();
    if (!p) co_return;
    const uint32_t f = p->CurrentFrame();
    // Tested before the triggers: if the frame has already reached the hide clip's end, a sound
    // not yet played is dropped.
    if (f >= hideClip.endFrame) co_return;
    eng::AudioSource* a = object()->get_component<eng::AudioSource>();
    // Uses >= because a slow frame can jump past the exact trigger. With triggers 10 and 20,
    // readings of 8, 12 and 21 play the first sound at 12 and the second at 21; the flags prevent
    // repeats.
    if (!firstPlayed && f >= firstTrigger) {
      firstPlayed = true;
      if (a && first) a->play_one_shot(first);
    }
    if (!secondPlayed && f >= secondTrigger) {
      secondPlayed = true;
      if (a && second) a->play_one_shot(second);
    }
    co_await eng::NextFrame{};
  }
}

eng::Routine LetterSelect_PeacockController::PlayRevealSound() {
  co_await WatchFrames(whooshSoundInFrameTrigger, whooshSoundIn, revealSoundFrameTrigger, revealSound);
}

eng::Routine LetterSelect_PeacockController::PlayHideSound() {
  co_await WatchFrames(whooshSoundOutFrameTrigger, whooshSoundOut, hideSoundFrameTrigger, hideSound);
}

// Must equal the slot's position in lettersRenderer, since the same number decides where the right
// letter is drawn and which press is right.
void LetterSelect_Letter::describe(eng::FieldBinder& b) { b.field("index", index); }

void LetterSelect_Letter::on_pointer_press() {
  if (LetterSelect_GameManager* m = eng::world().find_first<LetterSelect_GameManager>())
    m->SelectLetter(index, transform().position().xy());
}
