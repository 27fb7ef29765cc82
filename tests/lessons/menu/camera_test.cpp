// The map camera's travels and focus, and the sky's blends, on the menu fixture.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "lessons/menu/SkyGradient.h"
#include "lessons/menu/SkyGradientController.h"
#include "tests/lessons/menu/menu_fixture.h"

using namespace eng;
using menu_fixture::Menu;
using menu_fixture::quiet;
using PT = PermanentPrefsController::ProgressTracker;

namespace {


// A menu fixture on a screen of rounded aspect 2.17, the map quiet on the given island.
struct Map : Menu {
  // Progress is stored before open, so that the map loads with it already in place. Islands count
  // from 0 here, so Map(1) stands on what the travel test calls island 2.
  explicit Map(int island = 0) : Menu({.screen_w = 2170, .screen_h = 1000}) {
    quiet();
    PT::SetIslandProgress(island);
    open();
    first_frame();
  }
  Camera& cam() { return *camera()->cameraRef.get(); }
  Transform& monster() { return camera()->Monsterfloating.get()->transform(); }
  AudioSource& travelSound() { return *camera()->Monsterfloating.get()->get_component<AudioSource>(); }
  SkyGradientController& sky() { return *world().find_first<SkyGradientController>(true); }
  World& world() { return t.world(); }
  // The moments some condition first held, relative to `t0`.
  double t0 = 0;
  // Starts the clock for at() and to(); call it right before the action being timed.
  void mark() { t0 = Time::now_d(); }
  double at() const { return Time::now_d() - t0; }
  void to(double s) {
    while (at() + 1e-9 < s) t.step(1);
  }
};

// Reads the controller's material, which the last but one test shows to be the renderer's own
// copy.
Color sky_color(SkyGradientController& s, const char* name) { return s.skyMat->get_color(name); }

}  // namespace

TEST(MapCamera, ArrowTravelFromIsland2ToIsland3) {
  Map m(1);
  ASSERT_FLOAT_EQ(m.cam().orthographic_size(), 4.6f);  // the menu's fitting of a 2.17 screen
  m.cam().set_orthographic_size(5.0f);                // the timeline assumes the authored 5
  m.travelSound().set_volume(0.0f);                   // an earlier fade to silence
  EXPECT_FLOAT_EQ(m.camera()->cachedAudioVolumeLevel, 1.0f);
  EXPECT_FLOAT_EQ(m.camera()->zoomOutAmount, 10.0f);
  // Kept from before the trip, because the monster's later heights are checked relative to it.
  const Vec3 m0 = m.monster().local_position();
  LetterIsland* target = m.island(2);
  // -1 means not called yet, a value that no moment after the mark can have.
  double calledAt = -1;
  int progressAtCall = -1;
  audio().clear_record();
  m.mark();
  // The camera sets off at 1.4 s and travels for the given 1.5 s, so it arrives at 2.9. The
  // callback comes halfway, at 1.4 + 0.75 = 2.15. The +1 is the direction of travel.
  m.camera()->start_routine(m.camera()->MoveToIsland(
      target, [&](LetterIsland* i) { calledAt = m.at(); progressAtCall = PT::GetIslandProgress(); EXPECT_EQ(i, target); },
      +1, 1.5f, false));
  // 0: the monster rides with the camera; the whoosh plays at the cached volume.
  EXPECT_EQ(m.monster().parent(), &m.camera()->transform());
  EXPECT_TRUE(m.travelSound().is_playing());
  EXPECT_EQ(m.travelSound().clip()->name(), "Whoosh");
  EXPECT_FLOAT_EQ(m.travelSound().volume(), 1.0f);
  m.to(0.4);
  EXPECT_NEAR(m.monster().local_position().y, m0.y + 1, 1e-4);
  // The frame before and the frame itself pin the start of the sky's blend, well ahead of the
  // camera's departure at 1.4 s.
  m.to(0.9 - 1.0 / 60);
  EXPECT_FALSE(m.sky().canBlend);
  m.to(0.9);
  EXPECT_TRUE(m.sky().canBlend);
  EXPECT_EQ(m.sky().skyIndex, 2);
  // By departure the zoom-out is complete and the monster has drifted to the side away from the
  // direction of travel.
  m.to(1.4);
  EXPECT_NEAR(m.cam().orthographic_size(), 10.0f, 1e-3);
  EXPECT_NEAR(m.monster().local_position().x, -5.0f, 1e-4);
  m.to(2.0);
  EXPECT_NEAR(m.monster().local_position().y, m0.y, 1e-4);
  m.to(2.15);
  EXPECT_NEAR(calledAt, 2.15, 1.0 / 60);
  EXPECT_EQ(progressAtCall, 1);  // stored after the callback
  EXPECT_EQ(PT::GetIslandProgress(), 2);
  m.to(2.4);
  EXPECT_NEAR(m.cam().orthographic_size(), 5.0f, 1e-3);
  // Checked up to two frames before and one frame after 2.85 s, so the sound must last almost
  // until the arrival and not just past the callback.
  m.to(2.85 - 2.0 / 60);
  EXPECT_TRUE(m.travelSound().is_playing());
  m.to(2.85 + 1.0 / 60);
  EXPECT_FALSE(m.travelSound().is_playing());
  m.to(2.9 - 1.0 / 60);
  // Exact comparison: one frame early the camera must still be short of 40, so the landing at 2.9
  // s is neither early nor approximate.
  EXPECT_NE(m.camera()->transform().position().x, 40.0f);
  m.to(2.9);
  const Vec3 p = m.camera()->transform().position();
  EXPECT_FLOAT_EQ(p.x, 40.0f);
  EXPECT_FLOAT_EQ(p.y, -0.4f);
  EXPECT_FLOAT_EQ(p.z, -10.0f);
  // The monster returns to its usual side a quarter of a second after the camera has stopped.
  m.to(3.15);
  EXPECT_NEAR(m.monster().local_position().x, m.camera()->localX, 1e-4);
}

