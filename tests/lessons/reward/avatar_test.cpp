// The hatching egg and the costume avatar on the real reward screen: the entrance, the six presses
// and the hatch; putting costumes on, taking them off, releases elsewhere; the HUD monster's
// avatar; and the guards against bad data.
#include <gtest/gtest.h>

#include "engine/anim/vector_player.h"
#include "engine/services/services.h"
#include "framework/ui/UIMonsterController.h"
#include "tests/lessons/reward/reward_fixture.h"

using namespace reward_fixture;

namespace {

// Egg 0 with a full score: full 4.2 s after the opening (17 steps of 0.06 from 2.5 s).
constexpr double kFull = 4.2;

void press(Reward& r, eng::Object* o) {
  r.t.press_world(o->transform().position());
  r.t.step(1);
  r.t.pointer_up();
  r.t.step(1);
}

int vibrations() {
  int n = 0;
  for (const eng::DeviceCall& c : eng::services().device().calls()) n += c.call == "vibrate";
  return n;
}

// A seeded browse screen with every egg hatched: every costume is on the shelf.
Seed all_hatched() { return Seed{.total = 20, .pending = false}; }

}  // namespace

TEST(RewardScreen, AFullEggEntersTakesSixPressesAndHatches) {
  Reward r(Seed{.total = 0});
  r.open();
  r.to(kFull - 0.05);
  ASSERT_FALSE(r.shown(r.hatch()));
  r.to(kFull + 0.02);
  EXPECT_TRUE(r.shown(r.filling().fullStarPoof.get()));
  EXPECT_TRUE(r.shown(r.hatch()));
  EXPECT_EQ(RT::GetTotalRewardProgress(), 1);
  const double full = r.at();
  r.to(full + 0.22);
  EXPECT_FALSE(r.filling().object()->active_in_hierarchy());
  EXPECT_TRUE(r.home_shown());
  // The entrance: 0.4 s, then 1 s out-back to (0, 0.3) at 1.6; the backdrop at 0.48 by 1.1 s.
  r.to(full + 1.0);
  press(r, r.hatch());  // before the collider is on: not counted
  EXPECT_EQ(r.hatcher().clickCounter, 0);
  EXPECT_EQ(r.egg(0).object()->get_component<eng::Image>()->sprite, r.rc().halfEgg);
  r.to(full + 1.12);
  EXPECT_NEAR(r.hatcher().background.get()->color.a, 0.48f, 1e-3);
  r.to(full + 1.42);
  EXPECT_TRUE(Reward::collider_on(r.hatch()));
  EXPECT_TRUE(r.hatcher().instructionSfx.get()->is_playing());
  EXPECT_NEAR(r.hatch()->transform().position().y, 0.3f, 1e-3);
  EXPECT_NEAR(r.hatch()->transform().local_scale().x, 1.6f, 1e-3);
  auto* clip = r.hatch()->transform().find_child("Egg")->object()->get_component<eng::VectorAnimationPlayer>();
  const std::vector<unsigned>& stage = r.hatcher().stageFrame;
  for (int k = 1; k <= 5; ++k) {
    press(r, r.hatch());
    EXPECT_EQ(r.hatcher().clickCounter, k);
    EXPECT_EQ(clip->frame(), static_cast<int>(stage[static_cast<size_t>(k)])) << k;
    r.to(r.at() + 0.3);
  }
  EXPECT_EQ(vibrations(), 5);
  press(r, r.hatch());  // the sixth: the rest of the clip from the last stage frame
  const double sixth = r.at() - 2.0 / 60;
  EXPECT_FALSE(r.hatcher().canHatch);
  EXPECT_TRUE(r.hatcher().playRestOfAnimation);
  int last = clip->frame();
  EXPECT_GE(last, static_cast<int>(stage.back()));
  for (int i = 0; i < 10; ++i) {
    r.t.step(1);
    EXPECT_LE(clip->frame() - last, 1);  // at most one frame a display frame
    last = clip->frame();
  }
  press(r, r.hatch());
  EXPECT_EQ(r.hatcher().clickCounter, 6);
  EXPECT_EQ(vibrations(), 6);
  eng::Object* reward = r.hatcher().reward.get();
  r.to(sixth + 0.42);
  EXPECT_TRUE(r.shown(reward));
  EXPECT_TRUE(r.shown(r.hatcher().rewardEffect.get()));
  r.to(sixth + 1.02);
  EXPECT_NEAR(reward->transform().local_position().y, 0.45f, 1e-3);
  r.to(sixth + 3.32);
  EXPECT_NEAR(r.hatcher().egg.get()->transform().position().y, -15.0f, 1e-3);
  r.to(sixth + 3.42);
  EXPECT_FALSE(r.shown(r.hatcher().rewardEffect.get()));
  r.to(sixth + 3.62);
  EXPECT_NEAR(r.hatcher().background.get()->color.a, 0.0f, 1e-3);
  r.to(sixth + 4.18);
  EXPECT_FALSE(r.egg(0).reward.get()->enabled());
  EXPECT_EQ(clip->frame(), clip->frame_count() - 1);  // frames below the count only, the last one stays
  r.to(sixth + 4.23);
  EXPECT_FALSE(r.shown(reward));
  EXPECT_TRUE(r.egg(0).reward.get()->enabled());
  EXPECT_TRUE(Reward::collider_on(r.egg(0).reward.get()->object()));
  EXPECT_TRUE(r.scroll_on());
  EXPECT_FALSE(r.rc().unlockInProgress);
  EXPECT_TRUE(r.rc().autoClose);  // not the first hatch: the idle countdown of 0 s
  r.to(sixth + 4.3);
  EXPECT_GT(r.home()->transform().local_scale().x, 1.0f);
}

