// Composed routines: awaiting a child routine, a tween's end, a vector clip's end, an animator
// state's end, a signal and the first of several waits, and the order in which these resume within
// one frame.
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/animator.h"
#include "engine/anim/vector_player.h"
#include "engine/routine/scheduler.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "support/probes.h"
#include "support/test_app.h"

using namespace eng;
using probes::journal;
using probes::note;

namespace {

// Frames stepped since the fixture loaded (1 in the first stepped frame), counted in the waiter's update.
int64_t& frames() {
  static int64_t n = 0;
  return n;
}
std::string at(const std::string& label) { return label + " " + std::to_string(frames()); }

struct Guard {
  std::string name;
  ~Guard() { note(name + ".~guard"); }
};

class Waiter : public Component {
  ENG_COMPONENT(Waiter, Component)
 public:
  static std::function<void(int64_t)>& hook() {
    static std::function<void(int64_t)> h;
    return h;
  }
  bool log_frame = false;
  bool counts_frames = true;
  float value = 0;
  void update() override {
    if (!counts_frames) return;
    ++frames();
    if (log_frame) note("update");
    if (hook()) hook()(frames());
  }
  void late_update() override {
    if (log_frame) note("late");
  }

  template <class W>
  Routine Await(std::string label, W w) {
    co_await w;
    note(at(label));
  }
  Routine Next(std::string label) {
    co_await NextFrame{};
    note(at(label));
  }
  Routine Eof(std::string label) {
    co_await EndOfFrame{};
    note(at(label));
  }
  Routine Child(std::string label, int frames) {
    Guard g{label + ".child"};
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    note(at(label + ".child"));
  }
  Routine Parent(std::string label, int child_frames) {
    Guard g{label};
    co_await Child(label, child_frames);
    note(at(label));
    co_await Seconds{100};
  }
  Routine First(std::string label, FirstOf f) {
    const size_t i = co_await std::move(f);
    note(at(label) + " #" + std::to_string(i));
  }
  Routine ParentOfFirst(std::string label, FirstOf f) {
    co_await First(label + ".child", std::move(f));
    note(at(label));
  }
  template <class W>
  Routine ParentOf(std::string label, W w) {
    co_await Await(label + ".child", w);
    note(at(label));
  }
  Routine Grandparent(std::string label) {
    Guard g{label};
    co_await Parent(label + ".inner", 1);  // the inner parent never ends: it waits 100 s
    note(at(label));
  }
};

void reg(Registry& r) {
  probes::register_probes(r);
  r.add<Waiter>();
}

// "A" is clipless, "B" plays a once clip of 0.05 s (ends in its fourth frame), "Loop" loops.
constexpr const char* kSteps = R"({
  "parameters": [{"name": "Go", "type": "trigger"}],
  "default": "A",
  "states": [{"name": "A"}, {"name": "B", "clip": "Anim/Short"}, {"name": "Loop", "clip": "Anim/Short", "loop": true}],
  "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "Go"}]}]})";

struct Fixture {
  TestApp t{{.types = {reg}}};
  Waiter* w = nullptr;
  Animator* animator = nullptr;
  VectorAnimationPlayer* player = nullptr;
  Fixture() {
    Waiter::hook() = nullptr;
    frames() = 0;
    t.add_resource("Anim/Short", "anim", R"({"length": 0.05, "loop": false, "curves": []})");
    t.add_resource("Anim/Steps", "animator", kSteps);
    t.add_resource("Vec/One", "vector", R"({"frame_count": 4, "sequences": [{"name": "Short", "first": 1, "last": 1},
                                           {"name": "Long", "first": 2, "last": 4}]})");
    t.add_scene("S", probes::scene_of(R"([
      {"id": 1, "name": "W", "components": [{"id": 2, "type": "Waiter"}]},
      {"id": 3, "name": "Actor", "components": [
        {"id": 4, "type": "Animator", "fields": {"controller": {"asset": "Anim/Steps"}}},
        {"id": 5, "type": "VectorAnimationPlayer", "fields": {"timeline": {"asset": "Vec/One"}, "sequence": "Short",
                                                              "fps": 60, "wrap": 0, "play_automatically": false}}]}])"));
    t.load("S");
    w = t.world().find_first<Waiter>();
    animator = t.world().find_first<Animator>();
    player = t.world().find_first<VectorAnimationPlayer>();
    journal().clear();
    frames() = 0;
  }
  ~Fixture() { Waiter::hook() = nullptr; }
  Tween value_tween(float duration) {
    Waiter* p = w;
    return tweens().value(w, [p] { return p->value; }, [p](float v) { p->value = v; }, 1.0f, duration);
  }
};

}  // namespace