TEST(MapCamera, TourTravelLeavesTheZoomToTheCaller) {
  Map m(4);
  m.cam().set_orthographic_size(10.0f);
  double calledAt = -1;
  m.mark();
  // The last argument leaves the zoom alone, and the 12 s travel stretches the same plan: callback
  // at 1.4 + 6 = 7.4, arrival at 1.4 + 12 = 13.4.
  m.camera()->start_routine(m.camera()->MoveToIsland(m.island(0), [&](LetterIsland*) { calledAt = m.at(); }, -1, 12.0f, true));
  double stoppedAt = -1;
  while (m.at() < 14.0) {
    m.t.step(1);
    // Checked on each frame, because a zoom that went out and came back would look unchanged at
    // the end.
    EXPECT_FLOAT_EQ(m.cam().orthographic_size(), 10.0f);
    if (stoppedAt < 0 && m.camera()->transform().position().x == 0.0f) stoppedAt = m.at();
  }
  EXPECT_NEAR(calledAt, 7.4, 1.0 / 60);
  EXPECT_NEAR(stoppedAt, 13.4, 1.0 / 60);
}

TEST(MapCamera, FocusStandsOnTheIslandAtDepthTenWithItsSky) {
  Map m(0);
  // Moves the camera off in all three axes, so that the depth of -10 below has to come from the
  // focus and not from the scene.
  m.camera()->transform().set_position({3, 3, -3});
  m.camera()->start_routine(m.camera()->FocusOnSavedIsland(0, m.island(3)));
  // No frame is stepped between the start and this check: the focus does its work before its first
  // wait, and the sky is set without a blend.
  EXPECT_EQ(m.camera()->transform().position(), (Vec3{60, 0.5f, -10}));
  SkyGradient* g = m.sky().SkyGradients[3].get();
  EXPECT_EQ(sky_color(m.sky(), "_color1"), g->topColor);
  EXPECT_EQ(sky_color(m.sky(), "_color2"), g->bottomColor);
}

TEST(MapCamera, TravelWithoutAnIslandEndsAtOnce) {
  Map m(0);
  bool called = false;
  const Vec3 p = m.camera()->transform().position();
  m.camera()->start_routine(m.camera()->MoveToIsland(nullptr, [&](LetterIsland*) { called = true; }, 1, 1.5f, false));
  // 240 frames are 4 s, longer than the whole trip with its 3.15 s, so a late move or callback
  // would be caught.
  m.t.step(240);
  EXPECT_FALSE(called);
  EXPECT_EQ(m.camera()->transform().position(), p);
  EXPECT_FALSE(m.travelSound().is_playing());
  EXPECT_EQ(m.t.log().count("Travel skipped: no island, camera or monster to move"), 1);
}

