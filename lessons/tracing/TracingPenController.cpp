#include "lessons/tracing/TracingPenController.h"

#include "engine/core/resources.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "lessons/tracing/TracingSymbolPartController.h"

void TracingPenController::describe(eng::FieldBinder& b) {
  b.field("starExplosionTracingPref", starExplosionTracingPref);
  b.field("isAutomaticPlay", isAutomaticPlay);
}

void TracingPenController::on_first_frame() { cam = eng::handle_of(eng::Camera::main()); }

void TracingPenController::late_update() {
  if (isAutomaticPlay) return;
  const eng::Input& in = eng::Input::get();
  if (in.released()) {
    transform().set_position({-500, -500, 0});
    return;
  }
  if (!in.pointer_down()) return;
  eng::Camera* c = cam.get();
  eng::PhysicsWorld* ph = eng::physics();
  if (!c || !ph) return;
  const eng::Vec2 px = in.position();
  const eng::Vec3 w = c->screen_to_world({px.x, px.y, 0});
  eng::Collider* hit = ph->overlap_point_first({w.x, w.y});
  if (!hit) return;
  TracingDrawCheckerController* checker = hit->object()->get_component<TracingDrawCheckerController>();
  if (!checker) return;
  checker->onCollision();
  setParticle(checker->object());
}

void TracingPenController::setParticle(eng::Object* dot) {
  TracingDrawCheckerController* c = dot ? dot->get_component<TracingDrawCheckerController>() : nullptr;
  if (!c || c->getIsParticleAdded() || c->getDotIndex() % 2 != 0) return;
  c->setIsParticleAdded(true);
  if (!starExplosionTracingPref) return;
  eng::Transform* parent = particleContainer.get();
  const eng::Vec3 at = dot->transform().position();
  eng::Object* star = eng::world().instantiate(
      *starExplosionTracingPref, parent ? eng::InstantiateOptions::under(parent, false) : eng::InstantiateOptions::at(at));
  if (!star) return;
  star->transform().set_local_scale({1, 1, 1});
  star->transform().set_local_position(at);
  eng::world().destroy(star, kStarSeconds);
}

void TracingPenController::onPlayAutomatic(TracingDrawCheckerController* checker) {
  if (!checker) return;
  checker->onDrawAutomaticCollision();
  setParticle(checker->object());
}
