// Engine benchmarks.
// stress (the default): 1000 dynamic circles dropped into a box of three edges, each a scene
// object with a rigid body, a circle collider and one per-frame component, run for 600 frames of
// 1/60 s with 0.02 s steps. The same work as the bare Box2D, LÖVE and Godot peers.
//   BENCH_N (default 1000), BENCH_FRAMES (default 600)
// ui-chain (deep): an overlay canvas holding a parent-to-child chain of BENCH_DEPTH (default 2000)
// UI elements, each with an image, run for BENCH_FRAMES frames; the middle element moves every frame.
// ui-wide: an overlay canvas holding BENCH_N (default 8000) sibling elements without renderers,
// one of them moving every frame, so the frame is mostly layout.
// ui-grow: as ui-wide, but the moving element is the middle child of a horizontal layout group of
// BENCH_N children and grows and shrinks every frame, so its siblings after it move too.
// Each prints ms per frame and the layout's element steps per frame.
// teardown: the stress scene's BENCH_N (default 4000) bodies, each a root object, built and then
// destroyed, BENCH_ROUNDS (default 5) times: the median microseconds a root of the scene load that
// sweeps them and of the quit's teardown. Flat across N when both are linear in the roots; by
// instructions, steady on a loaded machine: valgrind --tool=callgrind --toggle-collect=
// 'eng::World::run_destroy_sweep()' (or 'eng::World::teardown_all()') with BENCH_ROUNDS=1.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench_util.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/registry.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "support/scene_builder.h"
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

// A fixture that logs warnings and errors only, with `types` registered.
eng::TestAppOptions quiet(std::vector<std::function<void(eng::Registry&)>> types = {}) {
  eng::TestAppOptions opt;
  opt.log_level = eng::LogLevel::warning;
  opt.types = std::move(types);
  return opt;
}

template <class F>
double seconds_of(F&& run) {
  const auto t0 = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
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

// Grows and shrinks its element every frame, as a pulsing widget would.
class Pulse : public eng::Component {
  ENG_COMPONENT(Pulse, eng::Component)
 public:
  float t = 0;
  void update() override {
    t += eng::Time::dt();
    eng::RectTransform(*object()).set_size_delta({10.0f + std::sin(t) * 5.0f, 10});
  }
};

enum class UiShape { Deep, Wide, Grow };

int ui_tree(UiShape shape) {
  using namespace eng;
  const int count = shape == UiShape::Deep ? env_int("BENCH_DEPTH", 2000) : env_int("BENCH_N", 8000);
  const int frames = env_int("BENCH_FRAMES", 600);
  TestApp app(quiet({[](Registry& r) {
    r.add<Nudge>();
    r.add<Pulse>();
  }}));
  app.add_scene("Bench", R"({"format": 1, "objects": [{"id": 1, "name": "Canvas", "rect": {},
    "components": [{"id": 2, "type": "Canvas"}, {"id": 3, "type": "CanvasScaler"}]}]})");
  app.load("Bench");
  World& w = app.world();
  Object* parent = w.find_by_name("Canvas");
  if (shape == UiShape::Grow) {
    parent = w.create_object("Row", &parent->transform());
    parent->rect() = RectData{};
    parent->add_component<HorizontalLayoutGroup>();
  }
  Object* mid = nullptr;
  Object* last = nullptr;
  for (int i = 0; i < count; ++i) {
    Object* o = w.create_object("E", &parent->transform());
    RectData r;
    r.size_delta = {10, 10};
    r.anchored_position = {1, 1};
    o->rect() = r;
    if (shape == UiShape::Deep) o->add_component<Image>();
    if (i == count / 2) mid = o;
    if (shape == UiShape::Deep) parent = o;
    last = o;
  }
  if (shape == UiShape::Grow) mid->add_component<Pulse>();
  else mid->add_component<Nudge>();
  app.step(1);
  const uint64_t steps0 = layout_steps();
  const double el = seconds_of([&] { app.step(frames); });
  const double steps = static_cast<double>(layout_steps() - steps0) / frames;
  const Vec3 at = last->transform().position();
  const char* name = shape == UiShape::Deep ? "ui-chain depth" : shape == UiShape::Wide ? "ui-wide n" : "ui-grow n";
  std::printf("%s=%d frames=%d seconds=%.3f ms_per_frame=%.4f layout_steps_per_frame=%.1f last_x=%.1f\n", name, count,
              frames, el, el * 1000 / frames, steps, at.x);
  return 0;
}

