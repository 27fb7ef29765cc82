// The vector-animation wrappers: counted loops, tap replays with cycling sounds, delayed plays,
// frame-range stepping in the physics step, and the named-sequence table.
#include <gtest/gtest.h>

#include "engine/anim/vector_player.h"
#include "engine/audio/audio.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/gaf/GafClip.h"
#include "framework/gaf/Shared_AnimationPlayer.h"
#include "framework/gaf/ThisGAF.h"
#include "game/game_registry.h"
#include "lessons/comic/ComicClip.h"
#include "support/test_app.h"

using namespace eng;
using SubClip = Shared_AnimationPlayer::SubClip;

namespace {

TestAppOptions opts() {
  TestAppOptions o;
  o.types = {register_game_types};
  return o;
}

// Taps are given in world coordinates, so the scene needs a main camera to map them to the screen.
const char* kCamera = R"({"id": 1, "name": "Cam", "tag": "MainCamera", "transform": {"p": [0, 0, -10]},
  "components": [{"id": 2, "type": "Camera"}]})";

// One animated object "Actor" (id 10, under a "Page" with a ComicClip) carrying a 10 fps player of a
// 30-frame timeline and the given components.
struct Gaf {
  TestApp t{opts()};
  // Both arguments are spliced in after a comma, so neither may be empty. The player comes before
  // the given components in the list; the last test in this file covers the reverse order. By
  // default it plays "Walk", frames 11 to 20.
  explicit Gaf(const std::string& components, const std::string& player_fields = R"("sequence": "Walk")") {
    t.add_resource("Vec/Walker", "vector", R"({"frame_count": 30,
      "sequences": [{"name": "Idle", "first": 1, "last": 10}, {"name": "Walk", "first": 11, "last": 20}]})");
    t.add_scene("S", std::string(R"({"format": 1, "objects": [)") + kCamera +
                         R"(, {"id": 5, "name": "Page", "components": [{"id": 6, "type": "ComicClip", "fields": {"isMyTurn": true}}]},
      {"id": 10, "name": "Actor", "parent": 5, "components": [
        {"id": 11, "type": "VectorAnimationPlayer", "fields": {"timeline": {"asset": "Vec/Walker"}, "fps": 10, )" +
                         player_fields + "}}, " + components + "]}]}");
    // Non-fatal, since ASSERT cannot be used in a constructor.
    EXPECT_TRUE(t.load("S").ok);
  }
  Object* actor() { return t.world().find_by_name("Actor"); }
  VectorAnimationPlayer* player() { return actor()->get_component<VectorAnimationPlayer>(); }
  template <class T>
  T* get() { return actor()->get_component<T>(); }
};

}  // namespace

// numberOfLoops counts the replays after the first play: 2 gives three plays and one completion at
// about 3 s, 0 gives a single play. With -1 the loop flag decides between an endless loop that
// never completes and one play.
TEST(GafClip, CountedLoopsCompleteAfterNPlusOnePlays) {
  struct Case {
    int loops;
    bool loop;
    int completions_at_6s;
  } cases[] = {{2, false, 1}, {0, false, 1}, {-1, true, 0}, {-1, false, 1}};
  for (const Case& k : cases) {
    Gaf g(R"({"id": 12, "type": "GafClip", "fields": {"automaticallyPlay": true, "numberOfLoops": )" +
          std::to_string(k.loops) + R"(, "loop": )" + (k.loop ? "true" : "false") + "}}");
    auto* c = g.get<GafClip>();
    std::vector<int64_t> done;
    c->onClipCompleted.add_listener([&] { done.push_back(Time::frame()); });
    EXPECT_TRUE(c->animationPlaying);
    // Counted loops leave the player on kOnce, so the player itself wraps around only in the
    // endless case.
    EXPECT_EQ(g.player()->wrap(), k.loop && k.loops == -1 ? VectorAnimationPlayer::kLoop : VectorAnimationPlayer::kOnce);
    // One play of the 10-frame sequence at 10 fps lasts a second.
    const int plays = k.loops == -1 ? 1 : k.loops + 1;
    if (!k.loop) {
      // Stops 0.2 s short of the expected end, which is 2.8 s for two loops, to catch a completion
      // that comes a play too early.
      g.t.run_seconds(plays - 0.2);
      EXPECT_TRUE(done.empty()) << k.loops;
    }
    // Brings the total to 6 s in both branches, long enough for a wrongly repeated completion to
    // show up in the count.
    g.t.run_seconds(6 - (k.loop ? 0 : plays - 0.2));
    EXPECT_EQ(static_cast<int>(done.size()), k.completions_at_6s) << k.loops;
    if (!done.empty()) {
      // completedLoops leaves out the first play: two loops end at 2, while 0 and -1 both end at
      // 0.
      EXPECT_FLOAT_EQ(c->completedLoops, static_cast<float>(std::max(k.loops, 0)));
    }
  }
}

TEST(GafClip, TapsReplayWithSoundsInTurnOnlyWhenStoppedAndOnItsTurn) {
  Gaf g(R"({"id": 12, "type": "BoxCollider", "fields": {"size": [2, 2]}}, {"id": 13, "type": "AudioSource",
             "fields": {"play_on_awake": false}}, {"id": 14, "type": "GafClip", "fields": {"onClickSequence": "Idle"}})",
        R"("sequence": "Walk", "play_automatically": true)");
  auto* c = g.get<GafClip>();
  auto* src = g.get<AudioSource>();
  c->sfxOptions = {AudioClip::make("One", 0.1f), AudioClip::make("Two", 0.1f), AudioClip::make("Three", 0.1f)};
  EXPECT_FALSE(g.player()->is_playing());  // the wrapper decides: it does not play automatically
  EXPECT_FALSE(c->animationPlaying);
  // The turn flag sits on the parent page, not on the actor, and the clip's tap handling obeys it.
  auto* turn = g.t.world().find_first<ComicClip>();
  turn->isMyTurn = false;
  g.t.tap_world({0, 0, 0});
  EXPECT_FALSE(g.player()->is_playing());  // not this clip's turn
  turn->isMyTurn = true;
  g.t.tap_world({0, 0, 0});
  EXPECT_TRUE(g.player()->is_playing());
  EXPECT_EQ(g.player()->sequence_name(), "Idle");
  EXPECT_EQ(src->clip()->name(), "One");
  EXPECT_TRUE(src->is_playing());
  // A click during a play must not advance the sound either, or the next replay would skip one.
  c->OnGafClipClicked();  // playing: nothing
  EXPECT_EQ(c->clipIndex, 0);
  std::vector<std::string> order{src->clip()->name()};
  for (int i = 0; i < 3; ++i) {
    // Clicks are ignored while the player runs, so it is stopped before each one. After "One" come
    // "Two" and "Three", and the fourth play wraps back to "One".
    g.player()->stop();
    c->OnGafClipClicked();
    order.push_back(src->clip()->name());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"One", "Two", "Three", "One"}));
  c->clickable = false;
  // Stopped first so that the clickable flag is the one thing left that can refuse the tap.
  g.player()->stop();
  g.t.tap_world({0, 0, 0});
  EXPECT_FALSE(g.player()->is_playing());
  // Stopping the clip must leave its audio source silent as well as its animation.
  c->StopGafClip();
  EXPECT_FALSE(src->is_playing());
}

