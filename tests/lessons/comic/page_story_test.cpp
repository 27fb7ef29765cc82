// The page story's timetable and camera fit, and the letter clip's camera fit.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

#include "engine/anim/vector_player.h"
#include "lessons/comic/PageManager.h"
#include "tests/lessons/lesson_fixture.h"

using namespace eng;
using lesson_fixture::Builder;
using lesson_fixture::kFrame;
using lesson_fixture::Lesson;
using nlohmann::json;

namespace {

// Builds the scene and adds the monster's timeline to t, so it must run before the scene is
// loaded.
std::string story(TestApp& t, int pageCount, float cameraSize = 5) {
  t.add_resource("Fx/Monster", "vector", R"({"frame_count": 30})");
  Builder b;
  const int cam = lesson_fixture::camera(b);
  // Writes into the builder's data by position: the camera has to be the first object built and
  // Camera its first component, or another field would be changed.
  b.objects[0]["components"][0]["fields"]["orthographic_size"] = cameraSize;
  (void)cam;
  // Depth 1 differs from the default, so the placement test can see that moving the monster keeps
  // its z.
  const int monster = b.obj("Monster", 0, {{"transform", Builder::at(0, 0, 1)}});
  const int body = b.obj("Body", monster);
  b.comp(body, "VectorAnimationPlayer", {{"timeline", Builder::asset("Fx/Monster")}});
  json pages = json::array();
  // Pages start inactive at x = 20, to the right. Becoming active therefore marks a page's entry,
  // and x = 0 its arrival.
  for (int i = 0; i < pageCount; ++i)
    pages.push_back(Builder::ref(b.obj("Page" + std::to_string(i), 0, {{"active", false}, {"transform", Builder::at(20, 0)}})));
  const int s = b.obj("Story", 0);
  b.comp(s, "PageManager", {{"monster", Builder::ref(monster)}, {"pages", pages}, {"transitionLabels", {1}}});
  return b.text();
}

// Runs without the hub, so g is null and flow() must not be used here.
struct Pages : Lesson {
  explicit Pages(int pageCount = 4, TestAppOptions opt = {}) : Lesson(false, SceneName::ComicBook, std::move(opt)) {
    open("PageFixture", story(t, pageCount));
  }
  Object& page(int i) { return *t.world().find_first<PageManager>(true)->pages[static_cast<size_t>(i)].get(); }
  VectorAnimationPlayer& monster() { return *t.world().find_first<VectorAnimationPlayer>(true); }
};

}  // namespace

TEST(PageStory, PagesSlideInOnTheirTimetableAndTheMonsterStops) {
  Pages p;
  std::map<std::string, std::function<bool()>> when;
  // i is captured by value in these conditions, because they are called after the loop has ended.
  for (int i = 0; i < 4; ++i) {
    when["in " + std::to_string(i)] = [&p, i] { return p.page(i).active_self(); };
    when["at 0 " + std::to_string(i)] = [&p, i] { return p.page(i).transform().position().x == 0.0f; };
  }
  // Being inactive is not enough, since pages start that way; a negative x shows that the page has
  // crossed the screen. The loop stops at 3 because the last page has no successor and stays.
  for (int i = 0; i < 3; ++i) when["out " + std::to_string(i)] = [&p, i] { return p.page(i).transform().position().x < 0 && !p.page(i).active_self(); };
  when["monster stops"] = [&p] { return !p.monster().is_playing(); };
  const auto times = p.first_times(23, when);
  // A page arrives 0.3 s after it enters, and the page before it is put away at that same moment:
  // page 1 enters at 4.2, lands at 4.5, and page 0 is out at 4.5.
  const std::vector<std::pair<std::string, double>> expect = {
      {"in 0", 1.0},   {"at 0 0", 1.3},   {"in 1", 4.2},   {"at 0 1", 4.5},  {"out 0", 4.5},  {"in 2", 11.7},
      {"at 0 2", 12.0}, {"out 1", 12.0}, {"in 3", 16.7},  {"out 2", 17.0},  {"monster stops", 21.9}};
  for (auto& [name, at] : expect) {
    ASSERT_TRUE(times.count(name)) << name;
    EXPECT_NEAR(times.at(name), at, kFrame + 1e-6) << name;
  }
  EXPECT_FLOAT_EQ(p.page(0).transform().position().x, -30.0f);
  EXPECT_TRUE(p.page(3).active_self());
}

TEST(PageStory, FewerPagesShowThosePresent) {
  Pages p(2);
  p.to(23);
  // The last page present stays on screen through the missing turns, and the monster still stops
  // on the full timetable.
  EXPECT_TRUE(p.page(1).active_self());
  EXPECT_FALSE(p.page(0).active_self());
  EXPECT_FALSE(p.monster().is_playing());
  EXPECT_EQ(p.t.log().count("Page story with 2 of 4 pages: the missing turns are skipped"), 1);
}

TEST(PageStory, PlacesTheMonsterAtTheLowerLeftAndFitsTheCamera) {
  struct Case {
    int w, h;
    float size;
  };
  for (const Case& k : {Case{1920, 1080, 4.9f}, Case{2100, 1000, 4.26f}, Case{2300, 1000, 4.26f}, Case{1024, 768, 5}}) {
    Pages p(4, {.screen_w = k.w, .screen_h = k.h});
    Camera& cam = p.cam();
    EXPECT_FLOAT_EQ(cam.orthographic_size(), k.size) << k.w;
    // The place is measured from the fitted view's edges, not from the authored size of 5. At 1920
    // by 1080 the left edge is -4.9 * 1.778 = -8.71, so x is about -7.15, and y is -4.9 + 2.6 =
    // -2.3.
    const Vec3 m = p.t.world().find_by_name("Monster")->transform().position();
    EXPECT_NEAR(m.x, -k.size * cam.aspect() + 1.56f, 1e-4) << k.w;
    EXPECT_NEAR(m.y, -k.size + 2.6f, 1e-4) << k.w;
    EXPECT_FLOAT_EQ(m.z, 1.0f);
  }
}

TEST(LetterClip, WideScreensGetTheWideSize) {
  for (auto [w, h, size] : {std::tuple{2300, 1000, 5.0f}, std::tuple{2100, 1000, 5.0f}, std::tuple{1920, 1080, 3.0f}}) {
    Lesson l(false, SceneName::ComicBook, {.screen_w = w, .screen_h = h});
    Builder b;
    lesson_fixture::camera(b);
    // The fixture's camera has size 5, the same as the wide result; starting from 3 makes a change
    // visible and shows that the 1920 by 1080 screen keeps the authored size.
    b.objects[0]["components"][0]["fields"]["orthographic_size"] = 3;
    b.comp(b.obj("Clip", 0), "LetterClipManager");
    l.open("ClipFixture", b.text());
    EXPECT_FLOAT_EQ(l.cam().orthographic_size(), size) << w;
  }
}
