/*
 * Drives the eater, which swims to a pressed point or to a letter and eats the letter in a timed
 * routine. Both trips go through MovePlayer, whose isEmptyTarget flag decides on arrival whether
 * EatingProcess starts. isEating is the lock between them: MoveToPoint sets it, EatingProcess
 * clears it, and until then presses and further letters are refused. direction, correctX and
 * flippedX hold the facing and have to stay in step with the size.
 */
#include "minigames/kits/fish/FishController.h"

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "framework/gaf/GafClip.h"
#include "minigames/kits/effects/CharacterFloating.h"
#include "minigames/kits/fish/FishGameController.h"
#include "minigames/kits/fish/FishItem.h"

namespace {

CharacterFloating* FloatingOf(const eng::Handle<GafClip>& clip) {
  GafClip* g = clip.get();
  return g ? g->object()->get_component<CharacterFloating>() : nullptr;
}

}  // namespace

void FishController::describe(eng::FieldBinder& b) {
  b.field("gafClip", gafClip);
  b.field("idleAnim", idleAnim);
  b.field("eatAnim", eatAnim);
  b.field("happyAnim", happyAnim);
  b.field("sadAnim", sadAnim);
  b.field("innerPivot", innerPivot);
  b.field("eatingSfx", eatingSfx);
  b.field("swimSfx", swimSfx);
  b.field("scaleSfx", scaleSfx);
  b.field("wrongEffect", wrongEffect);
  b.field("fishCanMove", fishCanMove);
  b.field("scaleFactor", scaleFactor);
  b.field("movementSpeed", movementSpeed);
}

void FishController::reflect(eng::ClassBuilder<FishController>& b) {
  b.method("PointAndMove", &FishController::PointAndMove)
      .method("ScaleUpPlayer", &FishController::ScaleUpPlayer)
      .method("ScaleDownPlayer", &FishController::ScaleDownPlayer)
      .method("OnTargetReached", &FishController::OnTargetReached);
}

void FishController::on_first_frame() {
  correctX = transform().local_scale().x;
  flippedX = -correctX;
  audioSource = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
  const std::vector<eng::AudioSource*> sources = object()->get_components_in_children<eng::AudioSource>(true);
  swimAudioSource = eng::Handle<eng::AudioSource>(sources.size() > 1 ? sources[1] : nullptr);
}

void FishController::CheckDirection(eng::Vec2 point) {
  const eng::Vec3 s = transform().local_scale();
  // A point straight above or below takes this branch too. With correctX 1.2, a point to the right
  // gives x scale -1.2 and direction -1, one to the left 1.2 and 1.
  if (point.x >= transform().position().x) {
    transform().set_local_scale({flippedX, s.y, s.z});
    direction = -1.0f;
  } else {
    transform().set_local_scale({correctX, s.y, s.z});
    direction = 1.0f;
  }
}

void FishController::MoveToPoint(bool state, FishItem* fishItem) {
  if (isEating || !fishItem || !fishItem->object()->active_in_hierarchy()) return;
  // Locked before the swim, not on arrival, so a second tap on the way cannot replace target.
  isEating = true;
  if (eng::Collider* c = fishItem->object()->get_component<eng::Collider>()) c->set_enabled(false);
  if (CharacterFloating* own = FloatingOf(gafClip)) {
    own->PauseFloating();
    own->transform().set_local_position({0, 0, 0});
  }
  target = eng::Handle<FishItem>(fishItem);
  CharacterFloating* bob = fishItem->characterFloating.get();
  if (bob) bob->PauseFloating();
  // The bobbing child can sit away from the letter's root, so it is the aim where it exists; it is
  // paused first so the bob does not carry it off that point.
  const eng::Vec3 at = bob ? bob->transform().position() : fishItem->transform().position();
  MovePlayer(state, {at.x, at.y}, false);
  fishItem->speed = 0.3f;
}

void FishController::PlayRandom(eng::AudioSource* source, const std::vector<std::shared_ptr<eng::AudioClip>>& clips) {
  if (!source || clips.empty()) return;
  const auto& clip = clips[eng::random().range_int(0, static_cast<int>(clips.size()))];
  if (!clip) return;
  source->set_clip(clip);
  source->play();
}

void FishController::MovePlayer(bool state, eng::Vec2 point, bool isEmptyTarget) {
  canMove = state;
  CheckDirection(point);
  if (eng::AudioSource* swim = swimAudioSource.get()) {
    swim->stop();
    PlayRandom(swim, swimSfx);
  }
  eng::Handle<FishController> self(this);
  // The time is fixed, so a far point means a faster swim: 6 units take the same second as 2. The
  // callback holds a handle because the eater may be gone when the move ends.
  eng::tweens().move(transform(), {point.x, point.y, 0.0f}, 1.0f).target(object()).on_complete([self, isEmptyTarget] {
    if (FishController* f = self.get()) f->OnTargetReached(isEmptyTarget);
  });
}

