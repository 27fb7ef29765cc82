// Engine benchmarks.
// stress (the default): 1000 dynamic circles dropped into a box of three edges, each a scene
// object with a rigid body, a circle collider and one per-frame component, run for 600 frames of
// 1/60 s with 0.02 s steps. The same work as the bare Box2D, LÖVE and Godot peers.
//   BENCH_N (default 1000), BENCH_FRAMES (default 600)
// ui-chain: an overlay canvas holding a parent-to-child chain of BENCH_DEPTH (default 2000) UI
// elements, each with an image, run for BENCH_FRAMES frames; one element moves every frame, so
// every frame lays out again.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/registry.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "support/test_app.h"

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

// Moves the element a little every frame, as an animated widget would.
class Nudge : public eng::Component {
  ENG_COMPONENT(Nudge, eng::Component)
 public:
  float t = 0;
  void update() override {
    t += eng::Time::dt();
    eng::RectTransform(*object()).set_anchored_position({std::sin(t) * 10.0f, 0});
  }
};

int ui_chain() {
  using namespace eng;
  const int depth = env_int("BENCH_DEPTH", 2000);
  const int frames = env_int("BENCH_FRAMES", 600);
  TestAppOptions opt;
  opt.log_level = LogLevel::warning;
  opt.types = {[](Registry& r) { r.add<Nudge>(); }};
  TestApp app(opt);
  app.add_scene("Bench", R"({"format": 1, "objects": [{"id": 1, "name": "Canvas", "rect": {},
    "components": [{"id": 2, "type": "Canvas"}, {"id": 3, "type": "CanvasScaler"}]}]})");
  app.load("Bench");
  World& w = app.world();
  Object* parent = w.find_by_name("Canvas");
  Object* mid = nullptr;
  for (int i = 0; i < depth; ++i) {
    Object* o = w.create_object("E", &parent->transform());
    RectData r;
    r.size_delta = {10, 10};
    r.anchored_position = {1, 1};
    o->rect() = r;
    o->add_component<Image>();
    if (i == depth / 2) mid = o;
    parent = o;
  }
  mid->add_component<Nudge>();
  app.step(1);
  const auto t0 = std::chrono::steady_clock::now();
  app.step(frames);
  const double el = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const Vec3 leaf = parent->transform().position();
  std::printf("ui-chain depth=%d frames=%d seconds=%.3f ms_per_frame=%.3f leaf_x=%.1f\n", depth, frames, el,
              el * 1000 / frames, leaf.x);
  return 0;
}

int stress() {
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

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "stress";
  if (mode == "stress") return stress();
  if (mode == "ui-chain") return ui_chain();
  std::fprintf(stderr, "usage: engine_bench [stress|ui-chain]\n");
  return 2;
}
