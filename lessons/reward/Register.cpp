/*
 * Adds the nine component classes of the reward screen to the engine's registry in a single call,
 * so that scene data can refer to them. A new component for this screen needs its own line here.
 */
#include "lessons/reward/Register.h"

#include "engine/scene/registry.h"
#include "lessons/reward/FillingEgg.h"
#include "lessons/reward/MonsterAvatar.h"
#include "lessons/reward/ResetReward.h"
#include "lessons/reward/RewardController.h"
#include "lessons/reward/RewardDraggable.h"
#include "lessons/reward/RewardDroppable.h"
#include "lessons/reward/RewardEgg.h"
#include "lessons/reward/RewardEggController.h"
#include "lessons/reward/RewardPathWaypoint.h"

void register_reward_lesson(eng::Registry& r) {
  r.add<RewardController>();
  r.add<FillingEgg>();
  r.add<RewardEgg>();
  r.add<RewardEggController>();
  r.add<RewardPathWaypoint>();
  r.add<MonsterAvatar>();
  r.add<RewardDraggable>();
  r.add<RewardDroppable>();
  r.add<ResetReward>();
}
