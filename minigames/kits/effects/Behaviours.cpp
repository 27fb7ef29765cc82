/*
 * Implements small behaviours that each act on their own object, driven by a frame step, a physics
 * contact or a direct call. They share no state; the two helpers at the top only read a sprite's
 * alpha and test a contact's tag. Some cache a handle or flag on the first frame for later
 * updates, while others look their components up again at each use.
 */
#include "minigames/kits/effects/Behaviours.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "framework/utils/CameraUtils.h"

namespace {
// The alpha of a sprite renderer, 0 while its object is inactive or when there is none.
float linked_alpha(const eng::Handle<eng::SpriteRenderer>& h) {
  eng::SpriteRenderer* s = h.get();
  // Tests the whole hierarchy, so a sprite under an inactive parent also counts as 0, whatever
  // alpha its colour holds.
  if (!s || !s->object()->active_in_hierarchy()) return 0.0f;
  return s->color.a;
}
bool passes_tag(bool checkForPlayerTag, const eng::ContactInfo& c) { return !checkForPlayerTag || c.compare_tag("Player"); }
}  // namespace

void ChangeChildrenSpriteRenderer::chagneLayer() {
  for (eng::SpriteRenderer* s : object()->get_components_in_children<eng::SpriteRenderer>(true))
    s->set_sorting_order(sortingOrder);
}

void PositionAtAlpha::describe(eng::FieldBinder& b) {
  b.field("alpha0Position", alpha0Position);
  b.field("alpha1Position", alpha1Position);
  b.field("optionalReference", optionalReference);
  b.field("useReference", useReference);
}

void PositionAtAlpha::update() {
  float a = 0.0f;
  // The flag is fixed on the first frame. If the reference disappears later, alpha becomes 0 and
  // the object goes to alpha0Position; it does not switch to its own sprite.
  if (useReference) {
    a = linked_alpha(optionalReference);
  } else if (auto* own = object()->get_component<eng::SpriteRenderer>()) {
    a = own->color.a;
  }
  // With x going from 2 to 6, an alpha of 0.25 gives 2 + 4 * 0.25 = 3.
  transform().set_local_position(eng::lerp_unclamped(alpha0Position, alpha1Position, a));
}

void PositionFollow::describe(eng::FieldBinder& b) {
  b.field("target", target);
  b.field("ignoreX", ignoreX);
  b.field("ignoreY", ignoreY);
  b.field("ignoreZ", ignoreZ);
}

void PositionFollow::update() {
  eng::Transform* t = target.get();
  if (!t) return;
  const eng::Vec3 to = t->position();
  // Starts from the object's own position, so an ignored axis keeps its current value. A missing
  // target leaves the object where it is.
  eng::Vec3 p = transform().position();
  if (!ignoreX) p.x = to.x;
  if (!ignoreY) p.y = to.y;
  if (!ignoreZ) p.z = to.z;
  transform().set_position(p);
}

void OnTriggerEnterEvent::on_trigger_enter(const eng::ContactInfo& c) {
  if (passes_tag(checkForPlayerTag, c)) action.invoke();
}

void OnTriggerEnterInvoke::on_trigger_enter(const eng::ContactInfo& c) {
  // The method is tested first because calling an empty std::function throws.
  if (method && passes_tag(checkForPlayerTag, c)) method(object());
}

float Shared_AudioOnImpact::VolumeFor(float relativeSpeed) const {
  if (!velocityBasedVolume) return 1.0f;
  // Speed 9 gives 0.2, speed 3 would give 0.07 but is raised to 0.1, and 45 or more gives 1.
  return eng::clamp(relativeSpeed / 45.0f, 0.1f, 1.0f);
}

void Shared_AudioOnImpact::on_collision_enter(const eng::Collision& c) {
  auto* s = object()->get_component<eng::AudioSource>();
  if (!s || !clip) return;
  const eng::Vec2 v = c.relative_velocity;
  // The volume depends on the length of the x and y velocity, so the direction of the hit does not
  // matter.
  s->play_one_shot(clip, VolumeFor(std::sqrt(v.x * v.x + v.y * v.y)));
}

void Shared_DestroyOutOfBounds::describe(eng::FieldBinder& b) {
  b.field("positiveX", positiveX);
  b.field("negativeX", negativeX);
  b.field("positiveY", positiveY);
  b.field("negativeY", negativeY);
  b.field("activeOnPositiveX", activeOnPositiveX);
  b.field("activeOnNegativeX", activeOnNegativeX);
  b.field("activeOnPositiveY", activeOnPositiveY);
  b.field("activeOnNegativeY", activeOnNegativeY);
}

