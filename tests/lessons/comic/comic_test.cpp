// The comic book on a small story built in code: the camera's flight, the panels' voices, the jump to
// the song, loading by letter, screen fitting and the faults of missing content.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/services/services.h"
#include "engine/tween/ease.h"
#include "framework/PermanentPrefsController.h"
#include "lessons/comic/ComicBookCamera.h"
#include "lessons/comic/ComicBookContainer.h"
#include "lessons/comic/ComicBookInstance.h"
#include "tests/lessons/lesson_fixture.h"

using namespace eng;
using lesson_fixture::Builder;
using lesson_fixture::kFrame;
using lesson_fixture::Lesson;
using lesson_fixture::voice;
using nlohmann::json;

namespace {
// The container's path for letter ba: its prePath, the letter's folder, then the prefab name. The
// missing-story test sees the same pattern in the log with another prePath.
const char* kStory = "Prefabs/ComicBook/Levels/Ba/ComicBookInstance";

// A story of panels with the given voice lengths at the layout's first places; the last is the song,
// its animation, song source and panel on one object.
std::string story(const std::vector<float>& voices, TestApp& t) {
  Builder b;
  // The root is authored away from the origin, so the loading test can tell that the container
  // moves the story to (0, 0, 0).
  const int root = b.obj("ComicBookInstance", 0, {{"transform", Builder::at(1, 2, 0)}});
  // There are five places, so a story built here takes at most five voices.
  const float xs[] = {-5.6f, 0.0f, 5.6f, -2.8f, 2.8f};
  const float ys[] = {1.7f, 1.7f, 1.7f, -1.7f, -1.7f};
  json clips = json::array();
  t.add_resource("Fx/Anim", "vector", R"({"frame_count": 30})");
  for (size_t k = 0; k < voices.size(); ++k) {
    const std::string clip = "Fx/Voice" + std::to_string(k);
    t.add_resource(clip, "audio", json{{"length", voices[k]}}.dump());
    const int p = b.obj("Panel" + std::to_string(k), root, {{"transform", Builder::at(xs[k], ys[k])}});
    b.comp(p, "AudioSource", voice(clip));
    json autoPlay = json::array();
    // The last panel carries the animation and lists its clip for automatic play. With a single
    // voice this is also panel 0, which the one-panel test relies on.
    if (k + 1 == voices.size()) {
      b.comp(p, "VectorAnimationPlayer", {{"timeline", Builder::asset("Fx/Anim")}, {"play_automatically", false}});
      autoPlay.push_back(Builder::ref(b.comp(p, "GafClip", {{"playDelay", 0}})));
    }
    // The order of this list is the order of play.
    clips.push_back(Builder::ref(b.comp(p, "ComicClip", {{"autoPlayClips", autoPlay}})));
  }
  b.comp(root, "ComicBookInstance", {{"comicClips", clips}});
  return b.text();
}

std::string screen(bool withCamera = false, const std::string& prePath = "Prefabs/ComicBook/Levels/") {
  Builder b;
  lesson_fixture::camera(b);
  // The container stands at (3, 3), so a story merely parented to it with a zero local place would
  // not be at the world origin the loading test expects.
  const int c = b.obj("ComicBook", 0, {{"transform", Builder::at(3, 3, 0)}});
  b.comp(c, "ComicBookContainer", {{"prePath", prePath}});
  if (withCamera) b.comp(c, "ComicBookCamera", {{"aspect", 1.0}});
  return b.text();
}

struct Comic : Lesson {
  // No voices: a letter whose story is missing.
  explicit Comic(bool hub = true, std::vector<float> voices = {2, 3, 4}, TestAppOptions opt = {})
      : Lesson(hub, SceneName::ComicBook, std::move(opt)) {
    // The story is registered before open, which loads it. With no voices nothing is registered
    // and prePath leads to a folder without a story.
    if (!voices.empty()) t.add_resource(kStory, "prefab", story(voices, t));
    open("ComicFixture", screen(false, voices.empty() ? "Prefabs/Missing/" : "Prefabs/ComicBook/Levels/"));
  }
  ComicBookContainer& container() { return *t.world().find_first<ComicBookContainer>(true); }
  // Needs a loaded story; the missing-story test therefore goes through container() alone.
  ComicBookInstance& book() { return *container().comicBook.get(); }
  ComicClip& panel(int k) { return *book().Panel(k); }
  // Works with the hub alone, because flow() goes through g, which is null without it.
  bool next_shown() { return flow().nextBtn.get()->active_self(); }
};

// The first moment each named condition held, stepping to `until`.
}  // namespace

