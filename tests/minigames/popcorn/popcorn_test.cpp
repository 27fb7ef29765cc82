// The popcorn game on raa's real scene (Island1_Game1), through the minigame harness: the spawn
// schedule, a piece's flight and fall, the taps and the end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/vector_player.h"
#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "minigames/kits/effects/AnswerType.h"
#include "minigames/kits/thrown_letters/RaaGameManager.h"
#include "minigames/kits/thrown_letters/SoundManagerRaa.h"
#include "minigames/puzzle/popcorn/FallingCorn.h"
#include "minigames/puzzle/popcorn/SpawnCornSeeds.h"
#include "support/end_screen.h"
#include "support/minigame_harness.h"

using namespace minigame_harness;

namespace {

constexpr double kFrame = 1.0 / 60;
// Two hundred taps 0.4 s apart make about 80 s of play, within the 120 s that the winning test
// allows.
const char* kWin = "+0 repeat 200 0.4 tap-object Letter*@*/raa_*\n";

struct Popcorn {
  Minigame m;
  explicit Popcorn(bool first_visit = false, const std::string& script = "")
      : m({.scene = "Island1_Game1", .letter = "raa", .first_visit = first_visit, .script = script}) {}
  // Goes through the registered instance, so it is valid once the scene's manager has registered
  // itself.
  RaaGameManager& mgr() { return *RaaGameManager::Ins.get(); }
  SpawnCornSeeds& spawner() { return *m.world().find_first<SpawnCornSeeds>(); }
  // Seconds since the scene loaded, the same zero as the harness's since_load, so the two can be
  // subtracted from each other.
  double now() const { return eng::Time::now_d() - m.loaded_time(); }
  // The live pieces, active or not.
  std::vector<FallingCorn*> pieces() {
    // Kept in the order of the scene's roots, where new objects come last. Objects whose handles
    // are released are on their way out and are left out.
    std::vector<FallingCorn*> out;
    for (eng::Object* r : m.world().scene_roots())
      if (r->name() == "Letter(Clone)" && !r->handles_released())
        if (FallingCorn* c = r->get_component<FallingCorn>()) out.push_back(c);
    return out;
  }
  static bool right(const FallingCorn* c) {
    return c->object()->get_component<AnswerType>()->GetAnswerType() == TypeAnswer::True;
  }
  // Times (from the load) of the scheduled spawns, and whether each was right.
  void watch(double seconds, std::vector<double>& at, std::vector<bool>& rightness) {
    // The counter moves with the scheduled spawns, which is how they are told apart from follow-up
    // pieces.
    int seen = spawner().countEggs;
    size_t known = pieces().size();
    for (int f = 0; f < seconds * 60; ++f) {
      m.step();
      const auto now_pieces = pieces();
      if (spawner().countEggs != seen) {
        seen = spawner().countEggs;
        at.push_back(now());
        // The scheduled item is the first new one (follow-ups come 0.5 s later).
        rightness.push_back(now_pieces.size() > known && right(now_pieces[known]));
      }
      // Updated in each frame, not just at spawns, so that follow-ups and removed pieces do not
      // shift the index at which the next scheduled piece is looked up.
      known = now_pieces.size();
    }
  }
};

}  // namespace

