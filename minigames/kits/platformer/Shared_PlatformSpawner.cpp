/*
 * Lays platforms ahead of the camera and gives some of them a pickup or an obstacle as a child.
 * update asks for at most one platform per frame, once the camera nears the covered end;
 * SpawnPlatform copies the template, places it at that end, moves the end on and then draws for an
 * item. on_first_frame has to come first, since it finds the camera, without which nothing is due,
 * and recognises rope templates. The hideAll flag links HideAllSpawnedItems with the pickups
 * spawned after it.
 */
#include "minigames/kits/platformer/Shared_PlatformSpawner.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/world.h"
#include "minigames/kits/effects/Shared_LetterVanish.h"
#include "minigames/kits/effects/Shared_PickableItem.h"
#include "minigames/kits/platformer/Shared_Platform.h"
#include "minigames/kits/platformer/Shared_Rope.h"
#include "minigames/kits/platformer/Shared_RopeSwingController.h"

// Defined here and not inline in PlatformSpawning.h, so that header needs no include of
// Shared_PickableItem.
int VariationCountOf(const eng::Object* pickupTemplate) {
  const Shared_PickableItem* p = pickupTemplate ? pickupTemplate->get_component<Shared_PickableItem>() : nullptr;
  return p ? p->GetVariationCount() : 0;
}

void Shared_PlatformSpawner::describe(eng::FieldBinder& b) {
  b.field("coveredDistance", coveredDistance);
  b.field("coverThreshHold", coverThreshHold);
  b.field("garbageSize", garbageSize);
  b.field("platformPrefabs", platformPrefabs);
  b.field("platformContainer", platformContainer);
  b.field("doNotSpawnItems", doNotSpawnItems);
  b.field("itemSpawnPosition", itemSpawnPosition);
  b.field("itemScale", itemScale);
  b.field("itemSpawnChance", itemSpawnChance);
  b.field("goodItemSpawnChance", goodItemSpawnChance);
  b.field("randomize", randomize);
  b.field("useSecondarySpawnPosition", useSecondarySpawnPosition);
  b.field("SecondaryItemSpawnPosition", SecondaryItemSpawnPosition);
  b.field("pickableItemPrefab", pickableItemPrefab);
  b.field("obstaclePrefabs", obstaclePrefabs);
  b.field("useCustomSpawnPosForObstacle", useCustomSpawnPosForObstacle);
  b.field("obstacleSpawnPos", obstacleSpawnPos);
  b.field("inverseDirection", inverseDirection);
  b.field("OnPlatformSpawn", OnPlatformSpawn);
}

void Shared_PlatformSpawner::reflect(eng::ClassBuilder<Shared_PlatformSpawner>& b) {
  b.method("HideAllSpawnedItems", &Shared_PlatformSpawner::HideAllSpawnedItems)
      .method("SpawnPlatform", &Shared_PlatformSpawner::SpawnPlatform);
}

void Shared_PlatformSpawner::RefillIndexesArray() { remainingIndexes.Refill(VariationCountOf(pickableItemPrefab.get())); }

int Shared_PlatformSpawner::GenerateRandomIndexForVariation() { return remainingIndexes.Draw(); }

void Shared_PlatformSpawner::on_first_frame() {
  hideAll = false;
  if (eng::Camera* c = eng::Camera::main()) mainCamera = eng::Handle<eng::Transform>(&c->transform());
  eng::Object* first = platformPrefabs.empty() ? nullptr : platformPrefabs.front().get();
  // Testing the first template is enough, because SpawnPlatform copies no other.
  if (first && first->get_component<Shared_Rope>()) platformType = PlatformType::RopeSwing;
  if (!doNotSpawnItems && pickableItemPrefab.get()) RefillIndexesArray();
}

void Shared_PlatformSpawner::update() {
  // With coveredDistance 30 and coverThreshHold 10, a camera at x -21 gives 21 - 30 = -9, which is
  // above -10, so a platform is due; at x -19 the result is -11 and none is.
  if (NextPlatformDue(mainCamera.get(), coveredDistance, coverThreshHold)) SpawnPlatform();
}

void Shared_PlatformSpawner::AddToGarbage(eng::Object* o) { AddToGarbageList(garbage, garbageSize, o); }

