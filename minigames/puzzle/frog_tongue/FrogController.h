// The frog: its tongue is a line renderer in its children, point 0 the mouth and point 1 the tip.
// - Created: its audio source, the line (hidden), originalPos = (x, y of the line's point 0, -1),
//   its GafClip switched to idleAnim, looping.
// - Every frame while the game has started and is not completed: the out phase, the back phase,
//   then the press check (a press anywhere shoots the tongue at the touch point's world point).
// - A shot (SetTongueEndValue) is ignored while a phase runs; else both points go to originalPos,
//   the goal is (x, y, -1), the out phase begins, the line shows, the frog plays eatAnim looping
//   and croaks (frogCroacks[0] on its source).
// - Out phase: lerpTimer += (animationSpeed + 1) x dt; the tip closes goAnimation(lerpTimer) of the
//   gap to the goal; at lerpTimer >= 1.3 (about 0.43 s) the back phase begins with lerpTimer 0.
// - Back phase: the catch check, then lerpTimer += 4 x dt and the tip moves lerpTimer of the way
//   to the mouth; at lerpTimer >= 0.6 (about 0.15 s) the line hides and the frog idles again.
// - The catch check takes itemClicked once per shot while it is active and unanswered: a right
//   letter says its sound, logs "Correct", sends a chest trail (1.6 s) and is counted; a wrong one
//   shows the puff where it is. Either way the letter is disabled and forgotten.
// Points are written in the frog's local axes by rotation only, as the line's authored space.
#pragma once

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/component.h"

class FrogItem;
class GafClip;

class FrogController : public eng::Component {
  ENG_COMPONENT(FrogController, eng::Component)
 public:
  eng::AnimationCurve goAnimation = eng::AnimationCurve::linear(0, 0, 1, 1);
  eng::Handle<eng::LineRenderer> lineRenderer;
  bool playTongueAnimation = false;
  bool playReverseTongueAnimation = false;
  eng::Vec3 targetEndValue{};
  float animationSpeed = 2.0f;
  float lerpTimer = 0.0f;
  eng::Handle<FrogItem> itemClicked;
  bool itemCollected = false;
  eng::Vec3 originalPos{};
  eng::Handle<GafClip> gafClip;
  eng::Handle<eng::AudioSource> audioSource;
  std::string idleAnim = "Idle Front";
  std::string eatAnim = "Frog Eat";

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void update() override;

  void OnItemClicked(FrogItem* frogItem);
  void SetTongueEndValue(eng::Vec3 endValue);
  void OnGameCompleted();

 private:
  void OutPhase();
  void BackPhase();
  void OnItemCollected();
  void SetTip(eng::Vec3 world);
};
