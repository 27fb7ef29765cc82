/*
 * Builds a climbable tree level by level and hands its branches out again from the bottom, using
 * two branch lists and two item lists as queues. NextPlatform appends through SpawnBranch and
 * SpawnPickableItem, while the two platform queries read index 0 and then drop it on both sides. A
 * side without an item gets the BLANK marker, which keeps branch and item indices in step. Leaving
 * a queue destroys nothing: branches, item holders and trunk segments also sit in garbage, which
 * the clean-up empties by height. The game manager's static flags switch letters to stars and stop
 * growth.
 */
#include "minigames/runner/tree_jumping/SheenJumping_PlatformSpawner.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/runner/tree_jumping/SheenJumping_GameManager.h"

// ---- a letter or star ----

void SheenJumping_PickableItem::describe(eng::FieldBinder& b) {
  b.field("sprite", sprite);
  b.field("pickupAudioClip", pickupAudioClip);
  b.field("correctItem", correctItem);
  b.field("starItem", starItem);
  b.field("lastItem", lastItem);
  b.field("hide", hide);
  b.field("particleColor", particleColor);
}

void SheenJumping_PickableItem::on_first_frame() {
  if (!sprite.get()) sprite = eng::Handle<eng::SpriteRenderer>(object()->get_component_in_children<eng::SpriteRenderer>());
}

// The fade takes a share of the remaining alpha, so it slows down as it goes: at a frame time of
// 0.02 s each frame removes 5% of what is left. The object stays active throughout.
void SheenJumping_PickableItem::update() {
  if (!hide) return;
  if (eng::SpriteRenderer* s = sprite.get()) s->color.a = eng::lerp(s->color.a, 0.0f, 2.5f * eng::Time::dt());
}

void SheenJumping_PickableItem::collect() {
  eng::SpriteRenderer* s = sprite.get();
  if (s) s->object()->set_active(false);
  // Only a correct item goes to the chest, and only while letters are still wanted or when it is a
  // star or was taken before the goal. lastItem matters because this runs after a delay: the
  // letter that completes the target may find finishedCollecting already true.
  if (!correctItem || !(!SheenJumping_GameManager::finishedCollecting || starItem || lastItem)) return;
  MinigameHost().CollectToChest(transform().position().xy(), 2.35f);
}

// ---- the builder ----

void SheenJumping_PlatformSpawner::describe(eng::FieldBinder& b) {
  b.field("logReplicateObject", logReplicateObject);
  b.field("logReplicateObjectFlipped", logReplicateObjectFlipped);
  b.field("logSpawnHeight", logSpawnHeight);
  b.field("initialHeight", initialHeight);
  b.field("sideOffset", sideOffset);
  b.field("rightBranchTemplates", rightBranchTemplates);
  b.field("leftBranchTemplates", leftBranchTemplates);
  b.field("branchHeightSpaceRange", branchHeightSpaceRange);
  b.field("spawnableItems", spawnableItems);
  b.field("spawnableWrongItems", spawnableWrongItems);
  b.field("starTemplate", starTemplate);
  b.field("collectableItemContainer", collectableItemContainer);
  b.field("treeEndingReference", treeEndingReference);
}

void SheenJumping_PlatformSpawner::reflect(eng::ClassBuilder<SheenJumping_PlatformSpawner>& b) {
  b.method("NextPlatform", &SheenJumping_PlatformSpawner::NextPlatform)
      .method("HideOldItems", &SheenJumping_PlatformSpawner::HideOldItems)
      .method("conifgureGameEnding", &SheenJumping_PlatformSpawner::conifgureGameEnding)
      .method("showTreeEnding", &SheenJumping_PlatformSpawner::showTreeEnding)
      .method("ExtendLog", &SheenJumping_PlatformSpawner::ExtendLog)
      .method("doGarbageDisposal", &SheenJumping_PlatformSpawner::doGarbageDisposal);
}

