// The reward screen on its real content: browsing, the filling of a pending reward, the spoken
// introduction and its skip, and the score-to-fill rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/render/camera.h"
#include "tests/lessons/reward/reward_fixture.h"

using namespace reward_fixture;

// Seeds the store, opens the reward screen and compares its eggs, log, sounds and stored progress
// at set times. The seed and an egg's starting fill must be written before open(), whose first
// frame is time 0. With the pending flag set the screen records the letter, clears the flag and
// runs the filling; without it, or with no egg left, it browses. Eggs count from 0, so a total of
// 3 means eggs 0 to 2 are hatched and egg 3 is being filled.
TEST(RewardScreen, BrowsingShowsTheHatchedCostumesAndNeverLeaves) {
  Reward r(Seed{.total = 3, .pending = false});
  RT::SetActiveEggScore(3, 0.42f);
  r.open();
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(r.egg(k).object()->get_component<eng::Image>()->sprite, r.rc().halfEgg) << k;
    EXPECT_TRUE(r.egg(k).reward.get()->enabled()) << k;
    EXPECT_TRUE(Reward::collider_on(r.egg(k).reward.get()->object())) << k;
  }
  EXPECT_FALSE(r.egg(3).reward.get()->enabled());
  EXPECT_EQ(r.egg(3).transform().sibling_index(), 2);
  EXPECT_NEAR(r.inner(3), 0.42f, 1e-6);
  // The filling's mask takes the stored 0.42 too, although its object stays inactive while
  // browsing.
  EXPECT_NEAR(r.fill(), 0.42f, 1e-6);
  EXPECT_FALSE(PT::IsLetterCompleted(static_cast<int>(ActiveLetter::ba), PT::GetIslandProgress()));
  EXPECT_FALSE(r.filling().object()->active_in_hierarchy());
  EXPECT_FALSE(r.door_open());
  // A pending reward heads home after about 13.6 s, so a minute is ample to show that browsing
  // stays.
  r.to(60);
  EXPECT_FALSE(r.going_home());
  EXPECT_FALSE(r.rc().fillingInProgress);
  EXPECT_EQ(r.stars(), 0);
}

TEST(RewardScreen, APendingRewardOnEggTwoRunsItsTimeline) {
  Reward r(Seed{.total = 2});
  r.open();
  EXPECT_TRUE(PT::IsLetterCompleted(static_cast<int>(ActiveLetter::ba), PT::GetIslandProgress()));
  EXPECT_TRUE(r.shown(r.g->GetChestController()->object()));
  EXPECT_FALSE(GlobalManager::Prefs()->HatchEgg());
  EXPECT_FALSE(r.scroll_on());
  EXPECT_TRUE(r.rc().unlockInProgress);
  // A closed door and zero stars also hold before anything happens, so the closing and vanishing
  // conditions count only once the door has been seen open and three stars have been out.
  bool opened = false;
  int most = 0;
  eng::Object* home = r.home();
  // The star-counting entry returns false every time: it keeps the peak up to date and gets no
  // time of its own. The other names must match the table below, and 14 s cover its last event at
  // 13.58 s.
  const auto at = r.first_times(14, {
      {"door opens", [&] { return opened = opened || r.door_open(); }},
      {" count the stars", [&] { most = std::max(most, r.stars()); return false; }},
      {"star 1", [&] { return r.stars() >= 1; }},
      {"star 3", [&] { return r.stars() >= 3; }},
      {"a star gone", [&] { return most == 3 && r.stars() < 3; }},
      {"stars gone", [&] { return most == 3 && r.stars() == 0; }},
      {"score", [&] { return r.t.log().contains("finalScore 50"); }},
      {"fill 0.06", [&] { return r.fill() > 0.05f; }},
      {"fill 0.54", [&] { return r.fill() > 0.5399f; }},
      {"stored", [&] { return RT::GetActiveEggScore(2) > 0.5f; }},
      {"sad", [&] { return Reward::played("NotFull") > 0; }},
      {"fail poof", [&] { return r.shown(r.filling().failPoof.get()); }},
      {"door closes", [&] { return opened && !r.door_open(); }},
      {"images off", [&] { return !r.filling().fillingMask.get()->enabled(); }},
      {"flash", [&] { return home->transform().local_scale().x > 1.00001f; }},
      {"home", [&] { return r.going_home(); }},
  });
  const std::pair<const char*, double> expect[] = {
      {"door opens", 1.5}, {"star 1", 1.5}, {"star 3", 2.2}, {"a star gone", 3.6}, {"stars gone", 4.3},
      {"score", 2.5}, {"fill 0.06", 2.5}, {"fill 0.54", 3.3}, {"stored", 3.4}, {"sad", 5.4},
      {"fail poof", 5.4}, {"door closes", 5.5}, {"images off", 5.58}, {"flash", 8.58}, {"home", 13.58}};
  for (auto& [name, t] : expect) {
    // A condition that never held has no entry, so the test stops here with its name before at()
    // looks it up.
    ASSERT_TRUE(at.count(name)) << name;
    EXPECT_NEAR(at.at(name), t, 0.035) << name;
  }
  // The scores sum to 100, which counts as 0.5 on egg 2; rounded up to steps of 0.06 that is nine
  // steps, 0.54.
  EXPECT_NEAR(RT::GetActiveEggScore(2), 0.54f, 1e-5);
  EXPECT_NEAR(r.inner(2), 0.54f, 1e-5);
  EXPECT_EQ(Reward::played("Fill"), 1);
  EXPECT_EQ(Reward::played("FillFull"), 0);
}

