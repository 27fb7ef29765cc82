/*
 * Gives the items of the catch games their color, drift, throw and timed cloning. The components
 * do not call one another; they work through the engine's sprites, rigid bodies, tweens and random
 * source. FloatBubble and ForceIn3d wait for an outside call before they set anything moving,
 * while EggType acts on its first frame and SSpawns runs on every update.
 */
#include "minigames/kits/catch/CatchItems.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"

// ---- EggType ----

void EggType::describe(eng::FieldBinder& b) {
  b.field("type", type);
  b.field("ChangeColor", ChangeColor);
  b.field("color", color);
}

void EggType::on_first_frame() {
  if (!ChangeColor) return;
  if (eng::SpriteRenderer* r = object()->get_component<eng::SpriteRenderer>()) r->color = color;
}

// ---- FloatBubble ----

void FloatBubble::describe(eng::FieldBinder& b) {
  b.field("IsStartMove", IsStartMove);
  b.field("targetPoint", targetPoint);
  b.field("Index", Index);
  b.field("Dir", Dir);
}

void FloatBubble::MoveToEndPos(eng::Transform* ToPos1, const std::vector<eng::Handle<eng::Transform>>& ToPos2) {
  // The running drift routine reads this list afresh at each nudge, so a later call redirects the
  // bubble even though Index is not drawn again. If the new list is too short for Index, the pull
  // stops and the random push goes on.
  targetPoint = ToPos2;
  if (IsStartMove) return;
  const int n = static_cast<int>(ToPos2.size());
  if (n == 1) {
    Index = 0;
  } else if (n > 1) {
    // Draws until the index differs from the current one, which needs at least two targets to end.
    // With n = 3 and Index = 1 the result is 0 or 2.
    int i = Index;
    while (i == Index) i = eng::random().range_int(0, n);
    Index = i;
  }
  if (ToPos1) {
    const eng::Vec3 p = ToPos1->position();
    eng::tweens().move(transform(), {p.x, p.y, 0.0f}, 1.5f);
  }
  // The full scale is saved before the shrink because the tween needs it as its end value.
  const eng::Vec3 s = transform().local_scale();
  transform().set_local_scale(s * 0.1f);
  eng::tweens().scale(transform(), s, 2.0f);
  StartNudgeBubbel();
  IsStartMove = true;
}

void FloatBubble::StartNudgeBubbel() { start_routine(NudgeBubbel()); }

eng::Routine FloatBubble::NudgeBubbel() {
  while (true) {
    const eng::Vec2 v = eng::random().inside_unit_circle() * 100.0f;
    // The random part never pushes right or down; only the pull toward the target can. With v =
    // (30, -40) the push is (-30, 40), and a target 6 to the right and 3 below adds (2, -1),
    // giving (-28, 39).
    eng::Vec2 push{-std::fabs(v.x), std::fabs(v.y)};
    eng::Transform* target =
        Index >= 0 && Index < static_cast<int>(targetPoint.size()) ? targetPoint[static_cast<size_t>(Index)].get() : nullptr;
    if (target) {
      const eng::Vec3 d = target->position() - transform().position();
      Dir = eng::Vec2{d.x, d.y} / 3.0f;
      push = push + Dir;
    }
    if (eng::RigidBody* body = object()->get_component<eng::RigidBody>()) body->add_force(push);
    co_await eng::Seconds{eng::random().range_float(0.5f, 2.5f)};
  }
}

// ---- ForceIn3d ----

void ForceIn3d::describe(eng::FieldBinder& b) {
  b.field("rigidbody2D", rigidbody2D);
  b.field("Sprites", Sprites);
}

void ForceIn3d::on_create() {
  Sprites.clear();
  for (eng::SpriteRenderer* r : object()->get_components_in_children<eng::SpriteRenderer>(true))
    Sprites.emplace_back(r);
  rigidbody2D = eng::Handle<eng::RigidBody>(object()->get_component<eng::RigidBody>());
  SetOrders(2, 3);
}

void ForceIn3d::SetOrders(int first, int rest) {
  for (size_t i = 0; i < Sprites.size(); ++i)
    if (eng::SpriteRenderer* r = Sprites[i].get()) r->set_sorting_order(i == 0 ? first : rest);
}

void ForceIn3d::AddForceTo3D(float force, eng::Vec3 Dir) {
  // Both scales derive from this value, read before the shrink: 0.9 drops to 0.3 and then grows to
  // 1.8. A second call would start from whatever scale the tween has reached by then.
  const eng::Vec3 s = transform().local_scale();
  transform().set_local_scale(s / 3.0f);
  if (eng::RigidBody* body = rigidbody2D.get()) body->add_force(eng::Vec2{Dir.x, Dir.y} * force);
  eng::tweens().scale(transform(), s * 2.0f, 4.3f);
  const float a = static_cast<float>(eng::random().range_int(-60, 60));
  eng::tweens().rotate_local(transform(), {0, 0, a}, 6.0f);
  invoke("Changelayer", 1.1f);
}

void ForceIn3d::Changelayer() { SetOrders(5, 6); }

// ---- SSpawns ----

void SSpawns::describe(eng::FieldBinder& b) {
  b.field("T", T);
  b.field("Container", Container);
  b.field("Delay", Delay);
  b.field("speed", speed);
  b.field("timer", timer);
  b.field("InitPos", InitPos);
}

// InitPos is taken once, so moving T later does not shift the place where clones appear. Without T
// the bound value stays.
void SSpawns::on_first_frame() {
  if (eng::Transform* t = T.get()) {
    const eng::Vec3 p = t->position();
    InitPos = {p.x - 3.0f, p.y + 8.0f};
  }
}

void SSpawns::update() {
  eng::Transform* t = T.get();
  // The check comes before the time is added, and the reset drops any excess. With Delay 1 and
  // frames of 0.4 s, the fourth update sees 1.2 and makes the first clone. While T is unset the
  // timer keeps growing, so a clone follows as soon as T is there.
  if (t && timer > Delay) {
    eng::Object* clone = eng::world().instantiate(*t->object(), eng::InstantiateOptions::at({InitPos.x, InitPos.y, 0.0f}));
    clone->set_active(true);
    clone->transform().set_parent(Container.get(), true);
    eng::tweens().move(clone->transform(), {0.0f, -40.0f, 0.0f}, speed);
    timer = 0;
  }
  timer += eng::Time::dt();
}
