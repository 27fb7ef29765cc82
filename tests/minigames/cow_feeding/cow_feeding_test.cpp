// The cow feeding game on qaf's real scene (Island3_Game1), through the minigame harness: the food's
// rhythm and size, the cow's walks and meals, the ground taps, which tweens a tap stops, and the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "framework/GlobalManager.h"
#include "framework/gaf/GafClip.h"
#include "minigames/puzzle/cow_feeding/CowFeeding.h"
#include "support/end_screen.h"
#include "support/minigame_harness.h"

using namespace minigame_harness;

namespace {

constexpr double kFrame = 1.0 / 60;

struct Feeding {
  Minigame m;
  BaaGameController* game;
  CowController* cow;
  explicit Feeding(bool first_visit = false, const std::string& script = "")
      : m({.scene = "Island3_Game1", .letter = "qaf", .first_visit = first_visit, .script = script}),
        game(m.world().find_by_path("CowFeeding(Clone)/FeedingGame")->get_component<BaaGameController>()),
        cow(game->cowController.get()) {
    m.step();  // the game's first frame
  }
  double now() const { return eng::Time::now_d() - m.loaded_time(); }
  eng::Vec3 cow_at() const { return cow->transform().position(); }
  std::string seq() const { return cow->gafClip->movieClip->sequence_name(); }
  std::vector<FoodItem*> foods() const {
    std::vector<FoodItem*> out;
    for (eng::Transform* c : game->spawnPos->children())
      if (c->object()->active_self()) out.push_back(c->object()->get_component<FoodItem>());
    return out;
  }
  // A food of template k placed at p, as the game enables it.
  FoodItem* food(size_t k, eng::Vec2 p) {
    eng::Object* o = m.world().instantiate(*game->letters[k].get(), eng::InstantiateOptions::under(game->spawnPos.get()));
    FoodItem* f = o->get_component<FoodItem>();
    f->EnableItem();
    f->transform().set_position({p.x, p.y, 0});
    return f;
  }
  // A press and release at world point p.
  void tap_ground(eng::Vec2 p) {
    const eng::Vec3 px = eng::Camera::main()->world_to_screen({p.x, p.y, 0});
    m.play("+0 tap " + std::to_string(px.x) + " " + std::to_string(px.y) + "\n");
    m.step(3);
  }
};

}  // namespace

TEST(CowFeeding, FoodComesAtTwoSecondsThenEveryFiveGrowsAndShrinksAwayWithoutAnyInstruction) {
  Feeding c(true);
  std::vector<double> came;
  std::vector<eng::Handle<FoodItem>> seen;
  double grown = -1;
  for (int f = 0; f < 60 * 18; ++f) {
    c.m.step();
    for (FoodItem* food : c.foods()) {
      if (std::find(seen.begin(), seen.end(), eng::Handle<FoodItem>(food)) != seen.end()) continue;
      seen.emplace_back(food);
      came.push_back(c.now());
      const eng::Vec3 p = food->transform().position();
      EXPECT_GE(p.x, -6);
      EXPECT_LE(p.x, 6);
      EXPECT_GE(p.y, -2);
      EXPECT_LE(p.y, 1.5);
    }
    if (grown < 0 && !seen.empty() && seen[0] && seen[0]->transform().local_scale().x == 0.58f) grown = c.now();
    // 4 s after it came the first shrinks to nothing in 0.6 s and switches its collider off; it is
    // gone when the next comes, so the meadow holds no more than the food of the moment.
    if (f == 60 * 7 - 2) {
      ASSERT_TRUE(seen[0]);
      EXPECT_EQ(seen[0]->transform().local_scale().x, 0.0f);
      EXPECT_FALSE(seen[0]->object()->get_component<eng::Collider>()->enabled());
    }
  }
  ASSERT_EQ(came.size(), 4u);
  for (size_t k = 0; k < came.size(); ++k) EXPECT_NEAR(came[k], 2.0 + 5.0 * k, kFrame + 1e-6) << k;
  EXPECT_NEAR(grown - came[0], 0.6, 2 * kFrame);
  for (size_t k = 0; k + 1 < seen.size(); ++k) EXPECT_FALSE(seen[k]) << k;
  EXPECT_EQ(c.game->spawnPos->children().size(), 1u);
  // The game plays no instruction and marks nothing seen; the camera's fitter shows the chest.
  EXPECT_TRUE(c.m.calls("PlayMonsterInstruction").empty());
  EXPECT_TRUE(c.m.calls("SetScreenSeen").empty());
  const auto chest = c.m.calls("EnableChest");
  ASSERT_EQ(chest.size(), 1u);
  EXPECT_EQ(chest[0].args["distanceFromCamera"], 150);
}

