/*
 * Turns a finger swipe into one throw of the horseshoe and keeps a UI copy of the board in step
 * with the world objects. Each frame Swipe measures the drag, Judge maps its angle to a bolt or a
 * miss point, and both outcomes pass through Throw, which starts the MoveHorseShoe routine. That
 * routine carries the shoe from take-off to its reset, with movingHorseShoe set meanwhile so that
 * throws can't overlap. A hit is reported to the HorseRace_GameManager on the same object, whose
 * static flags in turn gate swipes and throws.
 */
#include "minigames/puzzle/horse_race/HorseRacing_HorseShoeController.h"

#include "engine/render/sprite.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "minigames/kits/swipe/Swipe.h"
#include "minigames/puzzle/horse_race/HorseRace_GameManager.h"

void HorseRacing_HorseShoeController::describe(eng::FieldBinder& b) {
  b.field("bolts", bolts);
  b.field("missPositions", missPositions);
  b.field("horseShoe", horseShoe);
  b.field("horseShoesAnimation", horseShoesAnimation);
  b.field("horseShoeStartPos", horseShoeStartPos);
  b.field("lerpOffset", lerpOffset);
  b.field("defaultSortingOrder", defaultSortingOrder);
  b.field("lerpCurve", lerpCurve);
  b.field("scaleCurve", scaleCurve);
  b.field("horseShoeImpactSFX", horseShoeImpactSFX);
  b.field("horseShoeImpactMissSFX", horseShoeImpactMissSFX);
  b.field("throwWhooshSFX", throwWhooshSFX);
  b.field("threshHold", threshHold);
}

void HorseRacing_HorseShoeController::reflect(eng::ClassBuilder<HorseRacing_HorseShoeController>& b) {
  b.method("ForceHorseShoeOntoBolt", &HorseRacing_HorseShoeController::ForceHorseShoeOntoBolt)
      .method("HorseShoeMiss", &HorseRacing_HorseShoeController::HorseShoeMiss)
      .method("LeftSwipe", &HorseRacing_HorseShoeController::LeftSwipe)
      .method("RightSwipe", &HorseRacing_HorseShoeController::RightSwipe)
      .method("UpSwipe", &HorseRacing_HorseShoeController::UpSwipe);
}

eng::AudioSource* HorseRacing_HorseShoeController::Audio() const { return object()->get_component<eng::AudioSource>(); }

void HorseRacing_HorseShoeController::Swipe() {
  // Only the swipe path checks this flag. Throw does not, so a direct call to
  // ForceHorseShoeOntoBolt works while input is still closed.
  if (!HorseRace_GameManager::finishedInstructions) return;
  if (!kits::TrackSwipe({firstPressPos, secondPressPos, currentSwipe, measure}, true, true)) return;
  // A drag that is still too short leaves measure set, so it can grow past the threshold in a
  // later frame. A length of exactly threshHold is not enough.
  if (currentSwipe.magnitude() <= threshHold) return;
  measure = false;
  // A drag of (-60, 104) is about 120 long and leans 30 degrees to the left of up, so with the
  // default threshold of 100 it gives bolt 0.
  const SwipeTarget t = Judge(eng::signed_angle({0, 1}, currentSwipe));
  if (t.bolt >= 0) ForceHorseShoeOntoBolt(t.bolt);
  else if (t.miss >= 0) HorseShoeMiss(t.miss);
}

HorseRacing_HorseShoeController::SwipeTarget HorseRacing_HorseShoeController::Judge(float a) {
  // Both ends of each band are excluded, so exactly 20 or 50 falls through every test and returns
  // the default {-1, -1}.
  if (a > 20 && a < 50) return {0, -1};
  if (a > -10 && a < 10) return {1, -1};
  if (a > -50 && a < -20) return {2, -1};
  if (a > 50 && a < 110) return {-1, 0};
  if (a > 10 && a < 20) return {-1, 1};
  if (a > -20 && a < -10) return {-1, 2};
  if (a > -110 && a < -50) return {-1, 3};
  return {};
}

void HorseRacing_HorseShoeController::ForceHorseShoeOntoBolt(int value) { Throw(bolts, value, false); }

void HorseRacing_HorseShoeController::HorseShoeMiss(int direction) { Throw(missPositions, direction, true); }

void HorseRacing_HorseShoeController::Throw(const std::vector<eng::Handle<eng::Transform>>& targets, int index, bool miss) {
  if (movingHorseShoe || HorseRace_GameManager::stopGame) return;
  // The target and the shoe are looked up before movingHorseShoe is set, so a missing one drops
  // the throw without blocking later ones.
  eng::Transform* to = race_track::Place(targets, index, *this, miss ? "missPositions" : "bolts");
  eng::Transform* shoe = horseShoe.get();
  if (!to || !shoe) return;
  movingHorseShoe = true;
  start_routine(MoveHorseShoe(shoe, to->local_position().xy(), lerpCurve, scaleCurve, index, miss));
}

