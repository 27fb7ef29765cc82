// The engine stress scene: 1000 dynamic circles dropped into a box of three edges, each a scene
// object with a rigid body, a circle collider and one per-frame component, run for 600 frames of
// 1/60 s with 0.02 s steps. The same work as the bare Box2D, LÖVE and Godot peers.
//   BENCH_N (default 1000), BENCH_FRAMES (default 600)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/app/test_app.h"
#include "engine/data/registry.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/time/time.h"

namespace {

// The peers' per-item work: a scale eased towards 1 + 0.1 sin(t + x).
class Wobble : public eng::Component {
  ENG_COMPONENT(Wobble, eng::Component)
 public:
  float scale = 1, t = 0;
  void update() override {
    t += eng::Time::dt();
    const float x = transform().position().x;
    scale += (1 + 0.1f * std::sin(t + x) - scale) * 0.5f;
  }
};

int env_int(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v ? std::atoi(v) : fallback;
}

}  // namespace

int main() {
  using namespace eng;
  const int n = env_int("BENCH_N", 1000);
  const int frames = env_int("BENCH_FRAMES", 600);
  TestAppOptions opt;
  opt.log_level = LogLevel::warning;
  opt.types = {[](Registry& r) { r.add<Wobble>(); }};
  TestApp app(opt);
  app.add_scene("Bench", R"({"format": 1, "objects": []})");
  app.load("Bench");
  World& w = app.world();
  physics()->set_gravity({0, -10});

  Object* ground = w.create_object("Ground");
  ground->add_component<RigidBody>()->set_body_type(BodyType::Static);
  const std::vector<std::vector<Vec2>> edges = {{{-20, 0}, {20, 0}}, {{-20, 0}, {-20, 200}}, {{20, 0}, {20, 200}}};
  for (const auto& e : edges) ground->add_component<EdgeCollider>()->set_points(e);

  const float radius = 0.5f;
  for (int i = 0; i < n; ++i) {
    Object* o = w.create_object("Ball");
    o->transform().set_position({-19.0f + static_cast<float>(i % 38), 2.0f + static_cast<float>(i / 38) * 1.1f, 0});
    auto* b = o->add_component<RigidBody>();
    b->set_mass(kPi * radius * radius);  // density 1, as the peers' fixtures
    b->set_angular_drag(0);
    auto* c = o->add_component<CircleCollider>();
    c->set_radius(radius);
    PhysicsMaterial m;
    m.density = 1;
    m.friction = 0.2f;
    c->set_material(m);
    o->add_component<Wobble>();
  }
  std::vector<RigidBody*> bodies = w.find_all<RigidBody>();

  const auto t0 = std::chrono::steady_clock::now();
  app.step(frames);
  const double el = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  double sum = 0;
  int count = 0;
  for (RigidBody* b : bodies)
    if (b->object()->name() == "Ball") {
      sum += b->position().y;
      ++count;
    }
  std::printf("engine N=%d frames=%d seconds=%.3f ms_per_frame=%.3f mean_y=%.3f\n", count, frames, el,
              el * 1000 / frames, count ? sum / count : 0.0);
  return 0;
}
