// The hatching egg ("Prefabs/RewardScreen/HatchEgg"): it enters when the filled egg is full, takes
// six presses (each shaking it, vibrating and showing the next stage frame), then plays the rest of
// its crack clip, frees the costume and sends it to the shelf.
// - Our choice (a fault mended): an empty `stageFrame` starts the final part at frame 1.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace eng {
class AudioSource;
class Object;
class SpriteRenderer;
class VectorAnimationPlayer;
}  // namespace eng
class RewardController;

class RewardEggController : public eng::Component {
  ENG_COMPONENT(RewardEggController, eng::Component)
 public:
  eng::Vec3 finalScale{1, 1, 1};
  eng::Vec3 finalPos{};
  int clickCounter = 0;
  bool canHatch = true;
  eng::Handle<eng::AudioSource> endingSfx, clickSfx, instructionSfx;
  eng::Handle<eng::Object> egg;
  eng::Handle<eng::SpriteRenderer> background;
  eng::Handle<eng::Object> reward, rewardEffect;
  eng::Handle<RewardController> rewardController;
  float playFrameEach = 0.033f;
  float deltaTimeTotal = 0;
  unsigned frm = 0;
  std::vector<unsigned> stageFrame;
  bool playRestOfAnimation = false;
  eng::Handle<eng::VectorAnimationPlayer> clip;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_enable() override;
  void on_first_frame() override { Controller(); }
  void update() override;
  bool wants_pointer() const override { return true; }
  void on_pointer_press() override;

  void EggCompleted();
  void OnHatchCompleted();
  eng::Routine EnableEggProcess();
  eng::Routine HatchProcess();

  static void reflect(eng::ClassBuilder<RewardEggController>& b);

 private:
  RewardController* Controller();
  void ShowFrame(unsigned f);
  void FadeBackground(float alpha, float duration);
};