TEST(RewardScreen, TheShelfAtRestCutsNoEggAtTheScreensEdge) {
  // A 16:9 screen shows eight whole eggs and a 4:3 one seven; the next waits wholly off the right
  // edge for a scroll, never half in sight.
  struct Case {
    int w, h, whole;
  } cases[] = {{1920, 1080, 8}, {1280, 720, 8}, {1024, 768, 7}, {2048, 1536, 7}};
  for (const Case& k : cases) {
    Reward r({.pending = false}, {.screen_w = k.w, .screen_h = k.h});
    r.open();
    r.t.step(2);
    const std::string at = std::to_string(k.w) + "x" + std::to_string(k.h);
    int whole = 0;
    for (int e = 0; e < static_cast<int>(r.rc().eggs.size()); ++e) {
      eng::Vec2 q[4];
      ASSERT_TRUE(eng::screen_corners(*r.egg(e).object(), q)) << at;
      const float x0 = std::min({q[0].x, q[1].x, q[2].x, q[3].x}), x1 = std::max({q[0].x, q[1].x, q[2].x, q[3].x});
      const float w = static_cast<float>(k.w);
      // Half a pixel of slack for rounding. At a width of 1024 an egg spanning 1000 to 1100 is
      // neither inside nor outside and fails, while one starting at 1023.6 counts as outside.
      const bool inside = x0 >= -0.5f && x1 <= w + 0.5f, outside = x0 >= w - 0.5f || x1 <= 0.5f;
      EXPECT_TRUE(inside || outside) << "Egg" << e << " spans " << x0 << ".." << x1 << " at " << at;
      whole += inside;
    }
    // The check on each egg would also pass with the whole shelf off the screen, so the number in
    // sight is checked too.
    EXPECT_EQ(whole, k.whole) << at;
  }
}

TEST(RewardScreen, TheRoomFillsTheViewFrom4x3To21x9) {
  for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{1920, 1080}, std::pair{2560, 1080}}) {
    Reward r({.pending = false}, {.screen_w = w, .screen_h = h});
    r.open();
    const std::string at = std::to_string(w) + "x" + std::to_string(h);
    eng::Camera* cam = eng::Camera::main();
    auto* room = r.obj("RoomBg")->get_component<eng::SpriteRenderer>();
    ASSERT_TRUE(cam && room) << at;
    // Bounds and camera extents are both in world units; the room may reach past the view but not
    // fall short of it.
    const eng::Bounds b = room->bounds();
    const eng::Vec3 c = cam->transform().position();
    const eng::Vec2 half = cam->half_extents();
    EXPECT_LE(b.min.x, c.x - half.x) << at;
    EXPECT_GE(b.max.x, c.x + half.x) << at;
    EXPECT_LE(b.min.y, c.y - half.y) << at;
    EXPECT_GE(b.max.y, c.y + half.y) << at;
  }
}

TEST(RewardScreen, PendingRewardAfterTheLastEggStillRecordsTheLetter) {
  // Every egg hatched: the letter is recorded and the flag cleared, and the screen browses.
  Reward r(Seed{.total = 20});
  r.open();
  EXPECT_TRUE(PT::IsLetterCompleted(static_cast<int>(ActiveLetter::ba), PT::GetIslandProgress()));
  EXPECT_FALSE(GlobalManager::Prefs()->HatchEgg());
  EXPECT_TRUE(r.home_shown());
  r.to(10);
  EXPECT_FALSE(r.rc().fillingInProgress);
  EXPECT_FALSE(r.filling().object()->active_in_hierarchy());
}

