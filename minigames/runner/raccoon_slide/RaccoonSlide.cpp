/*
 * Flies collected corn to a raccoon that eats it, makes the raccoon dance at the goal and moves
 * background layers after the runner. A pickup finds the raccoon through the world and hands over
 * its transform; the raccoon then runs one timed routine per corn, so several corns can be under
 * way together. The kit manager's static finishedCollecting flag is what switches the pickups,
 * raccoon and layers to their behaviour after the goal.
 */
#include "minigames/runner/raccoon_slide/RaccoonSlide.h"

#include <cmath>

#include "engine/anim/vector_player.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "framework/screens/MinigameHost.h"
#include "framework/utils/CameraUtils.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/effects/Effects.h"
#include "minigames/kits/sliding/PaticleSoundGroundSwich.h"
#include "minigames/kits/sliding/SlidingGameManager.h"
#include "minigames/kits/sliding/SlidingPlayer.h"

namespace {

// Counts from 0, so 0 is the first sprite and 1 the second; callers must expect null.
eng::SpriteRenderer* nth_sprite(eng::Transform& t, int n) {
  return t.object()->get_nth_component_in_children<eng::SpriteRenderer>(n, true);
}

// The target's position is read once, so a target that moves later is not followed, and z is set
// to 0. The punch lasts 2 s whatever the flight's duration. The caller must have checked that `to`
// is not null.
void flight(eng::Transform& t, eng::Transform* to, float duration, float spin, bool expo) {
  const eng::Vec3 p = to->position();
  eng::Tween move = eng::tweens().move(t, {p.x, p.y, 0.0f}, duration);
  if (expo) move.ease(eng::Ease::OutExpo);
  eng::tweens().punch_rotation(t, t.euler_angles() + eng::Vec3{0.0f, 0.0f, spin}, 2.0f, 0, 0.0f);
}

}  // namespace

void RaGame2SlidingCollectableItem::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("ASourceWhipCorn", ASourceWhipCorn);
  b.field("pick", pick);
  b.field("FlyletterCollected", FlyletterCollected);
}

void RaGame2SlidingCollectableItem::reflect(eng::ClassBuilder<RaGame2SlidingCollectableItem>& b) {
  b.method("Destroyy", &RaGame2SlidingCollectableItem::Destroyy)
      .method("SetActiveFalse", &RaGame2SlidingCollectableItem::SetActiveFalse);
}

void RaGame2SlidingCollectableItem::on_enable() {
  if (SlidingGameManager* m = eng::world().find_first<SlidingGameManager>()) mngr = eng::Handle<SlidingGameManager>(m);
}

void RaGame2SlidingCollectableItem::collect() {
  // The kit call does the shared bookkeeping for both outcomes and returns the position that
  // PopInPlace needs below.
  const eng::Vec3 at = kits::CollectWithWhip(*this, ASourceWhipCorn.get(), pick, false);
  if (FlyletterCollected) {
    if (CornParticals* raccoon = eng::world().find_first<CornParticals>()) raccoon->CornCollected(&transform());
    return;
  }
  kits::PopInPlace(*this, at);
}

void RaGame2SlidingCollectableItem::update() {
  if (SlidingGameManager::finishedCollecting) kits::LeaveAfterGoal(*this);
}

void RaGame2SlidingCollectableItem::Destroyy() { eng::world().destroy(object()); }

void RaGame2SlidingCollectableItem::SetActiveFalse() { object()->set_active(false); }

void CornParticals::describe(eng::FieldBinder& b) {
  b.field("ToPoint", ToPoint);
  b.field("EatParticales", EatParticales);
  b.field("Xoffset", Xoffset);
  b.field("DontplyeEatRacoon", DontplyeEatRacoon);
}

void CornParticals::reflect(eng::ClassBuilder<CornParticals>& b) {
  b.method("FixScreenRatio", &CornParticals::FixScreenRatio);
}

void CornParticals::on_create() {
  // The raccoon is this object's parent; without one FixScreenRatio returns at once and nothing is
  // placed.
  if (eng::Transform* p = transform().parent()) Raccoon = eng::Handle<eng::Transform>(p);
  FixScreenRatio();
}

