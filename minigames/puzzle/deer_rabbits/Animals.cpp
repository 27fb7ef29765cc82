/*
 * Moves running animals towards a target, lets them jump, and deactivates them on arrival.
 * RunningAnimal supplies the shared steps, and the update of DeerWalk and of MoveRabbit combines
 * them each frame. Jump raises IsJump, update turns it into height and speed, and ReturnToRun
 * lowers it half a second later. The order inside update matters, because MoveToTarget and
 * SetWorldY both write the position and the later one decides the height.
 */
#include "minigames/puzzle/deer_rabbits/Animals.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"
#include "minigames/puzzle/deer_rabbits/GheinGame1Manager.h"

void RunningAnimal::describe(eng::FieldBinder& b) {
  b.field("targets", targets);
  b.field("speed", speed);
  b.field("Runspeed", Runspeed);
  b.field("Jumpspeed", Jumpspeed);
  b.field("Walkspeed", Walkspeed);
  b.field("ThisAnimation", ThisAnimation);
  b.field("Animation1", Animation1);
  b.field("ClickAnimation", ClickAnimation);
  b.field("IsJump", IsJump);
  b.field("timer", timer);
  b.field("jumpFreq", jumpFreq);
  b.field("offsetY", offsetY);
  b.field("Shodw", Shodw);
}

void RunningAnimal::on_first_frame() {
  if (GheinGame1Manager* m = GheinGame1Manager::Ins.get())
    m->OnStopGame.add(this, [this](int v) { HandleOnStopGameChanged(v); });
  if (!targets.empty()) target = targets[0];
  const auto players = object()->get_components_in_children<eng::VectorAnimationPlayer>(true);
  // The search includes inactive children and takes the second player found as the animal; a
  // single player is used with a warning.
  if (players.size() >= 2) {
    GAfDeer = eng::Handle<eng::VectorAnimationPlayer>(players[1]);
  } else if (!players.empty()) {
    eng::log_warning(std::string(class_info().name) + ": one vector animation on the animal; it plays the animal's sequences", path());
    GAfDeer = eng::Handle<eng::VectorAnimationPlayer>(players[0]);
  }
  if (eng::VectorAnimationPlayer* p = GAfDeer.get()) p->set_sequence(ThisAnimation ? Animation1 : "RunAnimation", true);
  // This is the animal's own starting local position, and the shadow heights set later are
  // measured from its y.
  ShodwPos = transform().local_position();
}

// Called every frame by MoveRabbit, so a sequence that is already playing is left alone; setting
// it again each time would keep restarting it.
void RunningAnimal::Switch(const std::string& sequence) {
  eng::VectorAnimationPlayer* p = GAfDeer.get();
  if (p && (p->sequence_name() != sequence || !p->is_playing())) p->set_sequence(sequence, true);
}

// The jump lasts as long as the 0.5 s invoke, not as long as its sequence.
void RunningAnimal::Jump() {
  IsJump = true;
  if (eng::VectorAnimationPlayer* p = GAfDeer.get()) {
    p->set_wrap(eng::VectorAnimationPlayer::kOnce);
    p->set_sequence(ThisAnimation ? ClickAnimation : "JumpAnimation", true);
  }
  invoke("ReturnToRun", 0.5f);
}

void RunningAnimal::ReturnToRun() {
  SetShadowY(ShodwPos.y - ShadowDropAfterJump());
  IsJump = false;
  if (eng::VectorAnimationPlayer* p = GAfDeer.get()) {
    p->set_fps(50);
    // Jump left the wrap at once, so looping has to be restored for the run.
    p->set_wrap(eng::VectorAnimationPlayer::kLoop);
    p->set_sequence("RunAnimation", true);
  }
  // Both updates set speed to Jumpspeed + 5 during a jump, so the gain doesn't build up over
  // several jumps: with Jumpspeed 4 the jump runs at 9 and each landing leaves 12.
  speed += 3;
}

void RunningAnimal::Walk() {
  speed = Walkspeed;
  Switch("WalkAnimation");
  // With fewer than two targets the animal walks on towards the one it has.
  if (targets.size() > 1) target = targets[1];
}

void RunningAnimal::SetShadowY(float y) {
  if (eng::Transform* s = Shodw.get()) {
    const eng::Vec3 p = s->local_position();
    s->set_local_position({p.x, y, p.z});
  }
}