TEST(Popcorn, SpawnScheduleOnARepeatAndAFirstVisit) {
  for (bool first : {false, true}) {
    SCOPED_TRACE(first ? "first visit" : "repeat visit");
    Popcorn p(first);
    const float rate = p.spawner().SpawnRate;
    std::vector<double> at;
    std::vector<bool> rightness;
    // A first visit starts 2.5 s later, so it is watched two seconds longer to collect enough
    // spawns.
    p.watch(first ? 26 : 24, at, rightness);
    ASSERT_GE(at.size(), 10u);
    EXPECT_NEAR(at[0], first ? 4.5 : 2.0, kFrame + 1e-6);
    // The first seven spawns are the starting rate apart, which gives six gaps. The next gap is a
    // single one of 2 s, and after it the gaps are 1.7 s.
    for (size_t k = 1; k < 7; ++k) EXPECT_NEAR(at[k] - at[k - 1], rate, kFrame + 1e-6) << k;
    EXPECT_NEAR(at[7] - at[6], 2.0, kFrame + 1e-6);  // the rate change waits a fresh 2 s, once
    for (size_t k = 8; k < at.size(); ++k) EXPECT_NEAR(at[k] - at[k - 1], 1.7, kFrame + 1e-6) << k;
    EXPECT_TRUE(rightness[0]);
    EXPECT_TRUE(rightness[1]);
    // The spoken instruction belongs to the first visit, while the chest is enabled once on both
    // kinds of visit.
    EXPECT_EQ(p.m.calls("PlayMonsterInstruction").size(), first ? 1u : 0u);
    const auto chest = p.m.calls("EnableChest");
    ASSERT_EQ(chest.size(), 1u);
    EXPECT_EQ(chest[0].args["distanceFromCamera"], 100);
    EXPECT_EQ(chest[0].args["orderInLayer"], 10);
  }
}

TEST(Popcorn, LaterSpawnsAreRightAboutFiftyFivePercentOfTheTime) {
  Popcorn p;
  p.m.step();
  SpawnCornSeeds& s = p.spawner();
  // The first two pieces are right by rule and would tilt the share.
  s.countEggs = 2;  // past the two sure ones
  int right = 0;
  const int n = 4000;
  for (int k = 0; k < n; ++k) {
    s.EggSpawn();
    // New roots are added at the end, so the last one is the piece just made. It is destroyed in
    // each round to keep thousands of pieces from piling up.
    eng::Object* made = p.m.world().scene_roots().back();
    ASSERT_EQ(made->name(), "Letter(Clone)");
    if (Popcorn::right(made->get_component<FallingCorn>())) ++right;
    p.m.world().destroy(made);
  }
  // The margin allows 2120 to 2280 right pieces out of 4000. One standard deviation at 55 percent
  // is about 31 pieces.
  EXPECT_NEAR(static_cast<double>(right) / n, 0.55, 0.02);
}

TEST(Popcorn, APieceFliesForASecondThenPopsAndFalls) {
  Popcorn p;
  // The first spawn on a repeat visit comes at 2 s; two more frames make sure that it has happened
  // while the flight has barely begun.
  p.m.run_seconds(2.0 + 2 * kFrame);
  const auto first = p.pieces();
  ASSERT_EQ(first.size(), 1u);
  FallingCorn& c = *first[0];
  const eng::Vec3 full = c.OrigenalScale;
  // A piece flies at two thirds of its full size and grows to the full size after landing.
  EXPECT_NEAR(c.transform().local_scale().x, full.x / 1.5f, 1e-4);
  ASSERT_NE(c.FirstPoint.get(), nullptr);
  // Copied before the flight so that the arrival is compared with the point chosen at the start.
  const eng::Vec2 landing = c.FirstPoint->position().xy();
  const float start_y = c.transform().position().y;
  float top = start_y;
  while (!c.finishshoot) {
    p.m.step();
    top = std::max(top, c.transform().position().y);
  }
  EXPECT_GT(top, std::max(start_y, landing.y) + 0.5f);  // an arc, not a straight line
  EXPECT_LT(eng::distance(c.transform().position().xy(), landing), 0.3f);
  EXPECT_NEAR(c.transform().euler_angles().z, 0, 1e-3);
  p.m.run_seconds(0.5);
  EXPECT_NEAR(c.transform().local_scale().x, full.x, 1e-4);
  EXPECT_LT(c.rigidbody->velocity().y, 0);  // pushed down and falling
}

