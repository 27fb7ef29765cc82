// Pins the frame order: start point, per-step callbacks, per-frame steps, routines, delayed calls,
// late steps, end of frame, destroy sweep, scene load.
#include <gtest/gtest.h>

#include "engine/routine/scheduler.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "support/probes.h"
#include "support/test_app.h"

using namespace eng;
using probes::journal;
using probes::note;

namespace {

// Once armed, does everything that has a place in the frame from a single update, so the journal
// shows the order the engine gives them rather than the order of the calls. It disarms itself, so
// this happens once.
class Order : public Component {
  ENG_COMPONENT(Order, Component)
 public:
  bool armed = false;
  void on_first_frame() override { note("first"); }
  void on_physics_step() override {
    if (armed) note("step");
  }
  void update() override {
    if (!armed) return;
    note("update");
    // A routine runs at once up to its first wait, so "routine-start" directly follows "update" in
    // the journal; the rest waits for a later frame.
    start_routine(Waiter());
    invoke("Call", 0);
    start_routine(Eof());
    // Destroying only marks the object: "sweep" is noted after the late step and the end of frame,
    // though the call comes before both.
    world().destroy(world().create_object("Doomed")->add_component<Doomed>());
    // The load is put off to the end of the frame, so the rest of this update and the later phases
    // still run in the old scene.
    world().load_scene("T");
    armed = false;
  }
  void late_update() override {
    // The armed flag is already cleared when the late step runs, so the frame number decides here.
    if (Time::frame() == armed_frame) note("late");
  }
  Routine Waiter() {
    note("routine-start");
    co_await NextFrame{};
    note("routine");
  }
  Routine Eof() {
    co_await EndOfFrame{};
    note("eof");
  }
  void Call() { note("call"); }
  static void reflect(ClassBuilder<Order>& b) { b.method("Call", &Order::Call); }
  int64_t armed_frame = -1;

  class Doomed : public Component {
    ENG_COMPONENT(Doomed, Component)
   public:
    void on_destroy() override { note("sweep"); }
  };
};

// Notes its per-frame and late steps in one chosen frame.
class Steps : public Component {
  ENG_COMPONENT(Steps, Component)
 public:
  int64_t frame = -1;
  void update() override {
    if (Time::frame() == frame) note("update");
  }
  void late_update() override {
    if (Time::frame() == frame) note("late");
  }
};

}  // namespace

TEST(FrameOrder, PhasesRunInTheDocumentedOrder) {
  TestApp t({.types = {[](Registry& r) {
    r.add<Order>();
    r.add<Order::Doomed>();
  }}});
  t.add_scene("S", probes::scene_of(R"([{"id": 1, "name": "O", "components": [{"id": 2, "type": "Order"}]}])"));
  t.add_scene("T", probes::scene_of("[]"));
  t.load("S");
  // Subscribed after S has loaded, so only the load of T is noted.
  t.world().scene_loaded.add([](const std::string& n, int) { note("loaded " + n); });
  journal().clear();
  t.step(1);
  EXPECT_EQ(journal(), (std::vector<std::string>{"first"}));
  auto* o = t.world().find_first<Order>();
  // Frame 1 runs one physics step (2/60 s >= 0.02 s) before the per-frame steps.
  o->armed = true;
  o->armed_frame = 1;
  journal().clear();
  t.step(1);
  EXPECT_EQ(journal(), (std::vector<std::string>{"step", "update", "routine-start", "late", "eof", "sweep", "loaded T"}));
  // The routine's next-frame wait and the zero-delay call never run in the frame they were made;
  // but the scene load destroyed their owner, so neither runs at all.
  journal().clear();
  t.step(2);
  EXPECT_TRUE(journal().empty());
}

TEST(FrameOrder, RoutineBeforeDelayedCallInTheSameFrame) {
  TestApp t({.types = {[](Registry& r) { r.add<Order>(); }}});
  t.add_scene("S", probes::scene_of(R"([{"id": 1, "name": "O", "components": [{"id": 2, "type": "Order"}]}])"));
  t.load("S");
  t.step(1);
  auto* o = t.world().find_first<Order>();
  // The step below runs frame 1, so naming frame 2 keeps the late note out of the journal.
  o->armed_frame = 2;
  o->start_routine(o->Waiter());
  o->invoke("Call", 0);
  // Starting the routine has already noted "routine-start", so the journal is emptied after the
  // setup and not before it.
  journal().clear();
  t.step(1);
  EXPECT_EQ(journal(), (std::vector<std::string>{"routine", "call"}));
}

TEST(FrameOrder, UpdateRoutineCallTweenLateInOneFrame) {
  TestApp t({.types = {[](Registry& r) {
    r.add<Order>();
    r.add<Steps>();
  }}});
  t.add_scene("S", probes::scene_of(R"([{"id": 1, "name": "O", "components": [{"id": 2, "type": "Order"},
                                                                              {"id": 3, "type": "Steps"}]}])"));
  t.load("S");
  t.step(1);
  auto* o = t.world().find_first<Order>();
  // Between steps, t.frame() is the number of the frame about to run, so Steps notes exactly the
  // step below.
  t.world().find_first<Steps>()->frame = t.frame();
  o->start_routine(o->Waiter());
  o->invoke("Call", 0);
  // A tween of zero duration completes in its first pass, which marks where tweens fall within the
  // frame: after delayed calls and before the late step.
  tweens().move(o->transform(), {1, 0, 0}, 0.0f).on_complete([] { note("tween"); });
  journal().clear();
  t.step(1);
  EXPECT_EQ(journal(), (std::vector<std::string>{"update", "routine", "call", "tween", "late"}));
}

namespace {
class LateOnly : public Component {
  ENG_COMPONENT(LateOnly, Component)
 public:
  void late_update() override { note("late-only"); }
};
// Is left out of the registry on purpose, so the engine has no record of which steps it overrides.
class NeverRegistered : public Component {
  ENG_COMPONENT(NeverRegistered, Component)
 public:
  void update() override { note("unregistered"); }
};
}  // namespace

TEST(FrameOrder, OnlyOverriddenStepsRunAndUnknownClassesGetAll) {
  TestApp t({.types = {[](Registry& r) { r.add<LateOnly>(); }}});
  // Registration finds that only late_update is overridden, so the class is listed for that step
  // alone.
  EXPECT_EQ(class_of<LateOnly>().frame_hooks, kStepLate);
  Object* o = t.world().create_object("O");
  o->add_component<LateOnly>();
  o->add_component<NeverRegistered>();  // nothing known of it: it gets every step
  t.step(1);
  journal().clear();
  t.step(1);
  // LateOnly was added first yet is noted second, because the phase decides before the order of
  // the components does.
  EXPECT_EQ(journal(), (std::vector<std::string>{"unregistered", "late-only"}));
}