TEST(Sky, BlendCoversItsFractionEachFrameAndStopsOnTheFirstTimer) {
  Map m(0);
  SkyGradientController& s = m.sky();
  const Color top0 = sky_color(s, "_color1");
  const Color target = s.SkyGradients[2].get()->topColor;
  m.mark();
  s.BlendSkyGradient(m.island(2), true);
  m.t.step(1);
  // A frame covers 2 * dt of the gap that remains, here 1/30. The colour therefore slows as it
  // nears the target instead of moving at an even pace.
  const float f = 2.0f / 60.0f;
  EXPECT_NEAR(sky_color(s, "_color1").r, top0.r + (target.r - top0.r) * f, 1e-5);
  // A second blend 1 s later aims at its island at once and does not extend the first timer.
  m.to(1.0);
  s.BlendSkyGradient(m.island(4), true);
  EXPECT_EQ(s.skyIndex, 4);
  // The first blend's timer runs 4 s from the mark. Had the second call restarted it, blending
  // would last until 5.0.
  m.to(4.0 - 1.0 / 60);
  EXPECT_TRUE(s.canBlend);
  m.to(4.0);
  EXPECT_FALSE(s.canBlend);
  const Color a = sky_color(s, "_color1");
  m.t.step(30);
  EXPECT_EQ(sky_color(s, "_color1"), a);  // stopped where it was
  // After the change of target 180 frames remain. Each leaves 29/30 of the gap, so about 0.2
  // percent is left: close to the target, yet not equal to it.
  const float want = s.SkyGradients[4].get()->topColor.r;
  EXPECT_NEAR(a.r, want, 0.01f);
  EXPECT_NE(a.r, want);
}

TEST(Sky, BlendOverAFullFrameLandsOnTheTarget) {
  // Uses Menu directly, because Map fixes its own options. With a frame of 0.5 s the fraction 2 *
  // dt is exactly 1, so one step covers the whole gap.
  Menu m({.dt = 0.5});
  quiet();
  m.open();
  m.first_frame();
  SkyGradientController& s = *m.t.world().find_first<SkyGradientController>(true);
  s.BlendSkyGradient(m.island(1), true);
  m.t.step(1);
  EXPECT_EQ(s.skyMat->get_color("_color1"), s.SkyGradients[1].get()->topColor);
  EXPECT_EQ(s.skyMat->get_color("_color2"), s.SkyGradients[1].get()->bottomColor);
}

TEST(Sky, WritesTheRenderersOwnMaterialOnly) {
  Map m(0);
  SkyGradientController& s = m.sky();
  Renderer* r = s.object()->get_component<Renderer>();
  // Read before the change: the shared material can serve other renderers, so its colour has to be
  // the same afterwards.
  const Color shared = r->shared_material()->get_color("_color1");
  // With false the colours are set within the call, so no frame is stepped before the checks.
  s.BlendSkyGradient(m.island(4), false);
  EXPECT_EQ(s.skyMat, r->material());
  EXPECT_EQ(s.skyMat->get_color("_color1"), s.SkyGradients[4].get()->topColor);
  EXPECT_EQ(r->shared_material()->get_color("_color1"), shared);
}

TEST(Sky, UnknownIslandLeavesTheSkyAndLogsOnce) {
  Map m(0);
  SkyGradientController& s = m.sky();
  // Leaves gradients for islands 0 and 1, so island 3 lies beyond the list. The three calls below
  // cover that case at once and blended, and a null island.
  s.SkyGradients.resize(2);
  const Color c = sky_color(s, "_color1");
  s.BlendSkyGradient(m.island(3), false);
  s.BlendSkyGradient(m.island(3), true);
  s.BlendSkyGradient(nullptr, true);
  // Gives a wrongly started blend ten frames to show itself in the colour.
  m.t.step(10);
  EXPECT_EQ(sky_color(s, "_color1"), c);
  EXPECT_FALSE(s.canBlend);
  // One message covers the three refused calls, so repeated requests do not fill the log.
  EXPECT_EQ(m.t.log().count("Sky left unchanged: no sky gradient for the island"), 1);
}
