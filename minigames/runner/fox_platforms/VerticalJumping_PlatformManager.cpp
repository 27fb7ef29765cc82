/*
 * Builds the column upward, one row per Spawn call, and hands out the letter forms. Place creates
 * a platform at currentHeight and draws a form from the bag if it is a letter; Spawn then raises
 * the height for the next row. The platforms are remembered in spawnedPlatforms, which ShowFlag
 * later searches for a letter just above the player.
 */
#include "minigames/runner/fox_platforms/VerticalJumping_PlatformManager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/utils/CollectionsUtils.h"
#include "minigames/runner/fox_platforms/VerticalJumping_Platform.h"

void VerticalJumping_PlatformManager::describe(eng::FieldBinder& b) {
  b.field("platform", platform);
  b.field("currentHeight", currentHeight);
  b.field("platformSpacing", platformSpacing);
  b.field("rangeLeft", rangeLeft);
  b.field("rangeRight", rangeRight);
  b.field("direction", direction);
  b.field("spawnedFlag", spawnedFlag);
}

void VerticalJumping_PlatformManager::on_first_frame() {
  // The game manager may ask for rows before this runs. Filling again would put back forms already
  // drawn, and they could repeat early.
  if (!filled_) FillBag();
}

void VerticalJumping_PlatformManager::FillBag() {
  // A separate flag is needed because an empty bag has two meanings: not filled yet, or used up
  // after six draws.
  filled_ = true;
  lettersNotUsed = {0, 1, 2, 3, 4, 5};
  IListExtensions::Shuffle(lettersNotUsed);
}

int VerticalJumping_PlatformManager::GenerateRandomBowlCorrectness() {
  if (lettersNotUsed.empty()) return eng::random().range_int(0, 6);
  // The upper bound is exclusive, so i is always a valid index. With {4, 0, 5, 2, 1, 3} and i = 2
  // the draw returns 5 and leaves {4, 0, 2, 1, 3}.
  const int i = eng::random().range_int(0, static_cast<int>(lettersNotUsed.size()));
  const int v = lettersNotUsed[static_cast<size_t>(i)];
  lettersNotUsed.erase(lettersNotUsed.begin() + i);
  return v;
}

void VerticalJumping_PlatformManager::Place(float x, bool letter) {
  eng::Object* tmpl = platform.get();
  if (!tmpl) {
    eng::log_warning_once("VerticalJumping_PlatformManager.platform " + object()->path(),
                          object()->path() + ": VerticalJumping_PlatformManager: no platform template; no row is built");
    // Spawn still raises currentHeight after this return, so the missing row leaves a gap in
    // height.
    return;
  }
  eng::Object* o = eng::world().instantiate(*tmpl, eng::InstantiateOptions::under(&transform()));
  o->set_active(true);
  o->transform().set_position({x, currentHeight, 0.0f});
  if (VerticalJumping_Platform* p = o->get_component<VerticalJumping_Platform>())
    p->SetupPlatform(letter, letter ? GenerateRandomBowlCorrectness() : -1);
  spawnedPlatforms.emplace_back(&o->transform());
}

void VerticalJumping_PlatformManager::Spawn(bool single) {
  if (!filled_) FillBag();
  eng::Random& r = eng::random();
  if (single) {
    // direction starts false unless the scene sets it, so the first single platform falls in
    // rangeRight.
    const eng::Vec2 range = direction ? rangeLeft : rangeRight;
    Place(r.range_float(range.x, range.y), true);
    direction = !direction;
  } else {
    const float ax = r.range_float(rangeRight.x, rangeRight.y);
    const float bx = r.range_float(rangeLeft.x, rangeLeft.y);
    // One draw decides both sides, so a pair has exactly one letter and the column can always be
    // climbed by letters.
    const bool aLetter = r.value() >= 0.5f;
    Place(ax, aLetter);
    Place(bx, !aLetter);
  }
  // Raised once per row, after both platforms of a pair are placed, which keeps them level. From 0
  // with a spacing of 8 the rows stand at 0, 8 and 16.
  currentHeight += platformSpacing;
}

void VerticalJumping_PlatformManager::ShowFlag() {
  if (spawnedFlag) return;
  eng::Object* player = eng::world().find_by_tag("Player");
  if (!player) return;
  const float py = player->transform().position().y;
  for (const auto& h : spawnedPlatforms) {
    eng::Transform* t = h.get();
    if (!t || !t->object()->active_in_hierarchy()) continue;
    VerticalJumping_Platform* p = t->object()->get_component<VerticalJumping_Platform>();
    if (!p || !p->correct) continue;
    // Platforms already passed keep correct set, so the height test is what rules them out. With a
    // spacing of 10 and the player at 20, a letter at 30 qualifies (10 < 14) and one at 40 does
    // not.
    const float dy = t->position().y - py;
    if (dy > 0.0f && dy < 1.4f * platformSpacing) {
      p->ShowFlag();
      // Set on success alone; a search that finds nothing leaves a later call free to try again.
      spawnedFlag = true;
      return;
    }
  }
}
