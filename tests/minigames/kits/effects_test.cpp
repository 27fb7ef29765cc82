/*
 * Checks the kits' small effect components: answer marks, particle creation, timed switching off,
 * poofs and shakes. Every test builds a fresh Kit, puts components on objects it makes, then steps
 * the clock and reads back transforms, log lines, audio sources or handles. Lifetimes are tested
 * by looking shortly before and shortly after the expected moment. The prefabs come from spark,
 * and near and signed_deg help compare positions and angles.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/resources.h"
#include "engine/render/sprite.h"
#include "minigames/kits/effects/AnswerType.h"
#include "minigames/kits/effects/Effects.h"
#include "tests/minigames/kits/kit_fixture.h"

using kit_fixture::Kit;

namespace {

// A one-object prefab named `name`, turned 45 degrees so "unrotated" shows.
std::shared_ptr<eng::Prefab> spark(Kit& k, const std::string& name) {
  const std::string path = "Fx/" + name;
  // Registration comes first, as the load below looks up the same path.
  k.t.add_resource(path, "prefab",
                   R"({"format":1,"objects":[{"id":1,"name":")" + name +
                       R"(","parent":null,"transform":{"r":[0,0,45]},"components":[]}]})");
  return eng::resources().load<eng::Prefab>(path);
}

// An angle in degrees as -180..180.
float signed_deg(float a) { return std::remainder(a, 360.0f); }

bool near(eng::Vec3 a, eng::Vec3 b, float eps = 1e-5f) {
  return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps && std::abs(a.z - b.z) < eps;
}

}  // namespace

// The colour is set before the first step, which tints the sprite. The type left at its default
// reads as 0, and False as 1.
TEST(AnswerType, MarkColourAndSoundOrder) {
  Kit k;
  eng::Object* right = k.make("Right");
  auto* r = right->add_component<AnswerType>();
  auto* sprite = right->add_component<eng::SpriteRenderer>();
  auto* src = right->add_component<eng::AudioSource>();
  src->set_play_on_awake(false);
  r->ChangeColor = true;
  r->color = eng::Color{1, 0, 0, 1};
  r->SoundAnswer = eng::AudioClip::make("ba", 1);
  r->SoundPick = eng::AudioClip::make("pick", 1);
  auto* wrong = k.with<AnswerType>("Wrong");
  wrong->type = TypeAnswer::False;
  k.step();
  EXPECT_EQ(static_cast<int>(r->GetAnswerType()), 0);
  EXPECT_EQ(static_cast<int>(wrong->GetAnswerType()), 1);
  EXPECT_FLOAT_EQ(sprite->color.g, 0.0f);
  EXPECT_FLOAT_EQ(sprite->color.r, 1.0f);

  // Counting from here leaves out lines logged earlier: one from wrong and four from r make before
  // + 5.
  const int before = k.t.log().count("PlaySoundAnswer");
  wrong->PlaySoundAnswer();  // no audio source: one line only
  EXPECT_EQ(k.t.log().count("PlaySoundAnswer"), before + 1);
  r->PlaySoundAnswer();  // four lines: entry, source found, before and after the clip
  EXPECT_EQ(k.t.log().count("PlaySoundAnswer"), before + 5);
  EXPECT_TRUE(src->is_playing());
  EXPECT_EQ(src->clip(), r->SoundAnswer);
  EXPECT_EQ(src->voice_count(), 2);  // the answer and the pick on top
}

// Only ParticleSelectCurrect has a prefab, so the other two calls must leave the number of roots
// alone. Ins stays with the first manager when a second appears.
TEST(ParticleManager, CreatesTheTemplateAtThePointUnrotatedOrNothing) {
  Kit k;
  auto* pm = k.with<ParticleManager>("Particles");
  pm->ParticleSelectCurrect = spark(k, "Right");
  pm->PlayParticleSelectCurrect({1, 2, 0});
  eng::Object* o = k.world().scene_roots().back();
  EXPECT_EQ(o->name().rfind("Right", 0), 0u) << o->name();
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(near(o->transform().position(), {1, 2, 0}));
  EXPECT_NEAR(signed_deg(o->transform().euler_angles().z), 0.0f, 1e-4f);
  const auto count = k.world().scene_roots().size();
  pm->PlayParticleSelectIncurrect({0, 0, 0});
  pm->PlayParticleParticle01({0, 0, 0});
  EXPECT_EQ(k.world().scene_roots().size(), count);
  auto* second = k.with<ParticleManager>("Particles2");
  EXPECT_EQ(ParticleManager::Ins.get(), pm);
  (void)second;
}

// The object is inactive while the component is added, so timer is set before the first enable
// starts the count. The second enable has to count a full second anew.
TEST(ParticleTimer, DeactivatesAtEveryEnableOrDestroys) {
  Kit k;
  eng::Object* fx = k.make("Fx");
  fx->set_active(false);
  auto* pt = fx->add_component<ParticleTimer>();
  pt->timer = 1;
  fx->set_active(true);
  k.run(0.95);
  EXPECT_TRUE(fx->active_self());
  k.run(0.1);
  EXPECT_FALSE(fx->active_self());
  fx->set_active(true);
  k.run(0.95);
  EXPECT_TRUE(fx->active_self());
  k.run(0.1);
  EXPECT_FALSE(fx->active_self());

  eng::Object* gone = k.make("Gone");
  gone->set_active(false);
  auto* d = gone->add_component<ParticleTimer>();
  d->timer = 1;
  d->destroyOnTimeOut = true;
  gone->set_active(true);
  eng::Handle<eng::Object> h(gone);
  k.run(0.95);
  EXPECT_TRUE(h.get());
  k.run(0.1);
  EXPECT_FALSE(h.get());
}

// The poof keeps the item's whole position, but the star starts at z 0. Under the basket it sits
// at (1, 2, 0) - (3, 0, 5) = (-2, 2, -5), so moving the basket from x 3 to 4 carries it to (2, 2,
// 0). Both outlive the item and are gone by 2.05 s.
TEST(PoffParticels, PoofsOutliveTheirItemAndRideTheBasket) {
  Kit k;
  eng::Object* basket = k.make("Basket");
  basket->transform().set_position({3, 0, 5});
  eng::Object* item = k.make("Item");
  item->transform().set_position({1, 2, 4});
  auto* p = item->add_component<PoffParticels>();
  p->Poff = spark(k, "Poff");
  p->StarPoof = spark(k, "Star");
  eng::Handle<eng::Object> poff(p->SpawnPoff());
  eng::Handle<eng::Object> star(p->SpawnStarPoof(&basket->transform()));
  ASSERT_TRUE(poff.get() && star.get());
  EXPECT_TRUE(near(poff->transform().position(), {1, 2, 4}));
  EXPECT_EQ(star->transform().parent(), &basket->transform());
  EXPECT_TRUE(near(star->transform().position(), {1, 2, 0}));
  k.world().destroy(item);
  basket->transform().set_position({4, 0, 5});
  k.run(1.9);
  EXPECT_TRUE(near(star->transform().position(), {2, 2, 0}));
  ASSERT_TRUE(poff.get());
  k.run(0.15);
  EXPECT_FALSE(poff.get());
  EXPECT_FALSE(star.get());
}

class ShakeCaller : public eng::Component {
  ENG_COMPONENT(ShakeCaller, eng::Component)
};

// Offsets replace x and y instead of adding to them: x stays within 0.3 of 0 although the camera
// rests at 0.5. At 1/60 s a step, 0.12 s is 7.2 steps, hence 7 to 9 moved frames.
TEST(CameraShake, ShakesAroundTheOriginAndPutsBackExactly) {
  for (bool caller_dies : {false, true}) {
    Kit k;
    eng::Object* cam = k.make("Cam");
    cam->transform().set_local_position({0.5f, 0, -10});
    auto* cs = cam->add_component<CameraShake>();
    auto* caller = k.with<ShakeCaller>("Caller");
    k.step();
    CameraShake::Ins->Shake(0.12f, 0.3f);
    int moved = 0;
    for (int f = 0; f < 20; ++f) {
      const eng::Vec3 p = cam->transform().local_position();
      if (cs->shaking()) {
        ++moved;
        EXPECT_LE(std::abs(p.x), 0.3f);
        EXPECT_LE(std::abs(p.y), 0.3f);
        EXPECT_FLOAT_EQ(p.z, -10.0f);
      }
      // The fourth frame lies inside the shake, which must still finish and restore the camera.
      if (caller_dies && f == 3) k.world().destroy(caller->object());
      k.step();
    }
    EXPECT_GE(moved, 7);
    EXPECT_LE(moved, 9);
    EXPECT_EQ(cam->transform().local_position().x, 0.5f);
    EXPECT_EQ(cam->transform().local_position().y, 0.0f);
    EXPECT_EQ(cam->transform().local_position().z, -10.0f);
  }
}

// The second shake begins three steps into the first, while the camera is displaced; saving the
// position again would restore a shaken x instead of 0.5.
TEST(CameraShake, AShakeDuringOneKeepsTheFirstRestorePoint) {
  Kit k;
  eng::Object* cam = k.make("Cam");
  cam->transform().set_local_position({0.5f, 0, -10});
  auto* cs = cam->add_component<CameraShake>();
  cs->Shake(0.12f, 0.3f);
  k.step(3);
  cs->Shake(0.12f, 0.3f);
  k.step(30);
  EXPECT_FALSE(cs->shaking());
  EXPECT_EQ(cam->transform().local_position().x, 0.5f);
  EXPECT_EQ(cam->transform().local_position().y, 0.0f);

  eng::Object* panel = k.make("Panel");
  panel->transform().set_local_euler_angles({0, 0, 10});
  cs->obj = eng::handle_of(&panel->transform());
  cs->ShakeObj(0.1f, 5);
  k.step();
  // The angle swings around 0, not around the resting 10 degrees; signed_deg turns a reading of
  // 357 into -3 before the bound applies.
  EXPECT_LE(std::abs(signed_deg(panel->transform().local_euler_angles().z)), 5.0f + 1e-3f);
  k.step(10);
  EXPECT_NEAR(panel->transform().local_euler_angles().z, 10.0f, 1e-3f);
}