TEST(ComicBook, FliesPanelToPanelAndCompletesAfterTheSong) {
  Comic c;
  Camera& cam = c.cam();
  float lastSize = cam.orthographic_size();
  bool zoomingIn = false;
  // Makes one condition per panel. k is copied into the inner lambda, which is called long after
  // this call has returned; c is held by reference and outlives the stepping.
  auto voice = [&](int k) { return [&c, k] { return c.panel(k).audioSource.get()->is_playing(); }; };
  const auto times = c.first_times(
      16.0,
      {{"panel 0", voice(0)},
       {"panel 1", voice(1)},
       {"song", voice(2)},
       {"zoom-out", [&] { return c.at() > 5 && cam.orthographic_size() > 1.5001f; }},
       {"move", [&] { return c.at() > 5 && cam.transform().position().x > -5.5999f; }},
       {"zoom-in", [&] {
          // Asked on each frame until it first holds, so lastSize is the size one frame earlier.
          // The margin of 1e-5 keeps rounding noise from passing as a zoom.
          const float s = cam.orthographic_size();
          zoomingIn = c.at() > 5 && s < lastSize - 1e-5f;
          lastSize = s;
          return zoomingIn;
        }},
       {"completed", [&] { return c.next_shown(); }}});
  // The moments follow from the voices of 2, 3 and 4 s: panel 1 at 0.4 + 2 + 2.8 = 5.2, the song
  // at 5.2 + 3 + 2.9 = 11.1, completion at 11.1 + 4 + 0.4 = 15.5. Changes seen in the camera show
  // one frame after their start.
  const std::vector<std::pair<const char*, double>> expect = {
      {"panel 0", 0.4}, {"panel 1", 5.2}, {"zoom-out", 5.2 + kFrame}, {"move", 5.3 + kFrame},
      {"zoom-in", 5.6 + kFrame}, {"song", 11.1}, {"completed", 15.5}};
  for (auto& [name, at] : expect) {
    ASSERT_TRUE(times.count(name)) << name;
    EXPECT_NEAR(times.at(name), at, kFrame + 1e-6) << name;
  }
  // The id ends one past the last panel's index, 2.
  EXPECT_EQ(c.book().currentClipId, 3);
  EXPECT_TRUE(c.g->IsGameCompleted(ActiveLetter::ba));
  EXPECT_TRUE(c.container().IsSongActive());
  EXPECT_EQ(c.container().GetSongAudioSource(), c.panel(2).audioSource.get());
  // Panel 0's flight: to (x, y, -10) at the focus size, out-cubic over 2 s.
  EXPECT_TRUE(c.panel(0).isMyTurn && c.panel(1).isMyTurn);
}

TEST(ComicBook, FirstPanelFlightEndsOnThePanelAtTheFocusSize) {
  Comic c;
  c.to(0.4 + 1.0);
  // The flight starts at 0.4 s and lasts 2 s, so 1.4 s is its middle. Out-cubic gives 1 - 0.5
  // cubed = 0.875 there, which puts x at -5.6 * 0.875 = -4.9.
  const float half = ease_value(Ease::OutCubic, 0.5f);
  EXPECT_NEAR(c.cam().transform().position().x, -5.6f * half, 1e-3);
  c.to(2.4 + kFrame);
  EXPECT_EQ(c.cam().transform().position(), (Vec3{-5.6f, 1.7f, -10}));
  EXPECT_FLOAT_EQ(c.cam().orthographic_size(), 1.5f);
  EXPECT_FALSE(c.panel(1).isMyTurn);  // panels not reached take no taps
}

