/*
 * Steps the frame loop by hand and checks when coroutines and delayed calls run. Tests build a
 * Fixture, start routines or calls on its Runner, advance whole frames with step, then read the
 * frame numbers Runner collected or the lines in the journal. Journal and clock are shared by all
 * fixtures, so results are read before the next one is built. A frame lasts 1/60 s, and at scale 1
 * frame n shows game time (n + 1) / 60.
 */
#include <gtest/gtest.h>

#include "engine/routine/scheduler.h"
#include "engine/time/time.h"
#include "support/probes.h"
#include "support/test_app.h"

using namespace eng;
using probes::journal;
using probes::note;

namespace {

struct Guard {
  std::string name;
  // A coroutine's locals die with its frame, so this note marks a Guarded routine being torn down,
  // not merely left suspended.
  ~Guard() { note(name + ".~guard"); }
};

class Runner : public Component {
  ENG_COMPONENT(Runner, Component)
 public:
  std::vector<int64_t> resumed;
  Routine WaitSeconds(double d) {
    co_await Seconds{d};
    resumed.push_back(Time::frame());
  }
  Routine WaitReal(double d) {
    co_await RealSeconds{d};
    resumed.push_back(Time::frame());
  }
  Routine ABC() {
    note("a");
    co_await NextFrame{};
    note("b");
  }
  Routine UntilTrue() {
    auto yes = [] { return true; };
    co_await Until{yes};
    note("c");
  }
  Routine Eof() {
    co_await EndOfFrame{};
    note("eof");
  }
  // The name is taken by value: the body runs on after the caller's argument is gone, and a
  // reference would dangle.
  Routine Guarded(std::string name, bool stop_self) {
    Guard g{name};
    co_await NextFrame{};
    // The call returns into a body that is still running; it gets as far as the next co_await and
    // must not come back from it.
    if (stop_self) stop_all_routines();
    co_await NextFrame{};
    note(name + ".resumed");
    co_await Seconds{100};
  }
  void update() override {
    if (log_update) note("update");
    // Moving empties pending, so later updates do not start the routine again.
    if (pending.valid()) start_routine(std::move(pending));
  }
  Routine pending;  // started in the next update
  void late_update() override {
    if (log_update) note("late");
  }
  void Foo() { note("Foo " + std::to_string(Time::frame())); }
  void Bar() { note("Bar " + std::to_string(Time::frame())); }
  bool log_update = false;
  // These registered names are what invoke and invoke_repeating look up from their string
  // argument.
  static void reflect(ClassBuilder<Runner>& b) { b.method("Foo", &Runner::Foo).method("Bar", &Runner::Bar); }
};

void reg(Registry& r) {
  probes::register_probes(r);
  r.add<Runner>();
}

struct Fixture {
  TestApp t{{.types = {reg}}};
  Runner* run = nullptr;
  Fixture() {
    t.add_scene("S", probes::scene_of(R"([{"id": 1, "name": "R", "components": [{"id": 2, "type": "Runner"}]},
                                         {"id": 3, "name": "Other", "components": [{"id": 4, "type": "Runner"}]}])"));
    t.load("S");
    run = t.world().find_first<Runner>();
    journal().clear();
  }
};

}  // namespace

TEST(Clock, FramesStepsAndScale) {
  Fixture f;
  f.t.step(60);
  EXPECT_NEAR(Time::now_d(), 1.0, 1e-9);
  EXPECT_EQ(Time::steps(), 50);
  EXPECT_EQ(Time::dt(), 1.0f / 60.0f);
  EXPECT_EQ(Time::step_time(), 0.02f);
  // Building a second app restarts the clock although f is still alive, so the values below count
  // g's 60 frames alone: 0.5 s of game time, or 25 steps of 0.02 s.
  Fixture g;
  Time::set_time_scale(0.5f);
  EXPECT_EQ(Time::time_scale(), 0.5f);
  g.t.step(60);
  EXPECT_NEAR(Time::now_d(), 0.5, 1e-9);
  EXPECT_NEAR(Time::real_now_d(), 1.0, 1e-9);
  EXPECT_EQ(Time::steps(), 25);
}

TEST(Routines, WaitRuleTable) {
  struct Case {
    bool real;
    double d;
    float scale;
    int64_t frame;
  } cases[] = {{false, 1.5, 1, 90}, {false, 0, 1, 1}, {false, 0.6, 1, 36}, {false, 1, 0.5f, 120}, {true, 1, 0.5f, 60}};
  // Started in frame 0 at 1/60 s, a wait of 1.5 s is due at 91/60 s, which is frame 90. At scale
  // 0.5 a game second takes 120 frames and a real second still 60. A wait of zero yields until
  // frame 1.
  for (const Case& c : cases) {
    Fixture f;
    Time::set_time_scale(c.scale);
    f.run->pending = c.real ? f.run->WaitReal(c.d) : f.run->WaitSeconds(c.d);  // started in frame 0's update
    // The five extra frames would expose a second resume.
    f.t.step(static_cast<int>(c.frame) + 5);
    ASSERT_EQ(f.run->resumed.size(), 1u) << c.d;
    EXPECT_EQ(f.run->resumed[0], c.frame) << c.d << " real " << c.real;
  }
}