void SheenJumping_PlatformSpawner::CheckTemplates() const {
  std::string empty;
  const std::pair<const Objects*, const char*> arrays[] = {{&rightBranchTemplates, "rightBranchTemplates"},
                                                           {&leftBranchTemplates, "leftBranchTemplates"},
                                                           {&spawnableItems, "spawnableItems"},
                                                           {&spawnableWrongItems, "spawnableWrongItems"}};
  for (const auto& [list, name] : arrays)
    if (list->empty()) empty += std::string(empty.empty() ? "" : ", ") + name;
  if (!empty.empty())
    eng::log_error("SheenJumping_PlatformSpawner: no templates in " + empty + "; what needs them is skipped", path());
}

// BLANK and heightSum must be set before the first level is built, since SpawnBranch stores the
// marker and the trunk grows from that height. Without a manager the builder still works, but it
// counts 0 collected items and, having no character to measure, never extends the trunk.
void SheenJumping_PlatformSpawner::on_create() {
  CheckTemplates();
  spawnItemOnRightBranch = eng::random().value() >= 0.5f;
  eng::Object* blank = eng::world().create_object("BLANK");
  BLANK = eng::Handle<eng::Object>(blank);
  heightSum = initialHeight;
  if (eng::Object* log = Place(logReplicateObject.get(), {sideOffset, heightSum, 0})) {
    spawnedLogs.emplace_back(log);
    garbage.emplace_back(log);
  }
  // The first segment used the plain template, so the next one is the flipped one.
  flipLog = true;
  SheenJumping_GameManager* m = eng::world().find_first<SheenJumping_GameManager>();
  gameManager = eng::Handle<SheenJumping_GameManager>(m);
  playerRefrence = eng::Handle<eng::Transform>(m ? &m->transform() : nullptr);
}

void SheenJumping_PlatformSpawner::on_first_frame() {
  for (int k = 0; k < 4; ++k) NextPlatform();
}

void SheenJumping_PlatformSpawner::update() {
  if (!SheenJumping_GameManager::gameEnded || endScreenShown) return;
  // One side running out is enough to go on, because this return needs branches on both.
  if (rightPlatformAvailable() && leftPlatformAvailable()) return;
  endScreenShown = true;
  if (SheenJumping_GameManager* m = gameManager.get()) m->invoke("loadNextScene", 1.5f);
}

// The upper bound of the draw is exclusive, so the size itself is never used as an index. The
// chosen handle may be empty too; Place accepts null in either case.
eng::Object* SheenJumping_PlatformSpawner::Random(const Objects& templates) {
  if (templates.empty()) return nullptr;
  return templates[static_cast<size_t>(eng::random().range_int(0, static_cast<int>(templates.size())))].get();
}

// Position and scale are overwritten after the copy is made, so of the template's world placement
// only the rotation remains. A caller that wants another scale must set it afterwards, as the
// items do with 0.7. Activation comes last, so a copy that starts inactive is switched on already
// in place.
eng::Object* SheenJumping_PlatformSpawner::Place(eng::Object* tmpl, eng::Vec3 pos, eng::Transform* parent) {
  if (!tmpl) return nullptr;
  eng::InstantiateOptions at;
  at.place = eng::InstantiateOptions::Place::UnderParentWorld;
  at.parent = parent ? parent : &transform();
  eng::Object* o = eng::world().instantiate(*tmpl, at);
  if (!o) return nullptr;
  o->transform().set_local_position(pos);
  o->transform().set_local_scale({1, 1, 1});
  o->set_active(true);
  return o;
}

