/*
 * Runs a feeding round in which food pops up, the player taps it or the ground, and one cow walks
 * and eats. The cow's isEating flag and target handle tie the classes together: MoveToPoint sets
 * both, MovePlayerIntoPoint clears both when the meal ends, and FoodItem::Fetched reads the target
 * so that a food being fetched is neither hidden nor destroyed. A ground tap stops running tweens,
 * so each food is then asked through Settle to recover from a half-finished one. Spent foods stay
 * under the spawn point until the next SpawnLetters sweeps them up.
 */
#include "minigames/puzzle/cow_feeding/CowFeeding.h"

#include <cmath>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "framework/gaf/GafClip.h"
#include "framework/utils/CameraUtils.h"

using Vennrit::Utils::CameraUtils;

namespace {

// A missing clip is skipped, and without a main camera the sound is placed at the world origin.
void PlayAtCamera(const std::shared_ptr<eng::AudioClip>& clip) {
  if (!clip) return;
  eng::Camera* cam = eng::Camera::main();
  eng::play_clip_at_point(clip, cam ? cam->transform().position() : eng::Vec3{});
}

// The sign is dropped, so both directions take the same time, and exactly 2.5 units still counts
// as short. A leg of length 0 also takes 0.5 s.
float LegTime(float distance) { return std::fabs(distance) <= 2.5f ? 0.5f : 2.0f; }

}  // namespace

// ---- BaaGameController ----

void BaaGameController::describe(eng::FieldBinder& b) {
  FishGameController::describe(b);
  b.field("cowController", cowController);
}

void BaaGameController::reflect(eng::ClassBuilder<BaaGameController>& b) {
  // The name must match the string passed to invoke_repeating in on_first_frame.
  b.method("SpawnLetters", &BaaGameController::SpawnLetters);
}

void BaaGameController::on_first_frame() {
  invoke_repeating("SpawnLetters", 2.0f, 5.0f);
  if (eng::Transform* at = spawnPos.get()) at->set_position({0.0f, at->position().y, 0.0f});
}

void BaaGameController::SpawnLetters() {
  eng::Transform* at = spawnPos.get();
  if (letters.empty() || !at) return;
  // Walks a copy of the child list, since destroying a food may change the list. A food that is
  // Gone but still Fetched is kept, because the cow's routine holds it as its target until the
  // meal ends.
  for (eng::Transform* child : std::vector<eng::Transform*>(at->children()))
    if (FoodItem* food = child->object()->get_component<FoodItem>(); food && food->Gone() && !food->Fetched())
      eng::world().destroy(food->object());
  // The draw is used directly as an index, so it relies on range_int leaving out its upper bound.
  eng::Object* tmpl = letters[static_cast<size_t>(eng::random().range_int(0, static_cast<int>(letters.size())))].get();
  if (!tmpl) return;
  eng::Object* copy = eng::world().instantiate(*tmpl, eng::InstantiateOptions::under(at, true));
  // For a FoodItem this position is brief: its EnableItem moves the copy to a random spot.
  copy->transform().set_position(at->position());
  if (FishItem* food = copy->get_component<FishItem>()) food->EnableItem();
}

// One press can reach both this and CowController::PointAndMove. If this runs first, isEating
// makes the ground walk return; if it runs second, Walk replaces the ground walk just begun.
void BaaGameController::OnItemClicked(FishItem* item) {
  if (CowController* cow = cowController.get()) cow->MoveToPoint(true, item);
}

void BaaGameController::KillGameTweens() {
  if (CowController* cow = cowController.get()) eng::tweens().kill_target(cow->object());
  if (eng::Transform* at = spawnPos.get())
    for (eng::Transform* child : at->children()) {
      eng::tweens().kill_target(child->object());
      // The stop may have cut a grow or shrink short, so the food must decide whether it goes or
      // gets a new hide.
      if (FoodItem* food = child->object()->get_component<FoodItem>()) food->Settle();
    }
}

// ---- CowController ----

void CowController::describe(eng::FieldBinder& b) {
  FishController::describe(b);
  b.field("walkAnim", walkAnim);
}

void CowController::reflect(eng::ClassBuilder<CowController>& b) {
  b.method("PointAndMove", &CowController::PointAndMove);
}

// Sets the sequence names that the two eating routines play.
void CowController::on_create() {
  idleAnim = "IdleAnimation";
  eatAnim = "Eat";
  happyAnim = "ReactRight";
  sadAnim = "ReactWrong";
}

void CowController::update() {
  if (eng::Input::get().pressed()) PointAndMove();
}

