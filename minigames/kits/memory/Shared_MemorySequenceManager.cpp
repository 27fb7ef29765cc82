/*
 * Runs a repeat-the-sequence game: a growing list of items is shown and the player taps them back
 * in order. SetupRound moves a round's items in, ExtendSequence adds one entry and ShowSequence
 * plays the list. Taps pass through SelectSequenceItem to AnswerRoutine, which waits for the next
 * tap, replays after a mistake, extends the list, or hands over to FinishRound for the next round
 * or the end. The routines can overlap and coordinate through shared flags, chiefly
 * preventPlayerInput, allowedToPlay, showingSequence and gameFailed, while update() drives the
 * glow and replays the list when the player idles.
 */
#include "minigames/kits/memory/Shared_MemorySequenceManager.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/audio/MusicLoopManager.h"
#include "minigames/kits/hooks/FirstVisitOpening.h"
#include "minigames/kits/memory/Shared_MemorySequenceItem.h"
#include "minigames/kits/memory/Shared_OutlineGlow.h"

void Shared_MemorySequenceManager::MemorySequenceAvailableItem::describe(eng::FieldBinder& b) {
  b.field("transformReference", transformReference);
  b.field("revealAction", revealAction);
  b.field("hideAction", hideAction);
}

void Shared_MemorySequenceManager::MemorySequenceRoundItem::describe(eng::FieldBinder& b) {
  b.field("availableitemIndex", availableitemIndex);
  b.field("position", position);
}

// With continueOnPreviousRound set, SetupRound keeps the items already on screen and does not read
// selectedItems.
void Shared_MemorySequenceManager::MemorySequenceRound::describe(eng::FieldBinder& b) {
  b.field("continueOnPreviousRound", continueOnPreviousRound);
  b.field("selectedItems", selectedItems);
}

// Both indices are compared with sequence entries, so they count slots in currentSelectedItems,
// not entries of memorySequenceAvailableItems.
void Shared_MemorySequenceManager::MemorySequencePair::describe(eng::FieldBinder& b) {
  b.field("firstPairIndex", firstPairIndex);
  b.field("secondPairIndex", secondPairIndex);
}

void Shared_MemorySequenceManager::describe(eng::FieldBinder& b) {
  b.field("gameCorrespondingLetter", gameCorrespondingLetter);
  b.field("sequenceLength", sequenceLength);
  b.field("idleTime", idleTime);
  b.field("memorySequenceRounds", memorySequenceRounds);
  b.field("memorySequenceAvailableItems", memorySequenceAvailableItems);
  b.field("movementCurve", movementCurve);
  b.field("particleOffset", particleOffset);
  b.field("roundSuccessSound", roundSuccessSound);
  b.field("wrongSequenceSound", wrongSequenceSound);
  b.field("tutorialAudio", tutorialAudio);
  b.field("wrongParticleEffect", wrongParticleEffect);
  b.field("useRandomPairs", useRandomPairs);
  b.field("pairs", pairs);
  b.field("sequenceShowPauseDuration", sequenceShowPauseDuration);
  b.field("pauseDuration", pauseDuration);
  b.field("nextSequencePauseDuration", nextSequencePauseDuration);
  b.field("onShowingSequenceEndEvent", onShowingSequenceEndEvent);
}

void Shared_MemorySequenceManager::reflect(eng::ClassBuilder<Shared_MemorySequenceManager>& b) {
  b.method("SelectSequenceItem", &Shared_MemorySequenceManager::SelectSequenceItem)
      .method("Instance_OnTutorialSkipped", &Shared_MemorySequenceManager::Instance_OnTutorialSkipped);
}

eng::AudioSource* Shared_MemorySequenceManager::Audio() const { return object()->get_component<eng::AudioSource>(); }

void Shared_MemorySequenceManager::on_first_frame() {
  revealTime = 0.0f;
  preventPlayerInput = true;
  gameFailed = false;
  allowedToPlay = false;
  currentSelectedItems.clear();
  sequence.clear();
  start_routine(SetupRound(0));
  outlineEffect.clear();
  for (Shared_OutlineGlow* g : eng::world().find_all<Shared_OutlineGlow>(true)) outlineEffect.emplace_back(g);
  IMinigameHost& host = MinigameHost();
  host.EnableChest(eng::Camera::main(), 100, 10);
  skip_.join(this, [this] { Instance_OnTutorialSkipped(); });
}

