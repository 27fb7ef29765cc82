/*
 * Runs a letter-collecting round from the opening to the end of the screen. The first frame either
 * plays the instructions or marks them finished, and StartGame lets nothing begin before that.
 * While the round runs, update turns presses into actionAnimationEvent and the physics step speeds
 * the streamer up as letters are collected. ItemPicketUp sorts items into right and wrong and may
 * lead to EndGame, whose winning path stops the streamer and leaves the rest to a timed routine.
 */
#include "minigames/kits/letter_stream/Shared_LetterSequenceGameManager.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/audio/MusicLoopManager.h"
#include "minigames/kits/effects/Behaviours.h"
#include "minigames/kits/effects/Shared_PickableItem.h"
#include "minigames/kits/hooks/FirstVisitOpening.h"
#include "minigames/kits/letter_stream/Shared_LetterStreamer.h"

void Shared_LetterSequenceGameManager::describe(eng::FieldBinder& b) {
  b.field("gameCorrespondingLetter", gameCorrespondingLetter);
  b.field("correctLettersToCollect", correctLettersToCollect);
  b.field("hiveReference", hiveReference);
  b.field("starsOverHeadReference", starsOverHeadReference);
  b.field("endScreen", endScreen);
  b.field("actionAnimationEvent", actionAnimationEvent);
  b.field("gameEndEvent", gameEndEvent);
  b.field("onCorrectItemPickup", onCorrectItemPickup);
  b.field("onWrongItemPickup", onWrongItemPickup);
  b.field("dontCallGlobalEndEvent", dontCallGlobalEndEvent);
  b.field("wrongEffect", wrongEffect);
  b.field("popParticleEffect", popParticleEffect);
  b.field("enableForceTriggerOnEnd", enableForceTriggerOnEnd);
  b.field("autoStartGameOnAwake", autoStartGameOnAwake);
  b.field("gameType", gameType);
  b.field("uniquePickupSoundForEachLetter", uniquePickupSoundForEachLetter);
  b.field("correctLetterPickupSFX", correctLetterPickupSFX);
  b.field("wrongLetterPickupSFX", wrongLetterPickupSFX);
  b.field("gameLostSFX", gameLostSFX);
  b.field("bubblePopSfx", bubblePopSfx);
  b.field("collisionSound", collisionSound);
  b.field("starPickupSound", starPickupSound);
  b.field("tutorialAudio", tutorialAudio);
  b.field("dontShowMonsterInEndScreen", dontShowMonsterInEndScreen);
  b.field("gameStarted", gameStarted);
  b.field("finishedInstructions", finishedInstructions);
}

void Shared_LetterSequenceGameManager::reflect(eng::ClassBuilder<Shared_LetterSequenceGameManager>& b) {
  b.method("ItemPicketUp", &Shared_LetterSequenceGameManager::ItemPicketUp)
      .method("StartGame", &Shared_LetterSequenceGameManager::StartGame)
      .method("EndGame", &Shared_LetterSequenceGameManager::EndGame)
      .method("RetryGame", &Shared_LetterSequenceGameManager::RetryGame)
      .method("FinishCollecting", &Shared_LetterSequenceGameManager::FinishCollecting)
      .method("PlayHiveAnimation", &Shared_LetterSequenceGameManager::PlayHiveAnimation)
      .method("Instance_OnTutorialSkipped", &Shared_LetterSequenceGameManager::Instance_OnTutorialSkipped);
}

void Shared_LetterSequenceGameManager::PlayOnce(const std::shared_ptr<eng::AudioClip>& c) const {
  if (!c) return;
  if (eng::AudioSource* a = object()->get_component<eng::AudioSource>()) a->play_one_shot(c);
}

void Shared_LetterSequenceGameManager::on_create() {
  finishedCollectingLetters = false;
  letterStreamer = eng::Handle<Shared_LetterStreamer>(eng::world().find_first<Shared_LetterStreamer>(true));
  // Taken before any physics step changes the speed, as on_physics_step computes its targets from
  // this base.
  if (Shared_LetterStreamer* s = letterStreamer.get()) originalHorizontalSpeed = s->horizontalSpeed;
}

void Shared_LetterSequenceGameManager::on_first_frame() {
  IMinigameHost& g = MinigameHost();
  eng::Handle<Shared_LetterSequenceGameManager> self(this);
  // The callback holds a handle instead of a bare pointer, so a skip that arrives after the
  // manager is gone does nothing.
  skip_.join(this, [self] {
    if (Shared_LetterSequenceGameManager* m = self.get()) m->Instance_OnTutorialSkipped();
  });
  g.EnableChest(eng::Camera::main(), 150, 10);
  if (g.IsFirstRun(gameCorrespondingLetter)) {
    start_routine(ShowInstructions());
    return;
  }
  finishedInstructions = true;
  if (autoStartGameOnAwake) StartWithMusic();
}