TEST(Composition, OrderOfResumptionWithinAFrame) {
  Fixture f;
  f.w->log_frame = true;
  const std::string fn = " 1";
  // Started between frames in this order; each ends in frame n.
  f.w->start_routine(f.w->Await("tween", f.value_tween(0)));
  f.w->start_routine(f.w->Next("next"));
  f.w->start_routine(f.w->Parent("parent", 1));
  f.w->start_routine(f.w->Next("next2"));
  f.player->play();
  f.w->start_routine(f.w->Await("clip", f.player->clip_end()));
  f.animator->set_trigger("Go");
  f.w->start_routine(f.w->Await("state", f.animator->state_end("A")));
  f.w->start_routine(f.w->Eof("eof"));
  EXPECT_TRUE(journal().empty());
  f.t.step(1);
  const std::vector<std::string> expected = {
      "update",
      "next" + fn,           // routines phase, in start order ...
      "parent.child" + fn,   // ... a child's end resumes its parent at once,
      "parent.child.~guard",
      "parent" + fn,         //     before routines started after the parent
      "next2" + fn,
      "tween" + fn,          // after the tween phase
      "clip" + fn,           // after the animation phase, in start order
      "state" + fn,
      "late",
      "eof" + fn,            // end of frame
  };
  EXPECT_EQ(journal(), expected);
}

TEST(Composition, ParentResumesInThePhaseItsChildEnds) {
  Fixture f;
  f.w->log_frame = true;
  f.w->start_routine(f.w->ParentOf("tw", f.value_tween(0)));
  f.player->play();
  f.w->start_routine(f.w->ParentOf("clip", f.player->clip_end()));
  f.t.step(1);
  EXPECT_EQ(journal(), (std::vector<std::string>{"update", "tw.child 1", "tw 1", "clip.child 1", "clip 1", "late"}));
}

TEST(Composition, ChildRunsAtOnceAndParentWaitsForIt) {
  Fixture f;
  f.w->start_routine(f.w->Parent("p", 3));
  EXPECT_EQ(journal(), std::vector<std::string>{});  // the child is waiting, the parent with it
  EXPECT_EQ(f.t.world().routines().live_count(), 2);
  f.t.step(2);
  EXPECT_TRUE(journal().empty());
  f.t.step(1);
  EXPECT_EQ(journal(), (std::vector<std::string>{"p.child 3", "p.child.~guard", "p 3"}));
  EXPECT_EQ(f.t.world().routines().live_count(), 1);
  // A child that ends without waiting does not suspend its parent.
  journal().clear();
  f.w->start_routine(f.w->Parent("q", 0));
  EXPECT_EQ(journal(), (std::vector<std::string>{"q.child 3", "q.child.~guard", "q 3"}));
}

TEST(Composition, ParentStopsItsChildrenFirstTable) {
  enum How { Handle, StopAll, Deactivate, Destroy };
  for (How how : {Handle, StopAll, Deactivate, Destroy}) {
    Fixture f;
    RoutineHandle h = f.w->start_routine(f.w->Grandparent("g"));
    EXPECT_EQ(f.t.world().routines().live_count(), 3) << how;
    f.t.step(2);  // the innermost child ended; its parent now waits 100 s
    EXPECT_EQ(journal(), (std::vector<std::string>{"g.inner.child 1", "g.inner.child.~guard", "g.inner 1"})) << how;
    journal().clear();
    switch (how) {
      case Handle: f.w->stop_routine(h); break;
      case StopAll: f.w->stop_all_routines(); break;
      case Deactivate: f.w->object()->set_active(false); break;
      case Destroy: f.t.world().destroy(f.w->object()); break;
    }
    f.t.step(1);
    // Inner locals first; the outer routine never resumes (no "g 3").
    EXPECT_EQ(journal(), (std::vector<std::string>{"g.inner.~guard", "g.~guard"})) << how;
    EXPECT_EQ(f.t.world().routines().live_count(), 0) << how;
  }
}

