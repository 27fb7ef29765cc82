// Animation on the headless clock: state machines and their parameters, clip curves and events,
// the simple clip component, the vector player, the skeletal players and the bone follower.
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/animator.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/vector_player.h"
#include "engine/time/time.h"
#include "support/probes.h"
#include "support/test_app.h"

using namespace eng;

namespace {

// Runs a test's hook in its per-frame step (Update phase).
class FrameHook : public Component {
  ENG_COMPONENT(FrameHook, Component)
 public:
  // The hook sits in a function-local static, so every FrameHook shares one and a test can set it
  // without finding the component. It outlives the test that set it, which is why Fixture empties
  // it at both ends.
  static std::function<void(int64_t)>& hook() {
    static std::function<void(int64_t)> h;
    return h;
  }
  void update() override {
    // Calling an empty std::function throws, so a test that sets no hook depends on this check.
    if (hook()) hook()(Time::frame());
  }
};

// Records the frame number of each StartFloating call. Clip events name their method as a string,
// so the method must be bound under that same name in reflect for the event to find it.
class Floater : public Component {
  ENG_COMPONENT(Floater, Component)
 public:
  std::vector<int64_t> calls;
  void StartFloating() { calls.push_back(Time::frame()); }
  static void reflect(ClassBuilder<Floater>& b) { b.method("StartFloating", &Floater::StartFloating); }
};

void register_test_types(Registry& r) {
  probes::register_probes(r);
  r.add<FrameHook>();
  r.add<Floater>();
}

// Jump is used by Walking alone and Go by Idle alone, so a Jump set in Idle has nothing to consume
// it. Run and Jumping have no way out, which keeps the end state of a test stable.
constexpr const char* kMachine = R"({
  "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Jump", "type": "trigger"},
                 {"name": "Walk", "type": "bool"}],
  "default": "Idle",
  "states": [{"name": "Idle"}, {"name": "Run"}, {"name": "Walking"}, {"name": "Jumping"}],
  "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"param": "Go"}]},
                  {"from": "Idle", "to": "Walking", "conditions": [{"param": "Walk"}]},
                  {"from": "Walking", "to": "Jumping", "conditions": [{"param": "Jump"}]}]})";

// Loads a scene with one Actor, built from the JSON component list a test passes in, and one Hook
// object that runs FrameHook. The scene itself takes ids 1 to 3, so the tests number their
// components from 10 to keep ids distinct.
struct Fixture {
  TestApp t{{.types = {register_test_types}}};
  explicit Fixture(const std::string& components) {
    FrameHook::hook() = nullptr;
    t.add_resource("Anim/Machine", "animator", kMachine);
    // Both slopes equal the rise of 10 per second, so x is a straight line: 5 at 0.5 s, the moment
    // the event fires.
    t.add_resource("Anim/Float", "anim", R"({"length": 1, "loop": true,
      "curves": [{"path": "", "property": "position.x", "curve": {"keys": [[0, 0, 10, 10], [1, 10, 10, 10]]}}],
      "events": [{"time": 0.5, "method": "StartFloating"}]})");
    t.add_resource("Anim/FloatMachine", "animator", R"({"states": [{"name": "Float", "clip": "Anim/Float"}]})");
    // The event lies exactly at the end of a clip that does not loop, so it is raised only if the
    // final moment counts as reached.
    t.add_resource("Anim/A", "anim", R"({"length": 0.5,
      "curves": [{"path": "", "property": "scale.x", "curve": {"keys": [[0, 1, 2, 2], [0.5, 2, 2, 2]]}}],
      "events": [{"time": 0.5, "method": "StartFloating"}]})");
    t.add_resource("Anim/B", "anim", R"({"length": 2, "loop": true,
      "curves": [{"path": "", "property": "position.y", "curve": {"keys": [[0, 0, 1, 1], [2, 2, 1, 1]]}}]})");
    // Timeline frames count from 1. Walk covers the ten frames 11 to 20, which is one second at 10
    // fps or 60 display frames.
    t.add_resource("Vec/Walker", "vector", R"({"frame_count": 30,
      "sequences": [{"name": "Idle", "first": 1, "last": 10}, {"name": "Walk", "first": 11, "last": 20}]})");
    // The head rests 2 above the root and Happy moves it by 1 in x over one second, so the final
    // pose puts it at (1, 2). Talk moves no bone and leaves the head at rest.
    t.add_resource("Skel/Monster", "skeleton", R"({
      "bones": [{"name": "root"}, {"name": "head", "parent": "root", "y": 2}],
      "animations": {"Talk": {"duration": 0.5}, "Happy": {"duration": 1,
                     "bones": {"head": {"translate": [[0, 0, 0], [1, 1, 0]]}}}}})");
    t.add_scene("S", probes::scene_of(R"([{"id": 1, "name": "Actor", "components": [)" + components +
                                      R"(]}, {"id": 2, "name": "Hook", "components": [{"id": 3, "type": "FrameHook"}]}])"));
    t.load("S");
  }
  // The body runs before the member t is destroyed, so the lambda, which refers to the test's
  // locals, is gone before the app shuts down.
  ~Fixture() { FrameHook::hook() = nullptr; }
  Object* actor() { return t.world().find_by_name("Actor"); }
  template <class T>
  T* get() { return actor()->get_component<T>(); }
};

}  // namespace

