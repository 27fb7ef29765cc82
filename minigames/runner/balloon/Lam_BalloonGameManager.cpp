/*
 * Carries the monster from balloon to balloon, counts correct landings and leads from the win to
 * the ending. A tap reaches jumpToBalloon, after which update runs Fly and then Land, both timed
 * from timeStarted and sharing startPosition and endPosition. Land hands over to OnLandingEvents,
 * which scores and may call OnWinEvents. From there two delayed calls, StartAutoJump and
 * LoadNextScene, finish the round. chosenBalloon is the balloon jumped to, while currentBalloon is
 * the last one that scored.
 */
#include "minigames/runner/balloon/Lam_BalloonGameManager.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "framework/Enums.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/effects/Shared_LetterVanish.h"
#include "minigames/kits/hooks/FirstVisitOpening.h"
#include "minigames/runner/balloon/Lam_Balloon.h"
#include "minigames/runner/balloon/Misc_AutoJump.h"

const int Lam_BalloonGameManager::ItemCollected = static_cast<int>(eng::name_to_id("ItemCollected"));

void Lam_BalloonGameManager::describe(eng::FieldBinder& b) {
  b.field("correctBalloonsToPass", correctBalloonsToPass);
  b.field("monsterReference", monsterReference);
  b.field("monsterAutoJumpReference", monsterAutoJumpReference);
  b.field("idleAnimationReference", idleAnimationReference);
  b.field("rollAnimationReference", rollAnimationReference);
  b.field("currentBalloon", currentBalloon);
  b.field("chosenBalloon", chosenBalloon);
  b.field("starsOverHead", starsOverHead);
  b.field("particleToHive", particleToHive);
  b.field("hiveReference", hiveReference);
  b.field("jumpSound", jumpSound);
  b.field("jumpLandSound", jumpLandSound);
  b.field("tutorialAudio", tutorialAudio);
  b.field("collisionSound", collisionSound);
  b.field("jumpCurve", jumpCurve);
  b.field("balloonLandingCurve", balloonLandingCurve);
}

void Lam_BalloonGameManager::reflect(eng::ClassBuilder<Lam_BalloonGameManager>& b) {
  b.method("OnObstacleCollide", &Lam_BalloonGameManager::OnObstacleCollide)
      .method("OnLandingEvents", &Lam_BalloonGameManager::OnLandingEvents)
      .method("OnWinEvents", &Lam_BalloonGameManager::OnWinEvents)
      .method("StartAutoJump", &Lam_BalloonGameManager::StartAutoJump)
      .method("LoadNextScene", &Lam_BalloonGameManager::LoadNextScene)
      .method("Retry", &Lam_BalloonGameManager::Retry)
      .method("ShowEndScreen", &Lam_BalloonGameManager::ShowEndScreen)
      .method("Instance_OnTutorialSkipped", &Lam_BalloonGameManager::Instance_OnTutorialSkipped);
}

namespace {
// An unassigned handle is ignored, so optional graphics may be left out of the scene.
void SetActive(const eng::Handle<eng::Object>& o, bool on) {
  if (eng::Object* p = o.get()) p->set_active(on);
}
eng::Vec2 XY(eng::Vec3 v) { return {v.x, v.y}; }
eng::Vec3 At(eng::Vec2 p, float z) { return {p.x, p.y, z}; }
}  // namespace

// May be null when the object carries no audio source, so each user tests it before playing.
eng::AudioSource* Lam_BalloonGameManager::Audio() const { return object()->get_component<eng::AudioSource>(); }

Lam_Balloon* Lam_BalloonGameManager::Chosen() const {
  eng::Transform* b = chosenBalloon.get();
  return b ? b->object()->get_component<Lam_Balloon>() : nullptr;
}

void Lam_BalloonGameManager::HoldSpawning(bool hold) {
  if (Lam_BalloonSpawner* s = balloonSpawner.get()) s->stopSpawning = hold;
}

