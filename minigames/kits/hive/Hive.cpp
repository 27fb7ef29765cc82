/*
 * Flies collected items and particles to the object named Hive, shrinking them near the end.
 * CollectedItemSpawnerUI creates an item and calls ConfigureItem, which fixes the curve and lets
 * update move it; a particle starts by itself on its first frame. Both read the hive's position
 * every frame, so they still arrive if it moves, as Hive itself does when it aligns to the screen
 * edge.
 */
#include "minigames/kits/hive/Hive.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "framework/utils/CameraUtils.h"

namespace {

// On failure the caller's object is destroyed and null returned, so the update methods test their
// handle before moving.
eng::Transform* FindHiveOrLeave(eng::Component& c) {
  if (eng::Object* h = eng::world().find_by_name("Hive")) return &h->transform();
  eng::log_warning(std::string(c.class_info().name) + ": no object named Hive in the scene", c.object()->path());
  eng::world().destroy(c.object());
  return nullptr;
}

}  // namespace

void Hive::describe(eng::FieldBinder& b) { b.field("offsetX", offsetX); }

void Hive::on_first_frame() {
  eng::RectTransform r(*object());
  r.set_anchored_position({Vennrit::Utils::CameraUtils::GetRightScreenBound().x + offsetX, r.anchored_position().y});
}

void FlagParticleToHive::describe(eng::FieldBinder& b) {
  b.field("travelTime", travelTime);
  b.field("stop", stop);
}

void FlagParticleToHive::on_first_frame() {
  hive = eng::Handle<eng::Transform>(FindHiveOrLeave(*this));
  const eng::Vec3 p = transform().position();
  startPos = {p.x, p.y};
  startTime = eng::Time::now();
  spawnScale = eng::Vec2{1, 1} * eng::random().range_float(0.5f, 0.8f);
}

void FlagParticleToHive::update() {
  eng::Transform* h = hive.get();
  if (stop || !h) return;
  const float t = (eng::Time::now() - startTime) / travelTime;
  const eng::Vec3 e = h->position();
  transform().set_position({eng::lerp(startPos.x, e.x, t), eng::lerp(startPos.y, e.y, t), 0.0f});
  // Full size until t = 0.85, then a linear shrink: 0.5 at t = 0.925 and 0 at t = 1.
  const float k = 1.0f - eng::clamp01(t - 0.85f) / 0.15f;
  transform().set_local_scale({spawnScale.x * k, spawnScale.y * k, 0.0f});
  if (t < 1.0f) return;
  // Keeps the arrival from being handled again during the second the object stays for its sound.
  stop = true;
  globalPitch += 0.025f;
  if (eng::AudioSource* a = object()->get_component<eng::AudioSource>()) {
    a->play();
    a->set_pitch(globalPitch);
  }
  eng::world().destroy(object(), 1.0f);
}

void ItemToHive::describe(eng::FieldBinder& b) {
  b.field("travelTime", travelTime);
  b.field("startMoving", startMoving);
}

eng::Vec3 ItemToHive::Bezier2(eng::Vec3 s, eng::Vec3 p, eng::Vec3 e, float t) {
  const float u = 1.0f - t;
  // The weights sum to 1: t = 0 gives s, t = 1 gives e, and t = 0.5 gives a quarter of each end
  // plus half of p.
  return s * (u * u) + p * (2.0f * u * t) + e * (t * t);
}

bool ItemToHive::FindHive() {
  // Searched on demand, because ConfigureItem can run right after creation, before the first
  // frame.
  if (!hive.get()) hive = eng::Handle<eng::Transform>(FindHiveOrLeave(*this));
  return hive.get() != nullptr;
}

void ItemToHive::on_first_frame() { FindHive(); }

void ItemToHive::ConfigureItem(eng::Vec2) {
  if (!FindHive()) return;
  startTime = eng::Time::now();
  startpos = transform().local_position();
  const eng::Vec3 h = hive.get()->local_position();
  // The midpoint moved 500 to the left. From x 300 to a hive at 700 the control x is 0, and
  // halfway the item is at 75 + 0 + 175 = 250 instead of 500.
  controlPoint = (startpos + h) * 0.5f - eng::Vec3{500.0f, 0.0f, 0.0f};
  startMoving = true;
  invoke("Animation", 0.8f);
}

void ItemToHive::update() {
  eng::Transform* h = hive.get();
  if (!startMoving || !h) return;
  const float t = (eng::Time::now() - startTime) / travelTime;
  transform().set_local_position(Bezier2(startpos, controlPoint, h->local_position(), t));
  // The factor applies to the current scale, so the shrink builds up over the frames; it is 1
  // until t = 0.85 and about 0.57 at t = 1.
  transform().set_local_scale(transform().local_scale() * (1.0f - eng::clamp01(t - 0.85f) / 0.35f));
  if (t >= 1.0f) {
    startMoving = false;
    eng::world().destroy(object());
  }
}

void ItemToHive::Animation() {
  if (eng::Object* h = eng::world().find_by_name("Hive"))
    if (eng::Animator* a = h->get_component<eng::Animator>()) a->set_trigger("ItemCollected");
}

void CollectedItemSpawnerUI::describe(eng::FieldBinder& b) { b.field("particleObjectPrefab", particleObjectPrefab); }

void CollectedItemSpawnerUI::itemCollected(eng::Vec2 pos, eng::Color particleColor) {
  eng::Object* tmpl = particleObjectPrefab.get();
  if (!tmpl) return;
  eng::Object* o = eng::world().instantiate(*tmpl);
  o->set_active(true);
  o->transform().set_parent(&transform(), true);
  o->transform().set_local_scale({200, 200, 200});
  o->transform().set_position({pos.x, pos.y, 0.0f});
  // Comes after parenting and positioning, because ConfigureItem takes the item's local position
  // as the start of the curve and ignores its argument.
  if (ItemToHive* it = o->get_component<ItemToHive>()) it->ConfigureItem(pos);
  if (eng::ParticleSystem* p = o->get_component_in_children<eng::ParticleSystem>()) p->start_color = particleColor;
}