void CornParticals::FixScreenRatio() {
  eng::Transform* r = Raccoon.get();
  if (!r) return;
  const eng::Vec3 edge = Vennrit::Utils::CameraUtils::GetWorldPosition(Vennrit::Utils::CameraUtils::GetRightScreenBound());
  float right = 0.0f;
  if (eng::Renderer* look = r->object()->get_component_in_children<eng::Renderer>(true)) right = look->bounds().max.x;
  const eng::Vec3 p = r->position();
  // Xoffset divides the renderer's right bound: with the screen edge at 9 and a bound of 2,
  // Xoffset 1 gives x = 7 and Xoffset 2 gives x = 8. A zero counts as 1 to avoid a division by
  // zero, and with no renderer the raccoon's origin lands on the edge itself.
  r->set_position({edge.x - right / (Xoffset != 0.0f ? Xoffset : 1.0f), p.y, p.z});
}

void CornParticals::on_first_frame() {
  ASource = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
  // If scene data sets DontplyeEatRacoon, the clip is not looked up, so Play does nothing later,
  // the goal's dance included; only the dance's move remains.
  if (!DontplyeEatRacoon)
    GafRaccoon = eng::Handle<eng::VectorAnimationPlayer>(
        object()->get_nth_component_in_children<eng::VectorAnimationPlayer>(1, true));
  if (!DontplyeEatRacoon && !GafRaccoon.get()) {
    eng::log_error(path() + ": CornParticals.GafRaccoon: no second vector clip on the raccoon; it neither eats nor dances");
  }
}

bool CornParticals::HasPoints() {
  const bool ok = ToPoint.size() >= 2 && ToPoint[0].get() && ToPoint[1].get();
  if (!ok && !said_) eng::log_error(path() + ": CornParticals.ToPoint needs two points; the corn is not flown");
  // said_ latches on the first failure, so later corns fail without another log entry.
  said_ = said_ || !ok;
  return ok;
}

void CornParticals::Play(const char* sequence, bool loop) {
  eng::VectorAnimationPlayer* clip = GafRaccoon.get();
  if (!clip) return;
  clip->set_wrap(loop ? eng::VectorAnimationPlayer::kLoop : eng::VectorAnimationPlayer::kOnce);
  clip->set_sequence(sequence, true);
  clip->play();
}

void CornParticals::CornCollected(eng::Transform* Corn) {
  if (!Corn) return;
  // `corn` holds just the latest pickup. The routine gets its own handle, so a second corn caught
  // during the first one's flight does not disturb it.
  corn = eng::Handle<eng::Transform>(Corn);
  if (eng::BoxCollider* box = Corn->object()->get_component<eng::BoxCollider>()) box->set_enabled(false);
  if (eng::SpriteRenderer* second = nth_sprite(*Corn, 1)) second->object()->set_active(false);
  if (!HasPoints()) return;
  flight(*Corn, ToPoint[0].get(), 2.0f, -800.0f, true);
  start_routine(CornCollectedToRacoon(eng::Handle<eng::Transform>(Corn)));
}

eng::Routine CornParticals::CornCollectedToRacoon(eng::Handle<eng::Transform> c) {
  co_await eng::Seconds{0.5f};
  // The handle is resolved again after each wait, because the corn may have been destroyed in the
  // meantime. Indexing ToPoint[1] relies on the size check in HasPoints.
  if (eng::Transform* t = c.get(); t && ToPoint[1].get()) {
    t->set_parent(&transform(), true);
    flight(*t, ToPoint[1].get(), 0.4f, -600.0f, false);
    eng::tweens().scale(*t, t->local_scale() / 1.5f, 0.3f);
  }
  // This wait is 0.05 s shorter than the 0.4 s flight, so the corn vanishes just before it
  // arrives, with its 0.3 s shrink already done.
  co_await eng::Seconds{0.35f};
  if (eng::Transform* t = c.get())
    if (eng::SpriteRenderer* first = nth_sprite(*t, 0)) first->object()->set_active(false);
  if (!DontplyeEatRacoon) {
    Play("Eat", false);
    // The lift is relative and the routine's last line takes off the same amount, so overlapping
    // meals cancel out: two corns raise the object by 2/3 and then bring it back in two steps.
    transform().set_position(transform().position() + eng::Vec3{0.0f, 1.0f / 3.0f, 0.0f});
  }
  if (eng::AudioSource* a = ASource.get()) a->play();
  co_await eng::Seconds{0.1f};
  // Read again because update sets the flag at the goal, possibly during the waits; leaving here
  // keeps the idle clip from replacing the dance.
  if (DontplyeEatRacoon) co_return;
  if (eng::Object* fx = EatParticales.get()) fx->set_active(true);
  co_await eng::Seconds{1.0f};
  eng::log_info("CornCollectedToRacoon");
  Play("RaccoonIdle", true);
  if (eng::Object* fx = EatParticales.get()) fx->set_active(false);
  transform().set_position(transform().position() - eng::Vec3{0.0f, 1.0f / 3.0f, 0.0f});
}