TEST(Composition, ModuleWaitEndsTable) {
  // Each row: set up a wait between frames, optionally act in the update of frame 2, and expect the
  // frame the routine resumes in (0: at once, without suspending; -1: still waiting after 60 frames).
  struct Row {
    const char* name;
    std::function<void(Fixture&)> start;
    std::function<void(Fixture&)> in_frame_2;
    int64_t resumes;
  };
  const Row rows[] = {
      {"tween completes", [](Fixture& f) { f.w->start_routine(f.w->Await("r", f.value_tween(0.1f))); }, {}, 6},
      {"tween killed", [](Fixture& f) { f.w->start_routine(f.w->Await("r", f.value_tween(1).id("k"))); },
       [](Fixture&) { tweens().kill_id("k"); }, 2},
      {"tween killed with completion", [](Fixture& f) { f.w->start_routine(f.w->Await("r", f.value_tween(1).id("k"))); },
       [](Fixture&) { tweens().kill_id("k", true); }, 2},
      {"tween already over",
       [](Fixture& f) {
         Tween t = f.value_tween(1);
         t.kill();
         f.w->start_routine(f.w->Await("r", t));
       },
       {}, 0},
      {"endless tween", [](Fixture& f) { f.w->start_routine(f.w->Await("r", f.value_tween(0.1f).loops(-1))); }, {}, -1},
      {"once clip ends",
       [](Fixture& f) {
         f.player->set_sequence("Long", true);
         f.w->start_routine(f.w->Await("r", f.player->clip_end()));
       },
       {}, 3},
      {"clip stopped",
       [](Fixture& f) {
         f.player->set_wrap(VectorAnimationPlayer::kLoop);
         f.player->play();
         f.w->start_routine(f.w->Await("r", f.player->clip_end()));
       },
       [](Fixture& f) { f.player->stop(); }, 2},
      {"clip switched",
       [](Fixture& f) {
         f.player->set_wrap(VectorAnimationPlayer::kLoop);
         f.player->play();
         f.w->start_routine(f.w->Await("r", f.player->clip_end()));
       },
       [](Fixture& f) { f.player->set_sequence("Long", true); }, 2},
      {"clip's player destroyed",
       [](Fixture& f) {
         f.player->set_wrap(VectorAnimationPlayer::kLoop);
         f.player->play();
         f.w->start_routine(f.w->Await("r", f.player->clip_end()));
       },
       [](Fixture& f) { f.t.world().destroy(f.player); }, 2},
      {"looping clip", [](Fixture& f) {
         f.player->set_wrap(VectorAnimationPlayer::kLoop);
         f.player->play();
         f.w->start_routine(f.w->Await("r", f.player->clip_end()));
       }, {}, -1},
      {"clip not playing", [](Fixture& f) { f.w->start_routine(f.w->Await("r", f.player->clip_end())); }, {}, 0},
      {"state left by a transition", [](Fixture& f) { f.w->start_routine(f.w->Await("r", f.animator->state_end("A"))); },
       [](Fixture& f) { f.animator->set_trigger("Go"); }, 2},
      {"state left by play", [](Fixture& f) { f.w->start_routine(f.w->Await("r", f.animator->state_end("A"))); },
       [](Fixture& f) { f.animator->play("Loop"); }, 2},
      // Entered in frame 1 by a transition; 0.05 s of state time is reached in frame 4.
      {"once state's clip ends",
       [](Fixture& f) {
         f.animator->set_trigger("Go");
         f.w->start_routine(f.w->Await("r", f.animator->state_end("B")));
       },
       {}, 4},
      {"looping state", [](Fixture& f) {
         f.animator->play("Loop");
         f.w->start_routine(f.w->Await("r", f.animator->state_end("Loop")));
       }, {}, -1},
      {"unknown state", [](Fixture& f) { f.w->start_routine(f.w->Await("r", f.animator->state_end("Nope"))); }, {}, 0},
  };
  for (const Row& row : rows) {
    Fixture f;
    row.start(f);
    if (row.in_frame_2) {
      auto act = row.in_frame_2;
      Waiter::hook() = [&f, act](int64_t frame) {
        if (frame == 2) act(f);
      };
    }
    if (row.resumes == 0) {
      EXPECT_EQ(journal(), std::vector<std::string>{"r 0"}) << row.name;
      continue;
    }
    f.t.step(60);
    if (row.resumes < 0) {
      EXPECT_TRUE(journal().empty()) << row.name;
      EXPECT_EQ(f.t.world().routines().live_count(), 1) << row.name;
    } else {
      EXPECT_EQ(journal(), std::vector<std::string>{"r " + std::to_string(row.resumes)}) << row.name;
    }
  }
}