void Lam_BalloonGameManager::on_first_frame() {
  // Static and therefore kept across scene loads; without the reset a new round would start with
  // the last round's column.
  OccupiedSide = 0;
  // Has to be found before HoldSpawning, which does nothing while this handle is empty.
  balloonSpawner = eng::Handle<Lam_BalloonSpawner>(eng::world().find_first<Lam_BalloonSpawner>());
  IMinigameHost& g = MinigameHost();
  g.EnableChest(eng::Camera::main(), 100, 10);
  // The skip callback holds a handle instead of a raw pointer, so a call after this object is gone
  // does nothing.
  eng::Handle<Lam_BalloonGameManager> self(this);
  skip_.join(this, [self] {
    if (Lam_BalloonGameManager* m = self.get()) m->Instance_OnTutorialSkipped();
  });
  HoldSpawning(true);
  if (g.IsFirstRun(ActiveLetter::lam)) {
    start_routine(ShowInstructions());
  } else {
    HoldSpawning(false);
  }
}

void Lam_BalloonGameManager::on_disable() { skip_.leave(); }

eng::Routine Lam_BalloonGameManager::ShowInstructions() {
  kits::Opening opening{.speak = {.letter = ActiveLetter::lam, .clip = tutorialAudio, .silentTalk = 0.5f},
                        .silentWait = 0.5,
                        .skip = skip_.signal()};
  co_await kits::FirstVisitOpening(*this, std::move(opening));
  // Balloons start coming only when the opening has finished.
  HoldSpawning(false);
}

void Lam_BalloonGameManager::Instance_OnTutorialSkipped() {
  if (eng::AudioSource* a = Audio()) a->stop();
  skip_.raise();
}

// A quadratic curve that passes through s and e and is merely pulled toward p. From (0, 0) to (4,
// 2) with p at (2, 8), t = 0.5 gives (2, 4.5), so the 7 units added to the midpoint lift the arc
// by 3.5.
eng::Vec2 Lam_BalloonGameManager::Bezier2(eng::Vec2 s, eng::Vec2 p, eng::Vec2 e, float t) {
  const float u = 1.0f - t;
  return s * (u * u) + p * (2.0f * u * t) + e * (t * t);
}

void Lam_BalloonGameManager::jumpToBalloon(eng::Transform* b) {
  // Refuses taps during a jump, after the win and on the balloon already chosen, so one jump's
  // state is never overwritten by another.
  if (!b || won_ || isJumping || b == chosenBalloon.get()) return;
  // True when going back to the last balloon that scored, for instance after a wrong one;
  // OnLandingEvents then gives nothing for it.
  sameBalloon = b == currentBalloon.get();
  timeStarted = eng::Time::now();
  // Read before chosenBalloon changes below, as the monster is riding the old balloon at this
  // moment.
  if (eng::Transform* on = chosenBalloon.get()) startPosition = XY(on->position());
  else if (eng::Transform* m = monsterReference.get()) startPosition = XY(m->position());
  endPosition = XY(b->position());
  midPosition = (startPosition + endPosition) * 0.5f + eng::Vec2{0.0f, 7.0f};
  chosenBalloon = eng::Handle<eng::Transform>(b);
  isJumping = true;
  landing_ = false;
  if (eng::AudioSource* a = Audio(); a && jumpSound) a->play_one_shot(jumpSound);
  SetActive(rollAnimationReference, true);
  SetActive(idleAnimationReference, false);
  // Must come before ProceedStage, which moves other balloons to columns other than this one.
  if (Lam_Balloon* lb = b->object()->get_component<Lam_Balloon>()) OccupiedSide = lb->balloonSide;
  if (Lam_BalloonSpawner* s = balloonSpawner.get()) s->ProceedStage(b);
}

