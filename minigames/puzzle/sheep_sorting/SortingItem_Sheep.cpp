/*
 * Runs the life of a sheep, the barn regions that report where it is held, and the spawner that
 * fills the spawn points. A press goes through PickUp to the manager, which then moves the sheep;
 * Release asks the manager for a verdict and, at a barn, starts VanishItem, which ends by starting
 * ResetSheep. While vanished is set the ground rule in update() leaves the sheep's position alone,
 * and vanishInProgress refuses presses. A sheep must be a child of its spawn point, because
 * ResetSheep brings it back to local zero.
 */
#include "minigames/puzzle/sheep_sorting/SortingItem_Sheep.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_system.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "minigames/puzzle/sheep_sorting/Sorting_GameManager.h"

void SortingItem_Sheep::describe(eng::FieldBinder& b) {
  b.field("inAirAnimation", inAirAnimation);
  b.field("idleAnimation", idleAnimation);
  b.field("eatingGrassAnimation", eatingGrassAnimation);
  b.field("enteringBarnAnimation", enteringBarnAnimation);
  b.field("presetBarnPositions", presetBarnPositions);
  b.field("vanishCurve", vanishCurve);
  b.field("appearCurve", appearCurve);
  b.field("centerCurve", centerCurve);
  b.field("groundY", groundY);
  b.field("sheepSounds", sheepSounds);
  b.field("dustCloudSoundEffect", dustCloudSoundEffect);
}

eng::AudioSource* SortingItem_Sheep::Audio() const { return object()->get_component<eng::AudioSource>(); }

// The grazing routine loops without end and reads animationPlayer, so the handles are looked up
// before it starts.
void SortingItem_Sheep::on_create() {
  manager = eng::Handle<Sorting_GameManager>(eng::world().find_first<Sorting_GameManager>());
  animationPlayer = eng::Handle<Shared_AnimationPlayer>(object()->get_component_in_children<Shared_AnimationPlayer>());
  start_routine(RandomEatGrassEvent());
}

void SortingItem_Sheep::Bleat() {
  if (sheepSounds.empty()) return;
  // The upper end is exclusive: with 3 sounds the call is (0, 3) and the index is 0, 1 or 2.
  const auto& c = sheepSounds[static_cast<size_t>(eng::random().range_int(0, static_cast<int>(sheepSounds.size())))];
  if (eng::AudioSource* a = Audio(); a && c) a->play_one_shot(c);
}

void SortingItem_Sheep::PickUp() {
  Bleat();
  if (Sorting_GameManager* m = manager.get()) m->PickItem(&transform(), false);
  if (Shared_AnimationPlayer* p = animationPlayer.get()) p->PlayClip(inAirAnimation);
}

void SortingItem_Sheep::on_pointer_press() {
  Sorting_GameManager* m = manager.get();
  // These checks come before PickUp because PickUp bleats and plays the in-air clip even when
  // PickItem refuses the sheep.
  if (!m || m->itemPickedUp || Sorting_GameManager::StopGame || vanishInProgress || !Sorting_GameManager::ready) return;
  PickUp();
}

// Passes demo = true because the demonstration runs while StopGame is still set, and PickItem
// would otherwise refuse.
void SortingItem_Sheep::DemoPickUp() {
  Bleat();
  if (Sorting_GameManager* m = manager.get()) m->PickItem(&transform(), true);
  if (Shared_AnimationPlayer* p = animationPlayer.get()) p->PlayClip(inAirAnimation);
}

// Also runs after a refused press. With nothing held it only restores the idle clip, and with
// another sheep held ReleaseItem answers 0.
void SortingItem_Sheep::Release() {
  Sorting_GameManager* m = manager.get();
  if (m && m->itemPickedUp) {
    // Copied before the call, because ReleaseItem sets barnInRange back to -1 while VanishItem and
    // ShakeBarn still need the barn.
    barnIndex = m->barnInRange;
    const int r = m->ReleaseItem(&transform());
    if (r == 1 || r == -1) {
      // Set before the idle check below, which would otherwise replace the entering clip, and
      // before the next update(), which would otherwise let the sheep fall in front of the barn.
      vanished = true;
      start_routine(VanishItem(r == -1));
    }
  }
  Shared_AnimationPlayer* p = animationPlayer.get();
  if (p && !(p->CurrentPlayingClip() == idleAnimation) && !vanished) p->PlayClip(idleAnimation);
}

