/*
 * Steers the tap-driven flyer and sends obstacles across its path. A press becomes the family's
 * tap, later frames tilt the flyer toward its down rotation, and the resulting angle switches the
 * trails. The spawner runs on its own tick: each one may launch the next entry of Letters, then
 * moves a timer and an index on, and the two together pace the stream.
 */
#include "minigames/runner/thal_flight/ThalFlight.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"
#include "framework/screens/MinigameHost.h"
#include "framework/utils/CollectionsUtils.h"

namespace {
constexpr float kCeiling = 5.0f;
constexpr float kTrailAngle = 324.0f;
}  // namespace

void TapContrrollerThalGame2::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("cornParticals", cornParticals);
  b.field("cornParticals2", cornParticals2);
  b.field("cornParticals3", cornParticals3);
  b.field("startRot_Z", startRot_Z);
  b.field("theDownRotation", theDownRotation);
  b.field("theForwardRotation", theForwardRotation);
  b.field("FirstTapDone", FirstTapDone);
}

void TapContrrollerThalGame2::on_first_frame() {
  Super::on_first_frame();
  downRotation = eng::Quat::euler(0, 0, theDownRotation);
  forwardRotation = eng::Quat::euler(0, 0, theForwardRotation);
  transform().set_rotation(eng::Quat::euler(0, 0, startRot_Z));
}

void TapContrrollerThalGame2::update() {
  const bool press = eng::Input::get().pressed();
  if (press && !FineshedGame) {
    FirstTapDone = true;
    Tap(kCeiling);
  }
  const float blend = tiltSmooth * eng::Time::dt();
  // The tilt holds unless time runs at exactly 1, so a paused or slowed game keeps the angle.
  if (FirstTapDone && !FineshedGame && eng::Time::time_scale() == 1.0f)
    transform().set_rotation(eng::slerp(transform().rotation(), downRotation, blend));
  // Read after the tilt, so the trails follow this frame's angle. The test counts on z running
  // from 0 to 360: -25 reads there as 335 and plays them, a level 0 does not.
  const float z = transform().rotation().euler_angles().z;
  if (z >= kTrailAngle) Trails(true);
  else if (!press) Trails(false);
  if (FineshedGame) transform().set_rotation(eng::slerp(transform().rotation(), eng::Quat::euler(0, 0, startRot_Z), blend));
}

void TapContrrollerThalGame2::Trails(bool on) {
  for (const auto* h : {&cornParticals, &cornParticals2, &cornParticals3})
    if (eng::ParticleSystem* p = h->get()) {
      if (on && !p->is_playing()) p->play();
      else if (!on && p->is_playing()) p->stop();
    }
}

void TapContrrollerThalGame2::on_collision_enter(const eng::Collision& c) {
  Super::on_collision_enter(c);
  transform().set_rotation(eng::Quat::euler(0, 0, startRot_Z));
}

void SpawnbstaclesThalGame2::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("MoreSlow", MoreSlow);
  b.field("Delay", Delay);
  b.field("timeer", timeer);
}

void SpawnbstaclesThalGame2::on_first_frame() {
  timeer = Delay;
  Begin(2.0f, [this](int v) { HandleOnStopGameChanged(v); });
  auto missing = [this](const char* list) {
    eng::log_error(std::string(class_info().name) + ": " + list + " is empty; no obstacles are spawned", path());
  };
  if (Letters.empty()) missing("Letters");
  if (SpawnPoints.empty()) missing("SpawnPoints");
}

void SpawnbstaclesThalGame2::LetterSpawn() {
  if (Letters.empty()) return;
  eng::Transform* point = TickPoint();
  if (!point) return;
  // The comparison is strict, so the first tick, with timeer equal to Delay, launches nothing. At
  // 0.02 s frames each tick adds 0.2: after a launch timeer reads 0.2, 0.4, 0.6, and the third
  // tick is the first past 0.46.
  if (eng::random().value() > 0.1f && timeer > Delay) {
    if (countEggs < 0 || countEggs >= static_cast<int>(Letters.size())) countEggs = 0;
    const eng::Vec3 at = point->position();
    const float endX = endPos.get() ? endPos.get()->position().x : at.x;
    FlyTo(Make(Letters[static_cast<size_t>(countEggs)].get(), at), {at.x, at.y}, {endX, at.y}, MoreSlow);
    timeer = 0;
  }
  timeer += 10 * eng::Time::dt();
  // The index moves on even when nothing was launched. With 5 letters index 4 is still used, then
  // 4 > 3 reshuffles; the cast keeps a one-letter list from wrapping below zero.
  if (countEggs > static_cast<int>(Letters.size()) - 2) {
    countEggs = 0;
    IListExtensions::Shuffle(Letters);
  } else {
    countEggs += 1;
  }
}
