// What happens to an item caught in the egg game's nest or the pumpkin game's basket.
// - CheckEggs (on the nest: a trigger and a solid rim). An item entering the trigger becomes a
//   child of the nest (world position kept), stops being simulated and the hit sound plays; then,
//   at once, a wrong item reports OnIncorrect(1), a right one shakes the nest (0.3 s, (0, 1/3, 0),
//   vibrato 20, randomness 0, fading) and plays the letter sound; the item sinks 0.6 (wrong) or
//   0.7 (right) over 0.5 s. 0.4 s after the entry, right: star burst under the nest, correct sound,
//   CollectToChest(nest, 2.35), the item goes, AddScore; wrong: burst, wrong sound,
//   CameraShake.Shake(0.12, 0.3), the item goes. A collision with the rim frees the item's
//   constraints and gives its constant force (0, 10) and torque 20.
// - CheckPumpkin (on the basket's trigger). An item entering it plays the hit sound and keeps
//   falling; at once `Basket` shakes (0.5 s, (0, 0.5, 0), vibrato 10, randomness 0, fading,
//   out-sine) and a wrong item reports OnIncorrect(1), a right one plays the letter sound. 0.18 s
//   later the same end as the nest's, from the checker's own position. Collisions do nothing.
// - Neither looks at the game state: items still falling after the win count as before.
// Our choices: an item without an EggType is ignored (the scene is wrong, logged once); a shake
// asked for while one of the same object runs ends that one at its rest point first, so
// overlapping catches never leave the nest or basket displaced; an item gone before its end step
// (the scene is leaving) ends its check.
#pragma once

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "engine/tween/tween.h"

namespace eng {
class Object;
class Transform;
}  // namespace eng

class EggType;

namespace eggs_pumpkins {
// The item entering a catcher (the contact's object, or its body's) and its answer mark; null
// when it has no EggType (logged once by `who`, unless the other side is static scenery).
EggType* caught_item(const eng::Component& who, const eng::ContactInfo& c, eng::Object*& item);
// One shake of `t` at a time: a running one ends at its rest point first.
void shake_once(eng::Tween& running, eng::Transform& t, float duration, eng::Vec3 strength, int vibrato,
                float randomness, eng::Ease ease);
}  // namespace eggs_pumpkins

class CheckEggs : public eng::Component {
  ENG_COMPONENT(CheckEggs, eng::Component)
 public:
  void on_trigger_enter(const eng::ContactInfo& c) override;
  void on_collision_enter(const eng::Collision& c) override;
  eng::Routine Check(eng::Handle<eng::Object> GO);

 private:
  eng::Tween shake_;
};

class CheckPumpkin : public eng::Component {
  ENG_COMPONENT(CheckPumpkin, eng::Component)
 public:
  eng::Handle<eng::Transform> Basket;

  void describe(eng::FieldBinder& b) override { b.field("Basket", Basket); }
  void on_trigger_enter(const eng::ContactInfo& c) override;
  eng::Routine Check(eng::Handle<eng::Object> GO);

 private:
  eng::Tween shake_;
};