TEST(StateMachine, TriggerByNameOrIdMovesAndIsConsumed) {
  for (bool by_id : {false, true}) {
    Fixture f(R"({"id": 10, "type": "Animator", "fields": {"controller": {"asset": "Anim/Machine"}}})");
    Animator* a = f.get<Animator>();
    // The trigger is set during the Update of frame 5, and the state must change within that same
    // frame. The five steps before it cover frames 0 to 4, hence still Idle.
    FrameHook::hook() = [&](int64_t frame) {
      if (frame != 5) return;
      if (by_id) a->set_trigger(name_to_id("Go"));
      else a->set_trigger("Go");
    };
    f.t.step(5);
    EXPECT_EQ(a->state_name(), "Idle");
    f.t.step(1);  // frame 5
    EXPECT_EQ(a->state_name(), "Run") << "by id " << by_id;
    EXPECT_FALSE(a->trigger_set("Go"));
  }
  Fixture f(R"({"id": 10, "type": "Animator", "fields": {"controller": {"asset": "Anim/Machine"}}})");
  f.get<Animator>()->set_trigger("Nope");
  f.get<Animator>()->set_trigger("Nope");
  // The missing parameter is set twice but logged once, so a call repeated every frame does not
  // flood the log.
  EXPECT_EQ(f.t.log().count("Animator parameter Nope does not exist"), 1);
}

TEST(StateMachine, ATriggerWaitsForAStateThatUsesIt) {
  Fixture f(R"({"id": 10, "type": "Animator", "fields": {"controller": {"asset": "Anim/Machine"}}})");
  Animator* a = f.get<Animator>();
  a->set_trigger("Jump");  // Idle has no transition on Jump
  // Frames 0 to 8 pass with the trigger pending: one that no transition of the current state uses
  // is kept, not dropped.
  f.t.step(9);
  EXPECT_EQ(a->state_name(), "Idle");
  EXPECT_TRUE(a->trigger_set("Jump"));
  a->set_bool("Walk", true);
  f.t.step(1);  // frame 9: the bool moves it to Walking (one transition per frame)
  EXPECT_EQ(a->state_name(), "Walking");
  EXPECT_TRUE(a->trigger_set("Jump"));
  f.t.step(1);  // frame 10: Walking's transition consumes the trigger
  EXPECT_EQ(a->state_name(), "Jumping");
  EXPECT_FALSE(a->trigger_set("Jump"));
}

// Two Floaters stand around a Probe, so the test shows that the event reaches both receivers on
// the object, and that a component between them without the method causes no complaint.
TEST(StateMachine, LoopingClipEventsAndCurves) {
  Fixture f(R"({"id": 10, "type": "Animator", "fields": {"controller": {"asset": "Anim/FloatMachine"}}},
               {"id": 11, "type": "Floater"}, {"id": 12, "type": "Probe"}, {"id": 13, "type": "Floater"})");
  f.t.step(31);  // frames 0..30
  // Frame 0 shows the clip at time 0, so frame 30 shows it at 30/60 = 0.5 s, where x is 5.
  EXPECT_NEAR(f.actor()->transform().local_position().x, 5.0f, 1e-4);
  f.t.step(130);  // ..160
  for (Floater* fl : f.actor()->get_components<Floater>())
    EXPECT_EQ(fl->calls, (std::vector<int64_t>{30, 90, 150}));
  EXPECT_FALSE(f.t.log().contains("has no receiver"));
}

