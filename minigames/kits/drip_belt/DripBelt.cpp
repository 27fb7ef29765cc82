/*
 * Moves the pieces of a belt game one step at a time: the holder, the drops, the rollers and the
 * containers. The functions keep no state between calls, so the caller passes in the objects and
 * the speed, and repeats the per-frame ones itself. Filling a batch only picks slots and the right
 * answer; the callback does the placing.
 */
#include "minigames/kits/drip_belt/DripBelt.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace drip_belt {

void FollowPointer(eng::Transform* holder) {
  eng::Camera* cam = eng::Camera::main();
  if (!holder || !cam) return;
  // Clamped in pixels before the conversion, so a pointer outside the window cannot pull the
  // holder past the screen edge.
  const float x = eng::clamp(eng::Input::get().position().x, 0.0f, static_cast<float>(eng::Screen::width()));
  const eng::Vec3 w = cam->screen_to_world({x, 0, 0});
  // Both ends share the holder's y, so only x moves. A frame of 0.02 s covers 20 * 0.02 = 0.4 of
  // the remaining gap.
  const eng::Vec2 p = eng::lerp(holder->position().xy(), eng::Vec2{w.x, holder->position().y}, 20 * eng::Time::dt());
  holder->set_position({p.x, p.y, 0});
}

void SpawnDrop(const eng::Prefab& drop, eng::Transform* pool, eng::Vec2 at, float force) {
  if (!pool) return;
  eng::Object* d = eng::world().instantiate(drop, eng::InstantiateOptions::under(pool, true));
  if (!d) return;
  d->transform().set_position({at.x, at.y, 0});
  // Bodies are gathered before any is moved, so reparenting does not disturb the search. The
  // duplicate check keeps a body from being pushed twice.
  std::vector<eng::RigidBody*> bodies;
  if (eng::RigidBody* rb = d->get_component<eng::RigidBody>()) bodies.push_back(rb);
  for (eng::RigidBody* rb : d->get_components_in_children<eng::RigidBody>())
    if (std::find(bodies.begin(), bodies.end(), rb) == bodies.end()) bodies.push_back(rb);
  for (eng::RigidBody* rb : bodies) {
    if (rb->object() != d) rb->transform().set_parent(pool, true);
    rb->add_force({0, -force}, eng::ForceMode::Impulse);
  }
  // Comes last: the child bodies belong to the pool by now and outlive the drop they came in.
  eng::world().destroy(d);
}

void TurnRollers(const std::vector<eng::Handle<eng::Transform>>& rollers, float speed) {
  for (const auto& h : rollers)
    if (eng::Transform* r = h.get()) {
      const eng::Vec3 e = r->local_euler_angles();
      // Turn per frame is scaled by time: at speed 1, a 0.02 s frame adds 25.4 to z. Rotation on x
      // and y is reset to 0.
      r->set_local_euler_angles({0, 0, e.z + eng::Time::dt() * 1270 * speed});
    }
}

void Slide(eng::Object* container, float speed) {
  if (!container) return;
  const eng::Vec3 p = container->transform().position();
  container->transform().set_position({p.x + eng::Time::dt() * -18 * speed, p.y, 0});
}

void FillBatch(eng::Object& box, int n, const std::function<void(eng::Transform*, bool)>& place,
               const std::string& what) {
  n = eng::clamp(n, 1, 5);
  // Drawn once for the whole batch, so one index marks the right item. For n = 3 and r = 1, slots
  // 0, 1 and 2 get false, true, false.
  const int r = eng::random().range_int(0, n);
  auto slot = [&](int k) -> eng::Transform* {
    if (k < box.transform().child_count()) return box.transform().child(k);
    eng::log_warning_once(what + ":slot", what + " container has no slot " + std::to_string(k), box.path());
    return nullptr;
  };
  if (n == 1) {
    place(slot(0), true);
  } else if (n == 2) {
    place(slot(0), r == 0);
    // The slot is chosen separately from the answer: r == 1 makes the second item right whether it
    // sits on slot 1 or 2.
    place(slot(eng::random().value() < 0.5f ? 2 : 1), r == 1);
  } else {
    for (int k = 0; k < n; ++k) place(slot(k), k == r);
  }
}

}  // namespace drip_belt
