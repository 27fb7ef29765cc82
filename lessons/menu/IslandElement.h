// A tappable decoration of an island's letter view (a tree, a flower, a bird).
// - PopUp(animated) shows it once; animated with a button animator it grows from nothing through
//   the animator's press tween.
// - Life: delayOnStart after its first frame, then every resetTimer + 1.5 s it returns to its
//   original local position (z 0), its float motion is enabled, and with PlayAudioOnAwake a clip
//   sounds as on a tap. The cycle ends with the object's activity.
// - A tap plays a clip drawn uniformly from `clips` on its own source; without a source or clips it
//   stays silent.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "framework/bases/ClickableItem.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng
class Shared_FloatMotion;

class IslandElement : public ClickableItem {
  ENG_COMPONENT(IslandElement, ClickableItem)
 public:
  float resetTimer = 22.0f;
  bool PlayAudioOnAwake = false;
  float delayOnStart = 0.0f;
  std::vector<std::shared_ptr<eng::AudioClip>> clips;
  eng::Vec2 originalPos{};
  eng::Handle<eng::AudioSource> audioSource;
  bool visible = false;
  eng::Handle<Shared_FloatMotion> floatMotion;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  void OnClicked() override;

  void PopUp(bool animated);

 private:
  eng::Routine Life();
};