void SheenJumping_PlatformSpawner::NextPlatform() {
  if (SheenJumping_GameManager::gameEnded) return;
  SheenJumping_GameManager* m = gameManager.get();
  const int c = m ? m->collectedItems() : 0;
  const bool itemRight = spawnItemOnRightBranch;
  spawnItemOnRightBranch = !spawnItemOnRightBranch;
  const float rightY = prevBranchY + eng::random().range_float(branchHeightSpaceRange.x, branchHeightSpaceRange.y);
  const float r = eng::random().range_float(0.3f, 0.6f);
  const float leftY = eng::random().value() > 0.5f ? rightY - r : rightY + r;
  // The next level is measured from the left branch, not the right. From 0, with a rise of 2, r =
  // 0.5 and a draw of 0.7, the right branch is at 2 and the left at 1.5; the next right branch
  // then starts from 1.5.
  prevBranchY = leftY;
  // (wrong, blank): (false, false) the correct letter, (true, true) a wrong one, else none.
  const bool late = c >= 4;
  // With the item side on the right and 2 letters collected, right is (false, false) and left
  // (false, true): a correct letter and nothing. With 5 collected, right is (true, true) and left
  // (false, false): a wrong letter and the correct one opposite.
  const bool rightWrong = itemRight ? late : false, rightBlank = itemRight ? late : !late;
  const bool leftWrong = itemRight ? false : late, leftBlank = itemRight ? !late : late;
  // Both branches are given local x 0, so what sets left and right apart is the template.
  SpawnBranch({0, rightY}, true, rightWrong, rightBlank);
  SpawnBranch({0, leftY}, false, leftWrong, leftBlank);
  eng::Transform* player = playerRefrence.get();
  // The mark moves to the character's actual height, not up by 3: growth at 3.5 means the next one
  // needs more than 6.5. One call adds at most one segment.
  if (player && player->position().y > prevPlayerPosY + 3) {
    prevPlayerPosY = player->position().y;
    ExtendLog();
  }
}

// Every path that lists a branch also lists exactly one item entry for that side, a real one or
// BLANK. When no branch can be placed neither list grows, so the two stay aligned.
eng::Object* SheenJumping_PlatformSpawner::SpawnBranch(eng::Vec2 pos, bool right, bool spawnWrongItem, bool spawnBlank) {
  Objects& branches = right ? spawnedRightBranches : spawnedLeftBranches;
  Objects& items = right ? spawnedItemsRight : spawnedItemsLeft;
  eng::Object* branch = Place(Random(right ? rightBranchTemplates : leftBranchTemplates), {pos.x, pos.y, 0});
  if (!branch) return nullptr;
  garbage.emplace_back(branch);
  branches.emplace_back(branch);
  if (spawnWrongItem != spawnBlank) {
    items.push_back(BLANK);
    return branch;
  }
  const SheenJumping_Platform* platform = branch->get_component<SheenJumping_Platform>();
  // The landing point and pos are both local to the builder here. A landing point of (1.5, 0.2) on
  // a branch at (0, 4) puts the holder at (1.5, 4.92).
  const eng::Vec2 landing = (platform ? platform->landingPosition : eng::Vec2{}) + pos + eng::Vec2{0, 0.72f};
  eng::Object* holder = Place(collectableItemContainer.get(), {landing.x, landing.y, 0});
  if (!holder) {
    items.push_back(BLANK);
    return branch;
  }
  // Only the holder is listed for clean-up; the item hangs below it, in its first child if it has
  // one.
  garbage.emplace_back(holder);
  eng::Transform* slot = holder->transform().child_count() > 0 ? holder->transform().child(0) : &holder->transform();
  SpawnPickableItem(slot, right, spawnWrongItem);
  return branch;
}

void SheenJumping_PlatformSpawner::SpawnPickableItem(eng::Transform* parent, bool right, bool wrongItem) {
  Objects& items = right ? spawnedItemsRight : spawnedItemsLeft;
  const bool stars = SheenJumping_GameManager::finishedCollecting;
  if (stars && wrongItem) {
    items.push_back(BLANK);
    return;
  }
  eng::Object* tmpl = stars ? starTemplate.get() : Random(wrongItem ? spawnableWrongItems : spawnableItems);
  eng::Object* item = Place(tmpl, {0, 0, 0}, parent);
  if (!item) {
    items.push_back(BLANK);
    return;
  }
  item->transform().set_local_scale({0.7f, 0.7f, 0.7f});
  if (auto* p = item->get_component<SheenJumping_PickableItem>()) {
    p->correctItem = !wrongItem;
    p->starItem = stars;
  }
  items.emplace_back(item);
}