TEST(RewardScreen, PuttingOnAHatAtContactReturnsTheWornOne) {
  Reward r(all_hatched());
  RT::UnlockHat(5);
  r.open();
  EXPECT_EQ(r.worn(MonsterAvatar::CostumeType::Hat), "5");
  EXPECT_FALSE(r.shown(r.costume("Costume_Hat_5").object()));  // worn: off the shelf
  RewardDraggable& hat2 = r.costume("Costume_Hat_2");
  RewardDraggable* hat5 = r.rc().draggables[19].get();
  const eng::Vec3 from = hat2.transform().position(), zone = r.obj("DropZone")->transform().position();
  const eng::Vec3 wornAt = r.avatar().Hat[0].get()->transform().position();
  r.t.press_world(from);
  r.t.step(1);
  for (int i = 1; i <= 40 && r.shown(hat2.object()); ++i) {
    r.t.move_world(from + (zone - from) * (static_cast<float>(i) / 40.0f));
    r.t.step(1);
  }
  // Put on at contact, before any release.
  EXPECT_FALSE(r.shown(hat2.object()));
  EXPECT_EQ(RT::IsHatUnlocked(2), 2);
  EXPECT_EQ(RT::IsHatUnlocked(5), -1);
  EXPECT_EQ(r.worn(MonsterAvatar::CostumeType::Hat), "2");
  EXPECT_TRUE(r.shown(hat5->object()));
  EXPECT_NEAR(hat5->transform().position().x, wornAt.x, 0.2f);
  EXPECT_FALSE(Reward::collider_on(hat5->object()));  // not pressable while it flies
  EXPECT_TRUE(r.scroll_on());
  EXPECT_TRUE(Reward::collider_on(r.obj("TakeOff_Hat")));  // restored by the drop zone itself
  EXPECT_EQ(hat2.spriteRenderer.get()->sorting_order(), hat2.originalOrder);
  const double contact = r.at();
  auto* skel = r.avatar().object()->get_component<eng::SkeletonAnimation>();
  r.to(contact + 0.25);
  EXPECT_NE(skel->current_animation(), "Idle");  // a reaction
  r.to(contact + 0.42);
  EXPECT_NEAR(hat5->transform().local_position().x, hat5->originalLocalPos.x, 1e-3);
  EXPECT_TRUE(Reward::collider_on(hat5->object()));
  r.to(contact + 1.8);
  EXPECT_EQ(skel->current_animation(), "Idle");
  r.t.pointer_up();
  r.t.step(1);
  // After a reload: hat 2 worn, hat 5 on the shelf.
  r.open();
  // (A reload lays the shelf out after its first contacts: no costume at rest is put on.)
  EXPECT_EQ(RT::IsHatUnlocked(5), -1);
  EXPECT_EQ(RT::IsHatUnlocked(2), 2);
  EXPECT_EQ(r.worn(MonsterAvatar::CostumeType::Hat), "2");
  EXPECT_TRUE(r.shown(r.costume("Costume_Hat_5").object()));
  EXPECT_FALSE(r.shown(r.costume("Costume_Hat_2").object()));
}

