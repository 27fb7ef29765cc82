/*
 * Turns the kit's pick and end events into hive effects, and gives the log spawner a trigger
 * action that writes to the log. Both hive handlers start from the same player position, and each
 * effect checks its own handle, so a scene that leaves one out still gets the others.
 */
#include "minigames/kits/samples/PlatformerSampleDrivers.h"

#include <string>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "minigames/kits/hive/Hive.h"
#include "minigames/kits/hive/HiveController.h"
#include "minigames/kits/platformer/Shared_SlicedPlatformSpawner.h"

void KitSampleHiveDriver::describe(eng::FieldBinder& b) {
  b.field("player", player);
  b.field("flagParticle", flagParticle);
  b.field("itemSpawner", itemSpawner);
  b.field("hiveController", hiveController);
  b.field("particleColor", particleColor);
}

// Without a player the effects start at the driver's own object.
eng::Vec3 KitSampleHiveDriver::PlayerPosition() const {
  const eng::Transform* p = player.get();
  return p ? p->position() : transform().position();
}

void KitSampleHiveDriver::OnItemPicked() {
  const eng::Vec3 at = PlayerPosition();
  if (const eng::Object* tmpl = flagParticle.get()) {
    eng::Object* f = eng::world().instantiate(*tmpl, eng::InstantiateOptions::at(at));
    // The template may be kept inactive in the scene, so the copy is activated explicitly.
    f->set_active(true);
  }
  if (CollectedItemSpawnerUI* s = itemSpawner.get())
    if (eng::Camera* c = eng::Camera::main()) {
      // The UI item needs a screen point, so without a main camera only this part is skipped.
      const eng::Vec3 px = c->world_to_screen(at);
      s->itemCollected({px.x, px.y}, particleColor);
    }
}

void KitSampleHiveDriver::OnGameEnd() {
  const eng::Vec3 at = PlayerPosition();
  if (HiveController* h = hiveController.get()) h->OnCollect({at.x, at.y}, 1.0f, particleColor);
}

void KitSampleLogTrigger::on_first_frame() {
  Shared_SlicedPlatformSpawner* s = eng::world().find_first<Shared_SlicedPlatformSpawner>();
  if (!s) {
    eng::log_warning("KitSampleLogTrigger: no Shared_SlicedPlatformSpawner in the scene", path());
    return;
  }
  // The action captures nothing, so it does not depend on this component's lifetime.
  s->SetupPlatformTrigger([](eng::Object* log) {
    if (log) eng::log_info("Log entered " + log->name());
  });
}
