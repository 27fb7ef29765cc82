// The egg shown large while it fills with the letter's score.
// - FillProcess(added, step, stepAmount): target = min(fill + added, 1). Our choice (a fault
//   mended): the fill counts whole steps, fill = min(1, start + n x stepAmount), stepping while
//   fill < target - 1e-4, so repeated sums never drift past or short of a step.
// - Full: the hatching egg enters; not full: the egg shrinks away 2 s after the last step and the
//   shelf egg shows the new fill.
#pragma once

#include <memory>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace eng {
class AudioClip;
class Image;
class Object;
}  // namespace eng
class RewardController;

class FillingEgg : public eng::Component {
  ENG_COMPONENT(FillingEgg, eng::Component)
 public:
  eng::Handle<eng::Image> fillingContainer;
  eng::Handle<eng::Image> fillingMask;
  std::vector<std::shared_ptr<eng::AudioClip>> fillingSfx;
  eng::Handle<eng::Object> fullStarPoof, failPoof;
  eng::Handle<RewardController> rewardController;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;

  void SetEggScore(float score);
  void FillEgg(float addedAmount, bool fullHatch);
  eng::Routine FillProcess(float addedAmount, float stepLength, float stepAmount);
  eng::Routine HatchEgg();

 private:
  RewardController* Controller();
  void PlayOneShot(size_t k, bool atCamera);
};