TEST(Popcorn, AFallenPieceBelowTheScreenIsRemoved) {
  Popcorn p;
  // Spawned at 2 s and about a second in flight, the first piece has popped by now.
  p.m.run_seconds(3.5);
  const auto popped = p.pieces();
  ASSERT_FALSE(popped.empty());
  ASSERT_TRUE(popped[0]->finishshoot);
  // A handle gives null once its object is destroyed, so it can be asked after the removal where a
  // plain pointer could not.
  eng::Handle<FallingCorn> h(popped[0]);
  // The screen's lower edge is at -5. The piece is put half a unit beyond the distance below it at
  // which pieces are removed.
  popped[0]->transform().set_position({0, -5 - FallingCorn::kBelowScreen - 0.5f, 0});
  p.m.step(2);
  EXPECT_FALSE(h.get());
}

TEST(Popcorn, RightAndWrongTaps) {
  Popcorn p;
  p.m.run_seconds(2.0 + 2 * kFrame);
  FallingCorn* right = p.pieces().at(0);  // the first piece is always right
  ASSERT_TRUE(Popcorn::right(right));
  eng::Handle<FallingCorn> gone(right);
  right->object()->get_component<SelectCorn>()->OnClicked();  // during its flight
  EXPECT_EQ(p.mgr().Score, 1);
  ASSERT_EQ(p.m.calls("CollectToChest").size(), 1u);
  EXPECT_NEAR(p.m.calls("CollectToChest")[0].args["duration"].get<double>(), 2.44, 1e-6);
  // The collider and the picture go off at once, so the piece can be neither hit again nor seen,
  // but the object lives on for about a second before it is destroyed.
  EXPECT_FALSE(right->object()->get_component<eng::Collider>()->enabled());
  EXPECT_FALSE(right->object()->get_component<eng::SpriteRenderer>()->enabled());
  p.m.run_seconds(1.0 + kFrame);
  EXPECT_FALSE(gone.get());
  // A wrong piece, made from a wrong template where the right one was.
  SpawnCornSeeds& s = p.spawner();
  // The front template is a wrong letter and the back one is right, which the winning test uses
  // for its late piece.
  eng::Object* wrong = p.m.world().instantiate(*s.LetterEggs.front().get(), eng::InstantiateOptions::at({0, 0, 0}));
  wrong->set_active(true);
  p.m.step();
  wrong->get_component<SelectCorn>()->OnClicked();
  EXPECT_EQ(p.mgr().Score, 1);
  ASSERT_EQ(p.m.calls("OnIncorrect").size(), 1u);
  EXPECT_EQ(p.m.calls("OnIncorrect")[0].args["damage"], 1);
  EXPECT_EQ(p.m.calls("CollectToChest").size(), 1u);
}