TEST(CowFeeding, AFoodTapWalksTheCowSidewaysThenUpOrDownAndItEats) {
  struct Case {
    const char* name;
    eng::Vec2 offset;
    double sideways, vertical;
  };
  for (const Case k : {Case{"near", {1.5f, 1.0f}, 0.5, 0.5}, Case{"far", {5.0f, 3.2f}, 2, 2},
                       Case{"far sideways", {-4.0f, 0.5f}, 2, 0.5}}) {
    SCOPED_TRACE(k.name);
    Feeding c;
    const eng::Vec3 start = c.cow_at();
    const eng::Vec2 at{start.x + k.offset.x, start.y + k.offset.y};
    FoodItem* f = c.food(0, at);
    c.m.run_seconds(0.7);
    f->OnClicked();
    const double tapped = c.now();
    EXPECT_EQ(c.seq(), "Walk");
    EXPECT_FLOAT_EQ(c.cow->direction, k.offset.x > 0 ? -1.0f : 1.0f);
    c.m.run_seconds(k.sideways);
    EXPECT_NEAR(c.cow_at().x, at.x, 1e-3);
    EXPECT_NEAR(c.cow_at().y, start.y, 1e-3);
    ASSERT_TRUE(c.m.run_until("CollectToChest", k.vertical + 0.1));
    EXPECT_NEAR(c.cow_at().y, at.y, 1e-3);
    const auto trail = c.m.calls("CollectToChest");
    ASSERT_EQ(trail.size(), 1u);
    EXPECT_NEAR(c.m.since_load(trail[0]) - tapped, k.sideways + k.vertical, 2 * kFrame);
    EXPECT_NEAR(trail[0].args["x"].get<double>(), at.x + 0.5 * c.cow->direction, 1e-3);
    EXPECT_NEAR(trail[0].args["y"].get<double>(), at.y, 1e-3);
    EXPECT_EQ(trail[0].args["duration"], 2);
    EXPECT_FALSE(f->object()->active_self());
    EXPECT_EQ(c.seq(), "Eat");
    EXPECT_EQ(c.game->correctCounter, 1);
    c.m.run_seconds(1);
    EXPECT_EQ(c.seq(), "IdleAnimation");
    EXPECT_FALSE(c.cow->isEating);
  }
}

TEST(CowFeeding, GroundTapsNearTheEdgesOrAboveAndBelowTheMeadowDoNothing) {
  struct Case {
    const char* name;
    int edge;  // -1: x from the left screen edge, 1: from the right one, 0: x as given
    float x, y;
    bool walks;
  };
  for (const Case k : {Case{"left edge", -1, 0.8f, 0, false}, Case{"right edge", 1, -0.8f, 0, false},
                       Case{"above", 0, 0, 3.2f, false}, Case{"below", 0, 0, -3.2f, false},
                       Case{"open ground", 0, 2.0f, 1.0f, true}}) {
    SCOPED_TRACE(k.name);
    Feeding c;
    const float edge = k.edge == 0 ? 0 : eng::Camera::main()->viewport_to_world({k.edge < 0 ? 0.0f : 1.0f, 0.5f, 0}).x;
    const float x = edge + k.x;
    const eng::Vec3 start = c.cow_at();
    c.tap_ground({x, k.y});
    c.m.run_seconds(4.2);
    if (k.walks) {
      EXPECT_NEAR(c.cow_at().x, x, 1e-3);
      EXPECT_NEAR(c.cow_at().y, k.y, 1e-3);
      EXPECT_EQ(c.seq(), "IdleAnimation");
    } else {
      EXPECT_EQ(c.cow_at().x, start.x);
      EXPECT_EQ(c.cow_at().y, start.y);
    }
  }
}

