// The dog bones game on kaf's real scene (Island4_Game1), through the minigame harness: the dig
// start, the throw schedule, the landing and the drift.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/vector_player.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "minigames/kits/effects/AnswerType.h"
#include "minigames/kits/thrown_letters/RaaGameManager.h"
#include "minigames/puzzle/dog_bones/DogBones.h"
#include "support/minigame_harness.h"

using namespace minigame_harness;

namespace {

constexpr double kFrame = 1.0 / 60;

struct Bones {
  Minigame m;
  explicit Bones(bool first_visit = false)
      : m({.scene = "Island4_Game1", .letter = "kaf", .first_visit = first_visit}) {}
  DogDiging& dog() { return *m.world().find_first<DogDiging>(); }
  SpwanBones& spawner() { return *dog().spwanBones.get(); }
  double now() const { return eng::Time::now_d() - m.loaded_time(); }
  std::vector<BoneThrow*> bones() {
    std::vector<BoneThrow*> out;
    for (eng::Object* r : m.world().scene_roots())
      if (r->name() == "Letter(Clone)" && !r->handles_released())
        if (BoneThrow* b = r->get_component<BoneThrow>()) out.push_back(b);
    return out;
  }
  std::string seq() { return dog().object()->get_component<eng::VectorAnimationPlayer>()->sequence_name(); }
  BoneThrow* make_bone(eng::Vec3 at) {
    eng::Object* o = m.world().instantiate(*spawner().LetterEggs.back().get(), eng::InstantiateOptions::at(at));
    o->set_active(true);
    BoneThrow* b = o->get_component<BoneThrow>();
    b->MoveToEndPos(spawner().endPos1.front().get(), spawner().endPos2);
    return b;
  }
};

}  // namespace

TEST(DogBones, TheDogDigsThenTheBonesComeOnAFirstAndARepeatVisit) {
  for (bool first : {false, true}) {
    SCOPED_TRACE(first ? "first visit" : "repeat visit");
    Bones b(first);
    double dig_start = -1, diging = -1, bone = -1;
    bool dust_before = false, spawner_before = false;
    std::vector<bool> rightness;
    for (int f = 0; f < 60 * 12 && rightness.size() < 2; ++f) {
      b.m.step();
      if (dig_start < 0 && b.seq() == "Dig Start") dig_start = b.now();
      if (dig_start < 0) {  // nothing of the dig shows before it starts
        dust_before = dust_before || b.dog().particale->active_self();
        spawner_before = spawner_before || b.spawner().enabled();
      }
      if (diging < 0 && b.seq() == "Diging") diging = b.now();
      const auto all = b.bones();
      if (all.size() > rightness.size()) {
        if (bone < 0) bone = b.now();
        rightness.push_back(all.back()->object()->get_component<AnswerType>()->GetAnswerType() == TypeAnswer::True);
      }
    }
    EXPECT_FALSE(dust_before);
    EXPECT_FALSE(spawner_before);
    EXPECT_TRUE(b.dog().particale->active_self());
    EXPECT_TRUE(b.dog().particale2->active_self());
    EXPECT_NEAR(dig_start, first ? 4.0 : 0.9, 2 * kFrame);
    EXPECT_NEAR(diging - dig_start, 0.9, kFrame + 1e-6);
    EXPECT_NEAR(bone, first ? 6.0 : 2.9, 2 * kFrame);
    EXPECT_EQ(rightness, (std::vector<bool>{true, true}));
  }
}

TEST(DogBones, AThrownBoneLandsInTheZoneAndDriftsDown) {
  Bones b;
  b.m.run_seconds(2.9 + 2 * kFrame);
  ASSERT_EQ(b.bones().size(), 1u);
  BoneThrow& bone = *b.bones()[0];
  const float start_y = bone.transform().position().y;
  while (!bone.finishshoot && b.now() < 5) b.m.step();
  ASSERT_TRUE(bone.finishshoot);
  EXPECT_LT(b.now(), 2.9 + 0.75);           // it reached the zone within its throw
  EXPECT_GT(bone.transform().position().y, start_y + 3);
  EXPECT_NEAR(bone.transform().euler_angles().z, 0, 1e-3);
  const float landed_y = bone.transform().position().y;
  b.m.run_seconds(4);
  EXPECT_LT(bone.transform().position().y, landed_y);  // pushed down now and then
  // Drifting, not falling: 4 s after it landed it is still over the view's bottom edge (y -5).
  EXPECT_GT(bone.transform().position().y, -5 + 0.5);
}

TEST(DogBones, ALandingEndsTheThrowAndABoneKeepsOneDrift) {
  Bones b;
  b.m.run_seconds(1);  // the spawner is on; its own bones do not come before 2.9 s
  BoneThrow* bone = b.make_bone({0, -2, 0});
  b.m.step(3);  // the 6000 push went out
  ASSERT_TRUE(bone->IsAddForce);
  bone->HideBone();
  EXPECT_FALSE(bone->IsAddForce);
  b.m.step(2);
  // No second throw push: only the drift's small ones move it.
  EXPECT_LT(bone->rigidbody->velocity().magnitude(), 2.0f);
  // A second landing replays the pop but starts no second drift: pushes stay 0.5 s apart or more.
  bone->HideBone();
  std::vector<double> pushes;
  float vy = bone->rigidbody->velocity().y;
  for (int f = 0; f < 60 * 20; ++f) {
    b.m.step();
    const float now_vy = bone->rigidbody->velocity().y;
    if (now_vy < vy - 0.3f) pushes.push_back(b.now());
    vy = now_vy;
  }
  ASSERT_GE(pushes.size(), 5u);
  for (size_t k = 1; k < pushes.size(); ++k) EXPECT_GE(pushes[k] - pushes[k - 1], 0.5 - kFrame) << k;
}

TEST(DogBones, ABoneFallingBelowTheGroundLandsOneAndAHalfSecondsLater) {
  Bones b;
  b.m.run_seconds(1);
  BoneThrow* bone = b.make_bone({0, -4.5f, 0});
  bone->direction = {0, -1, 0};  // thrown down, away from the zone
  b.m.step();
  EXPECT_TRUE(bone->finishshoot);
  EXPECT_TRUE(bone->IsAddForce);
  b.m.run_seconds(1.4);
  EXPECT_TRUE(bone->IsAddForce);
  b.m.run_seconds(0.1 + 2 * kFrame);
  EXPECT_FALSE(bone->IsAddForce);  // HideBone ran
}

TEST(DogBones, RightTapsScoreForTheRaccoonsManagerWithoutTheRightParticle) {
  Bones b;
  b.m.run_seconds(2.9 + 2 * kFrame);
  BoneThrow* bone = b.bones().at(0);
  const size_t objects = b.m.world().scene_roots().size();
  bone->object()->get_component<SelectBone>()->OnClicked();
  EXPECT_EQ(RaaGameManager::Ins.get()->Score, 1);
  ASSERT_EQ(b.m.calls("CollectToChest").size(), 1u);
  EXPECT_NEAR(b.m.calls("CollectToChest")[0].args["duration"].get<double>(), 2.44, 1e-6);
  EXPECT_EQ(b.m.world().scene_roots().size(), objects);  // no particle was made
}

TEST(DogBones, WithoutAimPointsNoBoneIsThrown) {
  Bones b;
  b.m.run_seconds(1);
  b.spawner().endPos2.clear();
  b.spawner().EggSpawn();
  EXPECT_TRUE(b.bones().empty());
  EXPECT_EQ(b.m.app().log().count("SpwanBones: endPos2 is empty; nothing spawns"), 1);
}