TEST(ComicBook, JumpToTheSongStopsTheStoryAndCompletesAfterItsVoice) {
  Comic c;
  // Before panel 0's voice at 0.4 s, so the jump has to cancel a voice that is still pending.
  c.to(0.2);
  EXPECT_FALSE(c.container().IsSongActive());
  c.container().JumpToSongClip();
  EXPECT_TRUE(c.container().IsSongActive());
  const double jump = c.at();
  const auto times = c.first_times(12.0,
                                 {{"panel 0", [&] { return c.panel(0).audioSource.get()->is_playing(); }},
                                  {"song", [&] { return c.panel(2).audioSource.get()->is_playing(); }},
                                  {"completed", [&] { return c.next_shown(); }}});
  // Had the old timeline survived the jump, panel 0 would have spoken at 0.4 s.
  EXPECT_FALSE(times.count("panel 0"));
  ASSERT_TRUE(times.count("song") && times.count("completed"));
  EXPECT_NEAR(times.at("song"), jump + kFrame, kFrame + 1e-6);
  // The 4 s voice plus the same 0.4 s that follows the song in the full story.
  EXPECT_NEAR(times.at("completed"), jump + 4.4, kFrame + 1e-6);
  EXPECT_EQ(c.book().currentClipId, 3);
  EXPECT_FALSE(c.panel(1).isMyTurn);
}

TEST(ComicBook, RestartPlaysTheStoryAgainOnOneTimeline) {
  Comic c;
  c.to(6);  // panel 1 plays
  c.container().RestartStory();
  const double R = c.at();
  int panel1Starts = 0;
  // Starts from the current state, so a voice still sounding at the restart is not counted as a
  // new start.
  bool was = c.panel(1).audioSource.get()->is_playing();
  const auto times = c.first_times(R + 20, {{"panel 0", [&] { return c.panel(0).audioSource.get()->is_playing(); }},
                                           {"completed", [&] {
                                              // Placed in the completion condition because that
                                              // one is asked on each frame to the end, which lets
                                              // it count panel 1's starts along the way.
                                              const bool now = c.panel(1).audioSource.get()->is_playing();
                                              if (now && !was) ++panel1Starts;
                                              was = now;
                                              return c.next_shown();
                                            }}});
  ASSERT_TRUE(times.count("panel 0") && times.count("completed"));
  EXPECT_NEAR(times.at("panel 0"), R + 0.4, kFrame + 1e-6);
  // A first timeline left running would complete at 15.5 s, which is about R + 9.5, and could
  // start voices of its own.
  EXPECT_NEAR(times.at("completed"), R + 15.5, kFrame + 1e-6);
  EXPECT_EQ(panel1Starts, 1);
}

TEST(ComicBook, LoadsTheLettersStoryAtTheOriginAndStartsItsSession) {
  Comic c;
  // The place is a world position: the parent stands at (3, 3), so the story's local place has to
  // make up for it.
  EXPECT_EQ(c.book().transform().position(), (Vec3{0, 0, 0}));
  EXPECT_EQ(c.book().transform().parent(), &c.container().transform());
  EXPECT_FALSE(c.t.log().contains("No hub"));
}

TEST(ComicBook, RunsWithoutTheHub) {
  Comic c(false);
  // Half a second past the 15.5 s at which the full story completes.
  c.to(16);
  EXPECT_EQ(c.book().currentClipId, 3);
  // What the hub would have been told goes to the stand-in's record.
  EXPECT_EQ(eng::services().record().names("hub"),
            (std::vector<std::string>{"SetScreenId", "StartSession", "SetGameCompleted", "SetNextButton"}));
  // Index 2 is the third call of the list above, SetGameCompleted, and its one argument is the
  // letter.
  EXPECT_EQ(eng::services().record().calls("hub")[2].args, nlohmann::ordered_json::parse(R"(["ba"])"));
}

