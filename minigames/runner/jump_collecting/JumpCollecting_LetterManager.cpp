/*
 * Replaces the set of letters on request: SpawnLetters clears the old objects and renews the list
 * of free places, then calls Place for one letter at a time. Place takes a random free place and
 * hands form, correctness and star to the new object's JumpCollecting_PickableLetter. The bag of
 * forms outlives a respawn, while the free places are renewed with it.
 */
#include "minigames/runner/jump_collecting/JumpCollecting_LetterManager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/utils/CollectionsUtils.h"
#include "minigames/runner/jump_collecting/JumpCollecting_GameManager.h"
#include "minigames/runner/jump_collecting/JumpCollecting_PickableLetter.h"

void JumpCollecting_LetterManager::describe(eng::FieldBinder& b) {
  b.field("gameType", gameType);
  b.field("spawnPositions", spawnPositions);
  b.field("letter", letter);
  b.field("lettersToSpawn", lettersToSpawn);
}

int JumpCollecting_LetterManager::GenerateRandomCorrectness() {
  // The bag is carried over between sets: with two letters a set, three sets in a row starting
  // from an empty bag show six different forms.
  if (lettersNotUsed.empty()) {
    lettersNotUsed = {0, 1, 2, 3, 4, 5};
    IListExtensions::Shuffle(lettersNotUsed);
  }
  const int i = eng::random().range_int(0, static_cast<int>(lettersNotUsed.size()));
  const int v = lettersNotUsed[static_cast<size_t>(i)];
  lettersNotUsed.erase(lettersNotUsed.begin() + i);
  return v;
}

void JumpCollecting_LetterManager::Place(bool correct, int form, bool star) {
  eng::Object* tmpl = letter.get();
  if (!tmpl || unusedPositions.empty()) {
    eng::log_warning_once("JumpCollecting_LetterManager.places " + object()->path(),
                          object()->path() + ": JumpCollecting_LetterManager: " +
                              (tmpl ? "fewer places than letters; a letter is skipped" : "no letter template"));
    return;
  }
  // range_int leaves out its upper bound, so k is a valid index as long as the list is not empty,
  // which the check above ensures.
  const int k = eng::random().range_int(0, static_cast<int>(unusedPositions.size()));
  eng::Vec2 at = unusedPositions[static_cast<size_t>(k)];
  unusedPositions.erase(unusedPositions.begin() + k);
  at.y += static_cast<float>(eng::random().range_int(-2, 2));
  eng::Object* o = eng::world().instantiate(*tmpl, eng::InstantiateOptions::under(&transform()));
  o->set_active(true);
  o->transform().set_position({at.x, at.y, 0.0f});
  if (auto* pl = o->get_component<JumpCollecting_PickableLetter>()) pl->SetupItem(form, correct, star);
  spawnedObjects.emplace_back(o);
}

void JumpCollecting_LetterManager::SpawnLetters() {
  unusedPositions = spawnPositions;
  for (const auto& h : spawnedObjects)
    if (eng::Object* o = h.get()) eng::world().destroy(o);
  spawnedObjects.clear();
  if (gameType == GameType::Game1) {
    Place(true, 0, JumpCollecting_GameManager::finishedCollecting);
    // The -1 is not read: SetupItem picks a wrong letter's sprite by itself.
    Place(false, -1, false);
  } else {
    for (int i = 0; i < lettersToSpawn; ++i) Place(true, GenerateRandomCorrectness(), false);
  }
}