// load-deep: a scene of one parent-to-child chain of BENCH_DEPTH (default 10000) objects, loaded
// BENCH_LOADS (default 5) times; ms per load.
int load_deep() {
  using namespace eng;
  const int depth = env_int("BENCH_DEPTH", 10000);
  const int loads = env_int("BENCH_LOADS", 5);
  TestApp app(quiet());
  SceneBuilder b;
  for (int i = 1, parent = 0; i <= depth; ++i) parent = b.obj("L" + std::to_string(i), parent);
  app.add_scene("Deep", b.text());
  int objects = 0;
  const double el = seconds_of([&] {
    for (int i = 0; i < loads; ++i) objects = app.load("Deep").objects;
  });
  std::printf("load-deep depth=%d loads=%d objects=%d ms_per_load=%.2f\n", depth, loads, objects, el * 1000 / loads);
  return 0;
}

namespace {

// The stress scene's box and its n balls (each a root object with a body, a circle and a Wobble),
// on a loaded scene.
void build_stress_scene(eng::World& w, int n) {
  using namespace eng;
  physics()->set_gravity({0, -10});
  Object* ground = w.create_object("Ground");
  ground->add_component<RigidBody>()->set_body_type(BodyType::Static);
  const std::vector<std::vector<Vec2>> edges = {{{-20, 0}, {20, 0}}, {{-20, 0}, {-20, 200}}, {{20, 0}, {20, 200}}};
  // The peers' fixtures all have friction 0.2 (LÖVE's default), the walls too.
  PhysicsMaterial m;
  m.density = 1;
  m.friction = 0.2f;
  for (const auto& e : edges) {
    auto* c = ground->add_component<EdgeCollider>();
    c->set_points(e);
    c->set_material(m);
  }
  const float radius = 0.5f;
  for (int i = 0; i < n; ++i) {
    Object* o = w.create_object("Ball");
    o->transform().set_position({-19.0f + static_cast<float>(i % 38), 2.0f + static_cast<float>(i / 38) * 1.1f, 0});
    auto* b = o->add_component<RigidBody>();
    b->set_mass(kPi * radius * radius);  // density 1, as the peers' fixtures
    b->set_angular_drag(0);
    auto* c = o->add_component<CircleCollider>();
    c->set_radius(radius);
    c->set_material(m);
    o->add_component<Wobble>();
  }
}

eng::TestAppOptions wobbling() { return quiet({[](eng::Registry& r) { r.add<Wobble>(); }}); }

}  // namespace

int stress() {
  using namespace eng;
  const int n = env_int("BENCH_N", 1000);
  const int frames = env_int("BENCH_FRAMES", 600);
  TestApp app(wobbling());
  app.add_scene("Bench", R"({"format": 1, "objects": []})");
  app.load("Bench");
  World& w = app.world();
  build_stress_scene(w, n);
  std::vector<RigidBody*> bodies = w.find_all<RigidBody>();
  // The fixtures are built before the clock starts, as the peers build theirs.
  physics()->sync_transforms();

  const double el = seconds_of([&] { app.step(frames); });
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

int teardown() {
  using namespace eng;
  const int n = env_int("BENCH_N", 4000);
  const int rounds = env_int("BENCH_ROUNDS", 5);
  std::vector<double> load, quit;
  for (int r = 0; r < rounds; ++r) {
    TestApp app(wobbling());
    app.add_scene("Bench", R"({"format": 1, "objects": []})");
    app.load("Bench");
    // A few frames, so that the physics has stepped (Box2D's proxies are out of its move buffer).
    build_stress_scene(app.world(), n);
    app.step(3);
    // Loading a scene sweeps every root of the one before.
    load.push_back(seconds_of([&] { app.load("Bench"); }));
    build_stress_scene(app.world(), n);
    app.step(3);
    quit.push_back(seconds_of([&] { app.app().shutdown(); }));
  }
  const double per_root = 1e6 / (n + 1);  // the balls and the ground
  std::printf("teardown N=%d rounds=%d load_us_per_root=%.3f quit_us_per_root=%.3f\n", n, rounds,
              median(load) * per_root, median(quit) * per_root);
  return 0;
}

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "stress";
  if (mode == "stress") return stress();
  if (mode == "ui-chain") return ui_tree(UiShape::Deep);
  if (mode == "ui-wide") return ui_tree(UiShape::Wide);
  if (mode == "ui-grow") return ui_tree(UiShape::Grow);
  if (mode == "load-deep") return load_deep();
  if (mode == "teardown") return teardown();
  std::fprintf(stderr, "usage: engine_bench [stress|ui-chain|ui-wide|ui-grow|load-deep|teardown]\n");
  return 2;
}