TEST(RewardScreen, ACostumeReleasedElsewhereFliesHome) {
  Reward r(all_hatched());
  r.open();
  RewardDraggable& eye = r.costume("Costume_Eye_1");
  const eng::Vec3 from = eye.transform().position();
  const eng::Vec3 away{4, 2, 0};
  r.drag(from, away);
  EXPECT_EQ(eye.spriteRenderer.get()->sorting_order(), 10);
  EXPECT_FALSE(Reward::collider_on(r.obj("TakeOff_Eye")));
  EXPECT_FALSE(r.scroll_on());
  EXPECT_NEAR(eye.transform().position().x, away.x, 0.05f);
  r.t.pointer_up();
  r.t.step(1);
  const double released = r.at();
  EXPECT_EQ(eye.spriteRenderer.get()->sorting_order(), eye.originalOrder);
  EXPECT_TRUE(Reward::collider_on(r.obj("TakeOff_Eye")));
  EXPECT_TRUE(r.scroll_on());
  r.to(released + 0.18);
  EXPECT_NEAR(eye.transform().position().x, away.x, 0.05f);  // the 0.2 s pause
  r.to(released + 0.52);
  EXPECT_NEAR(eye.transform().position().x, from.x, 1e-3);
  EXPECT_TRUE(eye.canDrag);
  EXPECT_EQ(r.worn(MonsterAvatar::CostumeType::Eye), "");
}

TEST(RewardScreen, TakeOffReturnsTheSlotsCostumeOrOnlySounds) {
  Reward r(all_hatched());
  r.open();
  eng::Object* takeOff = r.obj("TakeOff_Hat");
  auto* voice = r.avatar().object()->get_component<eng::AudioSource>();
  r.t.tap_world(takeOff->transform().position());
  r.to(r.at() + 0.5);  // the button's press plays out first
  EXPECT_TRUE(r.t.log().contains("Clicked"));
  EXPECT_EQ(voice->clip(), r.avatar().removeItemSfx);
  EXPECT_EQ(Reward::played("TakeOff"), 1);
  EXPECT_EQ(r.worn(MonsterAvatar::CostumeType::Hat), "");

  r.avatar().ActiveItemById(2, MonsterAvatar::CostumeType::Hat);
  r.rc().DeactivateEgg(MonsterAvatar::CostumeType::Hat, 2);
  r.t.step(1);
  EXPECT_EQ(r.worn(MonsterAvatar::CostumeType::Hat), "2");
  r.t.tap_world(takeOff->transform().position());
  r.to(r.at() + 0.5);
  EXPECT_EQ(r.worn(MonsterAvatar::CostumeType::Hat), "");
  EXPECT_TRUE(r.shown(r.costume("Costume_Hat_2").object()));
  for (int k = 0; k < 6; ++k) EXPECT_EQ(RT::IsHatUnlocked(k), -1) << k;
  r.to(r.at() + 0.5);
  EXPECT_NEAR(r.costume("Costume_Hat_2").transform().local_position().y,
              r.costume("Costume_Hat_2").originalLocalPos.y, 1e-3);
}

