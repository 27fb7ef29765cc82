/*
 * Turns presses and releases into one blend value, t, which update moves toward t_Target and from
 * which size and place follow. A press or the demonstration raises the target and a release lowers
 * it; pos keeps the last dragged point, so the item can glide back from it. ReAppear restores a
 * dropped item, called by the timer here or by the manager's Reset.
 */
#include "minigames/puzzle/matching/Matching_ItemController.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/puzzle/matching/Matching_GameManager.h"

void Matching_ItemController::describe(eng::FieldBinder& b) {
  b.field("onSelectScale", onSelectScale);
  b.field("lerpCurve1", lerpCurve1);
  b.field("lerpCurve2", lerpCurve2);
  b.field("itemIndex", itemIndex);
  b.field("pickUpSounds", pickUpSounds);
}

eng::Vec2 Matching_ItemController::PointerWorld() {
  const eng::Vec2 px = eng::Input::get().position();
  eng::Camera* cam = eng::Camera::main();
  return cam ? cam->screen_to_world({px.x, px.y, 0}).xy() : px;
}

void Matching_ItemController::on_first_frame() {
  const eng::Vec3 s = transform().local_scale();
  startingScale = {s.x, s.y};
  defaultPosition = transform().position().xy();
  pos = defaultPosition;
}

void Matching_ItemController::Select() {
  selected = true;
  t_Target = 1;
  // Keeps the grab point: an item at (2, 1) taken at (1.5, 1) gets the offset (0.5, 0) and does
  // not jump to the pointer.
  mouseOffset = transform().position().xy() - PointerWorld();
  if (pickUpSounds.empty()) return;
  const auto& clip = pickUpSounds[static_cast<size_t>(eng::random().range_int(0, static_cast<int>(pickUpSounds.size())))];
  if (eng::AudioSource* a = object()->get_component<eng::AudioSource>()) a->play_one_shot(clip);
}

void Matching_ItemController::on_pointer_press() {
  if (!Matching_GameManager::allowedToPlay || Matching_GameManager::demoPlaying) return;
  Select();
}

void Matching_ItemController::DemoSelect() { Select(); }

void Matching_ItemController::DemoRelease() {
  selected = false;
  t_Target = 0;
}

void Matching_ItemController::ResetPosition() { selected = false; }

void Matching_ItemController::update() {
  // At 6 per second the blend runs from 0 to 1 in a sixth of a second; min and max stop it exactly
  // on the target.
  const float step = 6 * eng::Time::dt();
  t = t < t_Target ? std::min(t_Target, t + step) : std::max(t_Target, t - step);
  if (appearing || !object()->active_in_hierarchy()) return;
  const float s = lerpCurve1.evaluate(t);
  const eng::Vec2 scale = eng::lerp(startingScale, onSelectScale, s);
  transform().set_local_scale({scale.x, scale.y, transform().local_scale().z});
  if (selected) pos = PointerWorld() + mouseOffset;
  pos.x = eng::clamp(pos.x, screenXRange.x, screenXRange.y);
  pos.y = eng::clamp(pos.y, screenYRange.x, screenYRange.y);
  // Size is already written, so the item still grows in the demonstration, while its place is left
  // to ShowDemo.
  if (Matching_GameManager::demoPlaying) return;
  // With both ends equal to pos, the blend changes nothing and the item follows the finger.
  // Otherwise, with a linear curve and t = 0.5, home (0, 0) and pos (4, 2) give (2, 1).
  const eng::Vec2 a = (selectedItemIsWithinRangeOfLetter && selected) ? pos : defaultPosition;
  const eng::Vec2 p = eng::lerp(a, pos, lerpCurve2.evaluate(t));
  transform().set_position({p.x, p.y, 0});
}

void Matching_ItemController::on_pointer_release() {
  if (Matching_GameManager::demoPlaying) return;
  if (Matching_GameManager::letterSelected != -1) {
    Matching_GameManager* m = eng::world().find_first<Matching_GameManager>();
    const bool right = m && m->CheckAnswer(itemIndex);
    object()->set_active(false);
    if (right) {
      used = true;
    } else {
      MinigameHost().OnIncorrect(1);
      invoke("ReAppear", 0.5f);
    }
  }
  selected = false;
  t_Target = 0;
}

void Matching_ItemController::ReAppear() {
  // Shrunk before it is switched on, so it does not show at its old size for a moment.
  transform().set_local_scale({0, 0, transform().local_scale().z});
  object()->set_active(true);
  used = false;
  start_routine(Appear());
}

eng::Routine Matching_ItemController::Appear() {
  appearing = true;
  transform().set_position({defaultPosition.x, defaultPosition.y, transform().position().z});
  float e = 0;
  for (float u = 0; (u = e / 0.5f) < 1; e += eng::Time::dt()) {
    const eng::Vec2 s = eng::lerp(eng::Vec2{0, 0}, onSelectScale, lerpCurve1.evaluate(u));
    transform().set_local_scale({s.x, s.y, transform().local_scale().z});
    co_await eng::NextFrame{};
  }
  // The loop ends without drawing u = 1, so the end size is written here; then update gets size
  // and place back.
  const eng::Vec2 s = eng::lerp(eng::Vec2{0, 0}, onSelectScale, lerpCurve1.evaluate(1));
  transform().set_local_scale({s.x, s.y, transform().local_scale().z});
  appearing = false;
}