TEST(ClipAnimation, PlaySwitchAndStop) {
  Fixture f(R"({"id": 10, "type": "ClipAnimation", "fields": {"clips": [{"asset": "Anim/A"}, {"asset": "Anim/B"}],
               "play_automatically": false}}, {"id": 11, "type": "Floater"})");
  ClipAnimation* c = f.get<ClipAnimation>();
  EXPECT_FALSE(c->is_playing());
  FrameHook::hook() = [&](int64_t frame) {
    if (frame == 0) c->play();
    if (frame == 31) {
      // A clip is played by the last part of its asset path, here "B" for Anim/B.
      EXPECT_TRUE(c->play("B"));
    }
  };
  f.t.step(30);  // played in frame 0; frames 0..29
  EXPECT_TRUE(c->is_playing());
  EXPECT_TRUE(f.get<Floater>()->calls.empty());
  f.t.step(1);  // frame 30: the 0.5 s once clip ends on its last pose
  EXPECT_FALSE(c->is_playing());
  // The clip must be sampled at its end before it stops. Left at the pose of frame 29, the scale
  // would be about 1.97 instead of 2.
  EXPECT_FLOAT_EQ(f.actor()->transform().local_scale().x, 2.0f);
  EXPECT_EQ(f.get<Floater>()->calls, (std::vector<int64_t>{30}));

  f.t.step(1);  // frame 31: "B" starts
  EXPECT_TRUE(c->is_playing("B"));
  f.t.step(30);
  // B started in frame 31 and 30 more frames have run, so it stands at 0.5 s, where y, rising by 1
  // per second, is 0.5.
  EXPECT_NEAR(f.actor()->transform().local_position().y, 0.5f, 1e-4);
  c->stop();
  EXPECT_FALSE(c->is_playing());
  f.t.step(10);
  // Stopping keeps the pose reached; it neither rewinds nor lets the clip run on.
  EXPECT_NEAR(f.actor()->transform().local_position().y, 0.5f, 1e-4);
  EXPECT_FALSE(c->play("Missing"));
}

// At 10 fps a timeline frame lasts 6 display frames. Walk therefore shows 11 + 24/6 = 15 in frame
// 24 and 20 in frame 59. Frame 60 is the first past the end: looping goes back to 11, while
// playing once holds 20 and raises stopped a single time.
TEST(VectorPlayer, SequencesFramesAndEvents) {
  struct Case {
    int wrap;
    int at60;
    int stops;
  };
  for (Case k : {Case{VectorAnimationPlayer::kLoop, 11, 0}, Case{VectorAnimationPlayer::kOnce, 20, 1}}) {
    Fixture f(R"({"id": 10, "type": "VectorAnimationPlayer", "fields": {"timeline": {"asset": "Vec/Walker"},
                 "fps": 10, "play_automatically": false}})");
    auto* v = f.get<VectorAnimationPlayer>();
    int stops = 0, changes = 0;
    // The counters are locals captured by reference. They are declared after the fixture, so they
    // are gone before the player is, and no callback may fire during teardown.
    v->stopped.add([&] { ++stops; });
    v->sequence_changed.add([&](const std::string&) { ++changes; });
    v->set_wrap(k.wrap);
    FrameHook::hook() = [&](int64_t frame) {
      if (frame == 0) v->set_sequence("Walk", true);
    };
    f.t.step(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(v->frame(), 11);
    f.t.step(24);  // frame 24
    EXPECT_EQ(v->frame(), 15);
    f.t.step(35);  // frame 59
    EXPECT_EQ(v->frame(), 20);
    EXPECT_EQ(stops, 0);
    f.t.step(1);  // frame 60
    EXPECT_EQ(v->frame(), k.at60) << "wrap " << k.wrap;
    f.t.step(30);
    EXPECT_EQ(stops, k.stops);
    EXPECT_EQ(v->is_playing(), k.wrap == VectorAnimationPlayer::kLoop);
    if (k.wrap == VectorAnimationPlayer::kOnce) {
      // Play after a finished run starts the sequence over at its first frame instead of staying
      // on the last.
      v->play();
      EXPECT_EQ(v->frame(), 11);
    }
    // set_frame clamps to the whole timeline, 1 to 30, and not to the current sequence: 0 gives 1
    // and 99 gives 30, both outside Walk's 11 to 20.
    v->set_frame(0);
    EXPECT_EQ(v->frame(), 1);
    v->set_frame(99);
    EXPECT_EQ(v->frame(), 30);
    EXPECT_EQ(v->frame_count(), 30);
    v->set_sequence("Idle", true);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(v->sequence_name(), "Idle");
    EXPECT_EQ(v->first_frame(), 1);
    EXPECT_EQ(v->last_frame(), 10);
  }
}

TEST(VectorPlayer, SeveralFramesPerDisplayFrameAndStopThenPlayRestarts) {
  Fixture f(R"({"id": 10, "type": "VectorAnimationPlayer", "fields": {"timeline": {"asset": "Vec/Walker"},
               "fps": 120, "sequence": "Walk"}})");
  auto* v = f.get<VectorAnimationPlayer>();
  EXPECT_TRUE(v->is_playing());  // plays automatically from the load
  f.t.step(3);                   // frames 0..2 each count (the load precedes frame 0): 6 timeline frames
  // At 120 fps each display frame advances two timeline frames, so three of them move 11 to 17.
  EXPECT_EQ(v->frame(), 17);
  v->stop();
  f.t.step(2);
  EXPECT_EQ(v->frame(), 17);
  v->play();
  EXPECT_EQ(v->frame(), 11);
  // This player is a Renderer, unlike SkeletonGraphic in the last test below.
  EXPECT_NE(dynamic_cast<Renderer*>(v), nullptr);
}