TEST(GafClip, DelayedPlaysAndTheirCallbacks) {
  {  // Without playAfterDelay the delayed play neither plays nor keeps the callback.
    Gaf g(R"({"id": 12, "type": "GafClip"})", R"("sequence": "Walk", "play_automatically": false)");
    auto* c = g.get<GafClip>();
    c->PlayDelayedClip([](bool) {});
    EXPECT_FALSE(static_cast<bool>(c->comicClipCallback));
    g.t.run_seconds(2);
    EXPECT_FALSE(g.player()->is_playing());
  }
  {  // With it: plays after the delay and reports false at completion.
    Gaf g(R"({"id": 12, "type": "GafClip", "fields": {"playAfterDelay": true, "playDelay": 0.5}})",
          R"("sequence": "Walk", "play_automatically": false)");
    auto* c = g.get<GafClip>();
    std::vector<bool> got;
    c->PlayDelayedClip([&](bool v) { got.push_back(v); });
    // Just short of the 0.5 s delay. The next 0.1 s crosses it, and a further 1.2 s outlasts the
    // one-second play, so the callback has run exactly once.
    g.t.run_seconds(0.45);
    EXPECT_FALSE(g.player()->is_playing());
    g.t.run_seconds(0.1);
    EXPECT_TRUE(g.player()->is_playing());
    EXPECT_TRUE(c->animationPlaying);
    g.t.run_seconds(1.2);
    EXPECT_EQ(got, (std::vector<bool>{false}));
  }
  {  // A song clip takes no taps until it completes, then reports true.
    Gaf g(R"({"id": 12, "type": "BoxCollider"}, {"id": 13, "type": "GafClip"})",
          R"("sequence": "Walk", "play_automatically": false)");
    auto* c = g.get<GafClip>();
    std::vector<bool> got;
    // The true argument marks a song clip, which disables the collider at once, before the delay
    // has passed.
    c->PlayWithDelay(true, [&](bool v) { got.push_back(v); });
    EXPECT_FALSE(g.get<Collider>()->enabled());
    // The play lasts one second. Still running at 1.5 s and finished by 2.5 s, it must have
    // started between 0.5 s and 1.5 s.
    g.t.run_seconds(1.5);
    EXPECT_TRUE(g.player()->is_playing());
    EXPECT_TRUE(got.empty());
    g.t.run_seconds(1);
    EXPECT_EQ(got, (std::vector<bool>{true}));
    EXPECT_TRUE(g.get<Collider>()->enabled());
  }
}