eng::Routine HorseRacing_HorseShoeController::MoveHorseShoe(eng::Transform* tr, eng::Vec2 toPosition, eng::AnimationCurve c,
                                                           eng::AnimationCurve scale, int value, bool miss) {
  constexpr float kDuration = 0.5f;
  // The routine outlives this frame, so it keeps a handle and asks it for the shoe again after
  // each wait instead of holding the raw pointer.
  eng::Handle<eng::Transform> shoe(tr);
  // The flight starts wherever the shoe is now, so later throws rely on the reset at the end of
  // this routine to begin at horseShoeStartPos.
  const eng::Vec2 start = tr->local_position().xy();
  const eng::Vec2 target = toPosition + lerpOffset;
  if (eng::AudioSource* a = Audio(); a && throwWhooshSFX) a->play_one_shot(throwWhooshSFX);
  bool impact = false;
  for (float elapsed = 0; elapsed / kDuration <= 1;) {
    eng::Transform* t = shoe.get();
    if (!t) co_return;
    const float k = c.evaluate(elapsed / kDuration);
    const eng::Vec2 p = eng::lerp(start, target, k);
    t->set_local_position({p.x, p.y, 0});
    const float s = scale.evaluate(k);
    t->set_local_scale({s, s, s});
    elapsed += eng::Time::dt();
    // The test comes after the time step, so the impact plays once even if a frame jumps past the
    // end: a first step of 0.6 s gives 1.2, which is over 0.85.
    if (!impact && elapsed / kDuration >= 0.85f) {
      impact = true;
      if (eng::ClipAnimation* anim = horseShoesAnimation.get()) anim->play(miss ? "HorseShoeMiss" : "HorseShoeAnimation");
      const auto& sfx = miss ? horseShoeImpactMissSFX : horseShoeImpactSFX;
      if (eng::AudioSource* a = Audio(); a && sfx) a->play_one_shot(sfx);
    }
    co_await eng::NextFrame{};
  }
  // The last pass of the loop usually falls a little short of progress 1, so the landing point is
  // set outright.
  if (eng::Transform* t = shoe.get()) t->set_local_position({target.x, target.y, 0});
  if (!miss)
    if (auto* m = object()->get_component<HorseRace_GameManager>()) m->LetterCollected(value);
  // The score is already reported; the shoe rests on the board for this time before it goes back.
  co_await eng::Seconds{1.35};
  if (eng::Transform* t = shoe.get()) {
    t->set_local_scale({1, 1, 1});
    t->set_local_position({horseShoeStartPos.x, horseShoeStartPos.y, 0});
  }
  // The animated object is reset separately from the shoe, so an offset or sorting order left on
  // it doesn't carry into the next throw.
  if (eng::ClipAnimation* anim = horseShoesAnimation.get()) {
    anim->transform().set_local_position({0, 0, 0});
    if (auto* sprite = anim->object()->get_component<eng::SpriteRenderer>()) sprite->set_sorting_order(defaultSortingOrder);
  }
  // Cleared last, so no throw can start from a half-reset shoe.
  movingHorseShoe = false;
}

void HorseRacing_BoardMirrorCanvas::describe(eng::FieldBinder& b) {
  b.field("worldHaaLetter", worldHaaLetter);
  b.field("worldHorseShoe", worldHorseShoe);
  b.field("animatedWorldHorseShoe", animatedWorldHorseShoe);
  b.field("otherLettersWorld", otherLettersWorld);
  b.field("canvasHaaLetter", canvasHaaLetter);
  b.field("canvasHorseShoe", canvasHorseShoe);
  b.field("animatedCanvasHorseShoe", animatedCanvasHorseShoe);
  b.field("otherLettersCanvas", otherLettersCanvas);
}

void HorseRacing_BoardMirrorCanvas::on_first_frame() {
  if (eng::Transform* t = animatedWorldHorseShoe.get())
    horseShoe = eng::Handle<eng::SpriteRenderer>(t->object()->get_component<eng::SpriteRenderer>());
  if (eng::Object* o = animatedCanvasHorseShoe.get()) horseShoeCanvas = eng::Handle<eng::Canvas>(o->get_component<eng::Canvas>());
}

void HorseRacing_BoardMirrorCanvas::late_update() {
  race_track::Mirror(worldHorseShoe.get(), canvasHorseShoe.get(), kSpace, true, false);
  race_track::Mirror(worldHaaLetter.get(), canvasHaaLetter.get(), kSpace, true, true);
  eng::Transform* animated = animatedWorldHorseShoe.get();
  eng::Object* animatedCopy = animatedCanvasHorseShoe.get();
  race_track::Mirror(animated, animatedCopy, kSpace, false, false);
  if (animated && animatedCopy) animatedCopy->transform().set_rotation(animated->rotation());
  eng::SpriteRenderer* sprite = horseShoe.get();
  // The copy follows the sprite's order at a fixed distance, so a sprite order of 3 puts the
  // canvas at 15.
  if (eng::Canvas* c = horseShoeCanvas.get(); c && sprite) c->sorting_order = sprite->sorting_order() + 12;
  // Letters are paired by index and the shorter list sets the limit, so an unpaired entry is left
  // alone.
  for (size_t i = 0; i < otherLettersWorld.size() && i < otherLettersCanvas.size(); ++i)
    race_track::Mirror(otherLettersWorld[i].get(), otherLettersCanvas[i].get(), kSpace, true, true);
}