void Shared_DestroyOutOfBounds::late_update() {
  const eng::Vec3 p = transform().position();
  // One crossed bound is enough, but only where its flag is set. The comparisons are strict, so an
  // object exactly on a bound stays.
  if ((activeOnPositiveX && p.x > positiveX) || (activeOnNegativeX && p.x < negativeX) ||
      (activeOnPositiveY && p.y > positiveY) || (activeOnNegativeY && p.y < negativeY))
    eng::World::current()->destroy(object());
}

void DestroyAfterSpawn::on_first_frame() { eng::World::current()->destroy(object(), lifeInSeconds); }

void DestroyObject::DestroyObj() { eng::World::current()->destroy(object()); }

void RandomSprite::on_first_frame() {
  auto* r = object()->get_component<eng::SpriteRenderer>();
  // Checked before the renderer, so an empty list is reported even on an object without one. It
  // also keeps the draw below from indexing an empty vector.
  if (sprites.empty()) {
    eng::log_warning_once("RandomSprite:" + path(), path() + ": RandomSprite.sprites is empty; the sprite is kept");
    return;
  }
  if (!r) return;
  r->sprite = sprites[static_cast<size_t>(eng::random().range_int(0, static_cast<int>(sprites.size())))];
}

void ConstraintsOnTransform::update() {
  // Assigned afresh, not accumulated: at a world angle of 30 it becomes -30 and cancels the tilt,
  // and at 0 it adds no turn.
  Rot.z = -transform().euler_angles().z;
  transform().rotate(Rot, false);
}

void AlphaColorLink::describe(eng::FieldBinder& b) {
  b.field("toLinkFrom", toLinkFrom);
  b.field("minAlpha", minAlpha);
  b.field("maxAlpha", maxAlpha);
}

void AlphaColorLink::on_first_frame() {
  r_ = eng::Handle<eng::SpriteRenderer>(object()->get_component<eng::SpriteRenderer>());
}

void AlphaColorLink::update() {
  eng::SpriteRenderer* r = r_.get();
  if (!r) return;
  eng::SpriteRenderer* src = toLinkFrom.get();
  const bool live = src && src->object()->active_in_hierarchy();
  // With limits 0.2 and 0.8, a source alpha of 0.9 gives 0.8 and 0 gives 0.2. An inactive source
  // gives 0, below minAlpha, so the limits do not apply there.
  r->color.a = live ? eng::clamp(src->color.a, minAlpha, maxAlpha) : 0.0f;
}

void UnParent::on_first_frame() { transform().set_parent(nullptr, true); }

void RiduMovementController::StartMoving(float delay) { start_routine(MoveAfter(delay)); }

eng::Routine RiduMovementController::MoveAfter(float delay) {
  // A zero or negative delay skips the wait and goes straight to the tween.
  if (delay > 0.0f) co_await eng::Seconds{delay};
  eng::tweens().move_local(transform(), {targetDirection.x, targetDirection.y, 0.0f}, movementDuration);
}

// Shifts one axis only. toButtomScreenBound takes precedence, and toRightScreenBound is then
// ignored.
void correctspritePos::OffsetPostion() {
  using Vennrit::Utils::CameraUtils;
  auto* r = object()->get_component<eng::Renderer>();
  // Without a renderer, the object's own position stands in for the bounds corner.
  const eng::Vec3 m = r ? r->bounds().max : transform().position();
  eng::Vec3 p = transform().position();
  if (toButtomScreenBound) {
    // The left bound serves here too, since that viewport point is the lower left corner and its y
    // is the bottom edge.
    p.y = CameraUtils::GetWorldPosition(CameraUtils::GetLeftScreenBound()).y + Offset - m.y / 2.0f;
  } else {
    const eng::Vec3 edge = toRightScreenBound ? CameraUtils::GetRightScreenBound() : CameraUtils::GetLeftScreenBound();
    // With the edge at 8, Offset 0.5 and a bounds maximum of 2, x becomes 8 + 0.5 - 1 = 7.5.
    p.x = CameraUtils::GetWorldPosition(edge).x + Offset - m.x / 2.0f;
    isUpdate = true;
  }
  transform().set_position(p);
}
