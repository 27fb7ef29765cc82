/*
 * Plays the frog's hop and judges the letters that reach its spot. Jump() starts Hop(), which
 * moves the frog up and down in place while the pads travel under it. Separately, a letter
 * touching the CheckLilies trigger starts Check(), which reports or sounds the answer, waits
 * briefly, shows the result and leaves the removal to Destroy(). The waits run in routines, so
 * objects are held by handle and looked up again afterwards.
 */
#include "minigames/puzzle/lily_pads/FrogControllerr.h"

#include <string>

#include "engine/anim/vector_player.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/catch/GameManager.h"
#include "minigames/kits/effects/AnswerType.h"
#include "minigames/kits/effects/Effects.h"

namespace {
// Used both as the length of the jump tween and as the wait in Hop(), so the idle pose and the
// ripples return just as the frog lands.
constexpr float kHop = 0.5f;
constexpr float kJudge = 0.18f;
constexpr float kLinger = 1.5f;
}  // namespace

void FrogControllerr::describe(eng::FieldBinder& b) {
  b.field("IsJump", IsJump);
  b.field("AllowMove", AllowMove);
  b.field("JumpDirection", JumpDirection);
  b.field("Ripples", Ripples);
  b.field("SpawnPointpos", SpawnPointpos);
}

void FrogControllerr::on_first_frame() {
  // A win during a hop only blocks the next Jump(); the running hop still finishes.
  if (GameManager* m = kits::catch_manager(*this)) m->OnStopGame.add(this, [this](int v) { HandleOnStopGameChanged(v); });
}

// A call during a hop is dropped, not queued. JumpDirection must be set beforehand, as Hop() picks
// the clip from its sign.
void FrogControllerr::Jump() {
  if (IsJump || !AllowMove) return;
  start_routine(Hop());
}

eng::Routine FrogControllerr::Hop() {
  eng::VectorAnimationPlayer* clip = object()->get_component_in_children<eng::VectorAnimationPlayer>();
  if (!clip) eng::log_warning_once("frog-clip:" + path(), "FrogControllerr: no vector animation on the frog", path());
  eng::log_info(std::to_string(JumpDirection.x));
  if (clip && JumpDirection.x < 0) clip->set_sequence("Jump animation Right", true);
  else if (clip && JumpDirection.x > 0) clip->set_sequence("Jump animation", true);
  if (eng::Object* r = Ripples.get()) r->set_active(false);
  IsJump = true;
  // The target is the frog's own position, so only the arc shows.
  eng::tweens().jump(transform(), transform().position(), 4.0f, 1, kHop);
  co_await eng::Seconds{kHop};
  eng::Handle<eng::VectorAnimationPlayer> still(clip);
  if (eng::VectorAnimationPlayer* c = still.get()) c->set_sequence("Idle Front", true);
  if (SoundManager* s = SoundManager::Ins.get()) s->PlayHitBasketGameSound();
  if (eng::Object* r = Ripples.get()) r->set_active(true);
  IsJump = false;
}

void CheckLilies::on_trigger_enter(const eng::ContactInfo& other) {
  eng::Object* o = other.object();
  AnswerType* a = o ? o->get_component<AnswerType>() : nullptr;
  if (!a) return;
  answerType = eng::Handle<AnswerType>(a);
  // The letter's handle goes along with the routine because answerType remembers just the latest
  // contact; letters arriving close together are each judged on their own.
  start_routine(Check(eng::Handle<eng::Object>(o)));
}

eng::Routine CheckLilies::Check(eng::Handle<eng::Object> GO) {
  AnswerType* a = GO.get() ? GO.get()->get_component<AnswerType>() : nullptr;
  if (!a) co_return;
  const bool right = a->GetAnswerType() == TypeAnswer::True;
  if (!right) MinigameHost().OnIncorrect(1);
  if (right) a->PlaySoundAnswer();
  co_await eng::Seconds{kJudge};
  // The letter may have been destroyed during the wait, so the handle is resolved again before its
  // components are used.
  eng::Object* letter = GO.get();
  if (!letter) co_return;
  PoffParticels* poof = letter->get_component<PoffParticels>();
  SoundManager* sound = SoundManager::Ins.get();
  if (right) {
    if (poof) poof->SpawnStarPoof(&transform());
    if (sound) sound->PlayCrrectSFX();
    const eng::Vec3 p = transform().position();
    MinigameHost().CollectToChest({p.x, p.y}, 2.35f);
    // The object lives on for kLinger seconds; with collider and sprite off, the caught letter
    // vanishes at once and its collider makes no further contact.
    if (eng::Collider* c = letter->get_component<eng::Collider>()) c->set_enabled(false);
    if (eng::SpriteRenderer* r = letter->get_component<eng::SpriteRenderer>()) r->set_enabled(false);
    start_routine(Destroy(GO));
    if (GameManager* m = GameManager::Ins.get()) m->AddScore();
  } else {
    if (poof) poof->SpawnPoff();
    if (sound) sound->PlayincorrectSFX();
    if (CameraShake* shake = CameraShake::Ins.get()) shake->Shake(0.12f, 0.3f);
    start_routine(Destroy(GO));
  }
}

eng::Routine CheckLilies::Destroy(eng::Handle<eng::Object> gameObjectt) {
  co_await eng::Seconds{kLinger};
  if (eng::Object* o = gameObjectt.get()) eng::world().destroy(o);
}
