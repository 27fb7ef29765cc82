/*
 * Moves the dragged sheep along its row and plays its reactions to obstacles and to the win. The
 * press and release handlers set the drag flag, and update passes it to the kit's steering, which
 * calls back into FollowMouse while a drag is on. Obstacle contacts start their effect apart from
 * the drag. The manager's stop event ends the run: steering goes off first, then the flag drop
 * leads to stopPlayer.
 */
#include "minigames/puzzle/running_sheep/SheepMove.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/sliding/RunnerFinish.h"
#include "minigames/puzzle/running_sheep/GameManagerKhaaShepGame2.h"

namespace {
constexpr float kEdgeMargin = 0.1f;
}  // namespace

void SheepMove::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("startPosY", startPosY);
  b.field("AllowMove", AllowMove);
  b.field("Speed", Speed);
  b.field("ASRun", ASRun);
  b.field("ACVictory", ACVictory);
  b.field("ACJump", ACJump);
  b.field("PSBird", PSBird);
  b.field("PSHitCow", PSHitCow);
  b.field("SAPlayer", SAPlayer);
  b.field("Flag", Flag);
  b.field("animator", animator);
  b.field("activeLetter", activeLetter);
}

void SheepMove::reflect(eng::ClassBuilder<SheepMove>& b) {
  b.method("PlayRunsound", &SheepMove::PlayRunsound)
      .method("stopPlayer", &SheepMove::stopPlayer)
      .method("PlayjumpSound", &SheepMove::StartPlayjumpSound);
}

void SheepMove::on_create() {
  Super::on_create();
  animator = eng::Handle<eng::Animator>(object()->get_component<eng::Animator>());
  // The height at creation becomes the row the sheep is pinned to, so it must be in place before
  // this runs.
  startPosY = transform().local_position().y;
}

void SheepMove::on_first_frame() {
  // The manager fills Instance in its own on_create, so subscribing from this class's on_create
  // could come too early.
  if (GameManagerKhaaShepGame2* m = GameManagerKhaaShepGame2::Instance.get())
    m->OnStopGame.add(this, [this](int v) { HandleOnStopGameChanged(v); });
  if (MinigameHost().IsFirstRun(activeLetter)) invoke("PlayRunsound", 2.5f);
  else PlayRunsound();
}

void SheepMove::PlayRunsound() {
  if (eng::AudioSource* s = ASRun.get()) s->play();
}

void SheepMove::update() {
  // Returning here skips the pinning as well as the drag, so the sheep is left untouched while an
  // instruction plays.
  if (MinigameHost().IsTutorialPlaying()) return;
  kits::SteerAlongRow(transform(), mouseDown, AllowMove, startPosY, [this] { FollowMouse(); });
}

void SheepMove::FollowMouse() { kits::EaseTowardPointer(transform(), Speed, kEdgeMargin, mousePos, worldPos); }

void SheepMove::on_pointer_press() {
  if (canDrag) mouseDown = true;
}

void SheepMove::on_pointer_release() {
  if (canDrag) mouseDown = false;
}

void SheepMove::on_trigger_enter(const eng::ContactInfo& other) {
  const std::string& n = other.name();
  // The match is on the exact name: an obstacle whose template is no longer called obs1 or obs2
  // would pass without a hit.
  if (n == "obs1(Clone)" || n == "obs2(Clone)") start_routine(PlayHitEffect());
}

eng::Routine SheepMove::PlayHitEffect() {
  // Reported before the effect is awaited, so the report does not depend on the effect finishing.
  MinigameHost().OnHitObstacle(1);
  co_await kits::RunnerHitEffect(PSBird, PSHitCow);
}

void SheepMove::HandleOnStopGameChanged(int) {
  AllowMove = false;
  kits::RunnerStopSound(ASRun.get(), ACVictory);
  kits::DropFlag(*this, Flag.get(), 1.0f / 1.4f, 1.5f, eng::Ease::OutBounce, [this] { stopPlayer(); });
}

void SheepMove::stopPlayer() {
  kits::RestRunner(*object(), animator.get(), SAPlayer.get(), false);
}

eng::Routine SheepMove::PlayjumpSound() {
  // Four times speed for 0.15 s carries the skeleton through 0.6 s of animation; the time scale of
  // 0 then holds that pose.
  if (eng::SkeletonAnimation* sk = SAPlayer.get()) sk->set_time_scale(4);
  if (eng::AudioSource* s = ASRun.get(); s && ACJump) s->play_one_shot(ACJump);
  co_await eng::Seconds{0.15f};
  if (eng::SkeletonAnimation* sk = SAPlayer.get()) sk->set_time_scale(0);
  co_await eng::Seconds{0.5f};
}
