/*
 * Drives one slot of the matching game: its picture and colour, its grow and swell animations, and
 * the mark that says an item is over it. Configure reads the tables and keeps the index and
 * colour, which SetAsSolved later uses to switch to the solved look. The trigger callbacks share
 * their result through static fields of the item controller and the manager, so all slots write to
 * the same mark. Scale changes run as routines, one step per frame.
 */
#include "minigames/puzzle/matching/Matching_Letter.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"
#include "minigames/puzzle/matching/Matching_GameManager.h"
#include "minigames/puzzle/matching/Matching_ItemController.h"

namespace {
template <class T>
bool InTable(const std::vector<T>& table, int i, const char* name, const eng::Component& c) {
  // The warning key joins the component path and the table name, so a slot reports each of its
  // tables separately.
  if (i >= 0 && i < static_cast<int>(table.size())) return true;
  eng::log_warning_once(c.path() + name, std::string("Matching_Letter: ") + name + " has no entry " + std::to_string(i),
                        c.path());
  return false;
}
}  // namespace

void Matching_Letter::describe(eng::FieldBinder& b) {
  b.field("backgroundSpriteRenderer", backgroundSpriteRenderer);
  b.field("letterSpriteRenderer", letterSpriteRenderer);
  b.field("unsolvedLetterSprites", unsolvedLetterSprites);
  b.field("solvedLetterSprites", solvedLetterSprites);
  b.field("letterCorrespondingAudio", letterCorrespondingAudio);
  b.field("backgroundColors", backgroundColors);
  b.field("lerpCurve", lerpCurve);
  b.field("animationDuration", animationDuration);
  b.field("visibleScale", visibleScale);
  // This index is what the slot reports to the manager on contact; the picture shown follows
  // letterIndex, which Configure sets.
  b.field("correspondingIndex", correspondingIndex);
}

void Matching_Letter::on_trigger_enter(const eng::ContactInfo& other) {
  if (!other.compare_tag("MatchingItem")) return;
  // Counted before the pointer check, so a contact made with the finger up still balances its
  // later exit.
  itemsInside_ += 1;
  if (!eng::Input::get().pointer_down()) return;
  Matching_ItemController::selectedItemIsWithinRangeOfLetter = true;
  Matching_GameManager::letterSelected = correspondingIndex;
}

void Matching_Letter::on_trigger_exit(const eng::ContactInfo& other) {
  if (!other.compare_tag("MatchingItem")) return;
  // The clamp keeps an exit without a counted enter from going negative. Two enters and one exit
  // leave 1, so the mark stays until the second exit.
  itemsInside_ = std::max(0, itemsInside_ - 1);
  // A collider rebuilt while the item grows reports a new contact before the old one ends, and an
  // item may touch two slots at once: only the last contact with the slot it is over clears it.
  if (itemsInside_ > 0 || Matching_GameManager::letterSelected != correspondingIndex) return;
  Matching_ItemController::selectedItemIsWithinRangeOfLetter = false;
  Matching_GameManager::letterSelected = -1;
}

void Matching_Letter::SetScale(eng::Vec2 s) { transform().set_local_scale({s.x, s.y, 1}); }

void Matching_Letter::Configure(int Index, bool animated) {
  // The whole call is dropped here, pictures and index included. A call with animated false always
  // goes through.
  if (animated && animating) return;
  if (InTable(backgroundColors, Index, "backgroundColors", *this)) {
    letterColor = backgroundColors[static_cast<size_t>(Index)];
    if (eng::SpriteRenderer* bg = backgroundSpriteRenderer.get())
      bg->color = {letterColor.r, letterColor.g, letterColor.b, 0.8f};
  }
  if (InTable(unsolvedLetterSprites, Index, "unsolvedLetterSprites", *this))
    if (eng::SpriteRenderer* l = letterSpriteRenderer.get()) l->sprite = unsolvedLetterSprites[static_cast<size_t>(Index)];
  // Without an entry the clip becomes null, whereas the colour and sprite above keep their earlier
  // values.
  correspondingAudio = InTable(letterCorrespondingAudio, Index, "letterCorrespondingAudio", *this)
                           ? letterCorrespondingAudio[static_cast<size_t>(Index)]
                           : nullptr;
  letterIndex = Index;
  solved = false;
  if (animated) {
    // Set before the routine starts, because the routine itself clears the flag when it finishes.
    animating = true;
    start_routine(IEAnimateLetter());
  }
}

void Matching_Letter::AnimateLetter() { start_routine(IEAnimateLetter()); }

eng::Routine Matching_Letter::IEAnimateLetter() {
  float e = 0;
  // t is the elapsed share of the duration: with 0.5 s, e = 0.25 gives t = 0.5, half of
  // visibleScale on a linear curve.
  for (float t = 0; (t = e / animationDuration) < 1; e += eng::Time::dt()) {
    SetScale(eng::lerp(eng::Vec2{0, 0}, visibleScale, lerpCurve.evaluate(t)));
    co_await eng::NextFrame{};
  }
  // The loop stops without drawing t = 1, so the resting scale is set here.
  SetScale(eng::lerp(eng::Vec2{0, 0}, visibleScale, lerpCurve.evaluate(1)));
  animating = false;
}

void Matching_Letter::SetAsSolved(bool) {
  // An index outside the table leaves the slot as it was, with solved unchanged.
  if (letterIndex < 0 || letterIndex >= static_cast<int>(solvedLetterSprites.size())) return;
  if (eng::SpriteRenderer* l = letterSpriteRenderer.get()) l->sprite = solvedLetterSprites[static_cast<size_t>(letterIndex)];
  if (eng::SpriteRenderer* bg = backgroundSpriteRenderer.get()) bg->color = {letterColor.r, letterColor.g, letterColor.b, 1};
  start_routine(IEAnimateSolved(false));
  solved = true;
}

void Matching_Letter::AnimateSolved(bool reverse) { start_routine(IEAnimateSolved(reverse)); }

eng::Routine Matching_Letter::IEAnimateSolved(bool reverse) {
  const float d = animationDuration * 0.65f;
  // Starts from the scale at which IEAnimateLetter ends, so the swell begins without a jump. With
  // a linear curve and a duration of 0.5 it grows from 1 to 1.1 times visibleScale in 0.325 s;
  // reverse swaps the two ends.
  eng::Vec2 from = visibleScale * lerpCurve.evaluate(1);
  eng::Vec2 to = visibleScale * 1.1f;
  if (reverse) std::swap(from, to);
  float e = 0;
  for (float t = 0; (t = e / d) < 1; e += eng::Time::dt()) {
    SetScale(eng::lerp(from, to, lerpCurve.evaluate(t)));
    co_await eng::NextFrame{};
  }
  SetScale(eng::lerp(from, to, lerpCurve.evaluate(1)));
}