void Shared_MemorySequenceManager::on_disable() {
  skip_.leave();
}

eng::Routine Shared_MemorySequenceManager::MoveItem(eng::Handle<eng::Transform> item, eng::Vec2 target, float duration) {
  eng::Transform* t = item.get();
  if (!t) co_return;
  const eng::Vec2 start{t->local_position().x, t->local_position().y};
  const float began = eng::Time::now();
  for (;;) {
    // The handle is resolved again each frame because the item may be gone after a wait.
    t = item.get();
    if (!t) co_return;
    const float u = (eng::Time::now() - began) / duration;
    // Capping u at 1 makes the last update land on curve(1). With a duration of 1.5, 0.75 s gives
    // u = 0.5; the first frame past 1.5 s places the end position and stops.
    const float c = movementCurve.evaluate(u > 1.0f ? 1.0f : u);
    const eng::Vec2 p = start + (target - start) * c;
    t->set_local_position({p.x, p.y, 0.0f});
    if (u > 1.0f) co_return;
    co_await eng::NextFrame{};
  }
}

eng::Routine Shared_MemorySequenceManager::SetupRound(int r) {
  const bool keep = r < static_cast<int>(memorySequenceRounds.size()) && memorySequenceRounds[r].continueOnPreviousRound;
  if (keep) {
    MinigameHost().SetNextButton(true);
  } else {
    // Items leave 0.2 s apart, keeping their x while sinking to y = -18; the moves run on as
    // separate routines during the waits.
    for (const MemorySequenceAvailableItem& it : currentSelectedItems) {
      if (eng::Transform* t = it.transformReference.get())
        start_routine(MoveItem(it.transformReference, {t->local_position().x, -18.0f}, 1.5f));
      co_await eng::Seconds{0.2};
    }
    co_await eng::Seconds{1.0};
    currentSelectedItems.clear();
    if (r < static_cast<int>(memorySequenceRounds.size())) {
      for (const MemorySequenceRoundItem& ri : memorySequenceRounds[r].selectedItems) {
        const int k = ri.availableitemIndex;
        if (k < 0 || k >= static_cast<int>(memorySequenceAvailableItems.size()) ||
            !memorySequenceAvailableItems[k].transformReference.get()) {
          eng::log_warning("Shared_MemorySequenceManager " + path() + ": stage " + std::to_string(r) +
                           " names a missing item " + std::to_string(k) + "; skipped");
          continue;
        }
        // The tap value is the slot in currentSelectedItems, the numbering sequence uses too. A
        // skipped entry takes no slot: indices 4, 9 (missing) and 2 give item 4 the value 0 and
        // item 2 the value 1.
        const int j = static_cast<int>(currentSelectedItems.size());
        currentSelectedItems.push_back(memorySequenceAvailableItems[k]);
        const MemorySequenceAvailableItem& it = currentSelectedItems.back();
        if (auto* item = it.transformReference.get()->object()->get_component<Shared_MemorySequenceItem>())
          item->value = j;
        start_routine(MoveItem(it.transformReference, ri.position, 1.5f));
        co_await eng::Seconds{0.2};
      }
    }
    // The last item needs 1.5 s to arrive. This pause, the 0.2 s after its start and the 0.55 s at
    // the head of ShowSequence add up to 1.75 s, so it has settled before the first reveal.
    co_await eng::Seconds{1.0};
    lettersStillNotShown.clear();
    for (int i = 0; i < static_cast<int>(currentSelectedItems.size()); ++i) lettersStillNotShown.push_back(i);
  }
  // A round without usable items is passed over, since ExtendSequence would have nothing to draw
  // from.
  if (currentSelectedItems.empty()) {
    FinishRound();
    co_return;
  }
  if (MinigameHost().IsFirstRun(gameCorrespondingLetter)) {
    start_routine(PlayInstruction());
  } else {
    ExtendSequence();
  }
}