void SortingItem_Sheep::update() {
  eng::RigidBody* rb = object()->get_component<eng::RigidBody>();
  if (!rb) return;
  Sorting_GameManager* m = manager.get();
  const bool held = m && m->itemPickedUp && m->itemPicked.get() == &transform();
  const eng::Vec3 p = transform().position();
  // With groundY = -2, a sheep let go at y = 1 turns dynamic and falls; at y = -2.1 it is put back
  // to -2 and turns kinematic. A vanished sheep takes the second branch at whatever height.
  if (p.y > groundY && !vanished) {
    rb->set_body_type(eng::BodyType::Dynamic);
    if (held) rb->set_velocity({0, 0});
  } else {
    if (!vanished && p.y < groundY) transform().set_position({p.x, groundY, p.z});
    rb->set_body_type(eng::BodyType::Kinematic);
    rb->set_velocity({0, 0});
  }
  rb->set_angular_velocity(0);
}

// Timeline from the drop: 0.15 s to the door, 0.5 s pause, 0.5 s shrinking, the particles, then 3
// s away. ResetSheep therefore starts after about 4.15 s.
eng::Routine SortingItem_Sheep::VanishItem(bool wrong) {
  vanishInProgress = true;
  const eng::Vec3 start = transform().position();
  eng::Vec2 door = start.xy();
  // Without an entry for this barn, door keeps the start point and the sheep vanishes where it was
  // dropped.
  if (barnIndex >= 0 && barnIndex < static_cast<int>(presetBarnPositions.size())) {
    door = presetBarnPositions[static_cast<size_t>(barnIndex)];
  } else {
    eng::log_warning_once("SortingItem_Sheep:barn", "SortingItem_Sheep: no barn position " + std::to_string(barnIndex), path());
  }
  if (Shared_AnimationPlayer* p = animationPlayer.get()) p->PlayClipManually(0, enteringBarnAnimation);
  for (float e = 0;; e += eng::Time::dt()) {
    const float t = e / 0.15f;
    if (t > 1) break;
    const eng::Vec2 q = eng::lerp(start.xy(), door, centerCurve.evaluate(t));
    transform().set_position({q.x, q.y, 0});
    co_await eng::NextFrame{};
  }
  Sorting_GameManager* m = manager.get();
  if (!wrong && m) m->PlayCorrectLetterSoundEffect();
  co_await eng::Seconds{0.5};
  // t = e * 2 makes this last 0.5 s: at e = 0.25, t is 0.5 and the default curve gives scale 0.5.
  // The same t drives the entering clip, which keeps clip and shrinking in step.
  for (float e = 0, t = 0; t <= 1; t = e * 2) {
    if (Shared_AnimationPlayer* p = animationPlayer.get()) p->PlayClipManually(t, enteringBarnAnimation);
    const float s = vanishCurve.evaluate(t);
    transform().set_local_scale({s, s, s});
    co_await eng::NextFrame{};
    e += eng::Time::dt();
  }
  // Looked up again because the manager may have gone during the waits above.
  if ((m = manager.get())) {
    eng::ParticleSystem* fx = (wrong ? m->wrongParticleEffect : m->cloudParticleEffect).get();
    if (fx) fx->transform().set_position(transform().position());
    if (wrong) m->PlayWrongSoundEffect();
    if (fx) fx->play();
    if (wrong) m->ShakeBarn(barnIndex);
  }
  if (eng::AudioSource* a = Audio(); a && dustCloudSoundEffect) a->play_one_shot(dustCloudSoundEffect);
  // The last curve sample can fall short of t = 1, so the scale is set to zero outright for the
  // time away.
  transform().set_local_scale({0, 0, 0});
  co_await eng::Seconds{3};
  start_routine(ResetSheep());
  vanishInProgress = false;
}

