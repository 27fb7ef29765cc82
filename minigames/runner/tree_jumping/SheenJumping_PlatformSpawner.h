// The tree of the tree jumping game: a trunk of stacked segments and, level by level, a right and a
// left branch with the letters on them. The builder's object is the parent of all it places;
// positions are local to it unless said otherwise.
// - When created: the first item side is drawn (right when a uniform value >= 0.5), the "BLANK"
//   marker made, the trunk top set to initialHeight and the first segment placed; the manager and
//   the character are found. At its first frame it builds 4 levels; the manager adds one a jump.
// - A level (NextPlatform, not after the end): the right branch at prevBranchY + R (R uniform in
//   branchHeightSpaceRange), the left one r in [0.3, 0.6] below or above it (a uniform value
//   > 0.5: below); the item side alternates. Before 4 correct letters are collected the item side
//   carries the correct letter and the other side nothing; from then on the item side a wrong
//   letter and the other side the correct one. After the letter target a correct item is a star
//   and a wrong one nothing. When the character has risen more than 3 since the last growth the
//   trunk grows one segment, and the clean-up (run twice) removes what lies more than 20 below
//   the main camera ("GameObject missing!" for a marked object no longer listed).
// - Consuming a level (getRightPlatform / getLeftPlatform): the item of the chosen side, unless
//   BLANK or the game has ended, is collected ("collect" after JumpDurationGlobal), its sound (the
//   wrong sound for a wrong letter) plays after the same delay, and the manager scores it; the
//   right query takes its branch before the item, the left one after (the end trimming may run in
//   between). Index 0 leaves all four lists. The answer is the branch's landing point in the world.
// - HideOldItems: every item ahead fades; all but the level being landed on become stars.
// - conifgureGameEnding: each side drops its top branch while more than 2 remain or it lies above
//   the trunk top; every item left fades; the tree top goes 3 above the higher last branch and shows
//   ("End Tree"). Once a side runs out after the end, "loadNextScene" is asked of the manager 1.5 s
//   later, once.
// Our choices (mends): a list is shortened only when it holds an entry, so a jump after the
// trimming to the side that still has branches neither crashes nor shifts the lists; an empty
// template array is reported once with an error when the builder is created, and the step that
// needs it is skipped (no branch, segment or item from it).
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

class SheenJumping_GameManager;

class SheenJumping_Platform : public eng::Component {
  ENG_COMPONENT(SheenJumping_Platform, eng::Component)
 public:
  eng::Vec2 landingPosition{};
  void describe(eng::FieldBinder& b) override { b.field("landingPosition", landingPosition); }
};

class SheenJumping_PickableItem : public eng::Component {
  ENG_COMPONENT(SheenJumping_PickableItem, eng::Component)
 public:
  eng::Handle<eng::SpriteRenderer> sprite;
  std::shared_ptr<eng::AudioClip> pickupAudioClip;
  bool correctItem = false;
  bool starItem = false;
  bool lastItem = false;
  bool hide = false;
  eng::Color particleColor{1, 0.92f, 0.016f, 1};

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
  void collect();
  void vanish() { hide = true; }
  static void reflect(eng::ClassBuilder<SheenJumping_PickableItem>& b) {
    b.method("collect", &SheenJumping_PickableItem::collect).method("vanish", &SheenJumping_PickableItem::vanish);
  }
};

class SheenJumping_PlatformSpawner : public eng::Component {
  ENG_COMPONENT(SheenJumping_PlatformSpawner, eng::Component)
 public:
  struct PlatformInfo {
    eng::Vec2 landingPosition{};
    PlatformInfo() = default;
    explicit PlatformInfo(eng::Vec2 p) : landingPosition(p) {}
  };
  using Objects = std::vector<eng::Handle<eng::Object>>;

  eng::Handle<eng::Object> logReplicateObject;
  eng::Handle<eng::Object> logReplicateObjectFlipped;
  float logSpawnHeight = 0;
  float initialHeight = 0;
  float sideOffset = 0;
  float heightSum = 0;
  Objects rightBranchTemplates;
  Objects leftBranchTemplates;
  eng::Vec2 branchHeightSpaceRange{1, 3};
  float prevBranchY = 0;
  Objects spawnedRightBranches, spawnedLeftBranches;
  Objects spawnedItemsRight, spawnedItemsLeft;
  Objects spawnedLogs;
  Objects spawnableItems, spawnableWrongItems;
  eng::Handle<eng::Object> starTemplate;
  eng::Handle<eng::Object> collectableItemContainer;
  eng::Handle<eng::Object> BLANK;
  bool flipLog = false;
  bool spawnItemOnRightBranch = false;
  eng::Handle<eng::Object> treeEndingReference;
  eng::Handle<SheenJumping_GameManager> gameManager;
  eng::Handle<eng::Transform> playerRefrence;
  float prevPlayerPosY = 0;
  bool endScreenShown = false;
  Objects garbage, toBeDeleted;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  void update() override;

  bool rightPlatformAvailable() const { return !spawnedRightBranches.empty(); }
  bool leftPlatformAvailable() const { return !spawnedLeftBranches.empty(); }
  PlatformInfo getRightPlatform();
  PlatformInfo getLeftPlatform();
  void NextPlatform();
  void HideOldItems();
  void conifgureGameEnding();
  eng::Object* SpawnBranch(eng::Vec2 pos, bool right, bool spawnWrongItem, bool spawnBlank);
  void SpawnPickableItem(eng::Transform* parent, bool right, bool wrongItem);
  eng::Object* ReplaceItemWithStar(eng::Transform* t);
  void showTreeEnding();
  void ExtendLog();
  void doGarbageDisposal();
  static void reflect(eng::ClassBuilder<SheenJumping_PlatformSpawner>& b);

 private:
  // The item handling of a consumed level: index 0 of `items`.
  void TakeItem(const Objects& items);
  // Index 0 leaves a list that holds one.
  static void DropFirst(Objects& list);
  static PlatformInfo LandingOf(eng::Object* branch, eng::Vec2 fallback);
  // A copy of `tmpl` under the builder, keeping its world placement, then at local `pos`, scale 1.
  eng::Object* Place(eng::Object* tmpl, eng::Vec3 pos, eng::Transform* parent = nullptr);
  // A uniformly drawn template; null for an empty array.
  static eng::Object* Random(const Objects& templates);
  bool IsBlank(const eng::Handle<eng::Object>& item) const { return item == BLANK || !item.get(); }
  // One error line naming every empty template array.
  void CheckTemplates() const;
};