void Shared_LetterSequenceGameManager::on_disable() { skip_.leave(); }

// The music starts whether or not StartGame accepted the start, so both callers set
// finishedInstructions first.
void Shared_LetterSequenceGameManager::StartWithMusic() {
  StartGame();
  if (MusicLoopManager* m = eng::world().find_first<MusicLoopManager>()) m->PlayMusic();
}

eng::Routine Shared_LetterSequenceGameManager::ShowInstructions() {
  // Without a clip the monster talks 1 s and play opens as it ends (the 0.65 s the course waits
  // before a clip, then 0.35 s); nothing is marked seen.
  const kits::Instruction::Seen seen = tutorialAudio ? kits::Instruction::Seen::WithClip : kits::Instruction::Seen::Never;
  kits::Opening opening{.speak = {.letter = gameCorrespondingLetter, .clip = tutorialAudio, .silentTalk = 1, .seen = seen},
                        .silentWait = 0.35,
                        .skip = skip_.signal()};
  co_await kits::FirstVisitOpening(*this, std::move(opening));
  // Must come before StartWithMusic, because StartGame returns at once while this is false.
  finishedInstructions = true;
  if (autoStartGameOnAwake) StartWithMusic();
}

// Silences the manager's own audio source before raising the signal that was handed to the
// opening.
void Shared_LetterSequenceGameManager::Instance_OnTutorialSkipped() {
  if (eng::AudioSource* a = object()->get_component<eng::AudioSource>()) a->stop();
  skip_.raise();
}

void Shared_LetterSequenceGameManager::StartGame() {
  if (!finishedInstructions) return;
  eng::Time::set_time_scale(1.0f);
  gameStarted = true;
  if (Shared_LetterStreamer* s = letterStreamer.get()) s->gameStarted = true;
  // Makes the next update fire actionAnimationEvent once without a press, so the actor moves as
  // play opens.
  forcePlayAction = true;
}

void Shared_LetterSequenceGameManager::update() {
  // Does not depend on gameStarted, which a win has already cleared by the time EndGameLateEvents
  // sets this flag.
  if (forcePlayActionToggle) actionAnimationEvent.invoke();
  if (gameStarted && (eng::Input::get().pressed() || forcePlayAction)) {
    forcePlayAction = false;
    actionAnimationEvent.invoke();
  }
}

void Shared_LetterSequenceGameManager::on_physics_step() {
  Shared_LetterStreamer* s = letterStreamer.get();
  if (!s) return;
  // With a base speed of 4 and 3 of 6 letters collected, the target is 4 x 1.5 = 6, and with all 6
  // it is 8. A collection goal of 0 counts as complete, which avoids dividing by zero.
  const float ratio = correctLettersToCollect > 0
                          ? static_cast<float>(correctLettersCollected) / static_cast<float>(correctLettersToCollect)
                          : 1.0f;
  const float target = originalHorizontalSpeed * (1.0f + ratio);
  // Limits the change to 10 units per second, so a pickup raises the speed gradually: a step of
  // 0.02 s moves it by at most 0.2.
  s->ChangeHorizontalSpeed(eng::move_towards(s->HorizontalSpeed(), target, 10.0f * eng::Time::step_time()));
}

namespace {
// Deactivates the object that carries the sprite, not just the renderer, so whatever else sits on
// that object goes inactive too.
void HideFirstSprite(eng::Object& item) {
  if (eng::SpriteRenderer* r = item.get_component_in_children<eng::SpriteRenderer>()) r->object()->set_active(false);
}
}  // namespace