namespace {

// Frames shown by the stepping player, one entry per physics step that showed something new.
struct Stepper : Gaf {
  Shared_AnimationPlayer* s = nullptr;
  // The default range spans the whole timeline. The player is set to play automatically so that
  // finding it stopped proves the stepping component took over its clock.
  explicit Stepper(const std::string& clip = R"({"startFrame": 1, "endFrame": 30})")
      : Gaf(R"({"id": 12, "type": "Shared_AnimationPlayer", "fields": {"clip": )" + clip + "}}",
            R"("play_automatically": true)") {
    s = get<Shared_AnimationPlayer>();
  }
  // Steps `steps` physics steps, returning the frame after each one.
  std::vector<int> run_steps(int steps) {
    std::vector<int> out;
    const int64_t start = Time::steps();
    int64_t seen = start;
    // Rendered frames and physics steps run at different rates: at 60 frames a second and 0.02 s a
    // step, six frames hold five steps. The loop therefore counts steps, and a frame without one
    // adds no entry.
    while (Time::steps() - start < steps) {
      t.step(1);
      for (; seen < Time::steps(); ++seen) out.push_back(player()->frame());
    }
    return out;
  }
};

}  // namespace

TEST(Shared_AnimationPlayer, StartsOnARandomFrameOfItsRangeAndStopsThePlayersClock) {
  // A fixed seed makes the random start frames the same on each run, so a failure can be repeated.
  eng::random().seed(5);
  for (int i = 0; i < 20; ++i) {
    Stepper st;
    EXPECT_FALSE(st.player()->is_playing());
    EXPECT_GE(st.player()->frame(), 1);
    EXPECT_LE(st.player()->frame(), 30);
    EXPECT_EQ(static_cast<int>(st.s->CurrentFrame()), st.player()->frame());
  }
  // A range written backwards is the one frame at its start, not a wrap below zero.
  Stepper back(R"({"startFrame": 10, "endFrame": 5})");
  EXPECT_EQ(back.player()->frame(), 10);
  EXPECT_EQ(back.run_steps(6), std::vector<int>(6, 10));
}

TEST(Shared_AnimationPlayer, OneFramePerFiftyMillisecondsAtMostOnePerStep) {
  Stepper st;
  // The start frame is random, so it is remembered to show that PlayClip by itself leaves the
  // picture unchanged.
  const int before = st.player()->frame();
  st.s->PlayClip({1, 30});
  // 0.02 s steps at speed 1: a frame every 2 or 3 steps (strictly more than 0.05 s accumulated), so
  // 19 frames in the first second's 50 steps.
  std::vector<int> f = st.run_steps(50);
  // The start frame set by PlayClip is not shown: the next advance shows the frame after it.
  EXPECT_EQ(f[0], before);
  EXPECT_EQ(f[1], before);
  EXPECT_EQ(f[2], 2);
  // Fifty steps accumulate 1 s, and passing 0.05 s strictly allows 19 advances, from frame 1 to
  // 20. This needs the leftover time to carry over: dropping it would cost three steps per advance
  // and reach frame 17.
  EXPECT_EQ(f.back(), 20);
  // Starts at 3 because the change into f[2] is the jump from the random start frame to frame 2,
  // which may be of any size.
  for (size_t i = 3; i < f.size(); ++i) EXPECT_LE(f[i] - f[i - 1], 1);
  // Speed 5 gives 0.1 s a step: still exactly one frame per step.
  st.s->PlayClip({1, 30});
  st.s->speed = 5;
  EXPECT_EQ(st.run_steps(5), (std::vector<int>{2, 3, 4, 5, 6}));
}

