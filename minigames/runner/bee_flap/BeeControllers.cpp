/*
 * Flies the bee by script instead of by gravity: a press runs one timed swoop of overlapping
 * tweens, while a path walker carries the bee between swoops. AllowClick and the walker's
 * canFollow act as the lock: both go off when a swoop begins and come back in its last step. The
 * stop event bars further presses, and a hit replaces whatever routine is running with a drop. The
 * win stars at the end borrow the base class's sweep.
 */
#include "minigames/runner/bee_flap/BeeControllers.h"

#include "engine/input/input.h"
#include "engine/physics/body_tween.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/tapflight/Game1ManagerFaa.h"
#include "minigames/kits/tapflight/TapContrroller.h"

namespace {
constexpr float kForwardZ = 100.0f;
}  // namespace

void BeeControllers::describe(eng::FieldBinder& b) {
  b.field("TapForce", TapForce);
  b.field("tiltSmooth", tiltSmooth);
  b.field("startPos", startPos);
  b.field("TempGravity", TempGravity);
  b.field("rigidbody", rigidbody);
  b.field("downRotation", downRotation);
  b.field("forwardRotation", forwardRotation);
  b.field("OrigenalPos", OrigenalPos);
  b.field("FineshedGame", FineshedGame);
  b.field("TapSound", TapSound);
  b.field("AllowClick", AllowClick);
  b.field("bezierSplinesPoints", bezierSplinesPoints);
  b.field("beeObj", beeObj);
}

void BeeControllers::on_first_frame() {
  if (Game1ManagerFaa* m = Game1ManagerFaa::Instance.get())
    m->OnStopGame.add(this, [this](int v) { HandleOnStopGameChanged(v); });
  rigidbody = eng::Handle<eng::RigidBody>(object()->get_component<eng::RigidBody>());
  downRotation = eng::Quat::euler(0, 0, 0);
  forwardRotation = eng::Quat::euler(0, 0, kForwardZ);
  if (eng::RigidBody* rb = rigidbody.get()) {
    TempGravity = rb->gravity_scale();
    rb->set_gravity_scale(0);
  }
  transform().set_rotation(downRotation);
  if (SplineWalker* w = beeObj.get(); w && !bezierSplinesPoints.empty()) w->spline = bezierSplinesPoints.front();
}

void BeeControllers::update() {
  if (!eng::Input::get().pressed()) return;
  // A press that comes during the instruction, after the end or in mid-swoop is dropped, not
  // queued.
  if (MinigameHost().IsTutorialPlaying() || FineshedGame || !AllowClick) return;
  AllowClick = false;
  if (TapSound)
    if (SoundManagerFaaGame1* s = SoundManagerFaaGame1::Ins.get()) s->PlayHitTapGameSound();
  BeeAnimation();
}

void BeeControllers::BeeAnimation() {
  // BeeAnimation can also be called by name, past the AllowClick check, so a swoop still running
  // is stopped before a second one starts moving the same body.
  if (BeeAnimationIEnum) stop_routine(BeeAnimationIEnum);
  BeeAnimationIEnum = start_routine(Swoop());
}

eng::Routine BeeControllers::Swoop() {
  eng::Transform& t = transform();
  auto turn = [&t](eng::Quat q, float d) { eng::tweens().rotate_to(t, q, d).ease(eng::Ease::OutCubic); };
  auto move = [this](eng::Vec3 to, float d) {
    eng::tweens().to(*object(), eng::kBodyPosition, to, d).ease(eng::Ease::OutCubic);
  };
  const eng::Vec3 home = OrigenalPos.get() ? OrigenalPos.get()->position() : t.position();

  // The walker must let go first, or it would pull the bee along its path while the tweens move
  // it.
  if (SplineWalker* w = beeObj.get()) w->canFollow = false;
  eng::Vec3 p = t.position();
  eng::tweens().move(t, home, 0.05f);
  turn(forwardRotation, 0.15f);
  move(p - eng::Vec3{0.3f, 3.0f / 2.1f, 0.0f}, 0.05f);
  co_await eng::Seconds{0.05};

  // The position is read again after the wait, so the dive starts from where the bee is now: from
  // (1.7, 3.5) it aims at (0.7, 0.5).
  p = t.position();
  move(p - eng::Vec3{1.0f, 3.0f, 0.0f}, 0.2f);
  co_await eng::Seconds{0.075};

  turn(eng::Quat::euler(0, 0, 20), 0.3f);
  co_await eng::Seconds{0.015};

  turn(downRotation, 0.25f);
  co_await eng::Seconds{0.01};

  // The climb begins 0.1 s into the 0.2 s dive, so it is measured from the body's position at that
  // moment and not from the dive's target.
  eng::RigidBody* rb = rigidbody.get();
  const eng::Vec2 bp = rb ? rb->position() : eng::Vec2{t.position().x, t.position().y};
  move(eng::Vec3{bp.x - 1.3f, bp.y + 1.6f, t.position().z}, 0.2f);
  co_await eng::Seconds{0.09};

  turn(downRotation * eng::Quat::euler(0, 0, -30), 0.25f);
  // The way home takes 0.35 s, which the two waits that follow (0.25 + 0.1) cover exactly, so the
  // walker takes over once the bee has arrived.
  move(home, 0.35f);
  co_await eng::Seconds{0.25};

  turn(downRotation, 0.1f);
  co_await eng::Seconds{0.1};

  if (SplineWalker* w = beeObj.get()) {
    w->Resetprogress();
    w->canFollow = true;
  }
  // Set outside the walker check, so presses work again even when beeObj is empty.
  AllowClick = true;
}

void BeeControllers::on_trigger_enter(const eng::ContactInfo& other) {
  if (!other.compare_tag("DeadZone")) return;
  if (eng::RigidBody* rb = rigidbody.get()) rb->set_simulated(false);
}

void BeeControllers::on_collision_enter(const eng::Collision&) { eng::Time::set_time_scale(FineshedGame ? 0.5f : 0.99f); }

void BeeControllers::on_disable() { eng::Time::set_time_scale(1); }

void BeeControllers::HandleOnStopGameChanged(int) {
  if (eng::RigidBody* rb = rigidbody.get()) {
    rb->set_gravity_scale(0);
    rb->set_velocity({0, 0});
  }
  // Set even without a body; from here on update refuses presses, though a swoop already under way
  // is not stopped here.
  FineshedGame = true;
}

void BeeControllers::HitAnimation() {
  // Stopping the swoop keeps it from steering the bee during the drop. Its last step is then
  // skipped, so AllowClick and canFollow stay as the swoop left them.
  stop_all_routines();
  BeeAnimationIEnum = {};
  start_routine(kits::DropOnHit(transform()));
}

void WinStarsForBee::SpawnWinStar() {
  // The base's sweep from the bee's own x (it carries no TapContrroller) at Ypos, never the object's height.
  const bool own = talkPlayerYPos;
  talkPlayerYPos = false;
  Super::SpawnWinStar();
  // The flag is put back after the base call, so the object keeps its own setting.
  talkPlayerYPos = own;
}
