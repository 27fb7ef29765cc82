/*
 * Small drivers that exercise the kit's effects by hand and log the outcome. The card tap runs
 * whichever answer effects are present, the start logger reports the start signal, and the
 * launcher driver turns a tap into a shot: update converts the point, FireAt fires and schedules
 * ResetBall. Missing managers or handles are skipped, so a driver also works in a partly filled
 * scene.
 */
#include "minigames/kits/samples/KitSampleDrivers.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/ui/ui_module.h"
#include "minigames/kits/audio/EventStartGame.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/effects/AnswerType.h"
#include "minigames/kits/effects/Effects.h"

void KitSampleCardTap::Tap() {
  auto* answer = object()->get_component<AnswerType>();
  // A card without an AnswerType counts as wrong, but plays no answer sound.
  const bool right = answer && answer->GetAnswerType() == TypeAnswer::True;
  const eng::Vec3 at = transform().position();
  std::string done;
  // Collects the effects that were called into one log line, such as "answer sound, right sound,
  // shake".
  auto did = [&done](const std::string& what) { done += (done.empty() ? "" : ", ") + what; };
  if (answer) {
    answer->PlaySoundAnswer();
    did("answer sound");
  }
  if (SoundManager* s = SoundManager::Ins.get()) {
    right ? s->PlayCrrectSFX() : s->PlayincorrectSFX();
    did(right ? "right sound" : "wrong sound");
  }
  if (ParticleManager* p = ParticleManager::Ins.get()) {
    right ? p->PlayParticleSelectCurrect(at) : p->PlayParticleSelectIncurrect(at);
    did(right ? "right particle" : "wrong particle");
  }
  // Logged only when the call returned an object, as the entry needs its name.
  if (auto* poof = object()->get_component<PoffParticels>())
    if (eng::Object* made = right ? poof->SpawnStarPoof(&transform()) : poof->SpawnPoff()) did("poof " + made->name());
  // The shake runs for right and wrong cards alike.
  if (CameraShake* c = CameraShake::Ins.get()) {
    c->Shake(kShakeDuration, kShakeMagnitude);
    did("shake");
  }
  eng::log_info(path() + ": " + (right ? "right" : "wrong") + " card: " + (done.empty() ? "nothing" : done));
}

void KitSampleToggle::Toggle() {
  if (eng::Component* c = target.get()) c->set_enabled(!c->enabled());
}

void KitSampleStartLog::on_create() {
  // The signal is looked up once, at creation; if it is not there yet, this logger stays
  // unsubscribed.
  EventStartGame* signal = EventStartGame::Ins.get();
  if (!signal) return;
  signal->OnStartPlay.add(this, [](int n) { eng::log_info("Start signal " + std::to_string(n)); });
}

void KitSampleLauncherDriver::update() {
  const eng::Input& in = eng::Input::get();
  // A tap that lands on a UI element belongs to that element and does not fire.
  if (!in.pressed() || eng::ui_raycast(in.position())) return;
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  // The depth passed is the camera's distance to the world origin, which puts the point at the
  // depth where the game plays; z is then dropped.
  const eng::Vec3 w = cam->screen_to_world({in.position().x, in.position().y, cam->distance_to({0, 0, 0})});
  FireAt({w.x, w.y});
}

// Returns true only for a shot that really left. The launcher's canFire flag serves as the result:
// it must be set before the call and cleared after it. If it is still set, the marker stays where
// it was and no reset is scheduled.
bool KitSampleLauncherDriver::FireAt(eng::Vec2 point) {
  Sandbox_MonsterTrajectory* l = launcher.get();
  if (!l || !l->canFire) return false;
  l->FireWeaponAtTarget(point, kFlightTime);
  if (l->canFire) return false;  // nothing was fired
  if (eng::Object* m = marker.get()) {
    m->transform().set_position({point.x, point.y, 0});
    m->set_active(true);
  }
  invoke("ResetBall", kResetAfter);
  eng::log_info(path() + ": fired at (" + eng::to_text(point.x) + ", " + eng::to_text(point.y) + ")");
  return true;
}

void KitSampleLauncherDriver::ResetBall() {
  if (Sandbox_MonsterTrajectory* l = launcher.get()) l->ResetProjectilePosition();
  eng::log_info(path() + ": ball back");
}

// Only raises the flag on the path; with an empty handle nothing happens.
void KitSampleLauncherDriver::ContinuePath() {
  if (Sandbox_TweenPAth* p = cloudPath.get()) p->continuePath = true;
}
