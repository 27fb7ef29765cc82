/*
 * Fills a segment with one letter or obstacle, reports the character's passage and sets off the
 * finish. The manager calls Esta on a segment it lays during play, and the content follows after a
 * short delay. Entering a trigger leads to Pass, which asks the manager for the next segment and,
 * after the goal, stops the character and starts the end routine. The static flags
 * finishedCollecting and passedLastPlatform are shared by all segments, so each one reacts to them
 * in its own physics step.
 */
#include "minigames/kits/sliding/SlidingPlatformController.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/sliding/SlidingCameraConroller.h"
#include "minigames/kits/sliding/SlidingGameManager.h"
#include "minigames/kits/sliding/SlidingItems.h"
#include "minigames/kits/sliding/SlidingPlayer.h"

void SlidingPlatformController::describe(eng::FieldBinder& b) {
  b.field("spawnPoint1", spawnPoint1);
  b.field("Obs", Obs);
  b.field("Flag", Flag);
  b.field("focusPoint", focusPoint);
  b.field("passed", passed);
  b.field("_collider2D", _collider2D);
  b.field("stopPlayerException", stopPlayerException);
  b.field("count", count);
}

// "Stablish" and "blockPlatforms" are requested through invoke by these strings, so they must stay
// registered under the same names.
void SlidingPlatformController::reflect(eng::ClassBuilder<SlidingPlatformController>& b) {
  b.method("Esta", &SlidingPlatformController::Esta)
      .method("Stablish", &SlidingPlatformController::Stablish)
      .method("blockPlatforms", &SlidingPlatformController::blockPlatforms)
      .method("Pass", &SlidingPlatformController::Pass);
}

void SlidingPlatformController::Esta() { invoke("Stablish", 0.1f); }

// With obstacles available, one draw in three places an obstacle and two place a letter. If the
// manager has no letter to give, the segment stays empty.
void SlidingPlatformController::Stablish() {
  eng::Transform* at = spawnPoint1.get();
  if (!at) at = &transform();
  const int r = eng::random().range_int(0, 3);
  if (r == 1 && !Obs.empty()) {
    PlaceObstacle(static_cast<size_t>(eng::random().range_int(0, static_cast<int>(Obs.size()))), at, {0, 0, 0});
    return;
  }
  PlaceLetter(at, {0, 0, 0});
}

SlidingObstacle* SlidingPlatformController::PlaceObstacle(size_t k, eng::Transform* at, eng::Vec3 local) {
  SlidingObstacle* tmpl = k < Obs.size() ? Obs[k].get() : nullptr;
  if (!tmpl || !at) return nullptr;
  SlidingObstacle* o = eng::world().instantiate(*tmpl, eng::InstantiateOptions::under(at));
  if (!o) return nullptr;
  o->transform().set_local_position(local);
  // The copy needs the manager to find the character it knocks back and the source for its hit
  // sound.
  o->mngr = mngr;
  o->object()->set_active(true);
  SOInstan.emplace_back(o);
  return o;
}

SlidingCollectableItem* SlidingPlatformController::PlaceLetter(eng::Transform* at, eng::Vec3 local) {
  SlidingGameManager* m = mngr.get();
  SlidingCollectableItem* tmpl = m ? m->GetItem() : nullptr;
  if (!tmpl || !at) return nullptr;
  SlidingCollectableItem* item = eng::world().instantiate(*tmpl, eng::InstantiateOptions::under(at));
  if (!item) return nullptr;
  item->transform().set_local_position(local);
  item->mngr = mngr;
  item->object()->set_active(true);
  Instan.emplace_back(item);
  return item;
}

// Runs for each segment at every step, so unpassed segments repeat the focus request until they
// are entered. The Flag appears even when there is no focus point.
void SlidingPlatformController::on_physics_step() {
  if (eng::Collider* c = _collider2D.get()) c->set_trigger(!passedLastPlatform);
  if (passed || !SlidingGameManager::finishedCollecting) return;
  if (eng::Object* f = Flag.get()) f->set_active(true);
  eng::Transform* fp = focusPoint.get();
  if (!fp) return;
  fp->set_parent(&transform());
  if (eng::Camera* cam = eng::Camera::main())
    if (SlidingCameraConroller* follower = cam->object()->get_component<SlidingCameraConroller>()) follower->focus(fp);
}

void SlidingPlatformController::on_trigger_enter(const eng::ContactInfo& c) {
  if (c.name().find("SlidingCharacter") == std::string::npos) return;
  Pass();
}

void SlidingPlatformController::Pass() {
  if (!passed) {
    // Set before PassPlatform so that a further trigger entry cannot lay a second segment.
    passed = true;
    if (SlidingGameManager* m = mngr.get()) m->PassPlatform();
  }
  // Outside the passed check: a segment first entered before the goal can still begin the finish
  // when another of its triggers is entered afterwards.
  if (!SlidingGameManager::finishedCollecting) return;
  if (!stopPlayerException)
    if (SlidingPlayer* p = eng::world().find_first<SlidingPlayer>()) p->StopPlayer();
  invoke("blockPlatforms", 0.3f);
  if (SlidingGameManager* m = mngr.get()) start_routine(m->showEndScreen());
}

void SlidingPlatformController::on_enable() {
  if (!SlidingGameManager::finishedCollecting) return;
  eng::log_info("stop");
  if (SoundManager* s = SoundManager::Ins.get()) s->StopASBackeGroundMusic();
}

// Handles whose objects are already gone give null and are skipped. The lists are emptied so that
// a second disable has nothing to destroy; enabling the segment again does not refill it, as only
// Esta does that.
void SlidingPlatformController::on_disable() {
  for (auto& h : Instan)
    if (SlidingCollectableItem* i = h.get()) eng::world().destroy(i->object());
  for (auto& h : SOInstan)
    if (SlidingObstacle* o = h.get()) eng::world().destroy(o->object());
  Instan.clear();
  SOInstan.clear();
}