// With screen edges at x -8 and 8, a tap is taken from -7 inclusive up to 7 exclusive, and y 3 and
// -3 themselves still pass. These limits apply to ground taps alone; a food is walked to wherever
// it lies.
void CowController::PointAndMove() {
  if (isEating) return;
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  const eng::Vec2 px = eng::Input::get().position();
  const eng::Vec3 w = cam->screen_to_world({px.x, px.y, 0.0f});
  const float left = CameraUtils::GetWorldPosition(CameraUtils::GetLeftScreenBound()).x;
  const float right = CameraUtils::GetWorldPosition(CameraUtils::GetRightScreenBound()).x;
  if ((w.x < 0 && w.x < left + 1) || (w.x > 0 && w.x >= right - 1) || w.y > 3 || w.y < -3) return;
  if (auto* game = dynamic_cast<BaaGameController*>(FishGameController::Instance())) {
    game->KillGameTweens();
  } else {
    // Without a BaaGameController there is no food list to go through, so the cow's own tweens are
    // the ones stopped.
    eng::tweens().kill_target(object());
  }
  Walk({w.x, w.y}, true);
}

// Stopping the routines first keeps two walks from pulling the cow at once. Both callers return
// while isEating is set, so a fetch is never cut off here before it clears its state.
void CowController::Walk(eng::Vec2 point, bool isEmpty) {
  stop_all_routines();
  start_routine(MovePlayerIntoPoint(point, isEmpty));
}

void CowController::MoveToPoint(bool, FishItem* fishItem) {
  if (isEating || !fishItem) return;
  // Set before the walk starts, so later taps are ignored until MovePlayerIntoPoint clears it. The
  // collider goes off as well, so the same food takes no second tap.
  isEating = true;
  if (eng::Collider* c = fishItem->object()->get_component<eng::Collider>()) c->set_enabled(false);
  target = eng::Handle<FishItem>(fishItem);
  if (auto* food = dynamic_cast<FoodItem*>(fishItem)) food->ReserveItem();
  const eng::Vec3 at = fishItem->transform().position();
  Walk({at.x, at.y}, false);
}

// The clip is returned even when there is no audio source to play it, because callers use its
// length as the eating time.
std::shared_ptr<eng::AudioClip> CowController::PlayEatingClip() {
  if (eatingSfx.empty()) return nullptr;
  std::shared_ptr<eng::AudioClip> clip = eatingSfx[static_cast<size_t>(eng::random().range_int(0, static_cast<int>(eatingSfx.size())))];
  if (eng::AudioSource* s = audioSource.get(); s && clip) {
    s->set_clip(clip);
    s->play();
  }
  return clip;
}

eng::Routine CowController::MovePlayerIntoPoint(eng::Vec2 point, bool isEmpty) {
  CheckDirection(point);
  eng::tweens().kill_target(object());
  PlaySequence(walkAnim, true);
  const eng::Vec3 from = transform().position();
  // Both times come from the starting point, which holds because the first leg changes x only.
  // From (0, 0) to (4, -1) the cow walks 2 s sideways, then 0.5 s down.
  const float sideways = LegTime(point.x - from.x), vertical = LegTime(point.y - from.y);
  eng::tweens().move_x(transform(), point.x, sideways).target(object());
  co_await eng::Seconds{sideways};
  eng::tweens().move_y(transform(), point.y, vertical).target(object());
  co_await eng::Seconds{vertical};
  if (isEmpty) {
    PlaySequence(idleAnim, true);
    isEating = false;
    co_return;
  }
  FishItem* food = target.get();
  // The sound and the verdict are copied before the food is disabled, so nothing after the eating
  // wait has to touch the food again.
  const std::shared_ptr<eng::AudioClip> letter = food ? food->letterSfx : nullptr;
  const bool correct = food && food->isCorrect;
  if (food) food->DisableItem();
  const std::shared_ptr<eng::AudioClip> eating = PlayEatingClip();
  PlaySequence(eatAnim, true);
  // The half unit is added on the side given by direction: at x 3 with direction 1 the collect
  // point is 3.5.
  if (FishGameController* game = FishGameController::Instance()) game->OnCollect({point.x + 0.5f * direction, point.y}, correct);
  co_await eng::Seconds{eating ? eating->length() : 0.0f};
  if (correct) {
    PlayAtCamera(letter);
  } else {
    PlaySequence(sadAnim, false);
    co_await eng::Seconds{1.0f};
  }
  PlaySequence(idleAnim, true);
  // Releasing the target lets the next SpawnLetters destroy the eaten food, and clearing isEating
  // lets taps move the cow again.
  target = eng::Handle<FishItem>();
  isEating = false;
}