TEST(Shared_AnimationPlayer, SequencesQueueLoopAndFinishOnce) {
  Stepper st;
  // At speed 5 each physics step advances one frame, so the expected lists below can be read step
  // by step.
  st.s->speed = 5;
  int finished = 0;
  st.s->PlayClipSequence(SubClip{1, 3}, SubClip{10, 12}, std::function<void()>([&] { ++finished; }));
  // Frame 1 is the start and is not shown, hence 2, 3. The queued range does show its first frame,
  // then repeats from 10 after 12.
  EXPECT_EQ(st.run_steps(8), (std::vector<int>{2, 3, 10, 11, 12, 10, 11, 12}));
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(st.s->CurrentPlayingClip(), (SubClip{10, 12}));
  // Two more rounds of the looping range must not raise the callback again.
  st.run_steps(6);
  EXPECT_EQ(finished, 1);
  // A paused player takes a new range but shows nothing new until resumed.
  st.s->PauseAnimation();
  EXPECT_FALSE(st.s->isPlaying());
  const int shown = st.player()->frame();
  st.s->PlayClip({20, 25});
  EXPECT_EQ(st.run_steps(4), std::vector<int>(4, shown));
  // The new range is already stored while the old picture stays up, so resuming continues with 21
  // and not with 20.
  EXPECT_EQ(st.s->CurrentFrame(), 20u);
  st.s->ResumeAnimation();
  EXPECT_EQ(st.run_steps(1), (std::vector<int>{21}));
  // The resuming sequence clears a pause; the plain one does not.
  st.s->PauseAnimation();
  st.s->PlayClipSequence(SubClip{5, 6}, SubClip{1, 2}, false);
  EXPECT_FALSE(st.s->isPlaying());
  st.s->PlayClipSequence(SubClip{5, 6}, SubClip{1, 2}, true);
  // The first range gives 6, its start 5 being skipped, and the second follows with 1 and 2.
  EXPECT_EQ(st.run_steps(3), (std::vector<int>{6, 1, 2}));
}

TEST(Shared_AnimationPlayer, ManualFramesRoundHalfToEven) {
  // The frame is the start plus t times the length, with t held to 0..1. For 10 to 15, 0.5 gives
  // 12.5 and rounds to 12, while 0.7 gives 13.5 and rounds to 14. A t of 2 ends at 15, -1 at 10,
  // and a backwards range stays on its start.
  struct Case {
    float t;
    SubClip c;
    int frame;
  } cases[] = {{1, {10, 15}, 15}, {0.5f, {10, 15}, 12}, {0.7f, {10, 15}, 14}, {0.3f, {10, 15}, 12},
               {0, {10, 15}, 10},  {2, {10, 15}, 15},    {-1, {10, 15}, 10},  {0.5f, {10, 5}, 10}};
  Stepper st;
  for (const Case& k : cases) {
    // Resumes before each case, so the paused state checked below comes from this PlayClipManually
    // call and not from the previous one.
    st.s->ResumeAnimation();
    st.s->PlayClipManually(k.t, k.c);
    EXPECT_FALSE(st.s->isPlaying());
    EXPECT_EQ(st.player()->frame(), k.frame) << k.t;
    EXPECT_EQ(static_cast<int>(st.s->CurrentFrame()), k.frame) << k.t;
  }
  // The last case left frame 10, and five physics steps must not move it.
  st.run_steps(5);
  EXPECT_EQ(st.player()->frame(), 10);  // stays paused
  st.s->SetFrame(7);
  EXPECT_EQ(st.player()->frame(), 7);
  EXPECT_EQ(st.s->CurrentFrame(), 10u);  // SetFrame leaves the current frame alone
}