TEST(CowFeeding, APressStopsTheGamesTweensOnlyAndAFrozenFoodCanStillBeEaten) {
  Feeding c;
  FoodItem* f = c.food(0, {4, 1});
  // A tween of the persistent hub runs on through the press.
  eng::Transform& hub = GlobalManager::Instance()->transform();
  const eng::Tween hub_tween = eng::tweens().move(hub, hub.position() + eng::Vec3{0, 0, 1}, 60);
  c.m.run_seconds(4.45);  // the food is shrinking (past the in-back easing's wind-up)
  const float shrinking = f->transform().local_scale().x;
  ASSERT_GT(shrinking, 0.0f);
  ASSERT_LT(shrinking, 0.58f);
  c.tap_ground({-2, -1});
  const float frozen = f->transform().local_scale().x;
  c.m.run_seconds(2);
  EXPECT_EQ(f->transform().local_scale().x, frozen);
  EXPECT_TRUE(hub_tween.alive());
  EXPECT_TRUE(f->object()->get_component<eng::Collider>()->enabled());
  f->OnClicked();
  EXPECT_TRUE(c.m.run_until("CollectToChest", 5));
  EXPECT_FALSE(f->object()->active_self());
}

// However a food's grow or shrink ended, what the child sees is what can be tapped: a food left
// with nothing to see has its collider off and is gone when the next comes; one left in sight can
// be tapped, and shrinks away 4 s later.
TEST(CowFeeding, AFoodsColliderFollowsWhatIsLeftOfItHoweverItsTweenEnded) {
  struct Case {
    const char* name;
    double wait;      // seconds from the food's coming to a ground tap (< 0: no tap)
    bool cow_busy;    // the food is tapped at 3.9 s while the cow eats another
    bool in_sight;    // what is left of it 1 s after the tap (or at 5 s)
  };
  for (const Case k : {Case{"grow stopped as it comes", 0, false, false},
                       Case{"shrink stopped at its very end", 4.58, false, false},
                       Case{"shrink stopped half-way", 4.45, false, true},
                       Case{"tapped while the cow eats, then hidden", -1, true, false}}) {
    SCOPED_TRACE(k.name);
    Feeding c;
    c.m.run_seconds(1.0);  // clear of the game's own food, which comes at 2 s
    if (k.cow_busy) {
      FoodItem* other = c.food(1, {c.cow_at().x + 5, c.cow_at().y + 3});
      c.m.run_seconds(0.7);
      other->OnClicked();  // the cow walks 4 s to it and eats
    }
    const double came = c.now();
    FoodItem* f = c.food(0, {4, 1});
    const eng::Handle<FoodItem> food(f);
    if (k.wait >= 0) {
      c.m.run_seconds(k.wait);
      c.tap_ground({-2, -1});
      c.m.run_seconds(1);
    } else {
      c.m.run_seconds(3.9 - (c.now() - came));
      f->OnClicked();
      c.m.run_seconds(1.2);  // hidden at 4.6 s, the tap's collider reset due at 4.9 s
    }
    // A food may already be cleared away once nothing is left of it; one in sight must still be there.
    if (FoodItem* left = food.get()) {
      const float scale = left->transform().local_scale().x;
      EXPECT_EQ(left->object()->get_component<eng::Collider>()->enabled(), k.in_sight) << "scale " << scale;
      EXPECT_EQ(scale > 0.2f, k.in_sight) << "scale " << scale;
    } else {
      EXPECT_FALSE(k.in_sight) << "cleared while in sight";
    }
    if (k.in_sight && food) {
      c.m.run_seconds(4.7);
      ASSERT_TRUE(food) << "cleared before it was hidden";
      EXPECT_EQ(food->transform().local_scale().x, 0.0f);
      EXPECT_FALSE(food->object()->get_component<eng::Collider>()->enabled());
    }
    c.m.run_seconds(5.1);
    EXPECT_FALSE(food) << "still on the meadow";
  }
}

// A child leaves the cow alone, taps bare ground just as a food comes (its growth stops before it
// shows) and again as that food shrinks away; playing right after still wins on every deal, and
// the food spot holds no more than the food in play.
TEST(CowFeeding, GroundTapsAfterALongIdleLeaveTheGameWinnable) {
  for (const uint64_t seed : {1, 2, 3}) {
    SCOPED_TRACE(seed);
    Minigame m({.scene = "Island3_Game1",
                .letter = "qaf",
                .seed = seed,
                .script = "@167.026 tap 197.1 793.2\n@171.151 tap 719.8 272.2\n@173.151 up\n" +
                          winning_script("Island3_Game1", "qaf")});
    eng::Transform& spot = m.world().find_by_path("CowFeeding(Clone)/FoodSpot")->transform();
    size_t most = 0;
    for (double t = 0; t < 173.2 + 90 && m.calls("ShowEndScreen").empty(); t += 1) {
      m.run_until("ShowEndScreen", 1);
      most = std::max(most, spot.children().size());
    }
    EXPECT_EQ(m.calls("ShowEndScreen").size(), 1u);
    EXPECT_LE(most, 3u);
  }
}