void Shared_LetterSequenceGameManager::ItemPicketUp(eng::Object* item) {
  // An item already waiting for destruction is ignored, so a second contact cannot count it twice.
  if (!item || item->destroy_pending()) return;
  Shared_PickableItem* pick = item->get_component<Shared_PickableItem>();
  const eng::Vec3 pos = item->transform().position();
  IMinigameHost& g = MinigameHost();
  // An item without a Shared_PickableItem falls through to the wrong-letter path below.
  if (pick && pick->correct) {
    PlayOnce(bubblePopSfx);
    if (eng::ParticleSystem* p = popParticleEffect.get()) {
      p->transform().set_position({pos.x, pos.y, 0.0f});
      p->play();
    }
    HideFirstSprite(*item);
    g.CollectToChest({pos.x, pos.y}, 1.5f);
    invoke("PlayHiveAnimation", 1.0f);
    correctLettersCollected += 1;
    // Only an ender item wins the round here; reaching the target with another item just hides
    // what has been spawned. For an ender, EndGame comes first, so gameEndEvent fires before
    // onCorrectItemPickup.
    if (ReachedTarget()) {
      if (pick->isEnder) EndGame(true);
      FinishCollecting();
    }
    if (uniquePickupSoundForEachLetter) {
      if (Shared_CorrespondingAudio* a = item->get_component<Shared_CorrespondingAudio>()) PlayOnce(a->correspondingAudio);
    } else {
      PlayOnce(pick->isEnder ? starPickupSound : correctLetterPickupSFX);
    }
    onCorrectItemPickup.invoke();
    // Comes last because the sound choice above still reads the item's components.
    eng::world().destroy(item);
    return;
  }
  if (eng::Object* tmpl = wrongEffect.get()) {
    eng::Object* fx = eng::world().instantiate(*tmpl);
    // The copy is switched on explicitly, so an inactive template works as well.
    fx->set_active(true);
    g.OnIncorrect(1);
    fx->transform().set_position(pos);
    HideFirstSprite(*item);
    // The effect is a separate object placed at the item's position, so it outlives the item and
    // is removed after 2 s.
    eng::world().destroy(fx, 2.0f);
    if (eng::ParticleSystem* p = fx->get_component_in_children<eng::ParticleSystem>()) p->play();
  } else {
    g.OnIncorrect(1);
    HideFirstSprite(*item);
  }
  if (eng::Object* stars = starsOverHeadReference.get()) stars->set_active(true);
  PlayOnce(collisionSound);
  if (gameType == GameType::Game2) {
    g.OnHitObstacle(1);
  } else {
    g.OnIncorrect(1);
  }
  wrongLettersCollected += 1;
  PlayOnce(wrongLetterPickupSFX);
  onWrongItemPickup.invoke();
  eng::world().destroy(item);
}

// Hides the items but leaves gameStarted alone, so presses still trigger the action until EndGame.
void Shared_LetterSequenceGameManager::FinishCollecting() {
  finishedCollectingLetters = true;
  if (Shared_LetterStreamer* s = letterStreamer.get()) s->HideAllSpawnedItems();
}

// A loss shows the end screen and can be reported again, as it sets no lasting mark. A win is
// handled once: won_ blocks repeats, so gameEndEvent and the late events run a single time.
void Shared_LetterSequenceGameManager::EndGame(bool won) {
  if (!won) {
    eng::log_info("Fail");
    PlayOnce(gameLostSFX);
    if (eng::Object* e = endScreen.get()) e->set_active(true);
    // Presses no longer reach actionAnimationEvent once this is false.
    gameStarted = false;
    return;
  }
  if (won_) return;
  won_ = true;
  eng::log_info("Win");
  gameStarted = false;
  if (Shared_LetterStreamer* s = letterStreamer.get()) {
    s->gameStarted = false;
    s->HideAllSpawnedItems();
  }
  gameEndEvent.invoke();
  start_routine(EndGameLateEvents());
}

// Timeline after a win: at 1.2 s the forced action may switch on, at 4.5 s it switches off again
// and the screen is ended. With dontCallGlobalEndEvent set, the routine stops there and
// gameEndEvent remains the only end signal sent.
eng::Routine Shared_LetterSequenceGameManager::EndGameLateEvents() {
  co_await eng::Seconds{1.2};
  if (enableForceTriggerOnEnd) forcePlayActionToggle = true;
  co_await eng::Seconds{3.3};
  eng::log_info("Next Scene");
  forcePlayActionToggle = false;
  if (dontCallGlobalEndEvent) co_return;
  // One flag drives two opposite options: hiding the monster also selects the speed ending.
  end_.End({.playEndingSfx = true, .playSpeedEnding = dontShowMonsterInEndScreen, .showMonster = !dontShowMonsterInEndScreen,
            .music = kits::EndOnce::Music::StopAfter});
}

// Loads the active scene again instead of resetting counters and flags one by one.
void Shared_LetterSequenceGameManager::RetryGame() { eng::world().load_scene(eng::world().active_scene_index()); }

// ItemPicketUp calls this 1 s after a right letter, so the hive is looked up now and a missing
// hive or animator is skipped.
void Shared_LetterSequenceGameManager::PlayHiveAnimation() {
  if (eng::Transform* h = hiveReference.get())
    if (eng::Animator* a = h->object()->get_component<eng::Animator>()) a->set_trigger("ItemCollected");
}
