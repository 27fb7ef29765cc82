// Tweens on the headless clock: timing, creation order, loops, kill and pause rules, destroyed
// targets, shake/punch/jump/path shapes and the easing set.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "engine/audio/audio.h"
#include "engine/audio/audio_tweens.h"
#include "engine/physics/body_tween.h"
#include "engine/render/camera.h"
#include "engine/render/render_tweens.h"
#include "engine/render/sprite.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui_tweens.h"
#include "support/probes.h"
#include "support/test_app.h"

using namespace eng;

namespace {

// Runs a test's code once inside the next frame: in its per-frame step (before the tween phase) or
// in its late step (after it).
class Hook : public Component {
  ENG_COMPONENT(Hook, Component)
 public:
  // The slot is a static rather than a field, so a test can fill it without finding the Hook
  // object, and it outlives any one app.
  static std::function<void()>& in_update() {
    static std::function<void()> f;
    return f;
  }
  static std::function<void()>& in_late() {
    static std::function<void()> f;
    return f;
  }
  void update() override {
    // The exchange empties the slot before the call, so the function runs once and may store a new
    // function for a later frame without having it wiped afterwards.
    if (auto f = std::exchange(in_update(), nullptr)) f();
  }
  void late_update() override {
    if (auto f = std::exchange(in_late(), nullptr)) f();
  }
};

void register_types(Registry& r) {
  probes::register_probes(r);
  r.add<Hook>();
}

// An app with one loaded scene whose single object carries the Hook. No frame has run when the
// constructor ends, so the first step is frame 0 and the frame numbers in the tests count from
// there.
struct Fixture {
  TestApp t{{.types = {register_types}}};
  Fixture() {
    // The slots are shared by the whole test program. A function left from an earlier test would
    // run in this one's first frame, with references to locals that no longer exist.
    Hook::in_update() = nullptr;
    Hook::in_late() = nullptr;
    t.add_scene("S", probes::scene_of(R"([{"id": 1, "name": "Hook", "components": [{"id": 2, "type": "Hook"}]}])"));
    t.load("S");
  }
  ~Fixture() {
    // Functions stored by a test usually capture its locals by reference, so none may stay in the
    // slots once the test is over.
    Hook::in_update() = nullptr;
    Hook::in_late() = nullptr;
  }
  // `fn` runs in the update of the next frame that is stepped.
  void next_update(std::function<void()> fn) { Hook::in_update() = std::move(fn); }
  Object* make(const std::string& name, Vec3 p = {}) {
    Object* o = t.world().create_object(name);
    o->transform().set_position(p);
    return o;
  }
};

float x_of(Object* o) { return o->transform().position().x; }

}  // namespace

// A frame is 1/60 s, so a tween made in the update of frame 0 has run f/60 s at frame f. At frame
// 30 that is 0.5: linear gives 10 * 0.5 = 5, and the default ease gives 10 * (1 - 0.5 * 0.5) =
// 7.5. The end falls on frame 60 with either ease.
TEST(Tween, MoveTimingWithAndWithoutEase) {
  struct Case {
    bool linear;
    float at30;
  };
  for (Case c : {Case{true, 5.0f}, Case{false, 7.5f}}) {
    Fixture f;
    Object* o = f.make("O");
    std::vector<int64_t> completed;
    Tween tw;
    f.next_update([&] {
      tw = tweens().move(o->transform(), {10, 0, 0}, 1.0f).on_complete([&] { completed.push_back(Time::frame()); });
      // The ease is changed through the handle after creation but still before this frame's tween
      // phase, so it applies from the first value written.
      if (c.linear) tw.ease(Ease::Linear);
    });
    f.t.step(31);  // created in frame 0; frames 0..30
    EXPECT_NEAR(x_of(o), c.at30, 1e-4) << "linear=" << c.linear;
    f.t.step(29);  // ..59
    EXPECT_TRUE(completed.empty());
    f.t.step(1);  // frame 60
    EXPECT_FLOAT_EQ(x_of(o), 10.0f);
    EXPECT_EQ(completed, (std::vector<int64_t>{60}));
    f.t.step(10);
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_FALSE(tw.alive());
  }
}