TEST(CowFeeding, AFetchedFoodIsNotHiddenAndOtherTapsWaitUntilTheCowHasEaten) {
  Feeding c;
  const eng::Vec3 start = c.cow_at();
  FoodItem* first = c.food(0, {start.x + 5, start.y + 3});
  c.m.run_seconds(3);
  FoodItem* second = c.food(1, {start.x - 2, start.y + 1});
  first->OnClicked();
  c.m.run_seconds(2);  // the first's hide time passes on the way
  EXPECT_EQ(first->transform().local_scale().x, 0.58f);
  second->OnClicked();
  c.tap_ground({0, 0});
  EXPECT_EQ(c.cow->target.get(), first);
  ASSERT_TRUE(c.m.run_until("CollectToChest", 3));
  second->OnClicked();  // while it eats
  c.m.run_seconds(2);
  EXPECT_EQ(c.m.calls("CollectToChest").size(), 1u);
  EXPECT_NEAR(c.cow_at().x, first->transform().position().x, 1e-3);
  EXPECT_FALSE(c.cow->isEating);
}

TEST(CowFeeding, AFoodWithAWrongLetterIsReportedWrongAndNotCounted) {
  Feeding c;
  const eng::Vec3 start = c.cow_at();
  // Every food of the scene carries the letter; one from a template marked wrong is made here.
  FoodItem* f = c.food(0, {start.x + 1, start.y + 1});
  f->isCorrect = false;
  c.m.run_seconds(0.7);
  f->OnClicked();
  ASSERT_TRUE(c.m.run_until("OnIncorrect", 2));
  EXPECT_EQ(c.m.calls("OnIncorrect")[0].args["damage"], 1);
  EXPECT_FALSE(f->object()->active_self());
  c.m.run_seconds(1.0);
  EXPECT_EQ(c.seq(), "ReactWrong");
  c.m.run_seconds(1.0);
  EXPECT_EQ(c.seq(), "IdleAnimation");
  EXPECT_TRUE(c.m.calls("CollectToChest").empty());
  EXPECT_EQ(c.game->correctCounter, 0);
}

TEST(CowFeeding, TheTwelfthRightFoodEndsTheScreenAndOnlyGroundTapsWalkAfterIt) {
  Feeding c;
  eng::AudioSource* music = eng::Camera::main()->object()->get_component<eng::AudioSource>();
  ASSERT_TRUE(music && music->is_playing() && !music->mute());
  c.game->correctCounter = 11;
  const eng::Vec3 start = c.cow_at();
  FoodItem* f = c.food(0, {start.x + 1, start.y + 1});
  c.m.run_seconds(0.7);
  f->OnClicked();
  ASSERT_TRUE(c.m.run_until("CollectToChest", 2));
  const double won = c.now();
  EXPECT_TRUE(c.game->gameCompleted);
  EXPECT_TRUE(music->mute());
  EXPECT_FALSE(c.game->is_invoking("SpawnLetters"));
  c.m.run_seconds(1 + kFrame);
  EXPECT_NEAR(c.cow_at().x, 0, 1e-3);
  EXPECT_NEAR(c.cow_at().y, 0, 1e-3);
  ASSERT_TRUE(c.m.run_until("ShowEndScreen", 2));
  const auto end = c.m.calls("ShowEndScreen");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_NEAR(c.m.since_load(end[0]) - won, 2.0, kFrame + 1e-6);
  EXPECT_TRUE(support::shows_end_screen(end[0].args, {.playEndingSfx = true, .playSpeedEnding = true, .showMonster = true}));
  // After the win a food tap is ignored, a ground tap still walks the cow.
  FoodItem* late = c.food(0, {3, 1});
  c.m.run_seconds(0.7);
  late->OnClicked();
  c.m.step();
  EXPECT_FALSE(c.cow->isEating);
  c.tap_ground({-2, -1});
  c.m.run_seconds(1.2);
  EXPECT_NEAR(c.cow_at().x, -2, 1e-3);
  EXPECT_NEAR(c.cow_at().y, -1, 1e-3);
  EXPECT_EQ(c.m.calls("ShowEndScreen").size(), 1u);
}
