/*
 * Binds the horse race's scene fields to race_, which does the running, while this class deals the
 * letters and judges the collected one. update only steps race_. The first collected letter starts
 * the race through BeginRace, and a right one gives the player's horse a burst. Lanes 0 and 1 are
 * the rivals and lane 2 is the player.
 */
#include "minigames/puzzle/horse_race/HorseRace_GameManager.h"

#include "engine/core/random.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/hooks/FirstVisitOpening.h"
#include "minigames/puzzle/horse_race/HorseRacing_HorseShoeController.h"

// race_ receives addresses of this object's members, so values bound later by describe reach it,
// and the object must stay where it is in memory. The array order sets the lane numbers used
// below.
HorseRace_GameManager::HorseRace_GameManager()
    : race_(race_track::Lanes{
          .owner = this,
          .runner = {&otherHorse1, &otherHorse2, &myHorse},
          .gaf = {&otherHorse1GAF, &otherHorse2GAF, &myHorseGAF},
          .idle = {&idleClip, &idleClip, &idleMonsterClip},
          .run = {&runClip, &runClip, &runMonsterClip},
          .boost = currentBoostSpeedForHorse,
          .stopped = {&stopOtherHorse1, &stopOtherHorse2},
          .events = {&otherHorse1Events, &otherHorse2Events},
          .pastLine = {3, 2},
          .runningSpeed = &runningSpeed,
          .boostSpeed = &boostSpeed,
          .winPositionX = &winPositionX,
          .footSteps = &horseFootSteps,
          .stopGame = &stopGame,
          .initiated = &initiated,
          .dealLetters = [this] { SpawnNewLetter(); }}) {}

void HorseRace_GameManager::describe(eng::FieldBinder& b) {
  b.field("myHorse", myHorse);
  b.field("myHorseGAF", myHorseGAF);
  b.field("otherHorse1", otherHorse1);
  b.field("otherHorse1GAF", otherHorse1GAF);
  b.field("otherHorse2", otherHorse2);
  b.field("otherHorse2GAF", otherHorse2GAF);
  b.field("bolts", bolts);
  b.field("letterOffset", letterOffset);
  b.field("runningSpeed", runningSpeed);
  b.field("boostSpeed", boostSpeed);
  b.field("winPositionX", winPositionX);
  b.field("horseFootSteps", horseFootSteps);
  b.field("correctLetterSound", correctLetterSound);
  b.field("wrongBuzz", wrongBuzz);
  b.field("tutorialAudio", tutorialAudio);
  b.field("otherLetters", otherLetters);
  b.field("haaLetter", haaLetter);
  b.field("runClip", runClip);
  b.field("idleClip", idleClip);
  b.field("idleMonsterClip", idleMonsterClip);
  b.field("runMonsterClip", runMonsterClip);
}

void HorseRace_GameManager::reflect(eng::ClassBuilder<HorseRace_GameManager>& b) {
  b.method("LetterCollected", &HorseRace_GameManager::LetterCollected)
      .method("SpawnNewLetter", &HorseRace_GameManager::SpawnNewLetter)
      .method("BeginRace", &HorseRace_GameManager::BeginRace)
      .method("Instance_OnTutorialSkipped", &HorseRace_GameManager::Instance_OnTutorialSkipped);
}

void HorseRace_GameManager::on_first_frame() {
  finishedInstructions = false;
  stopGame = false;
  // Letters are dealt before the instructions, because ShowInstructions needs correctValue to
  // place the horseshoe.
  SpawnNewLetter();
  race_.StandAll();
  skip_.join(this, [this] { Instance_OnTutorialSkipped(); });
  if (MinigameHost().IsFirstRun(ActiveLetter::haa)) start_routine(ShowInstructions());
  else finishedInstructions = true;
}

void HorseRace_GameManager::on_disable() { skip_.leave(); }

void HorseRace_GameManager::update() { race_.Step(); }

void HorseRace_GameManager::SpawnNewLetter() {
  // The value is both the bolt that holds the right letter and the answer LetterCollected compares
  // with. If it is 1, haaLetter goes to bolt 1 and the other letters to the places from
  // OtherPlaces.
  correctValue = eng::random().range_int(0, 3);
  otherBoltsIndexes = race_track::OtherPlaces(correctValue);
  auto place = [this](eng::ClipAnimation* letter, int bolt) {
    eng::Transform* at = race_track::Place(bolts, bolt, *this, "bolts");
    if (!letter || !at) return;
    const eng::Vec2 p = at->local_position().xy() + letterOffset;
    // Moved before it is activated, so a hidden letter does not show at its old bolt.
    letter->transform().set_local_position({p.x, p.y, 0});
    letter->object()->set_active(true);
    letter->play("LetterPopUp");
  };
  place(haaLetter.get(), correctValue);
  // Stops at the shorter list, so spare letters or places are left alone.
  for (size_t j = 0; j < otherLetters.size() && j < otherBoltsIndexes.size(); ++j)
    place(otherLetters[j].get(), otherBoltsIndexes[j]);
}

void HorseRace_GameManager::BeginRace() {
  race_.Begin();
  // The different start delays, 2 and 3, keep the rivals from acting in step.
  otherHorse1Events = start_routine(RandomHorseEvent(0, otherHorse1.get(), runClip, 2));
  otherHorse2Events = start_routine(RandomHorseEvent(1, otherHorse2.get(), runClip, 3));
}

// The transform and clip are ignored, since race_ has them from the constructor; only the lane
// index and delay matter.
eng::Routine HorseRace_GameManager::RandomHorseEvent(int index, eng::Transform*, SubClip, float startDelay) {
  return race_.RandomBursts(index, startDelay);
}

// Here too only the index and the flag are used; race_ can deal new letters through the
// dealLetters callback.
eng::Routine HorseRace_GameManager::HorseRunEvent(int index, eng::Transform*, SubClip, bool spawnNewLetter) {
  return race_.Burst(index, spawnNewLetter);
}

void HorseRace_GameManager::LetterCollected(int value) {
  // Any first letter starts the race, even a wrong one.
  if (!initiated) BeginRace();
  eng::AudioSource* a = object()->get_component<eng::AudioSource>();
  if (value == correctValue) {
    start_routine(HorseRunEvent(2, myHorse.get(), runMonsterClip, true));
    if (a && correctLetterSound) a->play_one_shot(correctLetterSound);
    return;
  }
  // A wrong letter costs a mistake but deals nothing new, so correctValue stays and the child can
  // try again.
  if (a && wrongBuzz) a->play_one_shot(wrongBuzz);
  MinigameHost().OnIncorrect(1);
}

eng::Routine HorseRace_GameManager::ShowInstructions() {
  kits::Opening opening{.speak = {.letter = ActiveLetter::haa, .clip = tutorialAudio}, .skip = skip_.signal()};
  co_await kits::FirstVisitOpening(*this, std::move(opening));
  // Runs after the opening returns and uses the bolt dealt in on_first_frame.
  if (auto* shoe = object()->get_component<HorseRacing_HorseShoeController>()) shoe->ForceHorseShoeOntoBolt(correctValue);
  finishedInstructions = true;
}

void HorseRace_GameManager::Instance_OnTutorialSkipped() {
  // Silences this object's audio first, then raises the signal the opening was given.
  if (eng::AudioSource* a = object()->get_component<eng::AudioSource>()) a->stop();
  skip_.raise();
}