void Shared_PlatformSpawner::SpawnPlatform() {
  eng::Object* p = SpawnFirstTemplate(platformPrefabs, platformContainer.get(), missingLogged_,
                                      "Shared_PlatformSpawner: no platform template", *object());
  if (!p) return;
  if (platformType == PlatformType::RopeSwing)
    if (Shared_Rope* rope = p->get_component<Shared_Rope>())
      if (Shared_RopeSwingController* swing = eng::world().find_first<Shared_RopeSwingController>())
        swing->AddNextRope(rope->ropeEnd.get());
  // The oldest platform is removed before p joins the list, so the new one cannot be the one
  // destroyed, even with garbageSize 0.
  AddToGarbage(p);

  const Shared_Platform* plat = p->get_component<Shared_Platform>();
  // Uses the distance from before the increase below: with coveredDistance 20 and coverDistance 8
  // this platform goes to local x -20 and the next to -28, or to 20 and 28 with inverseDirection.
  p->transform().set_local_position(
      {inverseDirection ? coveredDistance : -coveredDistance, plat ? plat->spawnHeight : 0.0f, p->transform().local_position().z});
  // The covered end moves only here, so the template needs a Shared_Platform with a positive
  // coverDistance; without it the test in update would stay true and platforms would pile up in
  // one place.
  if (plat) coveredDistance += plat->coverDistance;

  const float r1 = eng::random().value();
  if (r1 > 1.0f - itemSpawnChance && !doNotSpawnItems) {
    const float r2 = eng::random().value();
    // An obstacle also needs three earlier pickup turns. After those, with goodItemSpawnChance
    // 0.75, a draw of 0.2 gives an obstacle and 0.3 a pickup.
    if (r2 <= 1.0f - goodItemSpawnChance && spawnCorrect >= 3 && !obstaclePrefabs.empty()) {
      const size_t k = static_cast<size_t>(eng::random().range_int(0, static_cast<int>(obstaclePrefabs.size())));
      if (eng::Object* ot = obstaclePrefabs[k].get()) {
        eng::Object* o = eng::world().instantiate(*ot, eng::InstantiateOptions::under(&p->transform()));
        o->set_active(true);
        // Without a custom position the obstacle lands at a random local x between -2 and 0.
        const eng::Vec2 at = useCustomSpawnPosForObstacle ? obstacleSpawnPos : eng::Vec2{-2.0f * eng::random().value(), 0.0f};
        o->transform().set_local_position({at.x, at.y, o->transform().local_position().z});
      }
    } else {
      // The turn counts even when there is no pickup template, so obstacles still become possible
      // after three turns.
      spawnCorrect += 1;
      if (eng::Object* it = pickableItemPrefab.get()) {
        eng::Object* o = eng::world().instantiate(*it, eng::InstantiateOptions::under(&p->transform()));
        o->set_active(true);
        o->transform().set_local_scale({itemScale.x, itemScale.y, 0.0f});
        if (Shared_PickableItem* item = o->get_component<Shared_PickableItem>()) {
          item->SetupItem(GenerateRandomIndexForVariation(), true);
          item->isPlatformer = true;
        }
        const float x = randomize ? itemSpawnPosition.x * eng::random().value() : itemSpawnPosition.x;
        // The secondary position is taken for about half the pickups and lends only its y; x comes
        // from itemSpawnPosition either way.
        const bool secondary = useSecondarySpawnPosition && eng::random().value() > 0.5f;
        o->transform().set_local_position({x, secondary ? SecondaryItemSpawnPosition.y : itemSpawnPosition.y, o->transform().local_position().z});
        // HideAllSpawnedItems reaches only pickups that exist when it runs, so later ones must be
        // made to vanish here.
        if (hideAll)
          if (Shared_LetterVanish* v = o->get_component<Shared_LetterVanish>()) v->Vanish();
      }
    }
  }
  // Invoked last, so listeners find the platform placed and filled; a missing template returns
  // earlier and invokes nothing.
  OnPlatformSpawn.invoke();
}

void Shared_PlatformSpawner::HideAllSpawnedItems() {
  hideAll = true;
  // The search covers the whole world, so letters that this spawner did not make vanish too.
  for (Shared_LetterVanish* v : eng::world().find_all<Shared_LetterVanish>()) v->Vanish();
}
