// The letters in the air: SpawnLetters replaces the set. Game1: one correct letter (form 0, or the
// star once collecting is finished) and one wrong letter; Game2: lettersToSpawn correct letters with
// forms from the bag. Each takes its own free place of spawnPositions, moved up or down by a whole
// -2, -1, 0 or 1.
// - The bag refills with 0..5 shuffled whenever it runs empty, so every six forms are all six.
// - Fewer free places than letters: the letters without one are skipped, logged once.
#pragma once

#include <vector>

#include "engine/core/enum.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

class JumpCollecting_LetterManager : public eng::Component {
  ENG_COMPONENT(JumpCollecting_LetterManager, eng::Component)
 public:
  ENG_NESTED_ENUM(GameType, Game2, Game1)

  GameType gameType = GameType::Game2;
  std::vector<eng::Vec2> spawnPositions;
  eng::Handle<eng::Object> letter;
  int lettersToSpawn = 2;
  std::vector<int> lettersNotUsed;
  std::vector<eng::Handle<eng::Object>> spawnedObjects;
  std::vector<eng::Vec2> unusedPositions;

  void describe(eng::FieldBinder& b) override;
  void SpawnLetters();
  int GenerateRandomCorrectness();
  static void reflect(eng::ClassBuilder<JumpCollecting_LetterManager>& b) {
    b.method("SpawnLetters", &JumpCollecting_LetterManager::SpawnLetters);
  }

 private:
  void Place(bool correct, int form, bool star);
};
