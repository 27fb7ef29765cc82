// The column of platforms: rows from the template under this object, at currentHeight, which grows
// by platformSpacing per row; and the letter bag.
// - Spawn(true): one letter platform, x in rangeRight, then rangeLeft, alternately (direction).
//   Spawn(false): a pair, A in rangeRight and B in rangeLeft at the same height; a draw >= 0.5 gives
//   A the letter and B the obstacle, else the reverse. spawnedPlatforms keeps A before B.
// - The bag holds 0..5 shuffled at the first frame; a draw removes a random entry; an empty bag
//   (or one not filled yet) draws uniformly in 0..5. It is never refilled.
// - ShowFlag (once per game): the first letter platform still present whose y lies above the
//   "Player" object's by more than 0 and less than 1.4 x platformSpacing shows its flag.
// Our choice: the bag is filled at this manager's first frame or before the first row, whichever
// comes first, so the first six letter platforms always show six different forms.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

class VerticalJumping_PlatformManager : public eng::Component {
  ENG_COMPONENT(VerticalJumping_PlatformManager, eng::Component)
 public:
  eng::Handle<eng::Object> platform;
  float currentHeight = 0.0f;
  float platformSpacing = 0.0f;
  eng::Vec2 rangeLeft;
  eng::Vec2 rangeRight;
  std::vector<eng::Handle<eng::Transform>> spawnedPlatforms;
  std::vector<int> lettersNotUsed;
  bool direction = false;
  bool spawnedFlag = false;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void Spawn(bool single);
  int GenerateRandomBowlCorrectness();
  void ShowFlag();
  static void reflect(eng::ClassBuilder<VerticalJumping_PlatformManager>& b) {
    b.method("ShowFlag", &VerticalJumping_PlatformManager::ShowFlag);
  }

 private:
  void FillBag();
  void Place(float x, bool letter);
  bool filled_ = false;
};
