// A shelf egg: its fill while it waits its turn, or, once hatched, the opened shell with the
// costume it held (shown at creation for every egg below the hatched total).
#pragma once

#include "engine/scene/component.h"

namespace eng {
class Image;
class SpriteRenderer;
}  // namespace eng
class RewardController;

class RewardEgg : public eng::Component {
  ENG_COMPONENT(RewardEgg, eng::Component)
 public:
  eng::Handle<eng::SpriteRenderer> reward;
  int rewardId = 0;
  eng::Handle<RewardController> rewardController;
  eng::Handle<eng::Image> innerEgg;  // the second image among its own and its descendants

  void describe(eng::FieldBinder& b) override;
  void on_create() override;

  void SetFillAmount(float fillAmount);
  void EggCompleted();
  void ShowReward();
};