TEST(Composition, AnimatorReportsEachStateEndOnce) {
  Fixture f;
  std::vector<std::string> ended;
  f.animator->state_ended.add([&](const std::string& s) { ended.push_back(at(s)); });
  f.animator->set_trigger("Go");
  f.t.step(10);  // A left in frame 1; B's once clip ends in frame 4 and is reported once
  f.animator->play("Loop");
  f.t.step(10);
  f.animator->set_enabled(false);
  f.animator->set_enabled(true);  // the restart ends the current entry
  EXPECT_EQ(ended, (std::vector<std::string>{"A 1", "B 4", "Loop 20"}));
  EXPECT_EQ(f.t.log().count("Animator state Nope does not exist"), 0);
  (void)f.animator->state_end("Nope");
  (void)f.animator->state_end("Nope");
  EXPECT_EQ(f.t.log().count("Animator state Nope does not exist"), 1);
}

TEST(Composition, FirstOfEndsWithTheFirstWaitToHoldTable) {
  // Each row: the waits, optionally an act in the update of frame `act_at`, and the expected note
  // ("at 0": at once, without suspending; "at N" frame N; empty: still waiting after 60 frames).
  // Frames are 1/60 s: 0.05 s ends in frame 3.
  struct Row {
    const char* name;
    std::function<FirstOf(Signal&, bool&)> waits;
    int64_t act_at;  // 0: no act; the act raises the signal and sets the flag
    std::string expected;
  };
  const Row rows[] = {
      {"a duration alone", [](Signal&, bool&) { return FirstOf{Seconds{0.05}}; }, 0, "r 3 #0"},
      {"the duration before the signal", [](Signal& s, bool&) { return FirstOf{Seconds{0.05}, s}; }, 5, "r 3 #0"},
      {"the signal before the duration", [](Signal& s, bool&) { return FirstOf{Seconds{1}, s}; }, 2, "r 2 #1"},
      {"a signal raised before the wait", [](Signal& s, bool&) { s.raise(); return FirstOf{Seconds{1}, s}; }, 0, "r 0 #1"},
      {"a predicate already true",
       [](Signal& s, bool& flag) {
         flag = true;
         auto set = [&flag] { return flag; };
         return FirstOf{s, Until{set}};
       },
       0, "r 0 #1"},
      {"a predicate turning true", [](Signal&, bool& flag) {
         auto set = [&flag] { return flag; };
         return FirstOf{Seconds{1}, Until{set}};
       }, 4, "r 4 #1"},
      {"a while that stops holding", [](Signal&, bool& flag) {
         auto unset = [&flag] { return !flag; };
         return FirstOf{While{unset}, Seconds{1}};
       }, 4, "r 4 #0"},
      // In frame 3 both the 0.05 s and the predicate hold: the first listed wins.
      {"two holding at one test", [](Signal&, bool& flag) {
         auto set = [&flag] { return flag; };
         return FirstOf{Until{set}, Seconds{0.05}};
       }, 3, "r 3 #0"},
      {"real time", [](Signal&, bool&) { return FirstOf{RealSeconds{0.05}, Seconds{1}}; }, 0, "r 3 #0"},
      {"nothing ends", [](Signal& s, bool&) { return FirstOf{s, Seconds{10}}; }, 0, ""},
  };
  for (const Row& row : rows) {
    Fixture f;
    Signal signal;
    bool flag = false;
    f.w->start_routine(f.w->First("r", row.waits(signal, flag)));
    if (row.act_at > 0) {
      const int64_t when = row.act_at;
      Waiter::hook() = [&, when](int64_t frame) {
        if (frame != when) return;
        flag = true;
        signal.raise();
      };
    }
    if (row.expected == "r 0 #0" || row.expected == "r 0 #1") {
      EXPECT_EQ(journal(), std::vector<std::string>{row.expected}) << row.name;
      continue;
    }
    f.t.step(60);
    if (row.expected.empty()) {
      EXPECT_TRUE(journal().empty()) << row.name;
      EXPECT_EQ(f.t.world().routines().live_count(), 1) << row.name;
    } else {
      EXPECT_EQ(journal(), std::vector<std::string>{row.expected}) << row.name;
    }
  }
}