// The delay of 0.2 s is 12 frames and the move of 0.3 s is 18, so the tween starts at frame 12 and
// completes at frame 30. Its start value is read at frame 12, not at creation: from x = 2 the
// halfway point is 2 + (5 - 2) * 0.5 = 3.5, where a start read at creation would give 2.5.
TEST(Tween, DelayReadsTheStartValueWhenItStarts) {
  Fixture f;
  Object* o = f.make("O");
  std::vector<int64_t> starts, completes;
  f.next_update([&] {
    tweens().move(o->transform(), {5, 0, 0}, 0.3f).delay(0.2f).ease(Ease::Linear)
        .on_start([&] { starts.push_back(Time::frame()); })
        .on_complete([&] { completes.push_back(Time::frame()); });
  });
  f.t.step(6);
  o->transform().set_position({2, 0, 0});  // frame 6, before the tween starts
  f.t.step(6);                              // ..11
  EXPECT_FLOAT_EQ(x_of(o), 2.0f);
  EXPECT_TRUE(starts.empty());
  f.t.step(1);  // frame 12: starts at x = 2
  EXPECT_EQ(starts, (std::vector<int64_t>{12}));
  EXPECT_NEAR(x_of(o), 2.0f, 1e-5);
  f.t.step(9);  // frame 21: halfway
  EXPECT_NEAR(x_of(o), 3.5f, 1e-4);
  f.t.step(9);  // frame 30
  EXPECT_EQ(completes, (std::vector<int64_t>{30}));
  EXPECT_FLOAT_EQ(x_of(o), 5.0f);
  EXPECT_EQ(starts.size(), 1u);
}

// Two tweens drive the same x, and the one created later writes last in a frame. Neither replaces
// the other, so the first goes on running unseen until its own end.
TEST(Tween, TheLaterCreatedTweenWinsEveryFrame) {
  Fixture f;
  Object* o = f.make("O");
  f.next_update([&] { tweens().move_x(o->transform(), 10, 1.0f); });
  f.t.step(10);
  Tween second;
  f.next_update([&] { second = tweens().move_x(o->transform(), -10, 1.0f).ease(Ease::Linear); });
  f.t.step(1);  // frame 10: the second starts from where the first put x
  // The first tween is at 10/60 of its time here, and its default ease puts x at 10 * (1 -
  // (5/6)^2), about 3.06. The second reads that value as its start in the same frame.
  const float start = x_of(o);
  EXPECT_GT(start, 0.0f);
  for (int frame = 11; frame <= 60; ++frame) {
    f.t.step(1);
    // The second tween's clock starts at frame 10, so at frame 60 it has done 50/60 of its way and
    // is still alive when the loop ends.
    const float expected = start + (-10 - start) * static_cast<float>(frame - 10) / 60.0f;
    ASSERT_NEAR(x_of(o), expected, 1e-4) << "frame " << frame;
  }
  // The first completed at frame 60 without stopping the second.
  EXPECT_TRUE(second.alive());
}

// The delay of 0.05 s is 3 frames and each leg of 0.1 s is 6, so the tween starts at frame 3,
// peaks at 9 and completes at 15. The delay and the start callback happen once, not once per loop.
TEST(Tween, YoyoLoopsStartOnceAndEndAtTheStart) {
  Fixture f;
  Object* o = f.make("O", {1, 0, 0});
  std::vector<int64_t> starts, completes;
  float max_x = 0;
  f.next_update([&] {
    tweens().move_x(o->transform(), 3, 0.1f).loops(2, LoopType::Yoyo).delay(0.05f).ease(Ease::Linear)
        .on_start([&] { starts.push_back(Time::frame()); })
        .on_complete([&] { completes.push_back(Time::frame()); });
  });
  for (int i = 0; i < 20; ++i) {
    f.t.step(1);
    // The end value equals the start value, so the maximum is what shows that the outward leg
    // reached 3.
    max_x = std::max(max_x, x_of(o));
  }
  EXPECT_EQ(starts, (std::vector<int64_t>{3}));
  EXPECT_EQ(completes, (std::vector<int64_t>{15}));
  EXPECT_FLOAT_EQ(x_of(o), 1.0f);
  EXPECT_NEAR(max_x, 3.0f, 1e-4);
}