TEST(ThisGAF, PlaysTheFirstEntryOfTheNameWithItsRateAndLoop) {
  TestApp t(opts());
  t.add_resource("Vec/Walker", "vector", R"({"frame_count": 30,
      "sequences": [{"name": "Idle", "first": 1, "last": 10}, {"name": "Walk", "first": 11, "last": 20}]})");
  t.add_scene("S", R"({"format": 1, "objects": [
    {"id": 1, "name": "Char", "components": [{"id": 2, "type": "ThisGAF", "fields": {"clips": [
      {"name": "Walk", "FPS": 12, "Loop": false}, {"name": "Walk", "FPS": 99, "Loop": true},
      {"name": "Idle", "FPS": 24, "Loop": true}]}}]},
    {"id": 3, "name": "Body", "parent": 1, "components": [{"id": 4, "type": "VectorAnimationPlayer",
      "fields": {"timeline": {"asset": "Vec/Walker"}, "play_automatically": false}}]}]})");
  ASSERT_TRUE(t.load("S").ok);
  t.step();
  auto* g = t.world().find_first<ThisGAF>();
  auto* p = t.world().find_first<VectorAnimationPlayer>();
  // The name occurs twice in the table. The rate of 12 and the single play show that the first
  // entry is used, not the one with 99. The player driven here sits on a child object.
  g->PlayGAF("Walk");
  EXPECT_FLOAT_EQ(p->fps(), 12);
  EXPECT_EQ(p->wrap(), VectorAnimationPlayer::kOnce);
  EXPECT_EQ(p->sequence_name(), "Walk");
  EXPECT_TRUE(p->is_playing());
  // An unknown name is ignored: the sequence and rate of the last valid call stay in place.
  g->PlayGAF("Nope");
  EXPECT_EQ(p->sequence_name(), "Walk");
  EXPECT_FLOAT_EQ(p->fps(), 12);
  // Makes the same call through the method's name with a packed string argument. It returns true
  // and has the full effect, switching sequence, wrap mode and rate.
  EXPECT_TRUE(g->call_method("PlayGAF", MethodArg{.kind = ArgKind::String, .s = "Idle", .obj = {}}));
  EXPECT_EQ(p->sequence_name(), "Idle");
  EXPECT_EQ(p->wrap(), VectorAnimationPlayer::kLoop);
  EXPECT_FLOAT_EQ(p->fps(), 24);
}

TEST(OnGafObjectClicked, RelaysATap) {
  Gaf g(R"({"id": 12, "type": "BoxCollider"}, {"id": 13, "type": "OnGafObjectClicked"})");
  int taps = 0;
  g.get<OnGafObjectClicked>()->callBackFn.add_listener([&] { ++taps; });
  g.t.tap_world({0, 0, 0});
  EXPECT_EQ(taps, 1);
}

TEST(GafWrappers, TakeChargeOfAPlayerListedAfterThem) {
  TestApp t(opts());
  t.add_resource("Vec/Walker", "vector", R"({"frame_count": 30,
      "sequences": [{"name": "Idle", "first": 1, "last": 10}, {"name": "Walk", "first": 11, "last": 20}]})");
  // In both objects the wrapper stands before its player, so it has to take control of a component
  // that comes later in the list. The one-frame range 12 to 12 makes the random start certain.
  t.add_scene("S", R"({"format": 1, "objects": [
    {"id": 1, "name": "Fish", "components": [
      {"id": 2, "type": "Shared_AnimationPlayer", "fields": {"clip": {"startFrame": 12, "endFrame": 12}}},
      {"id": 3, "type": "VectorAnimationPlayer", "fields": {"timeline": {"asset": "Vec/Walker"}}}]},
    {"id": 4, "name": "Sun", "components": [{"id": 5, "type": "GafClip"},
      {"id": 6, "type": "VectorAnimationPlayer", "fields": {"timeline": {"asset": "Vec/Walker"}}}]}]})");
  ASSERT_TRUE(t.load("S").ok);
  // Several frames pass so that a player left running by its own settings would be caught by the
  // checks below.
  t.step(5);
  auto* fish = t.world().find_by_name("Fish")->get_component<VectorAnimationPlayer>();
  EXPECT_FALSE(fish->is_playing());
  EXPECT_EQ(fish->frame(), 12);
  EXPECT_FALSE(t.world().find_by_name("Sun")->get_component<VectorAnimationPlayer>()->is_playing());
}
