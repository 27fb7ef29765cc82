// The bubbles game on taa's real scene (Island2_Game1), through the minigame harness: the spawn
// schedule, the instruction hold, the answer draw on short lists, the taps and the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/GlobalManager.h"
#include "minigames/kits/effects/AnswerType.h"
#include "minigames/kits/thrown_letters/RaaGameManager.h"
#include "minigames/puzzle/bubbles/SpawnBubbles.h"
#include "support/minigame_harness.h"

using namespace minigame_harness;

namespace {

constexpr double kFrame = 1.0 / 60;

struct Bubbles {
  Minigame m;
  explicit Bubbles(bool first_visit = false, const std::string& letter = "taa",
                   const std::string& scene = "Island2_Game1")
      : m({.scene = scene, .letter = letter, .first_visit = first_visit}) {}
  SpawnBubbles& spawner() { return *m.world().find_all<SpawnBubbles>()[0]; }
  RaaGameManager& mgr() { return *RaaGameManager::Ins.get(); }
  double now() const { return eng::Time::now_d() - m.loaded_time(); }
  std::vector<eng::Object*> bubbles() {
    std::vector<eng::Object*> out;
    for (eng::Object* o : m.world().scene_roots())
      if (o->active_self() && !o->destroy_pending() && o->get_component<SelectBubble>()) out.push_back(o);
    return out;
  }
  static bool right(eng::Object* b) { return b->get_component<AnswerType>()->GetAnswerType() == TypeAnswer::True; }
  // Steps frame by frame for `seconds`, noting when each new bubble appeared and whether it is right.
  void watch(double seconds, std::vector<double>& at, std::vector<bool>& rights) {
    size_t seen = bubbles().size();
    for (int f = 0; f < seconds * 60; ++f) {
      m.step();
      auto now_out = bubbles();
      for (size_t k = seen; k < now_out.size(); ++k) {
        at.push_back(now());
        rights.push_back(right(now_out[k]));
      }
      seen = now_out.size();
    }
  }
  eng::Object* first(bool want_right) {
    for (eng::Object* b : bubbles())
      if (right(b) == want_right) return b;
    return nullptr;
  }
};

}  // namespace

TEST(Bubbles, RepeatVisitSpawnsFromTwoSecondsAndSwitchesToOneSecondOnTheSeventh) {
  Bubbles b;
  EXPECT_TRUE(b.m.calls("PlayMonsterInstruction").empty());
  std::vector<double> at;
  std::vector<bool> rights;
  b.watch(21, at, rights);
  const double rate = 2.0;  // the scene's SpawnRate
  ASSERT_GE(at.size(), 11u);
  for (int k = 0; k < 7; ++k) EXPECT_NEAR(at[k], 2.0 + rate * k, 2 * kFrame) << k;
  // The seventh spawn restarts the repetition: a 2 s pause, then every second.
  EXPECT_NEAR(at[7] - at[6], 2.0, 2 * kFrame);
  for (int k = 8; k < 11; ++k) EXPECT_NEAR(at[k] - at[k - 1], 1.0, 2 * kFrame) << k;
  EXPECT_TRUE(rights[0]);
  EXPECT_TRUE(rights[1]);
  EXPECT_FLOAT_EQ(b.spawner().SpawnRate, 1.0f);
  EXPECT_FALSE(b.spawner().IsallowSpawnRate);
}

TEST(Bubbles, NoneWhileTheInstructionPlaysAndTheFirstTwoAfterItAreRight) {
  Bubbles b(true);
  GlobalManager* g = GlobalManager::Instance();
  std::vector<double> at;
  std::vector<bool> rights;
  double instruction_end = -1;
  size_t seen = 0;
  for (int f = 0; f < 60 * 30; ++f) {
    b.m.step();
    if (g->tutorialPlaying) {
      EXPECT_EQ(b.bubbles().size(), 0u) << b.now();
    }
    if (instruction_end < 0 && !g->tutorialPlaying && b.now() > 1) instruction_end = b.now();
    auto all = b.bubbles();
    for (size_t k = seen; k < all.size(); ++k) {
      at.push_back(b.now());
      rights.push_back(Bubbles::right(all[k]));
    }
    seen = all.size();
  }
  ASSERT_EQ(b.m.calls("PlayMonsterInstruction").size() > 0, true);
  ASSERT_GT(instruction_end, 2.0);
  ASSERT_GE(at.size(), 3u);
  EXPECT_GE(at[0], instruction_end - 1e-6);
  // Skipped ticks were not counted: the first two after the instruction are still the right letter.
  EXPECT_TRUE(rights[0]);
  EXPECT_TRUE(rights[1]);
}

TEST(Bubbles, LaterBubblesAreRightAboutFiftyFivePercentOfTheTime) {
  Bubbles b;
  b.m.step(2);  // past the spawner's first frame
  SpawnBubbles& s = b.spawner();
  s.cancel_invoke();
  s.countEggs = 2;
  s.IsallowSpawnRate = false;  // the rate change would restart the repetition
  int right = 0;
  const int n = 3000;
  for (int k = 0; k < n; ++k) {
    s.EggSpawn();
    for (eng::Object* o : b.bubbles()) {
      right += Bubbles::right(o);
      b.m.world().destroy(o);
    }
    b.m.step();
  }
  EXPECT_NEAR(static_cast<double>(right) / n, 0.55, 0.025);
}

