// The avatar's drop zone: a costume touching it is put on at once (no release needed); a double tap
// on it within 2 s skips the spoken introduction. Our choice (a fault mended): the hidden costume
// gets no release, so the drop zone itself restores its sorting order and the take-off controls.
// Our choice (a fault mended): only a costume held by the finger or moved by the first-hatch
// tutorial is put on; one at rest that overlaps the zone (at a load, before the shelf is laid out,
// every costume does) is ignored.
#pragma once

#include "framework/bases/DraggableItem.h"

class RewardController;

class RewardDroppable : public Vennrit::DroppableItem {
  ENG_COMPONENT(RewardDroppable, Vennrit::DroppableItem)
 public:
  eng::Handle<RewardController> rewardController;
  int tapCount = 0;
  float newTime = 0;
  float maxDoubleTapTime = 2;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void update() override;
  void on_trigger_enter(const eng::ContactInfo& other) override;
  bool wants_pointer() const override { return true; }
  void on_pointer_press() override;
  void OnTutorialSkipped();

  static void reflect(eng::ClassBuilder<RewardDroppable>& b) {
    b.method("OnTutorialSkipped", &RewardDroppable::OnTutorialSkipped);
  }
};