eng::Routine Shared_MemorySequenceManager::PlayInstruction() {
  instructionRunning_ = true;
  kits::Opening opening{.speak = {.letter = gameCorrespondingLetter, .clip = tutorialAudio}, .extraWait = 0.65, .skip = skip_.signal()};
  co_await kits::FirstVisitOpening(*this, std::move(opening));
  instructionRunning_ = false;
  ExtendSequence();
}

void Shared_MemorySequenceManager::Instance_OnTutorialSkipped() {
  // Outside the instruction a skip must do nothing, because the same audio source also plays the
  // success and failure sounds.
  if (!instructionRunning_) return;
  if (eng::AudioSource* a = Audio()) a->stop();
  skip_.raise();
}

void Shared_MemorySequenceManager::ExtendSequence() {
  if (showingSequence) return;
  // The partner is pushed directly instead of through AddToSequence, so it does not call for its
  // own partner in turn. With the pair (0, 3), drawing 0 makes the next extension add 3, and the
  // one after that draws at random again.
  if (nextPairAvailable && useRandomPairs) {
    sequence.push_back(nextPairIndex);
    nextPairAvailable = false;
  } else {
    int v = 0;
    // Items not yet shown are drawn without putting them back; once that list is empty any item
    // may come, repeats included.
    if (lettersStillNotShown.empty()) {
      v = eng::random().range_int(0, static_cast<int>(currentSelectedItems.size()));
    } else {
      const int k = eng::random().range_int(0, static_cast<int>(lettersStillNotShown.size()));
      v = lettersStillNotShown[k];
      lettersStillNotShown.erase(lettersStillNotShown.begin() + k);
    }
    AddToSequence(v);
  }
  // Kept equal to sequence.size(): both branches above add exactly one entry, and FinishRound
  // resets the two together.
  sequenceCount += 1;
  // Blocks taps until the lengthened list has been shown once. Replays after a mistake or an idle
  // spell skip this step, so a tap can cut them short.
  preventPlayerInput = true;
  StartShowing();
}

// Adds v and notes its partner for the next extension, also taking that partner off the
// not-yet-shown list so that it isn't drawn from there again. If v occurs in several pairs, the
// last match decides nextPairIndex.
void Shared_MemorySequenceManager::AddToSequence(int v) {
  sequence.push_back(v);
  auto drop = [this](int i) {
    lettersStillNotShown.erase(std::remove(lettersStillNotShown.begin(), lettersStillNotShown.end(), i),
                               lettersStillNotShown.end());
  };
  for (const MemorySequencePair& p : pairs) {
    if (v == p.firstPairIndex) {
      nextPairAvailable = true;
      nextPairIndex = p.secondPairIndex;
      drop(p.secondPairIndex);
    } else if (v == p.secondPairIndex) {
      nextPairAvailable = true;
      nextPairIndex = p.firstPairIndex;
      drop(p.firstPairIndex);
    }
  }
}

void Shared_MemorySequenceManager::StartShowing() {
  if (showingSequence) return;
  start_routine(ShowSequence());
}

eng::Routine Shared_MemorySequenceManager::ShowSequence() {
  showingSequence = true;
  co_await eng::Seconds{0.55};
  for (size_t k = 0; k < sequence.size(); ++k) {
    const int i = sequence[k];
    RevealItem(i);
    co_await eng::Seconds{sequenceShowPauseDuration};
    HideItem(i);
    co_await eng::Seconds{nextSequencePauseDuration};
    // Tested only after the hide and its pause, so a cancelled showing still finishes the current
    // item and then ends like a full one, event included.
    if (cancelShowingSequence) break;
  }
  preventPlayerInput = false;
  cancelShowingSequence = false;
  onShowingSequenceEndEvent.invoke();
  showingSequence = false;
  allowedToPlay = true;
  showSequenceAgain = false;
}