void FishController::OnTargetReached(bool isEmptyTarget) {
  canMove = false;
  if (!isEmptyTarget) start_routine(EatingProcess());
}

void FishController::PlaySequence(const std::string& name, bool loop) {
  if (GafClip* g = gafClip.get()) g->SetActiveSeqeunce(name, loop);
}

// The verdict comes after 1.3 s, and the lock ends at 1.9 s for a right letter or 1.7 s for a
// wrong one. The letter may vanish during a wait, so its handle is resolved again before each
// later use.
eng::Routine FishController::EatingProcess() {
  eng::Handle<FishItem> item = target;
  FishItem* letter = item.get();
  if (!letter) {
    // This return skips the reset at the end, so the lock is released here; otherwise the eater
    // would accept no more input.
    isEating = false;
    co_return;
  }
  // Shared ownership keeps the clip alive until it plays 1.9 s later, when the letter may be gone.
  const std::shared_ptr<eng::AudioClip> sound = letter->letterSfx;
  if (CharacterFloating* own = FloatingOf(gafClip)) own->ResumeFloating();
  PlaySequence(eatAnim, false);
  co_await eng::Seconds{0.2};

  if ((letter = item.get())) {
    if (CharacterFloating* bob = letter->characterFloating.get()) {
      bob->PauseFloating();
      const eng::Vec3 mouth = innerPivot.get() ? innerPivot.get()->position() : transform().position();
      eng::tweens().move(bob->transform(), mouth, 0.2f);
      eng::tweens().scale(bob->transform(), bob->transform().local_scale() * 0.5f, 0.2f);
    }
  }
  PlayRandom(audioSource.get(), eatingSfx);
  co_await eng::Seconds{0.3};

  FishGameController* game = FishGameController::Instance();
  eng::Vec3 at{};
  bool correct = false;
  if ((letter = item.get())) {
    // Position and verdict are copied because they are needed after the next wait.
    at = letter->transform().position();
    correct = letter->isCorrect;
    letter->DisableItem();
    const eng::Vec3 local = letter->transform().local_position();
    if (game) game->InstantiateBubbleBlastEffect({local.x, local.y}, letter);
  }
  co_await eng::Seconds{0.8};

  game = FishGameController::Instance();
  if (correct) {
    PlaySequence(happyAnim, false);
    // Growth has to follow this call. On the winning bite OnCollect sends the eater to the centre
    // and may turn it, and a scale tween begun earlier would pull it back to the old facing.
    if (game) game->OnCollect({at.x + direction * 0.5f, at.y}, true);
    ScaleUpPlayer();
    co_await eng::Seconds{0.6};
    eng::Camera* cam = eng::Camera::main();
    if (sound) eng::play_clip_at_point(sound, cam ? cam->transform().position() : eng::Vec3{});
  } else {
    PlaySequence(sadAnim, false);
    if (eng::Object* fx = wrongEffect.get()) fx->set_active(true);
    if (game) game->OnCollect({at.x, at.y}, false);
    // A floor on the size: with scaleFactor 0.1 a y scale of 1.2 drops to 1.1, while 1.0 stays.
    if (transform().local_scale().y > 1.0f) ScaleDownPlayer();
    co_await eng::Seconds{0.4};
  }
  target = eng::Handle<FishItem>();
  PlaySequence(idleAnim, true);
  isEating = false;
}

void FishController::ScaleBy(float sign, size_t sfx) {
  const eng::Vec3 s = transform().local_scale();
  const float f = scaleFactor * sign;
  // Multiplying by direction makes x grow away from zero on either side: facing right at -1.0, a
  // growth of 0.1 gives -1.0 + 0.1 x -1 = -1.1 while y goes from 1.0 to 1.1. Both facing values
  // are then refreshed, or the next turn would restore the old width.
  const eng::Vec3 next{s.x + f * direction, s.y + f, s.z + f};
  correctX = std::fabs(next.x);
  flippedX = -std::fabs(next.x);
  eng::tweens().scale(transform(), next, 0.4f).ease(eng::Ease::OutBack);
  if (sfx < scaleSfx.size() && scaleSfx[sfx]) {
    eng::Camera* cam = eng::Camera::main();
    eng::play_clip_at_point(scaleSfx[sfx], cam ? cam->transform().position() : eng::Vec3{});
  }
}

void FishController::ScaleUpPlayer() { ScaleBy(1.0f, 0); }
void FishController::ScaleDownPlayer() { ScaleBy(-1.0f, 1); }

void FishController::update() {
  FishGameController* game = FishGameController::Instance();
  if (fishCanMove && !(game && game->gameCompleted) && eng::Input::get().pressed()) PointAndMove();
}

void FishController::PointAndMove() {
  if (isEating) return;
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  const eng::Vec2 px = eng::Input::get().position();
  const eng::Vec3 w = cam->screen_to_world({px.x, px.y, 0.0f});
  MovePlayer(true, {w.x, w.y}, true);
}
