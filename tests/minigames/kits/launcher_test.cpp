/*
 * Runs the sandbox kit's components in a small scene built in code and checks its shot formulas
 * against worked numbers. The formula tests compare returned values; the others attach a
 * component, fill its public fields by hand, advance the world and then read fields, transforms or
 * log lines. References are assigned before the first step that uses them, and a result is read
 * after enough steps have passed for it to appear. The trajectory tests share one setup, in which
 * a resting kinematic ball becomes dynamic when the launcher fires and kinematic again on reset.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "minigames/kits/sandbox/ProjectileHelper.h"
#include "minigames/kits/sandbox/SandboxPrototypes.h"
#include "minigames/kits/sandbox/Sandbox_MonsterTrajectory.h"
#include "tests/minigames/kits/kit_fixture.h"

using kit_fixture::Kit;

TEST(ProjectileHelper, LaunchVelocities) {
  // The wanted velocity is the displacement over T, plus 20 x T / 2 on y against gravity: (5, 2,
  // 0) in 1 s needs 2 + 10 = 12 up, and (4, 0, 2) in 2 s needs 2, 20 and 1.
  struct Row { eng::Vec3 target; float T; eng::Vec3 want; } rows[] = {
      {{5, 2, 0}, 1, {5, 12, 0}},
      {{5, 0, 0}, 1, {5, 10, 0}},
      {{0, 0, 0}, 1, {0, 10, 0}},  // straight up and back: no horizontal part
      {{4, 0, 2}, 2, {2, 20, 1}},
  };
  for (const Row& r : rows) {
    const eng::Vec3 v = ProjectileHelper::ComputeVelocityToHitTargetAtTime({0, 0, 0}, r.target, -20, r.T);
    EXPECT_NEAR(v.x, r.want.x, 1e-5f);
    EXPECT_NEAR(v.y, r.want.y, 1e-5f);
    EXPECT_NEAR(v.z, r.want.z, 1e-5f);
  }
  float s = -1;
  // 45 degrees to a point 10 away on the level under g 20: v^2 = 20 x 100 / (2 x 0.5 x 10) = 200.
  EXPECT_TRUE(ProjectileHelper::ComputeSpeedToReachTargetWithElevation({0, 0, 0}, {10, 0, 0}, -20, 45, s));
  EXPECT_NEAR(s, std::sqrt(200.0f), 1e-3f);
  // A target above the line of the shot cannot be reached at that angle.
  EXPECT_FALSE(ProjectileHelper::ComputeSpeedToReachTargetWithElevation({0, 0, 0}, {1, 5, 0}, -20, 45, s));
  // s still held about 14.14 from the call before, so a zero shows that a failed call overwrites
  // the output.
  EXPECT_EQ(s, 0.0f);
}

TEST(ProjectileHelper, NonPositiveTimeLogsAndGivesZero) {
  // The helper is static and needs no scene; the kit is here for its captured log.
  Kit k;
  for (float T : {0.0f, -1.0f}) {
    const eng::Vec3 v = ProjectileHelper::ComputeVelocityToHitTargetAtTime({0, 0, 0}, {5, 2, 0}, -20, T);
    EXPECT_TRUE(std::isfinite(v.y));
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
  }
  EXPECT_EQ(k.t.log().count("ComputeStartVelocity called with invalid timeToTargetPosition"), 2);
}

// A ball at rest at (-3, -1) and a launcher already pointing at it, stepped once so that
// initialPos is filled in.
struct Launch : Kit {
  eng::Object* ball = nullptr;
  eng::RigidBody* rb = nullptr;
  Sandbox_MonsterTrajectory* launcher = nullptr;
  Launch() {
    ball = make("Ball");
    ball->transform().set_position({-3, -1, 0});
    rb = ball->add_component<eng::RigidBody>();
    ball->add_component<eng::CircleCollider>();
    rb->set_body_type(eng::BodyType::Kinematic);
    // Scaling by the world's own gravity makes the ball fall at 20 whatever that gravity is; at 10
    // the scale would be 2. World gravity must not be zero here.
    const float g = std::abs(eng::physics()->gravity().y);
    rb->set_gravity_scale(20.0f / g);
    launcher = with<Sandbox_MonsterTrajectory>("Launcher");
    launcher->projectile = eng::handle_of(ball);
    step();
  }
};

TEST(Sandbox_MonsterTrajectory, HitsTheTargetInTimeOneShotAtATime) {
  Launch l;
  EXPECT_TRUE(l.launcher->canFire);
  EXPECT_FLOAT_EQ(l.launcher->initialPos.x, -3.0f);
  // From (-3, -1) the shot covers (5, 2) in 1 s, the same case as the first row of the velocity
  // table.
  const eng::Vec2 target{2, 1};
  l.launcher->FireWeaponAtTarget(target, 1);
  EXPECT_FALSE(l.launcher->canFire);
  EXPECT_TRUE(l.rb->is_dynamic());
  // 20 and 40 steps of 1/60 s make up the 1 s flight, with the second shot tried a third of the
  // way through.
  l.step(20);
  const eng::Vec2 mid = l.rb->velocity();
  l.launcher->FireWeaponAtTarget({-3, 5}, 1);  // flying: ignored
  // Gravity leaves x alone, so any change in it would mean that the second shot was accepted.
  EXPECT_NEAR(l.rb->velocity().x, mid.x, 1e-4f);
  l.step(40);
  const eng::Vec3 p = l.ball->transform().position();
  EXPECT_NEAR(p.x, target.x, 0.05f);
  // Launched half a step of gravity back, the fixed-step fall ends on the target, not 0.2 below.
  EXPECT_NEAR(p.y, target.y, 0.05f);

  l.launcher->ResetProjectilePosition();
  EXPECT_TRUE(l.launcher->canFire);
  EXPECT_TRUE(l.rb->is_kinematic());
  EXPECT_TRUE(l.rb->freeze_rotation());
  // Stepping on after the reset shows that the ball keeps no speed from its flight.
  l.step(5);
  EXPECT_FLOAT_EQ(l.ball->transform().position().x, -3.0f);
  EXPECT_FLOAT_EQ(l.ball->transform().position().y, -1.0f);
}

TEST(Sandbox_MonsterTrajectory, AnInvalidTimeFiresNothing) {
  Launch l;
  // A rejected time must not use up the shot: canFire stays true and the ball stays kinematic.
  l.launcher->FireWeaponAtTarget({2, 1}, 0);
  EXPECT_TRUE(l.launcher->canFire);
  EXPECT_TRUE(l.rb->is_kinematic());
  l.step(10);
  EXPECT_FLOAT_EQ(l.ball->transform().position().x, -3.0f);
}

TEST(Sandbox_MonsterTrajectory, DelayedResetAllowsTheNextShotTwoSecondsLater) {
  Launch l;
  l.launcher->FireWeapon({1, 5, 0}, false);  // negated: thrown to the lower left
  l.step();
  EXPECT_LT(l.rb->velocity().x, 0.0f);
  // The routine has two stages: the ball is back at rest after 0.5 s, while canFire is still false
  // at 0.55 s and true by 2.55 s.
  l.launcher->start_routine(l.launcher->ResetProjectile(0.5f));
  l.run(0.55);
  EXPECT_TRUE(l.rb->is_kinematic());
  EXPECT_FALSE(l.launcher->canFire);
  l.run(2.0);
  EXPECT_TRUE(l.launcher->canFire);
}

TEST(SandboxPrototypes, IntroCanvasFollowerAndHomeButton) {
  Kit k;
  eng::Object* canvas = k.make("Canvas");
  canvas->set_active(false);
  auto* intro = k.with<Sandbox_IntroManager>("Intro");
  intro->Canvas = eng::handle_of(canvas);
  eng::Object* cam = k.make("Main Camera");
  cam->set_tag("MainCamera");
  auto* camera = cam->add_component<eng::Camera>();
  camera->set_orthographic_size(5);
  auto* follow = cam->add_component<Sandbox_CameraProjectileFollow>();
  eng::Object* ball = k.make("Ball");
  ball->transform().set_position({10, 4, 0});
  follow->target = eng::handle_of(&ball->transform());
  follow->SetFollowTargetState(true);
  auto* btn = k.with<SandBox_HomeBtn>("HomeButtonSample");
  btn->OnClicked();
  btn->OnClicked();  // animating: ignored
  k.run(0.3);
  EXPECT_TRUE(btn->isAnimating);
  k.run(0.15);
  EXPECT_FALSE(btn->isAnimating);
  EXPECT_FLOAT_EQ(btn->transform().local_scale().x, 1.0f);
  // One step moves 1.4 x 0.02 of the way; after many the camera sits on the ball at z -10.
  k.run(9.6);
  // By now 0.3 + 0.15 + 9.6 = 10.05 s have passed, enough for the intro to show the canvas and for
  // the view size to grow from 5 to 6.
  EXPECT_TRUE(canvas->active_self());
  EXPECT_NEAR(camera->orthographic_size(), 6.0f, 1e-4f);
  EXPECT_NEAR(cam->transform().position().x, 10.0f, 0.05f);
  EXPECT_NEAR(cam->transform().position().z, -10.0f, 0.05f);
}

TEST(Sandbox_TweenPAth, PausesAtEachWaypointUntilContinued) {
  Kit k;
  eng::Object* cloud = k.make("PathCloud");
  auto* p = k.with<Sandbox_TweenPAth>("Path");
  p->target = eng::handle_of(&cloud->transform());
  p->points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};  // from where the cloud is
  k.run(2.0);
  EXPECT_EQ(k.t.log().count("Waypoint index changed to 1"), 1);
  EXPECT_FALSE(k.logged("Waypoint index changed to 0"));
  EXPECT_NEAR(cloud->transform().position().x, 1.0f, 0.05f);  // paused in the frame that passed it
  // The flag lets the cloud go on to one more waypoint: the component has cleared it again by the
  // time the cloud rests at 2.
  p->continuePath = true;
  k.run(2.5);
  EXPECT_FALSE(p->continuePath);
  const float held = cloud->transform().position().x;
  k.run(0.5);
  // Exact equality over half a second tells a real pause from a very slow approach.
  EXPECT_EQ(cloud->transform().position().x, held);
  EXPECT_EQ(k.t.log().count("Waypoint index changed to 2"), 1);
  EXPECT_NEAR(cloud->transform().position().x, 2.0f, 0.05f);
}

TEST(Sandbox_GradientController, ColoursEaseFivePercentAFrame) {
  Kit k;
  auto* g = k.with<Sandbox_GradientController>("Sky");
  g->skyMat = std::make_shared<eng::Material>();
  g->skyMat->set_color("_color1", eng::Color{0, 0, 0, 1});
  g->skyMat->set_color("_color2", eng::Color{1, 1, 1, 1});
  g->topColor = eng::Color{1, 0, 0, 1};
  g->bottomColor = eng::Color{0, 0, 1, 1};
  k.step();
  // One frame covers 5% of the gap: red goes from 0 to 0.05 and green from 1 to 0.95. After 301
  // frames 0.95^301 of the gap is left, far below the 1e-3 allowed.
  EXPECT_NEAR(g->skyMat->get_color("_color1").r, 0.05f, 1e-6f);
  EXPECT_NEAR(g->skyMat->get_color("_color2").g, 0.95f, 1e-6f);
  k.step(300);
  EXPECT_NEAR(g->skyMat->get_color("_color1").r, 1.0f, 1e-3f);
  EXPECT_NEAR(g->skyMat->get_color("_color2").b, 1.0f, 1e-3f);
  EXPECT_NEAR(g->skyMat->get_color("_color2").r, 0.0f, 1e-3f);
}