void Shared_MemorySequenceManager::SelectSequenceItem(int value) {
  if (preventPlayerInput) return;
  // While a replay runs, a tap asks it to stop and still counts as an answer below. While an
  // earlier answer is being revealed, only a second tap on the same item is refused; a different
  // item is accepted at once.
  if (!allowedToPlay) {
    if (showingSequence) {
      cancelShowingSequence = true;
    } else if (value == prevSelection) {
      return;
    }
  }
  // Refuses taps after the last right answer until AnswerRoutine resets the index, and during
  // round set-up, when the sequence is empty (0 >= 0).
  if (attemptProgressIndex >= static_cast<int>(sequence.size())) return;
  if (value < 0 || value >= static_cast<int>(currentSelectedItems.size())) return;
  prevSelection = value;
  if (value == sequence[attemptProgressIndex]) {
    attemptProgressIndex += 1;
    allowedToPlay = false;
    // For the sequence [2, 0], tapping 2 moves the index to 1 and is not finished; tapping 0 moves
    // it to 2, which equals sequenceCount, and finishes.
    start_routine(AnswerRoutine(value, attemptProgressIndex >= sequenceCount));
  } else {
    allowedToPlay = false;
    gameFailed = true;
    start_routine(AnswerRoutine(value, false));
    eng::log_info("Failed");
  }
}

eng::Vec3 Shared_MemorySequenceManager::ItemPosition(int i) const {
  if (i < 0 || i >= static_cast<int>(currentSelectedItems.size())) return {};
  eng::Transform* t = currentSelectedItems[i].transformReference.get();
  return t ? t->position() : eng::Vec3{};
}

eng::Routine Shared_MemorySequenceManager::AnswerRoutine(int value, bool finished) {
  RevealItem(value);
  co_await eng::Seconds{pauseDuration};
  // Read after the pause, so a wrong tap made meanwhile also fails an earlier answer still waiting
  // here. playingEffects lets the first routine to arrive run the effects and the replay; the
  // others just hide their item.
  if (gameFailed) {
    if (playingEffects) {
      HideItem(value);
      co_return;
    }
    playingEffects = true;
    const eng::Vec3 at = ItemPosition(value) + eng::Vec3{particleOffset.x, particleOffset.y, 0.0f};
    if (eng::Object* fx = wrongParticleEffect.get()) {
      eng::Object* copy = eng::world().instantiate(*fx, eng::InstantiateOptions::under(&transform().root()));
      copy->set_active(true);
      copy->transform().set_position(at);
      if (eng::ParticleSystem* ps = copy->get_component_in_children<eng::ParticleSystem>()) ps->play();
      eng::world().destroy(copy, 7.0f);
    }
    if (eng::AudioSource* a = Audio(); a && wrongSequenceSound) a->play_one_shot(wrongSequenceSound);
    if (eng::Camera* cam = eng::Camera::main())
      eng::tweens().shake_position(cam->transform(), 0.3f, eng::Vec3{0.5f, 0.5f, 0.0f}, 25, 90.0f, false, true);
    co_await eng::Seconds{0.7};
    HideItem(value);
    co_await eng::Seconds{0.5};
    // Both resets come before the replay, so answering restarts at the first entry of the
    // unchanged sequence.
    gameFailed = false;
    attemptProgressIndex = 0;
    StartShowing();
    IMinigameHost& g = MinigameHost();
    g.OnIncorrect(1);
    playingEffects = false;
    wrongTries += 1;
    // FinishRound leaves wrongTries alone, so mistakes add up across rounds.
    if (wrongTries > 2) g.SetNextButton(true);
    co_return;
  }
  HideItem(value);
  co_await eng::Seconds{0.1};
  if (!finished) {
    co_await eng::Seconds{0.25};
    allowedToPlay = true;
    co_return;
  }
  const eng::Vec3 p = ItemPosition(value);
  MinigameHost().CollectToChest({p.x, p.y}, 2.0f);
  if (eng::AudioSource* a = Audio(); a && roundSuccessSound) a->play_one_shot(roundSuccessSound);
  co_await eng::Seconds{0.55};
  attemptProgressIndex = 0;
  // With a sequenceLength of 4, a correct run of 3 extends the list to 4, and a correct run of 4
  // ends the round.
  if (sequence.size() < sequenceLength) {
    eng::log_info("Correct, Extend Sequence");
    ExtendSequence();
    co_return;
  }
  FinishRound();
}