void RunningAnimal::SetWorldY(float y) {
  const eng::Vec3 p = transform().position();
  transform().set_position({p.x, y, p.z});
}

// The step is speed times the frame time and stops at the target rather than passing it.
void RunningAnimal::MoveToTarget() {
  if (eng::Transform* t = target.get())
    transform().set_position(eng::move_towards(transform().position(), t->position(), speed * eng::Time::dt()));
}

// The distance includes height, so a jump or hop affects when the animal counts as arrived.
void RunningAnimal::ArriveWithin(float d) {
  eng::Transform* t = target.get();
  if (t && eng::distance(transform().position(), t->position()) < d) object()->set_active(false);
}

void DeerWalk::on_first_frame() {
  RunningAnimal::on_first_frame();
  // Comes after the base setup and gives each deer its own pace, between Runspeed and Runspeed +
  // 3.
  speed = eng::random().range_float(Runspeed, Runspeed + 3);
}

void DeerWalk::update() {
  MoveToTarget();
  if (IsJump) {
    speed = Jumpspeed + 5;
    timer += eng::Time::dt() * jumpFreq;
    // Replaces the height MoveToTarget just gave. With offsetY 2 the arc starts from -2 when timer
    // is 0 and peaks at -0.6; after the jump, MoveToTarget draws the deer back towards the
    // target's height.
    SetWorldY(1.4f * std::sin(timer) - offsetY);
    SetShadowY(ShodwPos.y - 1);
  }
  ArriveWithin(0.001f);
}

void DeerWalk::HandleOnStopGameChanged(int) {
  // The deer runs on but can't be hit any more, whereas a rabbit is deactivated outright.
  if (eng::Collider* c = object()->get_component<eng::Collider>()) c->set_enabled(false);
}

void MoveRabbit::describe(eng::FieldBinder& b) {
  RunningAnimal::describe(b);
  b.field("Timer2", Timer2);
  b.field("clicked", clicked);
  b.field("offsetYJump", offsetYJump);
  b.field("AudioSource", AudioSource);
  b.field("JumpAudioClip", JumpAudioClip);
  b.field("LandingAudioClip", LandingAudioClip);
}

void MoveRabbit::reflect(eng::ClassBuilder<MoveRabbit>& b) {
  reflect_moves(b);
  b.method("ResetTimer2", &MoveRabbit::ResetTimer2).method("ResetTimer", &MoveRabbit::ResetTimer);
}

// update calls this every frame, so without the check a new copy of the clip would start each
// time.
void MoveRabbit::PlayWhenSilent(const std::shared_ptr<eng::AudioClip>& clip, float volume) {
  // One-shots are what this source plays, so "silent" counts them too.
  eng::AudioSource* s = AudioSource.get();
  if (s && clip && s->voice_count() == 0) s->play_one_shot(clip, volume);
}

void MoveRabbit::update() {
  const float dt = eng::Time::dt();
  Timer2 += 10 * dt;
  // Timer2 grows by 10 a second, so a hop lasts about 0.51 s, peaking near 1.17 above -offsetY
  // after 0.16 s. Once clicked is set this branch runs whatever the timer says, and the rabbit
  // takes no more rests.
  if (Timer2 <= 5.1f || clicked) {
    PlayWhenSilent(JumpAudioClip, 0.25f);
    Switch(Animation1);
    SetWorldY(1.4f * (std::sin(Timer2) / 1.2f) - offsetY);
    MoveToTarget();
  } else {
    PlayWhenSilent(LandingAudioClip, 0.35f);
    Switch("JumpDownIdle");
    // The resting branch runs every frame, so the check keeps ResetTimer2 from being scheduled
    // again while a call is pending.
    if (!is_invoking()) invoke("ResetTimer2", eng::random().range_float(0.5f, 0.75f));
  }
  // Comes after the hop so that the jump's height replaces the hop's. The new speed first counts
  // in the next frame's MoveToTarget.
  if (IsJump) {
    clicked = true;
    if (ThisAnimation) Switch(Animation1);
    speed = Jumpspeed + 5;
    timer += dt * jumpFreq;
    SetWorldY(1.4f * std::sin(timer) - offsetYJump);
    SetShadowY(ShodwPos.y - 5);
  }
  ArriveWithin(5);
}

void MoveRabbit::HandleOnStopGameChanged(int) { object()->set_active(false); }
