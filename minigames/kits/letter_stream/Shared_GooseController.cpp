/*
 * Steps the goose's clip by hand, with the dive taking precedence over idling and the ending swim.
 * While playingAction is set, update advances the dive and returns early; once the range is passed
 * it restarts startTime and goes back to idle frames. An ending requested during a dive thus
 * begins its swim only when the dive is over.
 */
#include "minigames/kits/letter_stream/Shared_GooseController.h"

#include "engine/render/particle_system.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

void Shared_GooseController::describe(eng::FieldBinder& b) {
  b.field("gooseAnimation", gooseAnimation);
  b.field("idleClip", idleClip);
  b.field("actionClip", actionClip);
  b.field("splashSoundEffects", splashSoundEffects);
  b.field("splashParticle", splashParticle);
  b.field("playFrameEach", playFrameEach);
  b.field("frm", frm);
}

void Shared_GooseController::reflect(eng::ClassBuilder<Shared_GooseController>& b) {
  b.method("TriggerAction", &Shared_GooseController::TriggerAction)
      .method("playDiveClip", &Shared_GooseController::playDiveClip)
      .method("PlaySplashSoundEffect", &Shared_GooseController::PlaySplashSoundEffect)
      .method("playIdleAnimation", &Shared_GooseController::playIdleAnimation)
      .method("PlayEndingAnimation", &Shared_GooseController::PlayEndingAnimation);
}

void Shared_GooseController::on_first_frame() {
  eng::VectorAnimationPlayer* clip = gooseAnimation.get();
  TakeOverClip(clip);
  // Unlike an idle restart, the first frame shown is the bound frm.
  ShowFrame(clip, frm);
  if (clip) {
    const eng::Vec3 p = clip->transform().position();
    gooseStartPos = {p.x, p.y};
  }
}

void Shared_GooseController::update() {
  eng::VectorAnimationPlayer* clip = gooseAnimation.get();
  if (playingAction) {
    if (FrameDue(deltaTimeTotal, playFrameEach, eng::Time::dt())) frm += 1;
    if (frm > actionClip.endFrame) {
      playingAction = false;
      startTime = eng::Time::now();
      frm = idleClip.startFrame;
    }
    ShowFrame(clip, frm);
    return;
  }
  if (playEndingAnimaion) {
    playFrameEach = 0.02f;
    if (clip) {
      // The swim follows startTime: from x 5, 2 s gives an eased progress of 0.5 and x -5.
      const eng::Vec2 p = eng::lerp(gooseStartPos, {-15.0f, gooseStartPos.y}, SwimProgress(eng::Time::now() - startTime));
      clip->transform().set_position({p.x, p.y, clip->transform().position().z});
    }
  }
  // With idleClip.endFrame 40, frame 40 is followed by 1.
  if (FrameDue(deltaTimeTotal, playFrameEach, eng::Time::dt())) frm = frm + 1 > idleClip.endFrame ? 1 : frm + 1;
  ShowFrame(clip, frm);
}

void Shared_GooseController::TriggerAction() {
  if (!playingAction) playDiveClip();
}

// Restarts a dive under way when called directly, and each call schedules its own splash;
// TriggerAction adds the guard for taps.
void Shared_GooseController::playDiveClip() {
  frm = actionClip.startFrame;
  playingAction = true;
  invoke("PlaySplashSoundEffect", 0.15f);
}

void Shared_GooseController::PlaySplashSoundEffect() {
  PlayAnyOn(*object(), splashSoundEffects);
  if (eng::ParticleSystem* p = splashParticle.get()) p->play();
}

void Shared_GooseController::playIdleAnimation() {
  playingAction = false;
  startTime = eng::Time::now();
  frm = idleClip.startFrame;
}

void Shared_GooseController::PlayEndingAnimation() {
  startTime = eng::Time::now();
  playEndingAnimaion = true;
  end_.End({.playEndingSfx = true, .showMonster = true, .music = kits::EndOnce::Music::StopAfter});
}