// Eats the target where it is, with no walk: the food shrinks for 0.4 s, bursts, and the reaction
// follows the eating clip. It ends by clearing target and isEating as MovePlayerIntoPoint does.
eng::Routine CowController::EatingProcess() {
  eng::Handle<FishItem> item = target;
  FishItem* food = item.get();
  if (!food) {
    isEating = false;
    co_return;
  }
  co_await eng::tweens().scale(food->transform(), 0.0f, 0.4f).ease(eng::Ease::Linear).target(food->object());
  eng::Vec3 at{};
  bool correct = false;
  std::shared_ptr<eng::AudioClip> letter;
  // The handle is resolved again because the food can be destroyed during the tween. Position,
  // verdict and sound are read before DisableItem, and the burst takes the local position while
  // OnCollect takes the world one.
  if ((food = item.get())) {
    at = food->transform().position();
    correct = food->isCorrect;
    letter = food->letterSfx;
    food->DisableItem();
    const eng::Vec3 local = food->transform().local_position();
    if (FishGameController* game = FishGameController::Instance()) game->InstantiateBubbleBlastEffect({local.x, local.y}, food);
  }
  PlaySequence(eatAnim, false);
  const std::shared_ptr<eng::AudioClip> eating = PlayEatingClip();
  co_await eng::Seconds{eating ? eating->length() : 0.0f};
  FishGameController* game = FishGameController::Instance();
  if (correct) {
    PlaySequence(happyAnim, false);
    if (game) game->OnCollect({at.x + 0.5f * direction, at.y}, true);
    PlayAtCamera(letter);
  } else {
    PlaySequence(sadAnim, false);
    if (eng::Object* fx = wrongEffect.get()) fx->set_active(true);
    if (game) game->OnCollect({at.x, at.y}, false);
  }
  co_await eng::Seconds{1.0f};
  PlaySequence(idleAnim, true);
  target = eng::Handle<FishItem>();
  isEating = false;
}

// ---- FoodItem ----

void FoodItem::reflect(eng::ClassBuilder<FoodItem>& b) {
  b.method("EnableItem", &FoodItem::EnableItem)
      .method("ReserveItem", &FoodItem::ReserveItem)
      .method("HideAfterAWhile", &FoodItem::HideAfterAWhile);
}

// The hide is timed from here, not from the end of the growth: an untouched food is at full size
// from 0.6 s to 4 s and gone at 4.6 s, ahead of the next spawn 5 s after its own.
void FoodItem::EnableItem() {
  vanished_ = false;
  object()->set_active(true);
  transform().set_local_scale({0, 0, 0});
  transform().set_position({eng::random().range_float(-6.0f, 6.0f), eng::random().range_float(-2.0f, 1.5f), 0.0f});
  eng::tweens().scale(transform(), kShownScale, 0.6f).ease(eng::Ease::OutBack).target(object());
  invoke("HideAfterAWhile", 4.0f);
}

void FoodItem::HideAfterAWhile() {
  // The callback holds a handle, not a raw pointer, because the food may be destroyed before the
  // shrink ends.
  eng::Handle<FoodItem> self(this);
  eng::tweens().scale(transform(), 0.0f, 0.6f).ease(eng::Ease::InBack).target(object()).on_complete([self] {
    if (FoodItem* f = self.get()) f->Vanish();
  });
}

// The threshold is 0.2 * 0.58 = 0.116, so a food stopped at scale 0.1 vanishes and one stopped at
// 0.3 stays. A hide that is still pending is left at its own time, so repeated ground taps don't
// prolong a food's stay.
void FoodItem::Settle() {
  if (Gone() || Fetched()) return;
  if (std::fabs(transform().local_scale().x) < 0.2f * kShownScale) Vanish();
  else if (!is_invoking("HideAfterAWhile")) invoke("HideAfterAWhile", 4.0f);
}

// The object stays active; vanished_ is what makes Gone() true, and it holds until EnableItem
// clears it.
void FoodItem::Vanish() {
  vanished_ = true;
  cancel_invoke("HideAfterAWhile");
  if (eng::Collider* c = object()->get_component<eng::Collider>()) c->set_enabled(false);
}

void FoodItem::ResetCollider() {
  if (!vanished_) FishItem::ResetCollider();
}

bool FoodItem::Fetched() const {
  const FishGameController* game = FishGameController::Instance();
  const FishController* eater = game ? game->fishController.get() : nullptr;
  // True from the tap in MoveToPoint until the routine empties target, so it covers the walk as
  // well as the meal.
  return eater && eater->target.get() == this;
}

// ---- GAFAnimationGame ----

void GAFAnimationGame::reflect(eng::ClassBuilder<GAFAnimationGame>& b) {
  b.method("PlayCowReactRightAnimation", &GAFAnimationGame::PlayCowReactRightAnimation)
      .method("PlayCowCloseAnimation", &GAFAnimationGame::PlayCowCloseAnimation);
}

void GAFAnimationGame::PlayOnceBoxOff(const char* sequence) {
  if (eng::VectorAnimationPlayer* p = GAFCowAnimation.get()) {
    p->set_fps(30);
    p->set_wrap(eng::VectorAnimationPlayer::kOnce);
    p->set_sequence(sequence, true);
  }
  // Runs even without an animation player, so the cow stops taking taps either way.
  SetBox(false);
}

void GAFAnimationGame::PlayCowReactRightAnimation() { PlayOnceBoxOff("ReactRight"); }

void GAFAnimationGame::PlayCowCloseAnimation() {
  eng::Collider* c = Box.get();
  // A collider that is already off means the mouth is not open for a tap, so the cow goes to idle
  // instead of playing the close.
  if (c && !c->enabled()) {
    PlayCowIdleAnimationAnimation();
    return;
  }
  PlayOnceBoxOff("Close");
}