// The star takes the item's parent and local position, so it appears in the same slot. The old
// item is left alone and can go on fading there.
eng::Object* SheenJumping_PlatformSpawner::ReplaceItemWithStar(eng::Transform* t) {
  if (!t) return nullptr;
  eng::Object* star = Place(starTemplate.get(), t->local_position(), t->parent());
  if (!star) return nullptr;
  star->transform().set_local_scale({0.7f, 0.7f, 0.7f});
  if (auto* p = star->get_component<SheenJumping_PickableItem>()) {
    p->correctItem = true;
    p->starItem = true;
  }
  return star;
}

void SheenJumping_PlatformSpawner::ExtendLog() {
  if (SheenJumping_GameManager::gameEnded) return;
  // Height and flip advance even if the segment can't be placed, so later ones keep their spacing
  // and alternation. The ending also reads heightSum as the trunk top.
  heightSum += logSpawnHeight;
  eng::Object* log = Place((flipLog ? logReplicateObjectFlipped : logReplicateObject).get(), {sideOffset, heightSum, 0});
  flipLog = !flipLog;
  if (log) {
    spawnedLogs.emplace_back(log);
    garbage.emplace_back(log);
  }
  // One pass destroys what an earlier pass marked and then marks anew. The second call therefore
  // removes what the first has just found, instead of leaving it until the next growth.
  doGarbageDisposal();
  doGarbageDisposal();
}

void SheenJumping_PlatformSpawner::doGarbageDisposal() {
  if (SheenJumping_GameManager::gameEnded) return;
  for (const auto& h : toBeDeleted) {
    auto it = std::find(garbage.begin(), garbage.end(), h);
    if (it == garbage.end()) {
      eng::log_warning("GameObject missing!", path());
      continue;
    }
    garbage.erase(it);
    if (eng::Object* o = h.get()) eng::world().destroy(o);
  }
  toBeDeleted.clear();
  const eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  // Heights are compared in the world: with the camera at 32, whatever lies below 12 is marked.
  // Marking leaves garbage unchanged, so the loop can run over it.
  const float limit = cam->transform().position().y - 20;
  for (const auto& h : garbage)
    if (eng::Object* o = h.get(); o && o->transform().position().y < limit) toBeDeleted.push_back(h);
}

void SheenJumping_PlatformSpawner::DropFirst(Objects& list) {
  if (!list.empty()) list.erase(list.begin());
}

// Without a branch the fallback is returned, which both callers set to the character's own
// position. A branch without a platform component answers with its own position.
SheenJumping_PlatformSpawner::PlatformInfo SheenJumping_PlatformSpawner::LandingOf(eng::Object* branch, eng::Vec2 fallback) {
  if (!branch) return PlatformInfo(fallback);
  const SheenJumping_Platform* p = branch->get_component<SheenJumping_Platform>();
  return PlatformInfo((p ? p->landingPosition : eng::Vec2{}) + branch->transform().position().xy());
}

void SheenJumping_PlatformSpawner::TakeItem(const Objects& items) {
  if (items.empty() || IsBlank(items.front()) || SheenJumping_GameManager::gameEnded) return;
  eng::Object* item = items.front().get();
  auto* p = item->get_component<SheenJumping_PickableItem>();
  SheenJumping_GameManager* m = gameManager.get();
  if (!p || !m) return;
  const float delay = SheenJumping_GameManager::JumpDurationGlobal;
  // The call is delayed, so the flags collect reads are those at landing time. Scoring comes last
  // in this method, so the choice of sound and lastItem rest on the state before this item counts.
  p->invoke("collect", delay);
  if (!SheenJumping_GameManager::finishedCollecting) {
    if (p->correctItem) m->PlaySoundClip(p->pickupAudioClip, delay);
    else m->PlayWrongSoundClip(delay);
    p->lastItem = true;
  } else if (p->starItem) {
    m->PlaySoundClip(p->pickupAudioClip, delay);
  }
  m->itemPickedUp(p->correctItem, item->transform().position().xy(), p->starItem);
}