TEST(ComicBook, OnePanelIsPlayedAsAPanelNotAsTheSong) {
  Comic c(true, {2});
  // As a panel the 2 s voice leads to completion at 5.2 s. Played as the song it would need 2.4 s
  // from its start, far earlier, so a button still hidden two frames before 5.2 s tells the two
  // apart.
  c.to(0.4 + 0.3 + 2 + 2.5 - 2 * kFrame);
  EXPECT_FALSE(c.next_shown());
  c.to(0.4 + 0.3 + 2 + 2.5 + kFrame);
  EXPECT_TRUE(c.next_shown());
}

TEST(ComicBook, MissingOrEmptyStoriesNeverBlockTheHub) {
  {
    Comic c(true, {});
    c.to(1);
    EXPECT_EQ(c.t.log().count("Resource not found: Prefabs/Missing/Ba/ComicBookInstance"), 1);
    // With no story the song counts as active although there is no source to play, so code asking
    // either question has to accept a null source.
    EXPECT_TRUE(c.container().IsSongActive());
    EXPECT_EQ(c.container().GetSongAudioSource(), nullptr);
    // The jump must cope with having no story, and the unchanged log count below shows that it
    // does not try to load one again.
    c.container().JumpToSongClip();
    c.to(2);
    EXPECT_EQ(c.t.log().count("Resource not found: Prefabs/Missing/Ba/ComicBookInstance"), 1);
  }
  {
    // Uses the plain fixture because the story here is written by hand: it loads, but has no
    // panels. The next button must then appear without any voice to wait for.
    Lesson l(true, SceneName::ComicBook);
    l.t.add_resource(kStory, "prefab", R"({"format": 1, "objects": [{"id": 1, "name": "ComicBookInstance",
        "components": [{"id": 2, "type": "ComicBookInstance"}]}]})");
    l.open("ComicFixture", screen());
    l.t.step(1);
    EXPECT_TRUE(l.flow().nextBtn.get()->active_self());
    EXPECT_TRUE(l.t.world().find_first<ComicBookContainer>()->IsSongActive());
  }
}

TEST(ComicBook, ScreenClassesSetTheCameraSizes) {
  struct Case {
    int w, h;
    float size, focus, zoomOut;
  };
  // The aspects are about 1.78, 2.3, 2.1, 1.33 and 1.6. The two widest get the smaller camera
  // size, and 1.33 gets a wider focus and a smaller zoom-out.
  for (const Case& k : {Case{1920, 1080, 5, 1.5f, 3}, Case{2300, 1000, 4.46f, 1.5f, 3}, Case{2100, 1000, 4.46f, 1.5f, 3},
                        Case{1024, 768, 5, 2, 2.5f}, Case{1600, 1000, 5, 1.5f, 3}}) {
    Comic c(false, {2, 3, 4}, {.screen_w = k.w, .screen_h = k.h});
    // Read right after open, before the first flight at 0.4 s starts to change the size.
    EXPECT_FLOAT_EQ(c.cam().orthographic_size(), k.size) << k.w << "x" << k.h;
    EXPECT_FLOAT_EQ(c.book().cameraFocusZoom, k.focus) << k.w << "x" << k.h;
    EXPECT_FLOAT_EQ(c.book().cameraZoomOutValue, k.zoomOut) << k.w << "x" << k.h;
  }
}

TEST(ComicBookCamera, ForcesItsAspectAndResetsForOneFrame) {
  Lesson l(false, SceneName::ComicBook);
  l.open("CameraFixture", screen(true));
  ComicBookCamera* cc = l.t.world().find_first<ComicBookCamera>();
  EXPECT_FLOAT_EQ(l.cam().aspect(), 1.0f);
  // The flag works once: the next frame clears it and uses the screen's own aspect, 1.78, and the
  // frame after that forces 1.0 again.
  cc->resetAspect = true;
  l.t.step(1);
  EXPECT_FALSE(cc->resetAspect);
  EXPECT_FLOAT_EQ(l.cam().aspect(), 1920.0f / 1080.0f);
  l.t.step(1);
  EXPECT_FLOAT_EQ(l.cam().aspect(), 1.0f);
}