eng::Routine SortingItem_Sheep::ResetSheep() {
  transform().set_local_position({0, 0, 0});
  vanished = false;
  // VanishItem drove the clip by hand and Release skipped the idle clip, so both idle and normal
  // playback are restored here.
  if (Shared_AnimationPlayer* p = animationPlayer.get()) {
    p->PlayClip(idleAnimation);
    p->ResumeAnimation();
  }
  for (float e = 0, t = 0;;) {
    const float s = appearCurve.evaluate(t);
    transform().set_local_scale({s, s, s});
    e += eng::Time::dt();
    t = e / 0.35f;
    if (t > 1) break;
    co_await eng::NextFrame{};
  }
}

eng::Routine SortingItem_Sheep::RandomEatGrassEvent() {
  for (;;) {
    co_await eng::Seconds{1};
    Shared_AnimationPlayer* p = animationPlayer.get();
    // If value() is uniform from 0 to 1, about four tries in ten pass.
    if (eng::random().value() >= 0.6f && p && p->CurrentPlayingClip() == idleAnimation) {
      co_await eng::Seconds{1};
      p = animationPlayer.get();
      eng::RigidBody* rb = object()->get_component<eng::RigidBody>();
      // The sheep may have been picked up during the second's wait, so everything is checked anew.
      // A kinematic body means it stands on the ground.
      if (p && p->CurrentPlayingClip() == idleAnimation && rb && rb->is_kinematic())
        p->PlayClipSequence(eatingGrassAnimation, idleAnimation, false);
    }
    co_await eng::NextFrame{};
  }
}

void Sorting_Region::describe(eng::FieldBinder& b) { b.field("index", index); }

void Sorting_Region::on_trigger_enter(const eng::ContactInfo&) {
  // The manager keeps a single barn, so the region entered last counts. index must follow the
  // order of barnLocationReferences, barnGaf and presetBarnPositions.
  if (Sorting_GameManager* m = eng::world().find_first<Sorting_GameManager>()) m->EnteredBarnsRange(index);
}

void Sorting_Region::on_trigger_exit(const eng::ContactInfo&) {
  if (Sorting_GameManager* m = eng::world().find_first<Sorting_GameManager>()) m->BarnLeft();
}

void Sorting_SheepSpawner::describe(eng::FieldBinder& b) {
  b.field("sheepPrefab", sheepPrefab);
  b.field("spawnPositions", spawnPositions);
  b.field("RandomizeDirection", RandomizeDirection);
}

void Sorting_SheepSpawner::on_first_frame() {
  if (!sheepPrefab) {
    eng::log_warning_once("Sorting_SheepSpawner:prefab", "Sorting_SheepSpawner: no sheep template", path());
    return;
  }
  int k = 0;
  for (const auto& h : spawnPositions) {
    eng::Transform* sp = h.get();
    if (!sp) continue;
    // Counts live spawn points, occupied ones included. For A, an empty handle, B with a child,
    // and C, the sheep at A is Sheep0, B uses up 1, and the sheep at C is Sheep2.
    const int n = k++;
    if (sp->child_count() > 0) continue;
    eng::Object* s = eng::world().instantiate(*sheepPrefab, eng::InstantiateOptions::under(sp));
    if (!s) continue;
    s->set_name("Sheep" + std::to_string(n));  // scripts name the sheep by spawn point
    s->transform().set_local_position({0, 0, 0});
    // The spawn point is mirrored instead of the sheep, because VanishItem and ResetSheep write
    // equal x, y and z scales to the sheep and would undo a mirroring there.
    if (RandomizeDirection && eng::random().value() > 0.5f) {
      const eng::Vec3 sc = sp->local_scale();
      sp->set_local_scale({-sc.x, sc.y, sc.z});
    }
  }
}
