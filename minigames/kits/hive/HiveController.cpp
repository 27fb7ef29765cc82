/*
 * Sends a tinted copy of a template particle from a pickup point to the top-right corner and fires
 * the animator's collect trigger just before it lands. on_create measures the template's scale
 * once, and PlayCollectEffect applies that scale to the copies it makes. The flight and the shrink
 * run as tweens while the routine only keeps time for the trigger and the clean-up.
 */
#include "minigames/kits/hive/HiveController.h"

#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "framework/utils/CameraUtils.h"
#include "minigames/kits/effects/Effects.h"

HiveController::HiveController() : onCollectHash(static_cast<int>(eng::name_to_id("OnCollect"))) {}

void HiveController::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("collectParticle", collectParticle);
  b.field("particleInstance", particleInstance);
  b.field("InitialScale", InitialScale);
}

void HiveController::on_create() {
  Super::on_create();
  // With particleInstance already bound, InitialScale keeps its scene value, or 1 when none is
  // given.
  if (particleInstance.get()) return;
  eng::Object* tmpl = collectParticle.get();
  if (!tmpl) return;
  eng::Object* copy = eng::world().instantiate(*tmpl);
  copy->set_active(false);
  particleInstance = eng::Handle<eng::Object>(copy);
  InitialScale = copy->transform().local_scale().x;
}

void HiveController::OnReachedHive() { SetTrigger(onCollectHash); }

void HiveController::OnCollect(eng::Vec2 startPos, float speed, eng::Color color) {
  start_routine(PlayCollectEffect(startPos, speed, color));
}

eng::Routine HiveController::PlayCollectEffect(eng::Vec2 startPos, float speed, eng::Color color) {
  eng::Object* tmpl = collectParticle.get();
  // Without a template the routine ends here, so the trigger is not set either.
  if (!tmpl) co_return;
  eng::Object* p = eng::world().instantiate(*tmpl);
  particleInstance = eng::Handle<eng::Object>(p);
  if (ParticleTimer* timer = p->get_component<ParticleTimer>()) timer->timer = speed * 0.5f;
  p->set_active(true);
  if (eng::ParticleSystem* ps = p->get_component_in_children<eng::ParticleSystem>(true)) ps->start_color = color;
  // The x scale goes to all three axes, so a template with uneven scale becomes uniform here.
  p->transform().set_local_scale({InitialScale, InitialScale, InitialScale});
  p->transform().set_position({startPos.x, startPos.y, 10.0f});
  const eng::Vec3 corner = Vennrit::Utils::CameraUtils::GetWorldPosition({1, 1, 0});
  eng::tweens().move(p->transform(), {corner.x - 1.0f, corner.y - 1.0f, 10.0f}, speed).ease(eng::Ease::InBack);
  eng::tweens().scale(p->transform(), 0.0f, speed + 2.0f);
  // With speed 2 the trigger falls at 1.5 s and the destroy at 2 s, as the move ends; the 4 s
  // shrink is cut off halfway, so the copy vanishes before reaching zero size.
  co_await eng::Seconds{speed - 0.5};
  SetTrigger(onCollectHash);
  co_await eng::Seconds{0.5};
  if (eng::Object* q = particleInstance.get()) eng::world().destroy(q);
}
