#include "minigames/kits/platformer/Shared_ObstacleObject.h"

#include "engine/core/log.h"
#include "engine/data/field_binder.h"
#include "engine/physics/physics.h"
#include "engine/scene/world.h"
#include "minigames/kits/platformer/Shared_PlatformerGameManager.h"

void Shared_ObstacleObject::describe(eng::FieldBinder& b) {
  b.field("obstacleHitSound", obstacleHitSound);
  b.field("gameType", gameType);
}

void Shared_ObstacleObject::on_trigger_enter(const eng::ContactInfo& c) { Touched(c.compare_tag("Player")); }
void Shared_ObstacleObject::on_collision_enter(const eng::Collision& c) { Touched(c.compare_tag("Player")); }

void Shared_ObstacleObject::Touched(bool player) {
  if (!player || gameType != GameScript::Platformer) return;
  if (Shared_PlatformerGameManager* m = eng::world().find_first<Shared_PlatformerGameManager>()) {
    m->OnObstacleCollide(object());
  } else if (!missingLogged_) {
    missingLogged_ = true;
    eng::log_warning("Shared_ObstacleObject: no Shared_PlatformerGameManager in the scene", object()->path());
  }
}