void Lam_BalloonGameManager::Fly(float e) {
  eng::Transform* m = monsterReference.get();
  eng::Transform* b = chosenBalloon.get();
  if (!m || !b) {
    isJumping = false;
    return;
  }
  // Aims at the balloon's present position instead of endPosition, because the balloon is sinking
  // while the monster flies.
  m->set_position(At(Bezier2(startPosition, midPosition, XY(b->position()), jumpCurve.evaluate(e)), m->position().z));
  // Touchdown comes at 0.85 s. The balloon's 0.75 s sink began with the jump and is over by then,
  // so it does not compete with Land for the position.
  if (e < 0.85f) return;
  if (eng::AudioSource* a = Audio(); a && jumpLandSound) a->play_one_shot(jumpLandSound);
  SetActive(rollAnimationReference, false);
  SetActive(idleAnimationReference, true);
  m->set_parent(b, true);
  timeStarted = eng::Time::now();
  // From here the two points are reused in the balloon's local space for a dip of one unit.
  startPosition = XY(b->local_position());
  endPosition = startPosition - eng::Vec2{0.0f, 1.0f};
  landing_ = true;
}

void Lam_BalloonGameManager::Land(float e) {
  eng::Transform* m = monsterReference.get();
  eng::Transform* b = chosenBalloon.get();
  if (!m || !b) {
    isJumping = false;
    return;
  }
  // Doubling e makes the dip last half a second.
  b->set_local_position(At(eng::lerp(startPosition, endPosition, balloonLandingCurve.evaluate(2.0f * e)), b->local_position().z));
  const eng::Vec3 lp = m->local_position();
  m->set_local_position(eng::lerp(lp, eng::Vec3{0.0f, 0.0f, lp.z}, 15.0f * eng::Time::dt()));
  m->set_local_scale({m->position().x < 0.0f ? -1.0f : 1.0f, 1.0f, 1.0f});
  const Lam_Balloon* lb = Chosen();
  const bool wrong = lb && !lb->correct;
  // A correct balloon finishes its dip after 0.5 s; a wrong one is cut off halfway, at 0.25 s.
  if (2.0f * e >= 1.0f || (wrong && 2.0f * e >= 0.5f)) {
    m->set_local_position({0.0f, 0.0f, m->local_position().z});
    // The jump is closed before the landing is judged, so scoring and the win begin with no flight
    // or dip in progress.
    isJumping = false;
    landing_ = false;
    OnLandingEvents();
  }
}

void Lam_BalloonGameManager::update() {
  const float now = eng::Time::now();
  if (isJumping) {
    const float e = now - timeStarted;
    if (!landing_) Fly(e);
    else Land(e);
  } else if (eng::Transform* b = chosenBalloon.get()) {
    // Between jumps the monster is put on its balloon each frame, taking over the balloon's z as
    // well, unlike in flight.
    if (eng::Transform* m = monsterReference.get()) m->set_position(b->position());
  }

  if (autoJump) {
    if (eng::Transform* b = chosenBalloon.get()) {
      // StartAutoJump comes 1.5 s after the win while the centring takes 2 s, so for about half a
      // second the dip's end points are only refreshed.
      if (Lam_BalloonSpawner::centerBalloon) {
        // The centring still carries the balloon: the dip starts from where it leaves it.
        startPosition = XY(b->local_position());
        endPosition = startPosition - eng::Vec2{0.0f, 1.0f};
      } else {
        // Tied to the jump animation's clock: animTime 1 gives 0, 1.28 gives 0.5, and 1.56 or more
        // gives 1.
        const float k = balloonLandingCurve.evaluate(eng::clamp01((Misc_AutoJump::animTime - 1.0f) / 0.56f));
        b->set_local_position(At(eng::lerp(startPosition, endPosition, k), b->local_position().z));
      }
    }
  }

  if (moveParticle) {
    const float e = now - particleToHiveStartTime;
    eng::Transform* p = particleToHive.get();
    if (p) {
      // Without a hive the particle is its own target.
      const eng::Vec3 hive = hiveReference.get() ? hiveReference.get()->position() : p->position();
      p->set_position(eng::lerp(At(particleStartPos, p->position().z), eng::Vec3{hive.x, hive.y, p->position().z}, e));
      // Full size until 0.85 s; at 0.95 s the factor is about 0.71. It multiplies the present
      // scale, so the shrinking builds up over successive frames.
      p->set_local_scale(p->local_scale() * (1.0f - eng::clamp01(e - 0.85f) / 0.35f));
    }
    if (e >= 1.0f) {
      if (p) p->object()->set_active(false);
      moveParticle = false;
    }
  }
}