TEST(Routines, SynchronousStartUntilAndEndOfFrame) {
  Fixture f;
  f.run->start_routine(f.run->ABC());
  EXPECT_EQ(journal(), (std::vector<std::string>{"a"}));
  f.run->start_routine(f.run->UntilTrue());
  EXPECT_EQ(journal().back(), "c");
  journal().clear();
  f.run->log_update = true;
  f.run->start_routine(f.run->Eof());
  f.t.step(1);
  EXPECT_EQ(journal(), (std::vector<std::string>{"update", "b", "late", "eof"}));
}

TEST(Routines, StopTable) {
  enum How { FromOther, FromInside, Deactivate, Destroy, DisableOnly };
  for (How how : {FromOther, FromInside, Deactivate, Destroy, DisableOnly}) {
    Fixture f;
    RoutineHandle h = f.run->start_routine(f.run->Guarded("g", how == FromInside));
    // Frame 0 carries the routine past its first co_await, where FromInside stops it; the other
    // cases act while it waits at the second.
    f.t.step(1);
    switch (how) {
      case FromOther: f.t.world().find_by_name("Other")->get_component<Runner>()->stop_routine(h); break;
      case Deactivate: f.run->object()->set_active(false); break;
      case Destroy: f.t.world().destroy(f.run->object()); break;
      case DisableOnly: f.run->set_enabled(false); break;
      case FromInside: break;
    }
    f.t.step(3);
    // Counted while the Fixture lives, because its teardown may end a waiting routine and add
    // another guard note.
    const int guards = static_cast<int>(std::count(journal().begin(), journal().end(), "g.~guard"));
    const bool resumed = std::count(journal().begin(), journal().end(), "g.resumed") > 0;
    if (how == DisableOnly) {
      EXPECT_TRUE(resumed);
      EXPECT_EQ(guards, 0);
    } else {
      EXPECT_FALSE(resumed) << how;
      EXPECT_EQ(guards, 1) << how;
    }
  }
}

TEST(Routines, RefusedOnInactiveObject) {
  Fixture f;
  f.run->object()->set_active(false);
  RoutineHandle h = f.run->start_routine(f.run->ABC());
  EXPECT_FALSE(h);
  // Calling ABC() only creates the routine; its body does not run until start_routine accepts it,
  // so not even "a" is noted.
  EXPECT_TRUE(journal().empty());
  EXPECT_EQ(f.t.log().count("Routine not started: object R is inactive"), 1);
}

TEST(Routines, PersistentRoutineSurvivesLoad) {
  Fixture f;
  f.t.add_scene("B", probes::scene_of("[]"));
  Object* keep = f.t.world().create_object("Keep");
  f.t.world().keep_across_loads(keep);
  auto* r = keep->add_component<Runner>();
  f.t.step(1);
  r->start_routine(r->WaitSeconds(1.0));
  f.t.step(10);
  f.t.world().load_scene("B");
  f.t.step(60);
  ASSERT_EQ(r->resumed.size(), 1u);
  // Started at 1/60 s, the wait is due at 61/60 s, frame 60. The load after frame 10 neither
  // restarts the count nor drops the routine.
  EXPECT_EQ(r->resumed[0], 60);
}

TEST(DelayedCalls, TimingRepeatCancelAndInactive) {
  Fixture f;
  f.t.step(1);
  f.run->invoke("Foo", 2);
  f.run->invoke_repeating("Bar", 2, 5);
  EXPECT_TRUE(f.run->is_invoking("Bar"));
  f.run->object()->set_active(false);  // calls keep running while inactive
  // Both calls were requested at 1/60 s and fall due at 121/60 s, frame 120; Bar repeats 300
  // frames later, at 420. Without the cancel, the next 400 frames would show it again at 720.
  f.t.step(420);
  f.run->cancel_invoke("Bar");
  EXPECT_FALSE(f.run->is_invoking("Bar"));
  f.t.step(400);
  EXPECT_EQ(journal(), (std::vector<std::string>{"Foo 120", "Bar 120", "Bar 420"}));
  // A destroyed component's calls never fire.
  journal().clear();
  Runner* other = f.t.world().find_by_name("Other")->get_component<Runner>();
  other->invoke("Foo", 1);
  f.t.world().destroy(other);
  f.t.step(100);
  EXPECT_TRUE(journal().empty());
}

TEST(DelayedCalls, OverrideAndUnknownName) {
  Fixture f;
  auto* d = f.t.world().create_object("D")->add_component<probes::DerivedProbe>();
  d->log_updates = false;
  journal().clear();
  d->invoke("SpawnLetters", 0.1f);
  d->invoke("Nope", 0.1f);
  d->invoke("Nope", 0.1f);
  EXPECT_EQ(f.t.log().count("Method Nope not found on DerivedProbe"), 1);
  f.t.step(10);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p.SpawnLetters(derived)"), 1);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p.SpawnLetters(base)"), 0);
  EXPECT_FALSE(d->is_invoking());
}
