/*
 * Deals out groups of props in random order and places each group where the platform spawner has
 * got to. SpawnProps is the entry point: index walks through combinationProps, and Shuffle
 * reorders the list at the first frame and again once it is used up. SpawnPropsAtPosition does the
 * copying and draws item variations from a bag that lasts across calls.
 */
#include "minigames/kits/platformer/Shared_PropSpawner.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/world.h"
#include "minigames/kits/effects/Shared_PickableItem.h"
#include "minigames/kits/platformer/Shared_Platform.h"
#include "minigames/kits/platformer/Shared_PlatformSpawner.h"

void Shared_PropSpawner::Prop::describe(eng::FieldBinder& b) {
  b.field("prefab", prefab);
  b.field("positionOffset", positionOffset);
  b.field("spawnPickableItem", spawnPickableItem);
  b.field("itemSpawnOffset", itemSpawnOffset);
}

void Shared_PropSpawner::CombinationProps::describe(eng::FieldBinder& b) { b.field("combinations", combinations); }

void Shared_PropSpawner::describe(eng::FieldBinder& b) {
  b.field("combinationProps", combinationProps);
  b.field("itemPrefab", itemPrefab);
  b.field("destroyAfter20Seconds", destroyAfter20Seconds);
  b.field("spawnEveryCall", spawnEveryCall);
}

void Shared_PropSpawner::on_first_frame() {
  platformSpawner = eng::Handle<Shared_PlatformSpawner>(eng::world().find_first<Shared_PlatformSpawner>());
  Shuffle();
}

// Each entry is moved out beside a random key, sorted and moved back. Keys 0.7, 0.2, 0.5 for A, B,
// C give the order B, C, A. The comparison looks at the key alone, since CombinationProps has no
// ordering of its own.
void Shared_PropSpawner::Shuffle() {
  std::vector<std::pair<float, CombinationProps>> keyed;
  for (CombinationProps& c : combinationProps) keyed.emplace_back(eng::random().value(), std::move(c));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  combinationProps.clear();
  for (auto& k : keyed) combinationProps.push_back(std::move(k.second));
}

void Shared_PropSpawner::SpawnProps() {
  // A call dropped here leaves index alone, so the combination is delayed, not lost.
  if (!spawnEveryCall && eng::random().value() < 0.4f) return;
  // With three combinations, three calls place entries 0, 1 and 2, the fourth only reshuffles and
  // the fifth places entry 0 of the new order. An empty list takes the else branch each time.
  if (index < static_cast<int>(combinationProps.size())) {
    float x = 0.0f;
    if (Shared_PlatformSpawner* s = platformSpawner.get()) {
      x = s->coveredDistance;
    } else if (!missingLogged_) {
      missingLogged_ = true;
      eng::log_warning("Shared_PropSpawner: no Shared_PlatformSpawner in the scene", object()->path());
    }
    SpawnPropsAtPosition(index, x);
    index += 1;
  } else {
    Shuffle();
    index = 0;
  }
}

void Shared_PropSpawner::SpawnPropsAtPosition(int i, float posX) {
  if (i < 0 || i >= static_cast<int>(combinationProps.size())) return;
  for (const Prop& p : combinationProps[static_cast<size_t>(i)].combinations) {
    eng::Object* tmpl = p.prefab.get();
    // A missing template skips this prop only; the rest of the combination is still placed.
    if (!tmpl) continue;
    eng::Object* prop = eng::world().instantiate(*tmpl, eng::InstantiateOptions::under(&transform()));
    prop->set_active(true);
    const Shared_PlatformProp* pp = prop->get_component<Shared_PlatformProp>();
    // With a covered distance of 19 and an offset of (2, 0.5), a prop whose spawnHeight is 1.5
    // lands at (21, 2). Without a Shared_PlatformProp the height counts as 0. The copy keeps its
    // own z.
    const eng::Vec3 at{posX + p.positionOffset.x, (pp ? pp->spawnHeight : 0.0f) + p.positionOffset.y, prop->transform().position().z};
    prop->transform().set_position(at);
    if (p.spawnPickableItem)
      if (eng::Object* it = itemPrefab.get()) {
        eng::Object* item = eng::world().instantiate(*it);
        item->set_active(true);
        // Parented first and positioned afterwards, so the item's final place is measured from the
        // prop's spot.
        item->transform().set_parent(&prop->transform(), true);
        item->transform().set_position({at.x + p.itemSpawnOffset.x, at.y + p.itemSpawnOffset.y, item->transform().position().z});
        // The bag is filled from the template's variation count at the first item only. Refilling
        // on each call would forget which variations were already drawn.
        if (!bagFilled_) {
          bagFilled_ = true;
          remainingIndexes.Refill(VariationCountOf(it));
        }
        if (Shared_PickableItem* pi = item->get_component<Shared_PickableItem>()) pi->SetupItem(remainingIndexes.Draw(), true);
      }
    if (destroyAfter20Seconds) eng::world().destroy(prop, 20.0f);
  }
}