// Each visit finishes a letter with these scores and lets the filling run out.
struct Visit {
  // The eggs already hatched, and so the index of the egg being filled.
  int total;
  float start;
  int scores[5];
  int letters;
  float after;           // the stored fill after the last letter
  const char* sound;     // the fill sound of the last letter
  bool hatched;
};

TEST(RewardScreen, ScoresBecomeWholeStepsOfFill) {
  // A letter's share is rounded up to steps of 0.06: 0.1 becomes 0.12, so eight letters give 0.96
  // and the ninth would reach 1.08 but stops at 1.
  const Visit cases[] = {
      {0, 0, {20, 10, 25, 20, 5}, 1, 1.0f, "FillFull", true},      // sum 80: 0.8 becomes a full egg
      {0, 0, {-1, -1, -1, -1, -1}, 1, 0.06f, "Fill", false},       // nothing stored: 0.003, one step
      {12, 0, {20, 10, 25, 20, 25}, 8, 0.96f, "Fill", false},      // 0.1 a letter: +0.12 each
      {12, 0, {20, 10, 25, 20, 25}, 9, 1.0f, "FillFull", true},    // full after the ninth
      {2, 0.54f, {20, 10, 25, 20, 25}, 1, 1.0f, "FillFull", true}, // 0.54 + 0.5: capped at 1
  };
  for (const Visit& v : cases) {
    SCOPED_TRACE(testing::Message() << "egg " << v.total << " letters " << v.letters);
    Seed s{.total = v.total};
    for (int i = 0; i < 5; ++i) s.scores[i] = v.scores[i];
    Reward r(s);
    RT::SetActiveEggScore(v.total, v.start);
    for (int l = 0; l < v.letters; ++l) {
      // Opening the screen clears the flag, so each visit has to set it again.
      GlobalManager::Prefs()->SetHatchEgg(true);
      // Drops the sounds of earlier visits, so the count after the loop covers the last letter
      // alone.
      eng::audio().clear_record();
      r.open();
      // In the timeline above the fill is stored at 3.4 s, so 4.6 s is enough without waiting for
      // the trip home.
      r.to(4.6);
    }
    // Reads the egg by the total it started from, since a full egg has moved the total on by one.
    EXPECT_NEAR(RT::GetActiveEggScore(v.total), v.after, 1e-5);
    EXPECT_EQ(Reward::played(v.sound), 1);
    EXPECT_EQ(RT::GetTotalRewardProgress(), v.total + (v.hatched ? 1 : 0));
  }
}

TEST(RewardScreen, TheIntroPlaysUntilADoubleTapOnTheAvatarSkipsIt) {
  {
    Reward r(Seed{.hatches = 0});
    r.open();
    r.to(0.45);
    EXPECT_FALSE(r.home_shown());
    EXPECT_TRUE(r.rc().tutorialActive);
    EXPECT_TRUE(r.rc().audioSource.get()->is_playing());
    EXPECT_EQ(r.rc().audioSource.get()->clip(), r.rc().tutorial);
    auto* skel = r.avatar().object()->get_component<eng::SkeletonAnimation>();
    EXPECT_EQ(skel->current_animation(), "Talk");
    // With the intro the door opens near 9.9 s, while the clip still plays, instead of at 1.5 s.
    r.to(9.85);
    EXPECT_FALSE(r.door_open());
    r.to(9.95);
    EXPECT_TRUE(r.door_open());
    const float end = 0.4f + r.rc().tutorial->length();
    r.to(end - 0.05);
    EXPECT_FALSE(r.rc().fillingInProgress);
    r.to(end + 0.05);
    EXPECT_TRUE(r.rc().fillingInProgress);
    EXPECT_EQ(skel->current_animation(), "Idle");
    EXPECT_TRUE(r.rc().tutorialActive);  // kept after an intro that ran to its end
  }
  {
    Reward r(Seed{.hatches = 0});
    r.open();
    const eng::Vec3 zone = r.obj("DropZone")->transform().position();
    r.to(3);
    // One tap alone must not skip the intro; the next, a second later, still counts as the second
    // of a pair.
    r.t.tap_world(zone);
    r.to(4);
    EXPECT_FALSE(r.rc().fillingInProgress);
    r.t.tap_world(zone);
    r.t.step(2);
    EXPECT_EQ(r.t.log().count("Double Tap"), 1);
    EXPECT_TRUE(r.rc().fillingInProgress);
    EXPECT_FALSE(r.rc().tutorialActive);
    EXPECT_TRUE(r.home_shown());
    r.t.tap_world(zone);  // a third press within the window
    r.t.step(2);
    EXPECT_EQ(r.t.log().count("Double Tap"), 1);
    r.to(5.2);
    EXPECT_TRUE(r.t.log().contains("Reset tap"));
  }
}
