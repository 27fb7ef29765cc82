// The catch kit's sample-only pieces (the letter games bring their own in their place).
// - KitSampleCatchTrigger, on a catcher's trigger (the basket, a nest): an item with an EggType that
//   enters it falling (a rising one passes on) is answered once. Right (TrueEgg): GameManager.AddScore, SoundManager.PlayCrrectSFX, the
//   item's star poof under the catcher, the item destroyed. Wrong: OnIncorrect(1),
//   SoundManager.PlayincorrectSFX, the item's poof, CameraShake.Shake(0.12, 0.3); the item falls on.
// - KitSampleBubbleSpawner: while play is open and until the game stops, every 3 s a copy of a
//   random entry of `bubbles` at the spawner's position, sent off with
//   FloatBubble.MoveToEndPos(EndPoint, BubbleTargets).
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

namespace eng {
class Object;
class Transform;
}  // namespace eng

class KitSampleCatchTrigger : public eng::Component {
  ENG_COMPONENT(KitSampleCatchTrigger, eng::Component)
 public:
  void on_trigger_enter(const eng::ContactInfo& other) override;

 private:
  std::vector<eng::Handle<eng::Object>> answered_;
};

class KitSampleBubbleSpawner : public eng::Component {
  ENG_COMPONENT(KitSampleBubbleSpawner, eng::Component)
 public:
  static constexpr float kPeriod = 3.0f;
  std::vector<eng::Handle<eng::Object>> bubbles;
  eng::Handle<eng::Transform> EndPoint;
  std::vector<eng::Handle<eng::Transform>> BubbleTargets;

  void describe(eng::FieldBinder& b) override {
    b.field("bubbles", bubbles);
    b.field("EndPoint", EndPoint);
    b.field("BubbleTargets", BubbleTargets);
  }
  void on_first_frame() override;
  void SpawnBubble();
  static void reflect(eng::ClassBuilder<KitSampleBubbleSpawner>& b) {
    b.method("SpawnBubble", &KitSampleBubbleSpawner::SpawnBubble);
  }
};