// Walk needs 60 frames to run through and Anim/A 30, so destroying the actor after 20 cuts both
// off midway. The 80 frames that follow pass both ends, where a player still running could raise
// its end.
TEST(Animation, DestroyedMidPlayRaisesNothing) {
  Fixture f(R"({"id": 10, "type": "VectorAnimationPlayer", "fields": {"timeline": {"asset": "Vec/Walker"},
               "fps": 10, "wrap": 0, "sequence": "Walk"}},
               {"id": 11, "type": "ClipAnimation", "fields": {"clips": [{"asset": "Anim/A"}]}},
               {"id": 12, "type": "Floater"})");
  int stops = 0;
  f.get<VectorAnimationPlayer>()->stopped.add([&] { ++stops; });
  f.t.step(20);
  f.t.world().destroy(f.actor());
  f.t.step(80);
  EXPECT_EQ(stops, 0);
  EXPECT_EQ(f.t.world().find_by_name("Actor"), nullptr);
}

TEST(Skeleton, TrackReplacementTimeScaleAndBoneFollower) {
  Fixture f(R"({"id": 10, "type": "SkeletonAnimation", "fields": {"skeleton": {"asset": "Skel/Monster"},
               "animation": "Talk", "loop": true}})");
  auto* s = f.get<SkeletonAnimation>();
  EXPECT_EQ(s->current_animation(), "Talk");
  f.t.step(10);
  EXPECT_TRUE(s->set_animation(0, "Happy", false));
  // The first of these frames shows Happy at time 0 and the other 60 bring it to its full duration
  // of 1 s.
  f.t.step(61);  // the set frame, then 60 more
  EXPECT_EQ(s->current_animation(), "Happy");
  EXPECT_NEAR(s->track_time(), 1.0f, 1e-5);
  Vec3 head;
  float rot = 0;
  ASSERT_TRUE(s->bone_world("head", head, rot));
  EXPECT_EQ(head, (Vec3{1, 2, 0}));  // the last pose holds

  s->set_animation(0, "Talk", true);
  f.t.step(5);
  const float t0 = s->track_time();
  s->set_time_scale(0);
  f.t.step(30);
  EXPECT_FLOAT_EQ(s->track_time(), t0);
  s->set_time_scale(4);
  f.t.step(1);
  // Talk has played 4 frames by now, about 0.067 s. Four times the normal step adds as much again,
  // far below its 0.5 s duration, so the loop does not wrap and the plain sum holds.
  EXPECT_NEAR(s->track_time(), t0 + 4 * Time::dt(), 1e-5);
  // Neither a track other than 0 nor an unknown name is accepted here, and a refused call leaves
  // the current animation playing.
  EXPECT_FALSE(s->set_animation(1, "Talk", true));
  EXPECT_FALSE(s->set_animation(0, "Nope", true));
  EXPECT_EQ(s->current_animation(), "Talk");

  // A costume piece follows the head bone of the moved player.
  Object* hat = f.t.world().create_object("Hat");
  auto* follow = hat->add_component<BoneFollower>();
  follow->skeleton = Handle<Object>(f.actor());
  follow->bone = "head";
  // Talk leaves the head at its rest height of 2, so moving the actor to x = 3 must bring the hat
  // to (3, 2) on the next frame.
  f.actor()->transform().set_position({3, 0, 0});
  f.t.step(1);
  EXPECT_EQ(hat->transform().position(), (Vec3{3, 2, 0}));
}

TEST(Skeleton, UiVariantPlaysTheSameWay) {
  Fixture f(R"({"id": 10, "type": "SkeletonGraphic", "fields": {"skeleton": {"asset": "Skel/Monster"}}})");
  auto* g = f.get<SkeletonGraphic>();
  FrameHook::hook() = [&](int64_t frame) {
    if (frame == 0) {
      EXPECT_TRUE(g->set_animation(0, "Happy", false));
    }
  };
  f.t.step(31);  // set in frame 0; frames 0..30
  // Set from inside the Update of frame 0, the animation still shows time 0 in that frame, so
  // frame 30 stands at 0.5 s.
  EXPECT_NEAR(g->track_time(), 0.5f, 1e-5);
  EXPECT_EQ(dynamic_cast<Renderer*>(static_cast<Component*>(g)), nullptr);
}