TEST(RewardScreen, TheHudMonstersAvatarWearsWhatWasPutOnWithoutAShelf) {
  Reward r(all_hatched());
  RT::UnlockHat(2);
  RT::UnlockChest(1);
  r.open();
  r.g->PlayMonsterInstruction(0.2f, 0.5f, 0.2f, nullptr);
  r.t.step(2);
  eng::Transform* hud = r.g->GetMonsterController()->transform().find_child("MonsterAvatar");
  ASSERT_TRUE(hud);
  std::string hats, chests;
  for (int k = 0; k < 6; ++k)
    if (hud->find_child("AvatarHat_" + std::to_string(k))->object()->active_self()) hats += std::to_string(k);
  for (int k = 0; k < 4; ++k)
    if (hud->find_child("AvatarChest_" + std::to_string(k))->object()->active_self()) chests += std::to_string(k);
  EXPECT_EQ(hats, "2");
  EXPECT_EQ(chests, "1");
  // The shelf belongs to the reward avatar alone: the HUD's dressing took nothing off it.
  EXPECT_TRUE(r.shown(r.costume("Costume_Chest_0").object()));
  EXPECT_EQ(r.rc().draggables[7].get()->canDrag, false);  // chest 1: taken off by the reward avatar
}

TEST(RewardScreen, GuardsAgainstBadData) {
  {  // An id outside the slot's pieces changes nothing and is logged once.
    Reward r(all_hatched());
    r.open();
    r.avatar().ActiveItemById(9, MonsterAvatar::CostumeType::Hat);
    r.avatar().CheckEye(-3, true);
    r.avatar().ActiveItemById(9, MonsterAvatar::CostumeType::Hat);
    EXPECT_EQ(r.t.log().count("Costume id out of range: Hat 9"), 1);
    EXPECT_EQ(r.t.log().count("Costume id out of range: Eye -3"), 1);
    EXPECT_EQ(r.worn(MonsterAvatar::CostumeType::Hat), "");
    EXPECT_EQ(RT::IsHatUnlocked(9), -1);
  }
  {  // No star path: no stars, the fill still runs.
    Reward r(Seed{.total = 2});
    r.open();
    r.rc().pathWaypoint.clear();
    r.to(3.5);
    EXPECT_EQ(r.stars(), 0);
    EXPECT_NEAR(RT::GetActiveEggScore(2), 0.54f, 1e-5);
  }
  {  // A first-hatch tutorial without a drop zone still gives the way home.
    Reward r(Seed{.total = 0, .hatches = 0, .pending = false});
    r.open();
    r.t.world().destroy(r.obj("DropZone"));
    r.t.step(1);
    r.rc().start_routine(r.rc().PlayFirstHatchTutorial());
    EXPECT_EQ(RT::GetHatchCounter(), 1);
    EXPECT_FALSE(r.home_shown());
    r.to(r.at() + 0.6);
    EXPECT_TRUE(r.home_shown());
    EXPECT_TRUE(r.scroll_on());
    EXPECT_TRUE(r.rc().autoClose);
    EXPECT_FALSE(r.rc().unlockInProgress);
  }
  {  // An empty stage list: the sixth press runs the final part from frame 1.
    Reward r(Seed{.total = 0});
    r.open();
    r.to(kFull + 1.5);
    r.hatcher().stageFrame.clear();
    for (int k = 0; k < 6; ++k) press(r, r.hatch());
    EXPECT_TRUE(r.hatcher().playRestOfAnimation);
    EXPECT_LE(r.hatcher().frm, 3u);
  }
}