void CornParticals::update() {
  // finishedCollecting stays readable on every later frame, so ISDunced is what keeps the dance
  // and its sideways move from repeating.
  if (!SlidingGameManager::finishedCollecting || ISDunced) return;
  DontplyeEatRacoon = true;
  ISDunced = true;
  Play("Dance", true);
  transform().set_position(transform().position() + eng::Vec3{-0.5f, 1.0f / 3.0f, 0.0f});
}

void ParallexRaGame2::describe(eng::FieldBinder& b) {
  b.field("V", V);
  b.field("speedResponse", speedResponse);
  b.field("LockYAxis", LockYAxis);
  b.field("SpawnSections", SpawnSections);
  b.field("Section", Section);
  b.field("CurrentSection", CurrentSection);
  b.field("DelaySpawn", DelaySpawn);
  b.field("Offset", Offset);
}

void ParallexRaGame2::on_first_frame() {
  // velocity is the smoothing state carried from frame to frame, and its x also sets the layer's
  // position, so this seed affects the first moves.
  velocity = {0.2f, 0.0f, 0.0f};
  if (SlidingPlayer* p = eng::world().find_first<SlidingPlayer>()) {
    Player = eng::Handle<eng::Transform>(&p->transform());
    RpPlayer = p->rb;
  }
  Y = transform().position().y;
}

void ParallexRaGame2::late_update() {
  eng::Transform* runner = Player.get();
  eng::RigidBody* body = RpPlayer.get();
  const float dt = eng::Time::dt();
  if (!SlidingGameManager::finishedCollecting && runner && body) {
    const eng::Vec2 v = body->velocity();
    // The speed must exceed about 1.414: a velocity of (1, 1) leaves the layer where it is, while
    // (2, 0) moves it.
    if (std::sqrt(v.x * v.x + v.y * v.y) > std::sqrt(2.0f)) {
      const eng::Vec3 at = transform().position();
      const eng::Vec3 to = runner->position();
      // The damped x is dropped on purpose; the call is made for its update of velocity.x, which
      // is scaled by V below. With V = 30, a velocity.x of 0.5 puts the layer at x = 15.
      eng::smooth_damp(at.x, to.x, velocity.x, speedResponse, dt);
      const float y = eng::smooth_damp(at.y, to.y, velocity.y, speedResponse, dt);
      transform().set_position({velocity.x * static_cast<float>(V), y, 20.0f});
    }
  }
  // Runs after the follow step and overrides its y and its z of 20, keeping only x. It also
  // applies after the goal, when following has stopped.
  if (LockYAxis) transform().set_position({transform().position().x, Y, 0.0f});
  if (!SpawnSections) return;
  // The timer is tested before this frame's time is added, so a DelaySpawn of 0 skips the first
  // frame and then spawns on each frame.
  if (timer > DelaySpawn) {
    eng::Object* tmpl = Section.get();
    eng::Transform* after = CurrentSection.get();
    if (tmpl && after) {
      eng::Object* copy = eng::world().instantiate(*tmpl);
      if (copy) {
        // Each copy is placed from the previous one, not from the layer, so the sections form a
        // chain; CurrentSection must move on to the copy or the next would land on the same spot.
        copy->transform().set_position(after->position() + Offset);
        copy->transform().set_rotation(eng::Quat::identity());
        copy->transform().set_parent(&transform(), true);
        copy->set_active(true);
        CurrentSection = eng::Handle<eng::Transform>(&copy->transform());
      }
    }
    // Reset even when nothing could be spawned, so a missing template is tried again only after
    // another full delay.
    timer = 0.0f;
  }
  timer += dt;
}