SheenJumping_PlatformSpawner::PlatformInfo SheenJumping_PlatformSpawner::getRightPlatform() {
  eng::Object* branch = spawnedRightBranches.empty() ? nullptr : spawnedRightBranches.front().get();
  const PlatformInfo landing = LandingOf(branch, playerRefrence.get() ? playerRefrence->position().xy() : eng::Vec2{});
  // A jump uses up the whole level, so both sides drop their entry. If scoring in TakeItem starts
  // the end trimming with three branches a side, none above the trunk top, this order leaves two a
  // side; the left query trims first and drops afterwards, leaving one.
  DropFirst(spawnedRightBranches);
  DropFirst(spawnedLeftBranches);
  TakeItem(spawnedItemsRight);
  DropFirst(spawnedItemsRight);
  DropFirst(spawnedItemsLeft);
  return landing;
}

SheenJumping_PlatformSpawner::PlatformInfo SheenJumping_PlatformSpawner::getLeftPlatform() {
  TakeItem(spawnedItemsLeft);
  eng::Object* branch = spawnedLeftBranches.empty() ? nullptr : spawnedLeftBranches.front().get();
  const PlatformInfo landing = LandingOf(branch, playerRefrence.get() ? playerRefrence->position().xy() : eng::Vec2{});
  DropFirst(spawnedRightBranches);
  DropFirst(spawnedLeftBranches);
  DropFirst(spawnedItemsRight);
  DropFirst(spawnedItemsLeft);
  return landing;
}

void SheenJumping_PlatformSpawner::HideOldItems() {
  for (Objects* items : {&spawnedItemsRight, &spawnedItemsLeft}) {
    for (size_t k = 0; k < items->size(); ++k) {
      eng::Handle<eng::Object>& h = (*items)[k];
      if (IsBlank(h)) continue;
      if (auto* p = h->get_component<SheenJumping_PickableItem>()) p->hide = true;
      // Index 0 is still the level being taken if this runs during TakeItem, as the queries drop
      // item entries only afterwards. A list [A, BLANK, B] becomes [A fading, BLANK, star], while
      // B fades in the scene, no longer listed.
      if (k == 0) continue;
      if (eng::Object* star = ReplaceItemWithStar(&h->transform())) h = eng::Handle<eng::Object>(star);
    }
  }
}

void SheenJumping_PlatformSpawner::conifgureGameEnding() {
  for (Objects* branches : {&spawnedRightBranches, &spawnedLeftBranches}) {
    while (!branches->empty()) {
      eng::Object* top = branches->back().get();
      const bool above = top && top->transform().local_position().y > heightSum;
      // Trimming starts from the top. Branches at 3, 5, 7 and 9 with heightSum 6 lose 9 and 7 and
      // stop at two; with heightSum 4, 5 goes as well. A side can end up empty.
      if (branches->size() <= 2 && !above) break;
      branches->pop_back();
      if (top) eng::world().destroy(top);
    }
  }
  // Item holders are placed beside the branches, not under them, so destroying a branch leaves its
  // item behind and it has to be faded separately.
  for (Objects* items : {&spawnedItemsRight, &spawnedItemsLeft})
    for (const auto& h : *items)
      if (!IsBlank(h))
        if (auto* p = h->get_component<SheenJumping_PickableItem>()) p->hide = true;
  showTreeEnding();
}

void SheenJumping_PlatformSpawner::showTreeEnding() {
  eng::log_info("End Tree");
  eng::Object* top = treeEndingReference.get();
  if (!top) return;
  float y = -1e30f;
  bool any = false;
  for (const Objects* branches : {&spawnedRightBranches, &spawnedLeftBranches})
    if (!branches->empty())
      if (eng::Object* b = branches->back().get()) {
        y = std::max(y, b->transform().local_position().y);
        any = true;
      }
  // Without this check the starting value of -1e30 would become the height. With no branch left
  // the tree top shows where it already is; with last branches at 7.2 and 6.8 it goes to 10.2.
  if (any) {
    const eng::Vec3 p = top->transform().local_position();
    top->transform().set_local_position({p.x, 3 + y, p.z});
  }
  top->set_active(true);
}
