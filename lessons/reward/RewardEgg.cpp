/*
 * Switches a shelf egg between waiting and opened. Creation hides the costume and then opens the
 * egg at once if saved progress covers it; otherwise the hatching egg later calls EggCompleted()
 * and, at its end, ShowReward().
 */
#include "lessons/reward/RewardEgg.h"

#include "engine/physics/collider.h"
#include "engine/render/sprite.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "framework/PermanentPrefsController.h"
#include "lessons/reward/RewardController.h"

void RewardEgg::describe(eng::FieldBinder& b) {
  b.field("reward", reward);
  b.field("rewardId", rewardId);
  b.field("rewardController", rewardController);
}

void RewardEgg::on_create() {
  if (eng::SpriteRenderer* r = reward.get()) {
    r->set_enabled(false);
    if (auto* c = r->object()->get_component<eng::Collider>()) c->set_enabled(false);
  }
  const auto images = object()->get_components_in_children<eng::Image>(true);
  // Index 0 is taken to be the shell; with a single image there is no fill, and SetFillAmount()
  // does nothing.
  if (images.size() > 1) innerEgg = eng::Handle<eng::Image>(images[1]);
  RewardController::Find(rewardController);
  // Must come after both lookups above, since EggCompleted() uses them. With a total of 3, eggs 0
  // to 2 open and egg 3 waits.
  if (rewardId < PermanentPrefsController::RewardTracker::GetTotalRewardProgress()) {
    EggCompleted();
    ShowReward();
  }
}

void RewardEgg::SetFillAmount(float fillAmount) {
  if (eng::Image* i = innerEgg.get()) i->set_fill_amount(fillAmount);
}

void RewardEgg::EggCompleted() {
  RewardController* c = rewardController.get();
  if (eng::Image* own = object()->get_component<eng::Image>())
    if (c && c->halfEgg) own->sprite = c->halfEgg;
  if (eng::Image* i = innerEgg.get()) i->set_enabled(false);
}

void RewardEgg::ShowReward() {
  if (eng::SpriteRenderer* r = reward.get()) {
    r->set_enabled(true);
    if (auto* c = r->object()->get_component<eng::Collider>()) c->set_enabled(true);
  }
}
