/*
 * Turns the frame's finger path into physics casts and tells each checkpoint it meets that it was
 * reached. Automatic play skips the casts and enters through onPlayAutomatic instead. Both ways
 * end in setParticle, where a flag kept on the checkpoint prevents a second star.
 */
#include "lessons/tracing/TracingPenController.h"

#include <vector>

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
  eng::Camera* c = cam.get();
  if (c && eng::physics()) {
    const std::vector<eng::Vec2>& way = in.frame_path();
    const auto at = [c](eng::Vec2 px) {
      const eng::Vec3 w = c->screen_to_world({px.x, px.y, 0});
      return eng::Vec2{w.x, w.y};
    };
    // A path of one point gives the loop below no segment, so it is cast as a zero-length one; an
    // empty path casts nothing.
    if (way.size() == 1) sweep(at(way[0]), at(way[0]));
    for (size_t i = 1; i < way.size(); ++i) sweep(at(way[i - 1]), at(way[i]));
  }
  // Parked after the sweeps, so movement in the release frame still counts.
  if (in.released()) transform().set_position({-500, -500, 0});
}

void TracingPenController::sweep(eng::Vec2 from, eng::Vec2 to) {
  eng::PhysicsWorld* ph = eng::physics();
  // Every reached checkpoint is disabled for good, so this ends within a stroke's checkpoints.
  while (true) {
    // Recomputed on each pass because from advances to the last hit: going from x 0 to 10 with a
    // hit at 4, the next cast covers 4 to 10.
    const eng::Vec2 d = to - from;
    TracingDrawCheckerController* checker = nullptr;
    for (const eng::RaycastHit& h : ph->raycast_all(from, d, d.magnitude())) {
      // Hits on objects without a checkpoint component are passed over, so other colliders on the
      // path do not end the search.
      checker = h.object() ? h.object()->get_component<TracingDrawCheckerController>() : nullptr;
      if (checker) {
        from = h.point;
        break;
      }
    }
    if (!checker) return;
    checker->onCollision();
    setParticle(checker->object());
    if (!checker->getIsDisabled()) return;  // ignored: nothing opened
  }
}

void TracingPenController::setParticle(eng::Object* dot) {
  TracingDrawCheckerController* c = dot ? dot->get_component<TracingDrawCheckerController>() : nullptr;
  // Indices 0, 2 and 4 burst, 1 and 3 do not. The flag is set before the prefab is tested, so a
  // checkpoint is marked even when there is no star to show.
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