TEST(Popcorn, TheTwelfthRightTapEndsTheGameOnce) {
  Popcorn p(false, kWin);
  int stops = 0;
  // Adds up the values passed, so the later 1 stands for a single stop with the value 1; another
  // stop with that value would make it 2.
  p.mgr().OnStopGame.add([&](int v) { stops += v; });
  eng::Object* racoon = p.mgr().Racoon.get();
  ASSERT_NE(racoon, nullptr);
  const float y0 = racoon->transform().position().y;
  eng::AudioSource* music = SoundManagerRaa::Ins->ASBackeGroundMusic.get();
  ASSERT_TRUE(music && music->is_playing());
  // Ends on the twelfth point or after 120 s. The score is asserted next, so running out of time
  // shows as a failure there.
  for (int f = 0; f < 60 * 120 && p.mgr().Score < 12; ++f) p.m.step();
  ASSERT_EQ(p.mgr().Score, 12);
  const double won = p.now();
  EXPECT_EQ(stops, 1);
  EXPECT_TRUE(p.m.app().log().contains("12"));
  EXPECT_FALSE(music->is_playing());
  for (FallingCorn* c : p.pieces()) EXPECT_FALSE(c->object()->active_self());
  // The raccoon is raised by 1 / 2.75, about 0.36 units, for its dance.
  EXPECT_NEAR(racoon->transform().position().y - y0, 1 / 2.75f, 1e-4);
  EXPECT_EQ(racoon->get_component<eng::VectorAnimationPlayer>()->sequence_name(), "Dance");
  const int spawned = p.spawner().countEggs;
  ASSERT_TRUE(p.m.run_until("ShowEndScreen", 2));
  const auto end = p.m.calls("ShowEndScreen");
  ASSERT_EQ(end.size(), 1u);
  // The end screen follows the winning tap by one second, to within one frame.
  EXPECT_NEAR(p.m.since_load(end[0]) - won, 1.0, kFrame + 1e-6);
  EXPECT_TRUE(support::shows_end_screen(end[0].args, {.playEndingSfx = true, .playSpeedEnding = true, .showMonster = true}));
  // Spawning stopped; a later right piece (a follow-up made after the win) still scores and
  // sends its trail, without a second end.
  EXPECT_EQ(p.spawner().countEggs, spawned);
  SpawnCornSeeds& s = p.spawner();
  eng::Object* late = p.m.world().instantiate(*s.LetterEggs.back().get(), eng::InstantiateOptions::at({0, 0, 0}));
  late->set_active(true);
  p.m.step();
  EXPECT_TRUE(late->active_self());
  const size_t trails = p.m.calls("CollectToChest").size();
  late->get_component<SelectCorn>()->OnClicked();
  // Asks for the end directly as well, so that the count of 1 below covers both the late tap and a
  // repeated request.
  p.mgr().ShowEndScreen();
  p.m.run_seconds(2);
  EXPECT_EQ(p.mgr().Score, 13);
  EXPECT_EQ(p.m.calls("CollectToChest").size(), trails + 1);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(p.m.calls("ShowEndScreen").size(), 1u);
}

TEST(Popcorn, ASecondManagerStaysUnregisteredAndTheRaccoonStandsAtTheRightEdge) {
  Popcorn p;
  RaaGameManager* first = RaaGameManager::Ins.get();
  ASSERT_NE(first, nullptr);
  eng::Object* extra = p.m.world().create_object("ExtraManager");
  extra->add_component<RaaGameManager>();
  EXPECT_EQ(RaaGameManager::Ins.get(), first);
  EXPECT_EQ(p.m.app().log().count("More than one RaaGameManager in the scene: ExtraManager stays unregistered"), 1);
  EXPECT_FALSE(extra->persistent());
  // The registered one placed its raccoon fully on screen at the right edge.
  eng::Object* racoon = first->Racoon.get();
  const eng::Bounds b = racoon->get_component<eng::VectorAnimationPlayer>()->bounds();
  // Half the view's height is 5, so at 16:9 its right edge is at about 8.89. The raccoon's right
  // side must lie between 7.89 and that edge.
  const float right_edge = 5.0f * 16 / 9;
  EXPECT_LT(b.max.x, right_edge);
  EXPECT_GT(b.max.x, right_edge - 1);
}

TEST(Popcorn, AnEmptyListSpawnsNothingWithOneWarning) {
  struct Case {
    const char* list;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*empty)(SpawnCornSeeds&);
  };
  const Case cases[] = {{"LetterEggs", [](SpawnCornSeeds& s) { s.LetterEggs.clear(); }},
                        {"endPos1", [](SpawnCornSeeds& s) { s.endPos1.clear(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    Popcorn p;
    p.m.step();
    SpawnCornSeeds& s = p.spawner();
    c.empty(s);
    s.EggSpawn();
    // The second call has to spawn nothing as well, but without repeating the warning, which is
    // counted as exactly 1.
    s.EggSpawn();
    EXPECT_TRUE(p.pieces().empty());
    EXPECT_EQ(p.m.app().log().count(std::string("SpawnCornSeeds: ") + c.list + " is empty; nothing spawns"), 1);
  }
}
