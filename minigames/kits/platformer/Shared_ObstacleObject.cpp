/*
 * Both contact callbacks reduce the contact to one question, whether the player touched, and pass
 * the answer to Touched. That picks a manager type by gameType, and Report hands this obstacle to
 * the manager's OnObstacleCollide, which decides what the hit means.
 */
#include "minigames/kits/platformer/Shared_ObstacleObject.h"

#include <string>

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/world.h"
#include "minigames/kits/platformer/Shared_PlatformerGameManager.h"

void Shared_ObstacleObject::describe(eng::FieldBinder& b) {
  b.field("obstacleHitSound", obstacleHitSound);
  b.field("gameType", gameType);
}

void Shared_ObstacleObject::on_trigger_enter(const eng::ContactInfo& c) { Touched(c.compare_tag("Player")); }
void Shared_ObstacleObject::on_collision_enter(const eng::Collision& c) { Touched(c.compare_tag("Player")); }

namespace {
// `what` names the missing manager in the log.
template <class Manager>
void Report(eng::Object* self, bool& missingLogged, const char* what) {
  // The search runs at each touch and keeps no pointer, so a manager that appears later is still
  // found.
  if (Manager* m = eng::world().find_first<Manager>()) {
    m->OnObstacleCollide(self);
  } else if (!missingLogged) {
    // The flag belongs to one obstacle, so two obstacles without a manager log one line each.
    missingLogged = true;
    eng::log_warning(std::string("Shared_ObstacleObject: no ") + what + " in the scene", self->path());
  }
}
}  // namespace

void Shared_ObstacleObject::Touched(bool player) {
  if (!player) return;
  if (gameType == GameScript::Platformer)
    Report<Shared_PlatformerGameManager>(object(), missingLogged_, Shared_PlatformerGameManager::kTypeName);
  if (gameType == GameScript::LamBalloon)
    Report<kits::IObstacleHits>(object(), missingLogged_, "Lam_BalloonGameManager");
}