TEST(Composition, ARaiseResumesItsWaitersAtOnceInWaitOrder) {
  Fixture f;
  f.w->log_frame = true;
  Signal signal;
  Signal copy = signal;  // the same signal
  f.w->start_routine(f.w->First("a", FirstOf{Seconds{10}, signal}));
  f.w->start_routine(f.w->Await("b", signal));
  f.w->start_routine(f.w->ParentOfFirst("p", FirstOf{signal}));  // a child's end resumes its parent at once
  Waiter::hook() = [&](int64_t frame) {
    if (frame != 2) return;
    note("raise");
    copy.raise();
    note("raised");
    copy.raise();  // once only
  };
  f.t.step(3);
  EXPECT_TRUE(signal.raised());
  EXPECT_EQ(journal(), (std::vector<std::string>{"update", "late", "update", "raise", "a 2 #1", "b 2", "p.child 2 #0",
                                                 "p 2", "raised", "late", "update", "late"}));
  // Raised for good: a later wait does not suspend.
  journal().clear();
  f.w->start_routine(f.w->Await("c", signal));
  EXPECT_EQ(journal(), std::vector<std::string>{"c 3"});
}

TEST(Composition, ARaiseFindsNoRoutineThatHasGoneOrMovedOn) {
  Fixture f;
  Signal late;
  int tested = 0;
  auto counted = [&tested] {
    ++tested;
    return false;
  };
  // Ended by its duration: its predicate is no longer tested and a later raise does not resume it.
  f.w->start_routine(f.w->First("timed", FirstOf{Seconds{0.05}, Until{counted}, late}));
  // Stopped while waiting, and one whose owner is destroyed.
  RoutineHandle stopped = f.w->start_routine(f.w->First("stopped", FirstOf{late}));
  eng::Object* other = f.t.world().create_object("Other");
  Waiter* gone = other->add_component<Waiter>();
  gone->counts_frames = false;
  gone->start_routine(gone->First("gone", FirstOf{late}));
  f.t.step(3);
  EXPECT_EQ(journal(), std::vector<std::string>{"timed 3 #0"});
  const int tests_at_end = tested;
  f.w->stop_routine(stopped);
  f.t.world().destroy(other);
  f.t.step(5);
  EXPECT_EQ(tested, tests_at_end);
  late.raise();
  EXPECT_EQ(journal(), std::vector<std::string>{"timed 3 #0"});
  EXPECT_EQ(f.t.world().routines().live_count(), 0);
}

TEST(Composition, ASignalOutlivingItsRoutinesAndWorldRaisesNothing) {
  Signal kept;
  {
    Fixture f;
    f.w->start_routine(f.w->Await("w", kept));
    f.t.step(1);
  }
  kept.raise();  // the scheduler is gone: nothing to resume, nothing touched
  EXPECT_TRUE(kept.raised());
  EXPECT_TRUE(journal().empty());
}
