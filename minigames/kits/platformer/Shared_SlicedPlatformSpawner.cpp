/*
 * Keeps a row of logs running toward -x ahead of the camera. Each frame the camera's position is
 * tested against coveredDistance, and at most one log is made per frame. SpawnPlatform then works
 * in a fixed order: copy, stretch, advance coveredDistance, place, move the children to the new
 * ends, add an item. coveredDistance and prevLogLength carry over from log to log, so changing
 * either mid-run shifts every later log.
 */
#include "minigames/kits/platformer/Shared_SlicedPlatformSpawner.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/world.h"
#include "minigames/kits/effects/Behaviours.h"
#include "minigames/kits/effects/Shared_PickableItem.h"

void Shared_SlicedPlatformSpawner::describe(eng::FieldBinder& b) {
  b.field("coveredDistance", coveredDistance);
  b.field("coverThreshHold", coverThreshHold);
  b.field("minExtraLength", minExtraLength);
  b.field("maxExtraLength", maxExtraLength);
  b.field("garbageSize", garbageSize);
  b.field("platformType", platformType);
  b.field("slicedPlatformPrefabs", slicedPlatformPrefabs);
  b.field("platformContainer", platformContainer);
  b.field("doNotSpawnItems", doNotSpawnItems);
  b.field("itemSpawnPosition", itemSpawnPosition);
  b.field("itemScale", itemScale);
  b.field("itemSpawnChance", itemSpawnChance);
  b.field("goodItemSpawnChance", goodItemSpawnChance);
  b.field("spawnAnExtraItemRandomlyInTheMiddle", spawnAnExtraItemRandomlyInTheMiddle);
  b.field("pickableItemPrefab", pickableItemPrefab);
  b.field("obstaclePrefabs", obstaclePrefabs);
  b.field("Notes", Notes);
}

// Gives the bag its size as well as its contents. Until this has run the size is 0 and a draw
// returns -1.
void Shared_SlicedPlatformSpawner::RefillIndexesArray() { remainingIndexes.Refill(VariationCountOf(pickableItemPrefab.get())); }

// Only logs spawned after this call receive the action, because it is handed over at the end of
// SpawnPlatform.
void Shared_SlicedPlatformSpawner::SetupPlatformTrigger(std::function<void(eng::Object*)> a) {
  onTriggerEnterEvent = std::move(a);
  setupEvent = true;
}

void Shared_SlicedPlatformSpawner::on_first_frame() {
  // The camera is looked up once. While the handle is empty NextPlatformDue is false and nothing
  // spawns.
  if (eng::Camera* c = eng::Camera::main()) mainCamera = eng::Handle<eng::Transform>(&c->transform());
  if (!doNotSpawnItems && pickableItemPrefab.get()) RefillIndexesArray();
}

void Shared_SlicedPlatformSpawner::update() {
  // With the defaults 19 and 15 the first log is due once the camera's |x| exceeds 4. The absolute
  // value makes the direction of travel irrelevant.
  if (NextPlatformDue(mainCamera.get(), coveredDistance, coverThreshHold)) SpawnPlatform();
}

void Shared_SlicedPlatformSpawner::SpawnPlatform() {
  eng::Object* log = SpawnFirstTemplate(slicedPlatformPrefabs, platformContainer.get(), missingLogged_,
                                        "Shared_SlicedPlatformSpawner: no log template", *object());
  if (!log) return;
  // With garbageSize 3, adding the fifth log destroys the first, so four stay alive.
  AddToGarbageList(garbage, garbageSize, log);

  const int extra = eng::random().range_int(minExtraLength, maxExtraLength);
  // Fallback length for a template without a sprite renderer; otherwise the stretched sprite's own
  // width replaces it below.
  float len = 12.0f + static_cast<float>(extra);
  if (eng::SpriteRenderer* r = log->get_component<eng::SpriteRenderer>()) {
    r->size = {r->size.x + static_cast<float>(extra), r->size.y};
    len = r->size.x;
    if (eng::BoxCollider* c = log->get_component<eng::BoxCollider>()) c->set_size(r->size);
  }
  // Half of each neighbour plus the gap gives the distance between centres. From 19 with no
  // previous log, a 16-unit log lands at 19 + 0 + 8 + 2 = 29 and a following 12-unit one at 29 + 8
  // + 6 + 2 = 45; their facing ends are at 37 and 39.
  coveredDistance += prevLogLength * 0.5f + len * 0.5f + 2.0f;
  prevLogLength = len;
  eng::Transform& lt = log->transform();
  lt.set_local_position({-coveredDistance, lt.local_position().y, lt.local_position().z});

  if (platformType == PlatformType::CrocodilePlatformerLog) {
    // Half the added length, since a centred log grows equally at both ends: a length of 16 gives
    // a shift of 2.
    const float shift = (len - 12.0f) * 0.5f;
    std::vector<eng::Transform*> kids = lt.children();
    if (kids.size() > 1) {
      const eng::Vec3 p = kids[1]->local_position();
      kids[1]->set_local_position({p.x - shift, -0.64f, p.z});
    }
    if (kids.size() > 2) {
      const eng::Vec3 p = kids[2]->local_position();
      kids[2]->set_local_position({p.x + shift, -0.64f, p.z});
    }
    // The anchor is moved while still a child of the log, because the shift is in the log's local
    // space. Its x is also written to itemSpawnPosition, overwriting the configured value for this
    // log's item.
    if (!kids.empty()) {
      const eng::Vec3 p = kids[0]->local_position();
      kids[0]->set_local_position({p.x + shift, 0.388f, p.z});
      itemSpawnPosition.x = p.x + shift;
      kids[0]->set_parent(platformContainer.get(), true);
    }
  }

  const float r1 = eng::random().value();
  // A chance of 0.3 needs a draw above 0.7.
  if (r1 > 1.0f - itemSpawnChance && !doNotSpawnItems) {
    const float r2 = eng::random().value();
    // With no obstacles listed, each item that passes the first draw is a pickup, whatever
    // goodItemSpawnChance says.
    if (r2 > 1.0f - goodItemSpawnChance || obstaclePrefabs.empty()) {
      if (eng::Object* it = pickableItemPrefab.get()) {
        eng::Object* o = eng::world().instantiate(*it, eng::InstantiateOptions::under(&lt));
        o->set_active(true);
        o->transform().set_local_scale({itemScale.x, itemScale.y, 0.0f});
        if (Shared_PickableItem* item = o->get_component<Shared_PickableItem>()) {
          item->SetupItem(GenerateRandomIndexForVariation(), true);
          item->isPlatformer = true;
        }
        const bool middle = eng::random().value() >= 0.5f && spawnAnExtraItemRandomlyInTheMiddle;
        const eng::Vec2 at = middle ? eng::Vec2{0.0f, 1.2f} : itemSpawnPosition;
        o->transform().set_local_position({at.x, at.y, o->transform().local_position().z});
      }
    } else {
      const size_t k = static_cast<size_t>(eng::random().range_int(0, static_cast<int>(obstaclePrefabs.size())));
      if (eng::Object* ot = obstaclePrefabs[k].get()) {
        eng::Object* o = eng::world().instantiate(*ot, eng::InstantiateOptions::under(&lt));
        o->set_active(true);
        // Obstacles sit between the log's centre and 2 units toward -x.
        o->transform().set_local_position({-2.0f * eng::random().value(), 0.0f, o->transform().local_position().z});
      }
    }
  }
  if (setupEvent)
    if (OnTriggerEnterInvoke* relay = log->get_component<OnTriggerEnterInvoke>()) relay->method = onTriggerEnterEvent;
}