TEST(Bubbles, ShortTemplateListsNeverIndexPastTheEndNorDrawTheRightOneAsWrong) {
  // Templates named by index; the right one is the last. Our choice: wrong from [0, min(4, n - 1)).
  struct Case {
    int size;
    int max_wrong;  // the highest wrong index that may come up (-1: none)
    bool warns;
  };
  for (const Case& c : {Case{0, -1, true}, Case{1, -1, true}, Case{2, 0, false}, Case{4, 2, false},
                        Case{5, 3, false}, Case{7, 3, false}}) {
    SCOPED_TRACE(c.size);
    Bubbles b;
    b.m.step(2);  // past the spawner's first frame
    SpawnBubbles& s = b.spawner();
    s.cancel_invoke();
    eng::Object* right = s.LetterEggs.back().get();
    eng::Object* wrong = s.LetterEggs.front().get();
    s.LetterEggs.clear();
    for (int k = 0; k < c.size; ++k) {
      eng::Object* t = b.m.world().instantiate(k == c.size - 1 ? *right : *wrong);
      t->set_name("T" + std::to_string(k));
      t->set_active(false);
      s.LetterEggs.emplace_back(t);
    }
    s.countEggs = 2;
    s.IsallowSpawnRate = false;  // the rate change would restart the repetition
    int highest = -1, rights = 0, made = 0;
    for (int k = 0; k < 200; ++k) {
      s.EggSpawn();
      for (eng::Object* o : b.bubbles()) {
        ++made;
        if (Bubbles::right(o)) ++rights;
        else highest = std::max(highest, o->name()[1] - '0');
        b.m.world().destroy(o);
      }
      b.m.step();
    }
    EXPECT_EQ(made, c.size == 0 ? 0 : 200);
    EXPECT_EQ(highest, c.max_wrong);
    if (c.size == 1) {
      EXPECT_EQ(rights, 200);
    }
    int warned = 0;
    for (const eng::LogRecord& r : b.m.app().log().records) warned += r.text.rfind("SpawnBubbles:", 0) == 0;
    EXPECT_EQ(warned, c.warns ? 1 : 0);
  }
}

TEST(Bubbles, ABubbleGlidesAndGrowsAndATapWhileGlidingHidesItAtOnce) {
 {
  Bubbles b;
  b.m.run_seconds(2.0 + kFrame);
  auto out = b.bubbles();
  ASSERT_EQ(out.size(), 1u);
  eng::Handle<eng::Object> bubble(out[0]);
  const float full = b.spawner().LetterEggs.back()->transform().local_scale().x;
  EXPECT_NEAR(bubble->transform().local_scale().x, full / 10, full / 10);
  b.m.run_seconds(1.0);  // still gliding
  bubble->get_component<SelectBubble>()->OnClicked();
  EXPECT_FALSE(bubble->get_component<eng::Collider>()->enabled());
  EXPECT_FALSE(bubble->get_component<eng::SpriteRenderer>()->enabled());
  EXPECT_EQ(b.mgr().Score, 1);
  const auto trail = b.m.calls("CollectToChest");
  ASSERT_EQ(trail.size(), 1u);
  EXPECT_NEAR(trail[0].args["duration"].get<double>(), 2.44, 1e-6);
  b.m.run_seconds(0.9);
  EXPECT_TRUE(bubble.get());
  b.m.run_seconds(0.2);
  EXPECT_FALSE(bubble.get());
 }
  // A wrong one is reported and not counted.
  Bubbles w;
  w.m.step(2);
  w.spawner().cancel_invoke();
  w.spawner().countEggs = 2;
  eng::Object* wrong = nullptr;
  for (int k = 0; k < 50 && !wrong; ++k) {
    w.spawner().EggSpawn();
    wrong = w.first(false);
  }
  ASSERT_NE(wrong, nullptr);
  wrong->get_component<SelectBubble>()->OnClicked();
  EXPECT_EQ(w.m.calls("OnIncorrect").size(), 1u);
  EXPECT_EQ(w.mgr().Score, 0);
  EXPECT_TRUE(w.m.calls("CollectToChest").empty());
}

TEST(Bubbles, TheTwelfthRightPopStopsTheSpawnerAndBubblesOutStillCountWithoutASecondEnd) {
  Bubbles b;
  b.m.run_seconds(4.6);  // the first two bubbles are out, both right
  ASSERT_EQ(b.bubbles().size(), 2u);
  b.mgr().Score = 11;
  eng::Object* r = b.first(true);
  ASSERT_NE(r, nullptr);
  r->get_component<SelectBubble>()->OnClicked();
  const double won = b.now();
  EXPECT_FALSE(b.spawner().is_invoking("EggSpawn"));
  ASSERT_TRUE(b.m.run_until("ShowEndScreen", 3));
  EXPECT_NEAR(b.m.since_load(b.m.calls("ShowEndScreen")[0]) - won, 1.0, 2 * kFrame);
  // Nothing new comes; the bubble still out may be popped for a trail and a point.
  b.m.run_seconds(1.5);
  ASSERT_EQ(b.bubbles().size(), 1u);  // the popped one has gone
  eng::Object* late = b.bubbles()[0];
  late->get_component<SelectBubble>()->OnClicked();
  EXPECT_EQ(b.mgr().Score, 13);
  EXPECT_EQ(b.m.calls("CollectToChest").size(), 2u);
  b.m.run_seconds(2);
  EXPECT_EQ(b.m.calls("ShowEndScreen").size(), 1u);
}