TEST(Tween, KillRules) {
  Fixture f;
  int completes = 0;
  std::vector<Object*> dots;
  for (int i = 0; i < 3; ++i) {
    dots.push_back(f.make("Dot" + std::to_string(i)));
    tweens().scale(dots.back()->transform(), 2.0f, 1.0f).id("dotsEffect").on_complete([&] { ++completes; });
  }
  f.t.step(5);
  // The return value is the number of tweens ended by the call. The second call finds none left
  // under the id and returns 0, and a plain kill leaves the completion count at 0.
  EXPECT_EQ(tweens().kill_id("dotsEffect"), 3);
  EXPECT_EQ(tweens().kill_id("dotsEffect"), 0);
  EXPECT_EQ(completes, 0);

  // Completing a kill applies the end value and fires on-complete once.
  Object* o = f.make("O");
  Tween t = tweens().move(o->transform(), {4, 0, 0}, 1.0f).on_complete([&] { ++completes; });
  f.t.step(3);
  t.kill(true);
  // The tween has already ended, so the second completing kill must not fire the callback again.
  t.kill(true);
  EXPECT_FLOAT_EQ(x_of(o), 4.0f);
  EXPECT_EQ(completes, 1);

  // kill_target reaches a tween driving one of the object's components.
  Object* s = f.make("Sprite");
  auto* probe = s->add_component<probes::Probe>();
  float alpha = 1;
  // The faded value is a local variable; the probe component serves as the target. It ties the
  // tween to the object, which is how the count and the kill by object below find it beside the
  // transform's move.
  tweens().fade(probe, [&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 1.0f);
  tweens().move(s->transform(), {1, 1, 0}, 1.0f);
  f.t.step(2);
  const float alpha_at_kill = alpha;
  EXPECT_EQ(tweens().count_target(s), 2);
  EXPECT_EQ(tweens().kill_target(s), 2);
  f.t.step(5);
  EXPECT_FLOAT_EQ(alpha, alpha_at_kill);

  // Killing a tween inside its own on-start: no write, nothing breaks.
  Object* k = f.make("K");
  // The handle is declared before it is assigned because the start callback captures it by
  // reference. The callback runs in a later step, when the assignment is done.
  Tween self;
  self = tweens().move(k->transform(), {9, 0, 0}, 0.5f).on_start([&] { self.kill(); }).on_complete([&] { ++completes; });
  f.t.step(40);
  EXPECT_FLOAT_EQ(x_of(k), 0.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(self.alive());
}

// The object is destroyed after 20 of its tweens' 60 frames, and the app then runs well past their
// planned end. Neither setter calls nor completions may follow, while the inactive object's tween
// still arrives.
TEST(Tween, DestroyedTargetsEndSilentlyAndInactiveOnesRunOn) {
  Fixture f;
  Object* doomed = f.make("Doomed");
  auto* probe = doomed->add_component<probes::Probe>();
  int writes_after = 0, callbacks = 0;
  bool destroyed = false;
  tweens().value(probe, [] { return 0.0f; }, [&](float) { if (destroyed) ++writes_after; }, 1.0f, 1.0f)
      .on_complete([&] { ++callbacks; });
  tweens().move(doomed->transform(), {3, 0, 0}, 1.0f).on_complete([&] { ++callbacks; });
  Object* sleeper = f.make("Sleeper");
  sleeper->set_active(false);
  tweens().move(sleeper->transform(), {6, 0, 0}, 0.5f);
  f.t.step(20);
  f.t.world().destroy(doomed);
  destroyed = true;
  f.t.step(60);
  EXPECT_EQ(writes_after, 0);
  EXPECT_EQ(callbacks, 0);
  EXPECT_FLOAT_EQ(x_of(sleeper), 6.0f);
  // The sleeper's tween has completed and the other two went with their target, so nothing is left
  // in the list.
  EXPECT_EQ(tweens().count(), 0);
}

TEST(Tween, ShakeAndPunchStayInBoundsAndReturn) {
  Fixture f;
  Object* o = f.make("O", {2, 3, 0});
  // Made between frames, not in a hook. The bounds below come from the strength vector: at most 1
  // on x and y, and exactly 0 on z, where the strength is 0.
  Tween sh = tweens().shake_position(o->transform(), 1.0f, Vec3{1, 1, 0}, 10, 90, false, true);
  bool moved = false;
  while (sh.alive()) {
    f.t.step(1);
    const Vec3 off = o->transform().position() - Vec3{2, 3, 0};
    ASSERT_LE(std::fabs(off.x), 1 + 1e-5);
    ASSERT_LE(std::fabs(off.y), 1 + 1e-5);
    ASSERT_EQ(off.z, 0.0f);
    moved = moved || off.magnitude() > 0.1f;
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(o->transform().position(), (Vec3{2, 3, 0}));
  // One second is 60 frames. The margin of two allows for the frame in which the end is noticed,
  // but a shake that ran on would fail.
  EXPECT_LE(f.t.frame(), 62);

  Tween p = tweens().punch_scale(o->transform(), Vec3{0.1f, 0, 0}, 0.4f, 10, 1.0f);
  float max_dev = 0;
  while (p.alive()) {
    f.t.step(1);
    max_dev = std::max(max_dev, std::fabs(o->transform().local_scale().x - 1.0f));
    ASSERT_FLOAT_EQ(o->transform().local_scale().y, 1.0f);
  }
  EXPECT_LE(max_dev, 0.1f + 1e-5);
  // The upper bound alone would also pass if the scale never moved, so at least half of the 0.1
  // punch has to show up.
  EXPECT_GT(max_dev, 0.05f);
  EXPECT_EQ(o->transform().local_scale(), Vec3::one());

  // Vibrato 0 and elasticity 0: one swing out and back.
  Tween r;
  f.next_update([&] { r = tweens().punch_rotation(o->transform(), Vec3{0, 0, 20}, 0.5f, 0, 0).ease(Ease::Linear); });
  f.t.step(16);  // elapsed 0.25 s: the peak of the swing
  EXPECT_NEAR(o->transform().local_euler_angles().z, 20.0f, 1e-3);
  while (r.alive()) f.t.step(1);
  // For a turn about z this quaternion component is the sine of half the angle, so it is near 0
  // for a small angle on either side of rest.
  EXPECT_NEAR(o->transform().local_rotation().z, 0.0f, 1e-5);
}

TEST(Tween, JumpArcAndPathWaypoints) {
  Fixture f;
  Object* o = f.make("O");
  Tween j;
  // The target is the start position, so the arc is the whole movement: y rises to 4 at half of
  // the 0.5 s and comes back to 0.
  f.next_update([&] { j = tweens().jump(o->transform(), {0, 0, 0}, 4.0f, 1, 0.5f).ease(Ease::Linear); });
  f.t.step(16);  // elapsed 0.25
  EXPECT_NEAR(o->transform().position().y, 4.0f, 1e-4);
  while (j.alive()) f.t.step(1);
  EXPECT_FLOAT_EQ(o->transform().position().y, 0.0f);

  Object* p = f.make("P");
  std::vector<std::pair<int, int64_t>> hits;
  // Read between steps, this is the number of the frame the next step runs, as the first
  // waypoint's offset of 0 below shows.
  const int64_t start = f.t.frame();
  f.next_update([&] {
    // The legs are 4 and 6 units long, 10 in total over 5 s, so linear speed is 2 units a second.
    // The corner comes at 2 s, frame 120, and the end at frame 300. The starting point counts as
    // waypoint 0 and is reported in the first frame.
    tweens().path(p->transform(), {{0, 0, 0}, {4, 0, 0}, {4, 6, 0}}, 5.0f).ease(Ease::Linear)
        .on_waypoint([&](int i) { hits.emplace_back(i, Time::frame() - start); });
  });
  f.t.step(121);  // elapsed 2 s at the last of these frames
  EXPECT_NEAR(p->transform().position().x, 4.0f, 1e-3);
  f.t.step(200);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0], (std::pair<int, int64_t>{0, 0}));
  EXPECT_EQ(hits[1], (std::pair<int, int64_t>{1, 120}));
  EXPECT_EQ(hits[2], (std::pair<int, int64_t>{2, 300}));
  EXPECT_EQ(p->transform().position(), (Vec3{4, 6, 0}));
}

TEST(Tween, PauseShiftsCompletionAndSceneScopeSparesPersistentObjects) {
  Fixture f;
  Object* o = f.make("O");
  Object* keep = f.make("Keep");
  f.t.world().keep_across_loads(keep);
  int64_t done = -1;
  // The tween runs for frames 0 to 9, stands still for 30 frames and then goes on, so its end
  // moves from frame 60 to 90.
  f.next_update([&] { tweens().move(o->transform(), {1, 0, 0}, 1.0f).on_complete([&] { done = Time::frame(); }); });
  f.t.step(10);
  tweens().pause_all(TweenScope::Everything);
  f.t.step(30);
  tweens().resume_all(TweenScope::Everything);
  f.t.step(60);
  EXPECT_EQ(done, 90);

  Tween hud, local;
  f.next_update([&] {
    hud = tweens().move(keep->transform(), {5, 0, 0}, 1.0f).ease(Ease::Linear);
    local = tweens().move(o->transform(), {5, 0, 0}, 1.0f).ease(Ease::Linear);
  });
  f.t.step(1);
  tweens().pause_all(TweenScope::Scene);
  f.t.step(30);
  EXPECT_TRUE(local.paused());
  EXPECT_FALSE(hud.paused());
  EXPECT_NEAR(x_of(keep), 2.5f, 1e-4);
  // The scene scope covers the tween on the ordinary object and passes over the one on the object
  // kept across loads, so exactly one is ended, although it was paused.
  EXPECT_EQ(tweens().kill_all(TweenScope::Scene), 1);
  EXPECT_TRUE(hud.alive());

  tweens().pause_target(keep);
  const float x = x_of(keep);
  f.t.step(10);
  EXPECT_FLOAT_EQ(x_of(keep), x);
  tweens().resume_target(keep);
  f.t.step(10);
  EXPECT_GT(x_of(keep), x);
}

// A tween created in a completion callback first runs in the next frame, even with zero duration.
// That is why four links take frames 0 to 3 instead of collapsing into one frame or looping there.
TEST(Tween, CallbacksMayChainTweensOneZeroDurationLegPerFrame) {
  Fixture f;
  Object* o = f.make("O");
  std::vector<int64_t> legs;
  std::function<void(int)> leg = [&](int n) {
    legs.push_back(Time::frame());
    // The function is captured by reference because it calls itself and outlives the steps; the
    // index is captured by value because the call that holds it has returned when the callback
    // fires.
    if (n < 3) tweens().move(o->transform(), {static_cast<float>(n + 1), 0, 0}, 0.0f).on_complete([&, n] { leg(n + 1); });
  };
  tweens().move(o->transform(), {0, 0, 0}, 0.0f).on_complete([&] { leg(0); });
  f.t.step(6);
  EXPECT_EQ(legs, (std::vector<int64_t>{0, 1, 2, 3}));
  EXPECT_FLOAT_EQ(x_of(o), 3.0f);
}

// 720 degrees is the same orientation as 0, so the shortest way is no turn at all. With full turns
// the angle itself is run through: 720 * 0.25 = 180 after a quarter of the second.
TEST(Tween, RotationShortestWayOrFullTurns) {
  Fixture f;
  Object* a = f.make("A");
  Object* b = f.make("B");
  f.next_update([&] {
    tweens().rotate_local(a->transform(), {0, 0, 720}, 1.0f).ease(Ease::Linear);
    tweens().rotate_local(b->transform(), {0, 0, 720}, 1.0f).ease(Ease::Linear).full_turns();
  });
  f.t.step(16);  // elapsed 0.25 s
  EXPECT_NEAR(a->transform().local_euler_angles().z, 0.0f, 1e-3);  // 720 is where it already is
  EXPECT_NEAR(b->transform().local_euler_angles().z, 180.0f, 1e-2);
}

TEST(Tween, EveryEasingPinsItsEnds) {
  for (Ease e : Enum<Ease>::values()) {
    // Exact comparison is intended: the tween's first and last values must not be off by a
    // rounding error.
    EXPECT_EQ(ease_value(e, 0.0f), 0.0f) << Enum<Ease>::name(e);
    EXPECT_EQ(ease_value(e, 1.0f), 1.0f) << Enum<Ease>::name(e);
  }
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
  EXPECT_FLOAT_EQ(ease_value(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_GT(ease_value(Ease::OutBack, 0.7f), 1.0f);
  EXPECT_LT(ease_value(Ease::InBack, 0.2f), 0.0f);
  // OutBounce first touches the end value at 1/2.75 of its time, since 7.5625 * (1/2.75)^2 = 1.
  EXPECT_NEAR(ease_value(Ease::OutBounce, 1.0f / 2.75f), 1.0f, 1e-5);
}

TEST(Tween, VolumeOrthographicSizeAndBodyMoves) {
  TestApp t({.types = {register_types}});
  t.add_resource("Audio/Song", "audio", R"({"length": 5})");
  t.add_scene("S", probes::scene_of(R"([{"id": 8, "name": "Hook", "components": [{"id": 9, "type": "Hook"}]},
    {"id": 1, "name": "Cam", "tag": "MainCamera", "components": [{"id": 2, "type": "Camera"},
      {"id": 3, "type": "AudioSource", "fields": {"clip": {"asset": "Audio/Song"}}}]},
    {"id": 4, "name": "Bee", "components": [{"id": 5, "type": "RigidBody", "fields": {"gravity_scale": 0}},
      {"id": 6, "type": "CircleCollider"}]},
    {"id": 7, "name": "Plain"}])"));
  t.load("S");
  Object* cam = t.world().find_by_name("Cam");
  Object* bee = t.world().find_by_name("Bee");
  Object* plain = t.world().find_by_name("Plain");
  // This test builds its own app, so it fills the slot directly. The first step runs and empties
  // it.
  Hook::in_update() = [&] {
    tweens().to(*cam->get_component<AudioSource>(), kAudioVolume, 0.0f, 1.0f).ease(Ease::Linear);
    tweens().to(*cam->get_component<Camera>(), kCameraOrthographicSize, 3.0f, 1.0f).ease(Ease::Linear);
    tweens().to(*bee, kBodyPosition, {5, 1, 0}, 1.0f).ease(Ease::Linear);
    tweens().to(*plain, kBodyPosition, {2, 0, 0}, 0.5f);
  };
  t.step(31);
  EXPECT_NEAR(cam->get_component<AudioSource>()->volume(), 0.5f, 1e-4);
  EXPECT_NEAR(cam->get_component<Camera>()->orthographic_size(), 4.0f, 1e-4);
  // The body follows through its steps: the value of frame f is reached at the next 0.02 s step,
  // which runs in frame f + 1 or f + 2.
  EXPECT_LE(bee->transform().position().x, 2.5f + 1e-4f);
  // The body may trail by two frames at 5 units a second, which is 2 * 5/60, about 0.167, so x
  // lies between 2.333 and 2.5.
  EXPECT_GE(bee->transform().position().x, 2.5f - 2 * 5.0f / 60.0f - 1e-4f);
  // Frames 31 to 62: the tween ends at frame 60, and the two extra frames let the physics step
  // catch up.
  t.step(32);
  EXPECT_NEAR(bee->transform().position().x, 5.0f, 1e-3);
  EXPECT_NEAR(bee->transform().position().y, 1.0f, 1e-3);
  EXPECT_EQ(plain->transform().position(), (Vec3{2, 0, 0}));
  // The tween writes its value over many frames, but the fallback is logged once.
  EXPECT_EQ(t.log().count("Body tween on an object without a rigid body moves its transform"), 1);
}

TEST(Tween, ElapsedIsTheGameClockDifference) {
  // Made before the tween phase, after it, or between frames: a 0.5 s tween made in (or right after)
  // frame 0 completes in frame 30 either way, together with a 0.5 s delayed call made with it.
  enum class When { Update, Late, Between };
  for (When w : {When::Update, When::Late, When::Between}) {
    Fixture f;
    Object* o = f.make("O");
    auto* probe = o->add_component<probes::Probe>();
    probe->log_updates = false;
    int64_t done = -1;
    auto make = [&] {
      tweens().move(o->transform(), {1, 0, 0}, 0.5f).on_complete([&] { done = Time::frame(); });
      // The delayed call is the yardstick: it has the same length and is made at the same moment,
      // so both must land on frame 30.
      probe->invoke("Foo", 0.5f);
    };
    if (w == When::Update) f.next_update(make);
    if (w == When::Late) Hook::in_late() = make;
    f.t.step(1);
    if (w == When::Between) make();
    // The first frame's entries are dropped, so what is in the journal after the next 29 frames
    // can come only from them.
    probes::journal().clear();
    f.t.step(29);  // ..29
    EXPECT_EQ(done, -1) << static_cast<int>(w);
    EXPECT_TRUE(probes::journal().empty()) << static_cast<int>(w);
    probes::journal().clear();
    f.t.step(1);
    EXPECT_EQ(done, 30) << static_cast<int>(w);
    EXPECT_EQ(probes::journal(), (std::vector<std::string>{"p.Foo"})) << static_cast<int>(w);
  }
}

TEST(Tween, SpriteAndUiPropertyKinds) {
  TestApp t({.types = {register_types}});
  t.add_scene("S", probes::scene_of(R"([{"id": 1, "name": "Sprite", "components": [{"id": 2, "type": "SpriteRenderer"}]},
    {"id": 3, "name": "Canvas", "rect": {}, "components": [{"id": 4, "type": "Canvas"}]},
    {"id": 5, "name": "Img", "parent": 3, "rect": {"size": [100, 50]}, "components": [{"id": 6, "type": "Image"}]},
    {"id": 7, "name": "NoRect"}])"));
  t.load("S");
  auto* sprite = t.world().find_by_name("Sprite")->get_component<SpriteRenderer>();
  Object* img_obj = t.world().find_by_name("Img");
  auto* img = img_obj->get_component<Image>();
  // These tweens are made before the first frame, so the first step already advances them by 1/60
  // s. Thirty steps make 0.5 s, where tweens made in a hook need 31.
  tweens().to(*sprite, kSpriteAlpha, 0.0f, 1.0f).ease(Ease::Linear);
  tweens().to(*img, kGraphicColor, Color{0, 0, 1, 0.5f}, 1.0f).ease(Ease::Linear);
  tweens().to(*img_obj, kRectSize, {200, 150}, 1.0f).ease(Ease::Linear).relative();
  // A target without a rectangle gives a dead handle and a log entry, not a tween that runs
  // without effect.
  EXPECT_FALSE(tweens().to(*t.world().find_by_name("NoRect"), kRectSize, {1, 1}, 1.0f).alive());
  EXPECT_EQ(t.log().count("Size tween on an object without a rectangle"), 1);
  t.step(30);  // half way
  EXPECT_NEAR(sprite->color.a, 0.5f, 1e-4);
  EXPECT_NEAR(img->color.r, 0.5f, 1e-4);
  EXPECT_NEAR(img->color.b, 1.0f, 1e-4);
  EXPECT_NEAR(img->color.a, 0.75f, 1e-4);
  EXPECT_NEAR(img_obj->rect()->size_delta.x, 200.0f, 1e-3);  // relative: 100 + 200 at the end
  // From 50 the relative change of 150 ends at 200, so halfway is 125. Taken as an absolute
  // target, 150 would give 100.
  EXPECT_NEAR(img_obj->rect()->size_delta.y, 125.0f, 1e-3);
}
