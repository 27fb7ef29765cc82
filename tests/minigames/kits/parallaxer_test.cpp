/*
 * Drives two scrolling effects frame by frame and reads back where their objects end up. The
 * scroller tests fill in the fields of an inactive object and then activate it, because the pool
 * is built at that moment from the size and template it finds. Stepping the world then takes slots
 * from parked to in use and back. The column test moves the camera instead and counts the children
 * that appear below the spawner.
 */
#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "engine/render/camera.h"
#include "minigames/kits/effects/Parallaxer.h"
#include "tests/minigames/kits/kit_fixture.h"

using kit_fixture::Kit;

namespace {

std::shared_ptr<eng::Prefab> rock(Kit& k) {
  k.t.add_resource("Fx/Rock", "prefab", R"({"format":1,"objects":[{"id":1,"name":"Rock","parent":null,"components":[]}]})");
  return eng::resources().load<eng::Prefab>("Fx/Rock");
}

// A scroller built inactive, so its creation step sees the fields.
Parallaxer* scroller(Kit& k, std::shared_ptr<eng::Prefab> tmpl) {
  eng::Object* o = k.make("Scroller");
  o->set_active(false);
  auto* p = o->add_component<Parallaxer>();
  p->poolPrefab = std::move(tmpl);
  p->poolSize = 2;
  p->spawnRate = 1;
  p->ShiftSpeed = 2;
  p->defaultSpawnPos = {10, 0, 0};
  return p;
}

eng::Vec3 at(const Parallaxer* p, int i) { return p->poolObjects[static_cast<size_t>(i)].transform->position(); }

}  // namespace

TEST(Parallaxer, PoolSpawnsRecyclesAndSkipsWhenExhausted) {
  Kit k;
  Parallaxer* p = scroller(k, rock(k));
  p->object()->set_active(true);
  ASSERT_EQ(p->poolObjects.size(), 2u);
  EXPECT_EQ(at(p, 0), (eng::Vec3{100, 100, 100}));
  EXPECT_EQ(p->poolObjects[0].transform->parent(), &p->transform());

  int spawned_at[2] = {-1, -1};
  for (int f = 1; f <= 200; ++f) {
    k.step();
    for (int i = 0; i < 2; ++i)
      if (spawned_at[i] < 0 && p->poolObjects[static_cast<size_t>(i)].inUse) {
        spawned_at[i] = f;
        // One frame of travel is 2 / 60 = 0.033, far above the tolerance, so a slot must not shift
        // on the frame that takes it.
        EXPECT_NEAR(at(p, i).x, 10.0f, 1e-4f);
        EXPECT_FLOAT_EQ(at(p, i).y, 0.0f);
      }
  }
  // The timer passes 1 s on the 61st frame of 1/60 s, and again 61 frames later.
  EXPECT_EQ(spawned_at[0], 61);
  // 122 rather than 121 shows that the timer restarts from zero and drops the excess of the frame
  // that fired it.
  EXPECT_EQ(spawned_at[1], 122);
  // At 3 s and later the pool is exhausted: both are still in flight.
  EXPECT_TRUE(p->poolObjects[0].inUse && p->poolObjects[1].inUse);
  // The first crosses x -10 after 10 s of travel and is parked, free for the next spawn.
  bool parked = false;
  for (int f = 0; f < 600 && !parked; ++f) {
    k.step();
    parked = !p->poolObjects[0].inUse && at(p, 0) == (eng::Vec3{100, 100, 100});
  }
  EXPECT_TRUE(parked);
  // Any 61 frames in a row hold one expiry of the timer, so the freed slot is taken again wherever
  // the timer stood at the parking.
  for (int f = 0; f < 61; ++f) k.step();
  EXPECT_TRUE(p->poolObjects[0].inUse);

  p->StopShift = true;
  const eng::Vec3 frozen = at(p, 1);
  k.step(120);
  EXPECT_EQ(at(p, 1), frozen);
  p->OnGameOverConfirmed();
  EXPECT_EQ(at(p, 0), (eng::Vec3{1000, 1000, 1000}));
  EXPECT_EQ(at(p, 1), (eng::Vec3{1000, 1000, 1000}));
  EXPECT_FALSE(p->poolObjects[0].inUse || p->poolObjects[1].inUse);
}

TEST(Parallaxer, WithoutATemplateThePoolIsEmptyAndSaysSo) {
  Kit k;
  Parallaxer* p = scroller(k, nullptr);
  p->spawnImmediat = true;
  p->object()->set_active(true);
  EXPECT_TRUE(p->poolObjects.empty());
  EXPECT_TRUE(k.logged("Scroller: Parallaxer has no template"));
  // Two seconds reach the timed spawns too, which must cope with the empty pool as the immediate
  // one did.
  k.step(120);
}

TEST(Parallaxer, SpawnImmediatePlacesTwo) {
  Kit k;
  Parallaxer* p = scroller(k, rock(k));
  p->spawnImmediat = true;
  p->immediateSpawnPosition = {3, 0, 0};
  p->object()->set_active(true);
  // No frame has run yet: activation alone places both, the first at the immediate position and
  // the second at the default one.
  EXPECT_EQ(at(p, 0), (eng::Vec3{3, 0, 0}));
  EXPECT_EQ(at(p, 1), (eng::Vec3{10, 0, 0}));
}

TEST(Shared_EndlessObjectSpawner, OnePerFixedStepTheObjectsSizeApart) {
  Kit k;
  eng::Object* cam = k.make("Main Camera");
  cam->set_tag("MainCamera");
  cam->add_component<eng::Camera>();
  eng::Object* col = k.make("Column");
  auto* s = col->add_component<Shared_EndlessObjectSpawner>();
  s->spawnPrefab = rock(k);
  s->size = {1, 10};
  s->startPosition = 2;
  k.step();
  auto children = [&] { return col->transform().child_count(); };
  cam->transform().set_position({0, 10.5f, 0});
  k.step();
  EXPECT_EQ(children(), 1);
  EXPECT_FLOAT_EQ(col->transform().child(0)->local_position().y, 2.0f);
  // The first spawn moved the mark up by 12.4, so the camera is again 10.5 above it, just over the
  // size of 10. The objects themselves sit 10 apart, not 12.4.
  cam->transform().set_position({0, 12.4f + 10.5f, 0});
  k.step();
  EXPECT_EQ(children(), 2);
  EXPECT_FLOAT_EQ(col->transform().child(1)->local_position().y, 12.0f);
  // 72.5 - 24.8 = 47.7 above the mark: four steps of 12.4 bring it to 10.5 - 12.4 < 10.
  cam->transform().set_position({0, 72.5f, 0});
  k.step();
  EXPECT_EQ(children(), 6);
  EXPECT_FLOAT_EQ(col->transform().child(5)->local_position().y, 52.0f);
}