void Shared_MemorySequenceManager::FinishRound() {
  sequence.clear();
  sequenceCount = 0;
  currentRoundNumber += 1;
  if (currentRoundNumber < static_cast<int>(memorySequenceRounds.size())) {
    start_routine(SetupRound(currentRoundNumber));
    return;
  }
  if (MusicLoopManager* music = eng::world().find_first<MusicLoopManager>()) music->StopMusic();
  eng::log_info("Game Ended, All rounds succeeded, End screen should be shown here");
  IMinigameHost& host = MinigameHost();
  host.SetNextButton(false);
  end_.End({.playEndingSfx = true, .showMonster = true, .music = kits::EndOnce::Music::Keep});
}

// The glow starts even for an index out of range; only the item's action is guarded.
void Shared_MemorySequenceManager::RevealItem(int i) {
  colorTransitionStartTime = eng::Time::now();
  playOutlineEffect = true;
  if (i >= 0 && i < static_cast<int>(currentSelectedItems.size())) currentSelectedItems[i].revealAction.invoke();
}

void Shared_MemorySequenceManager::HideItem(int i) {
  if (i >= 0 && i < static_cast<int>(currentSelectedItems.size())) currentSelectedItems[i].hideAction.invoke();
  // The idle countdown runs from the latest hide.
  idleStartTime = eng::Time::now();
}

void Shared_MemorySequenceManager::SetGlowAlpha(float a) {
  for (const eng::Handle<Shared_OutlineGlow>& h : outlineEffect)
    if (Shared_OutlineGlow* g = h.get()) g->SetAlpha(a);
}

void Shared_MemorySequenceManager::update() {
  const float now = eng::Time::now();
  const float e = now - colorTransitionStartTime;
  if (playOutlineEffect) {
    // The glow value reaches 1 after 0.25 s and keeps growing until the hold time is over. The
    // hold matches the wait before HideItem: sequenceShowPauseDuration in a showing, pauseDuration
    // for an answer.
    revealTime = 4.0f * e;
    SetGlowAlpha(4.0f * e);
    if (e > (showingSequence ? sequenceShowPauseDuration : pauseDuration)) {
      colorTransitionStartTime = now;
      playOutlineEffect = false;
    }
  } else {
    // revealTime climbs from 0 again here, reaching 1 after 0.15 s, just as the glow value falls
    // to 0.
    revealTime = e / 0.15f;
    SetGlowAlpha(1.0f - e / 0.15f);
  }
  // An idle replay discards a half-given answer. showSequenceAgain stays set until ShowSequence
  // ends, which keeps a second replay from being requested meanwhile.
  if (now - idleStartTime > idleTime && !showSequenceAgain && allowedToPlay) {
    allowedToPlay = false;
    showSequenceAgain = true;
    gameFailed = false;
    attemptProgressIndex = 0;
    StartShowing();
  }
}

void Shared_MemorySequenceManager::PlayOutlineEffect() {
  colorTransitionStartTime = eng::Time::now();
  playOutlineEffect = true;
}

// The target is the hive's position at the call, so a hive that moves during the flight is not
// followed.
void Shared_MemorySequenceManager::PlayParticleToHiveEffect(eng::Vec3 from) {
  eng::Object* hive = eng::world().find_by_name("Hive");
  eng::Object* particle = eng::world().find_by_name("ParticleToHive");
  if (!hive || !particle) return;
  start_routine(ParticleToHive(eng::Handle<eng::Transform>(&particle->transform()), from, hive->transform().position()));
}

eng::Routine Shared_MemorySequenceManager::ParticleToHive(eng::Handle<eng::Transform> particle, eng::Vec3 from, eng::Vec3 to) {
  const float began = eng::Time::now();
  for (;;) {
    eng::Transform* t = particle.get();
    if (!t) co_return;
    const float u = (eng::Time::now() - began) / 1.0f;
    t->set_position(eng::lerp(from, to, u));
    if (u >= 1.0f) break;
    co_await eng::NextFrame{};
  }
  // Looked up again because the hive may have gone during the 1 s flight.
  if (eng::Object* hive = eng::world().find_by_name("Hive"))
    if (eng::Animator* a = hive->get_component<eng::Animator>()) a->set_trigger("ItemCollected");
}