void Lam_BalloonGameManager::OnLandingEvents() {
  const Lam_Balloon* lb = Chosen();
  // Wrong balloons and a return to the last scoring one end here, leaving the count and
  // currentBalloon unchanged.
  if (!lb || !lb->correct || sameBalloon) return;
  balloonsPassed += 1;
  const eng::Vec2 at = XY(lb->transform().position()) + eng::Vec2{0.0f, 4.0f};
  if (eng::Transform* p = particleToHive.get()) {
    p->set_position(At(at, p->position().z));
    // Restores the size that the previous flight to the hive shrank away.
    p->set_local_scale({300.0f, 300.0f, 1.0f});
    p->object()->set_active(true);
    if (eng::ParticleSystem* ps = p->object()->get_component<eng::ParticleSystem>()) {
      ps->start_color = lb->effectColor;
      ps->play();
    }
  }
  particleStartPos = at;
  MinigameHost().CollectToChest(particleStartPos, 2.35f);
  if (eng::Transform* h = hiveReference.get())
    if (eng::Animator* a = h->object()->get_component<eng::Animator>()) a->set_trigger(static_cast<uint32_t>(ItemCollected));
  moveParticle = true;
  particleToHiveStartTime = eng::Time::now();
  if (eng::AudioSource* a = Audio(); a && lb->correspondingSFX) a->play_one_shot(lb->correspondingSFX);
  // Set before the win check, because OnWinEvents hands currentBalloon to the spawner as the
  // balloon to centre.
  currentBalloon = chosenBalloon;
  if (balloonsPassed >= correctBalloonsToPass) {
    eng::log_info("Win");
    OnWinEvents();
  }
}

void Lam_BalloonGameManager::OnWinEvents() {
  // A repeated call would queue a second ending and flip the sky back; the same flag makes
  // jumpToBalloon refuse further jumps.
  if (won_) return;
  won_ = true;
  for (Shared_LetterVanish* v : eng::world().find_all<Shared_LetterVanish>()) v->Vanish();
  if (Lam_BirdSpawner* birds = eng::world().find_first<Lam_BirdSpawner>()) birds->disable = true;
  invoke("StartAutoJump", 1.5f);
  if (Lam_BalloonSpawner* s = balloonSpawner.get()) s->FocusOnBalloon(currentBalloon.get());
}

void Lam_BalloonGameManager::StartAutoJump() {
  timeStarted = eng::Time::now();
  // update dips chosenBalloon, which is this same balloon because the winning landing has just
  // made the two equal.
  if (eng::Transform* b = currentBalloon.get()) startPosition = XY(b->local_position());
  endPosition = startPosition - eng::Vec2{0.0f, 1.0f};
  autoJump = true;
  SetActive(monsterAutoJumpReference, true);
  SetActive(idleAnimationReference, false);
  invoke("LoadNextScene", 1.0f);
}

void Lam_BalloonGameManager::LoadNextScene() {
  end_.End({.playEndingSfx = true, .playSpeedEnding = true});
}

// Static values survive this reload, which is why the first frame sets OccupiedSide again.
void Lam_BalloonGameManager::Retry() { eng::world().load_scene(eng::world().active_scene_index()); }

void Lam_BalloonGameManager::OnObstacleCollide(eng::Object* o) {
  if (eng::AudioSource* a = Audio(); a && collisionSound) a->play_one_shot(collisionSound);
  SetActive(starsOverHead, true);
  const eng::Vec3 strength{0.25f, 0.25f, 0.0f};
  // The shake goes to the roll graphic because update rewrites the monster's own position during
  // jumps and rides.
  if (eng::Object* roll = rollAnimationReference.get()) eng::tweens().shake_position(roll->transform(), 0.35f, strength, 25, 90, false, true);
  if (o) eng::tweens().shake_position(o->transform(), 1.0f, strength, 25, 90, false, true);
  // Counts one hit even when no obstacle object was passed in.
  MinigameHost().OnHitObstacle(1);
}
