// The fish family under the real hub: spawning and its forced letters, the demonstration, the bite's
// moments, the win, the screen fitting, the skip mend, bad data, and the derived classes' slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "minigames/kits/effects/CharacterFloating.h"
#include "minigames/kits/fish/FishController.h"
#include "minigames/kits/fish/FishGameController.h"
#include "minigames/kits/fish/FishItem.h"
#include "minigames/kits/fish/FishSpawnDirection.h"
#include "game/game_registry.h"
#include "support/probes.h"
#include "tests/minigames/kits/hub_calls.h"
#include "support/end_screen.h"

using nlohmann::json;

namespace {

constexpr double kFrame = lesson_fixture::kFrame;

// Derived classes overriding every slot: each notes its call and runs the base.
class TestFishGame : public FishGameController {
  ENG_COMPONENT(TestFishGame, FishGameController)
 public:
  // In these one-line overrides the comma runs the note first, so the journal holds a call before
  // the calls its base makes in turn.
  void FixScreenRatio() override { probes::note("FixScreenRatio"), Super::FixScreenRatio(); }
  void OnItemClicked(FishItem* i) override { probes::note("OnItemClicked"), Super::OnItemClicked(i); }
  void on_first_frame() override { probes::note("game.first"), Super::on_first_frame(); }
  void on_create() override { probes::note("game.create"), Super::on_create(); }
  void SpawnLetters() override { probes::note("SpawnLetters"), Super::SpawnLetters(); }
  void CheckGameCompletion() override { probes::note("CheckGameCompletion"), Super::CheckGameCompletion(); }
  void ShowEndScreen() override { probes::note("ShowEndScreen"), Super::ShowEndScreen(); }
};
class TestEater : public FishController {
  ENG_COMPONENT(TestEater, FishController)
 public:
  void on_first_frame() override { probes::note("eater.first"), Super::on_first_frame(); }
  void CheckDirection(eng::Vec2 p) override { probes::note("CheckDirection"), Super::CheckDirection(p); }
  void MoveToPoint(bool s, FishItem* i) override { probes::note("MoveToPoint"), Super::MoveToPoint(s, i); }
  void MovePlayer(bool s, eng::Vec2 p, bool e) override { probes::note("MovePlayer"), Super::MovePlayer(s, p, e); }
  void OnTargetReached(bool e) override { probes::note("OnTargetReached"), Super::OnTargetReached(e); }
  // This override is not a coroutine: it notes the call at once and hands the base's routine back
  // to whoever starts it.
  eng::Routine EatingProcess() override {
    probes::note("EatingProcess");
    return Super::EatingProcess();
  }
  void ScaleUpPlayer() override { probes::note("ScaleUpPlayer"), Super::ScaleUpPlayer(); }
  void ScaleDownPlayer() override { probes::note("ScaleDownPlayer"), Super::ScaleDownPlayer(); }
  // Leaves no note, since one for each frame would flood the journal.
  void update() override { Super::update(); }
  void PointAndMove() override { probes::note("PointAndMove"), Super::PointAndMove(); }
};
class TestLetter : public FishItem {
  ENG_COMPONENT(TestLetter, FishItem)
 public:
  void DisableItem() override { probes::note("DisableItem"), Super::DisableItem(); }
  void EnableItem() override { probes::note("EnableItem"), Super::EnableItem(); }
  void on_pointer_tap() override { probes::note("tap"), Super::on_pointer_tap(); }
  void OnClicked() override { probes::note("OnClicked"), Super::OnClicked(); }
  void on_create() override { probes::note("letter.create"), Super::on_create(); }
  void ResetCollider() override { probes::note("ResetCollider"), Super::ResetCollider(); }
  // Runs every frame, so only the first call of each letter is noted; PlayAnimation below does the
  // same with played_.
  void update() override {
    if (!seen_) probes::note("letter.update");
    seen_ = true;
    Super::update();
  }
  void PlayAnimation() override {
    if (!played_) probes::note("PlayAnimation");
    played_ = true;
    Super::PlayAnimation();
  }

 private:
  bool seen_ = false, played_ = false;
};

void register_test_fish(eng::Registry& r) {
  r.add<TestFishGame>();
  r.add<TestEater>();
  r.add<TestLetter>();
}

struct Options {
  bool firstVisit = false;
  bool derived = false;
  int w = 1920, h = 1080;
  int letters = 3;   // templates: the right one, then wrong ones
  int points = 2;    // spawn points: left, right, left, right ...
  json game = json::object();
  uint64_t seed = 1;
};

// Builds a complete fish scene from the Options, opens it behind the hub and keeps a record of the
// letters it creates. Tests that read spawned or wrongRun have to advance with step, until or
// when, because stepping t directly records nothing.
struct Fish : hub_calls::Screen {
  FishGameController* game = nullptr;
  FishController* eater = nullptr;
  double real0 = 0;

  explicit Fish(Options o = {})
      : Screen(SceneName::Game1, {.seed = o.seed, .screen_w = o.w, .screen_h = o.h, .types = {probes::register_probes, register_test_fish}}) {
    // The sounds and the timeline are registered before the scene is opened, as its components
    // refer to them by path.
    for (const char* s : {"Ok", "No", "Eat", "Swim", "Grow", "Shrink", "Letter"})
      t.add_resource(std::string("Sfx/") + s, "audio", R"({"length": 0.3})");
    t.add_resource("Sfx/Talk", "audio", R"({"length": 3})");
    t.add_resource("Sfx/Loop", "audio", R"({"length": 4})");
    t.add_resource("Fx/Fish", "vector",
                   R"({"frame_count": 40, "sequences": [{"name": "FishSwim", "first": 1, "last": 10}, {"name": "Eat", "first": 11, "last": 20},
                       {"name": "Satisfied", "first": 21, "last": 30}, {"name": "Reject", "first": 31, "last": 40}]})");
    lesson_fixture::Builder b;
    const int cam = lesson_fixture::camera(b);
    b.comp(cam, "AudioSource", {{"clip", b.asset("Sfx/Loop")}, {"loop", true}, {"play_on_awake", true}});
    const int bubbles = b.obj("Bubbles", 0);
    const int bubbleSrc = b.comp(bubbles, "AudioSource", {{"clip", b.asset("Sfx/Loop")}, {"loop", true}, {"play_on_awake", true}});
    const int blast = b.obj("Blast", 0, {{"active", false}});
    const int wrong = b.obj("WrongEffect", 0, {{"active", false}});
    const int eaterObj = b.obj("Eater", 0, {{"transform", b.at(0, 0)}});
    b.comp(eaterObj, "AudioSource", {{"play_on_awake", false}});
    const int art = b.obj("EaterArt", eaterObj);
    const int player = b.comp(art, "VectorAnimationPlayer", {{"timeline", b.asset("Fx/Fish")}, {"sequence", "FishSwim"}});
    const int gaf = b.comp(art, "GafClip", {{"movieClip", b.ref(player)}});
    b.comp(art, "CharacterFloating", {{"amplitude", 0.2}, {"speed", 1}});
    const int swim = b.obj("SwimAudio", eaterObj);
    b.comp(swim, "AudioSource", {{"play_on_awake", false}});
    // The mouth lies at x -1, on the left: the eater faces left as long as its x scale is
    // positive.
    const int mouth = b.obj("Mouth", eaterObj, {{"transform", b.at(-1, 0)}});
    const int eaterComp = b.comp(eaterObj, o.derived ? "TestEater" : "FishController",
                             {{"gafClip", b.ref(gaf)},
                              {"innerPivot", b.ref(mouth)},
                              {"eatingSfx", {b.asset("Sfx/Eat")}},
                              {"swimSfx", {b.asset("Sfx/Swim")}},
                              {"scaleSfx", {b.asset("Sfx/Grow"), b.asset("Sfx/Shrink")}},
                              {"wrongEffect", b.ref(wrong)}});
    // The letters are inactive templates that the game copies. Index 0 is the one right letter;
    // with three letters the others are LetterWrong1 and LetterWrong2.
    json letters = json::array();
    for (int i = 0; i < o.letters; ++i) {
      const std::string name = i == 0 ? "LetterRight" : "LetterWrong" + std::to_string(i);
      const int l = b.obj(name, 0, {{"active", false}});
      b.comp(l, "BoxCollider", {{"size", {1.5, 1.5}}});
      b.comp(l, o.derived ? "TestLetter" : "FishItem", {{"isCorrect", i == 0}, {"letterSfx", b.asset("Sfx/Letter")}});
      const int f = b.obj("Float", l);
      b.comp(f, "CharacterFloating", {{"amplitude", 0.3}});
      b.comp(f, "SpriteRenderer");
      letters.push_back(b.ref(l));
    }
    // Even indices are left points and odd ones right, each one unit lower than the last:
    // SpawnLeft1 at y 1, SpawnRight1 at 0, SpawnLeft2 at -1. All are written at x 0, so a point
    // found beyond the screen edge was put there by the game.
    json points = json::array();
    for (int i = 0; i < o.points; ++i) {
      const bool right = i % 2 == 1;
      const int p = b.obj(std::string(right ? "SpawnRight" : "SpawnLeft") + std::to_string(i / 2 + 1), 0,
                          {{"transform", b.at(0, 1.0f - i)}});
      points.push_back(b.ref(b.comp(p, "FishSpawnDirection", {{"IsRight", right}})));
    }
    json fields = {{"letters", letters},
                   {"spawnPosition", points},
                   {"bubbleBlast", b.ref(blast)},
                   {"feedbackSfx", {b.asset("Sfx/Ok"), b.asset("Sfx/No")}},
                   {"tutorial", b.asset("Sfx/Talk")},
                   {"loopingBubbleSfx", b.ref(bubbleSrc)},
                   {"fishController", b.ref(eaterComp)}};
    // Fields given by a test come last and so replace the defaults above.
    for (auto& [k, v] : o.game.items()) fields[k] = v;
    const int gameObj = b.obj("FishGame", 0);
    b.comp(gameObj, "AudioSource", {{"play_on_awake", false}});
    b.comp(gameObj, o.derived ? "TestFishGame" : "FishGameController", fields);
    // Has to come before open, because the scene looks at the first-visit state as it starts.
    if (!o.firstVisit) seen(ActiveLetter::ba, SceneName::Game1);
    open("Fish", b.text());
    // Audio records carry real time, so the clock's value at the opening is kept for sounds to
    // subtract.
    real0 = eng::Time::real_now_d();
    game = t.world().find_first<FishGameController>();
    eater = t.world().find_first<FishController>();
  }
  // The letters created so far, in creation order (every copy, also eaten ones), and the count of
  // wrong letters since the last forced right one just after each was made.
  struct Spawn {
    // The handle gives null once the letter is destroyed, while correct is a copy that can still
    // be read then.
    eng::Handle<FishItem> h;
    bool correct;
    FishItem* get() const { return h.get(); }
  };
  std::vector<Spawn> spawned;
  std::vector<int> wrongRun;
  // Looks for new letters after every frame, also among inactive ones. The "(Clone)" in the name
  // tells copies from templates. Reading inCorrectletters in the same frame is what ties
  // wrongRun[i] to spawned[i]; a later look would give the count after other letters.
  void step() {
    t.step(1);
    for (FishItem* i : t.world().find_all<FishItem>(true))
      if (i->object()->name().find("(Clone)") != std::string::npos &&
          std::none_of(spawned.begin(), spawned.end(), [i](const Spawn& s) { return s.get() == i; })) {
        spawned.push_back({eng::Handle<FishItem>(i), i->isCorrect});
        wrongRun.push_back(game->inCorrectletters);
      }
  }
  void until(double s) {
    while (at() + 1e-9 < s) step();
  }
  // The condition is tested before the first step, so one that already holds costs no time. On
  // reaching the limit it returns the time just the same, and the caller has to check what it
  // waited for.
  double when(const std::function<bool()>& pred, double limit = 30) {
    const double end = at() + limit;
    while (!pred() && at() < end) step();
    return at();
  }
  // Leaves out records that start nothing, such as stops and changes of volume or pitch, and gives
  // times measured from the scene's opening.
  std::vector<double> sounds(const std::string& clip) const {
    std::vector<double> out;
    for (const eng::AudioRecord& r : eng::audio().record())
      if (r.clip == clip && r.op != "stop" && r.op != "volume" && r.op != "pitch") out.push_back(r.time - real0);
    return out;
  }
  // A right letter swimming on screen, away from the edges.
  FishItem* visible(bool correct) {
    // Skips letters that are gone, hidden or about to be destroyed, and the eater's present
    // target, so a second pick during a bite gives another letter.
    for (const Spawn& s : spawned)
      if (FishItem* i = s.get(); i && i->object()->active_in_hierarchy() && !i->object()->destroy_pending() && i->isCorrect == correct &&
          std::fabs(i->transform().position().x) < 6 && i != eater->target.get())
        return i;
    return nullptr;
  }
  // Returns null when no such letter shows up within 60 s.
  FishItem* wait_visible(bool correct) {
    FishItem* i = nullptr;
    when([&] { return (i = visible(correct)) != nullptr; }, 60);
    return i;
  }
  eng::Object* obj(const std::string& n) { return t.world().find_by_name(n); }
};

}  // namespace

TEST(FishGame, TicksFirstAfterAFifthThenAtOneFixedIntervalWithTheForcedLetters) {
  for (uint64_t seed : {1, 2, 3}) {
    // The journal is shared by the whole program, so each seed starts with an empty one.
    probes::journal().clear();
    Options o;
    o.derived = true;
    o.letters = 4;
    o.seed = seed;
    Fish k(o);
    std::vector<double> ticks;
    size_t noted = 0;
    // Even at the slowest pace, one tick every 4 s, ticks fall at 0.2, 4.2 and so on up to 36.2,
    // which gives the ten asked for below. The index noted moves on through the journal, so each
    // SpawnLetters entry is stamped once, with the time of the frame that wrote it.
    while (k.at() < 40) {
      k.step();
      for (; noted < probes::journal().size(); ++noted)
        if (probes::journal()[noted] == "SpawnLetters") ticks.push_back(k.at());
    }
    ASSERT_GE(ticks.size(), 10u);
    EXPECT_NEAR(ticks[0], 0.2, 1.5 * kFrame);
    // The interval is drawn once between 2 and 4 s: the first gap shows it, and all later gaps
    // must equal it.
    const double r = ticks[1] - ticks[0];
    EXPECT_GE(r, 2.0 - kFrame);
    EXPECT_LE(r, 4.0 + kFrame);
    for (size_t i = 2; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i] - ticks[i - 1], r, 1.5 * kFrame) << i;
    // The first four are the right letter, the fifth wrong; after a forced right one a wrong one;
    // a run of wrong ones is cut by the fourth at the latest.
    ASSERT_GE(k.spawned.size(), 10u);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(k.spawned[i].correct) << seed << " " << i;
    EXPECT_FALSE(k.spawned[4].correct) << seed;
    int run = 0, forced = 0;
    // Counts wrong letters in a row, starting with the fifth letter, as the first four are fixed
    // to be right.
    for (size_t i = 4; i < k.spawned.size(); ++i) {
      const bool right = k.spawned[i].correct;
      run = right ? 0 : run + 1;
      EXPECT_LE(run, 4) << seed << " " << i;
      // A right letter that leaves the counter at 0 is taken as a forced one, and the letter after
      // it must be wrong. The last letter is left out, having no successor.
      if (right && k.wrongRun[i] == 0 && i + 1 < k.spawned.size()) {
        ++forced;
        EXPECT_FALSE(k.spawned[i + 1].correct) << seed << " " << i;
      }
    }
    // Makes sure the check inside the loop ran at least once for this seed.
    EXPECT_GT(forced, 0) << seed;
  }
}

TEST(FishGame, FirstVisitDemonstrationStopsInsideAndTheInstructionsEndEatsItOnceEvenAfterASkip) {
  for (bool skip : {false, true}) {
    Options o;
    o.firstVisit = true;
    Fish k(o);
    EXPECT_FALSE(k.eater->fishCanMove);
    EXPECT_EQ(k.count("PlayMonsterInstruction"), 1);
    // Just past the first tick at 0.2 s, so the demonstration letter exists.
    k.until(0.3);
    FishItem* demo = k.game->tutorialFish.get();
    ASSERT_NE(demo, nullptr);
    EXPECT_TRUE(demo->isTutorialFish);
    EXPECT_EQ(demo, k.spawned[0].get());
    k.when([&] { return demo->pauseFish; });
    // The local position is measured from the spawn point, 2.5 beyond the edge. At 1920 x 1080
    // that point is at 8.89 + 2.5 = 11.39, so 6 to 10 units inwards puts the letter between 5.39
    // and 1.39 from the centre, well on screen.
    const float x = std::fabs(demo->transform().local_position().x);
    EXPECT_GE(x, 6.0f);
    EXPECT_LE(x, 10.0f);
    k.until(k.at() + 0.5);
    EXPECT_FLOAT_EQ(std::fabs(demo->transform().local_position().x), x);  // it stays
    // A tap on a letter before the demonstration does nothing.
    demo->OnClicked();
    EXPECT_FALSE(k.eater->isEating);
    // Only the second round skips. Both must lead to the same single bite, whichever end of the
    // instruction arrives first.
    if (skip) k.g->SkipTutorial();
    // The instruction's own end (its callback) comes too; the demonstration letter is eaten once.
    k.when([&] { return k.count("CollectToChest") == 1; });
    // The talk clip lasts 3 s, so 6 s more leave time for the instruction's own end to arrive
    // after a skip; the counts of 1 below show that it adds no second bite or mark.
    k.until(k.at() + 6);
    EXPECT_EQ(k.count("CollectToChest"), 1) << skip;
    EXPECT_EQ(k.game->correctCounter, 1) << skip;
    EXPECT_EQ(k.count("SetScreenSeen"), 1) << skip;
    EXPECT_TRUE(k.game->tutorialCompleted);
    EXPECT_TRUE(k.eater->fishCanMove);
    EXPECT_FALSE(demo->object()->active_self());
  }
}

TEST(FishGame, ARightBiteFollowsItsMomentsAndTapsDuringItAreIgnored) {
  Fish k;
  FishItem* letter = k.wait_visible(true);
  ASSERT_NE(letter, nullptr);
  // A known scale of 1 makes the size after the bite 1 + 0.1 = 1.1.
  k.eater->transform().set_local_scale({1, 1, 1});
  const double T = k.at();
  letter->OnClicked();
  EXPECT_TRUE(k.eater->isEating);
  // The eater heads for the floating child and not for the letter's root, as the child bobs up and
  // down. The place is read at the tap, because that is where the eater has to arrive.
  const eng::Vec3 at = letter->characterFloating.get()->transform().position();
  // Kept from the start of the bite, for working out later on which side of the letter the collect
  // trail begins.
  const float dir = k.eater->direction;
  // Taps during the bite change nothing.
  FishItem* other = k.visible(true) ? k.visible(true) : letter;
  k.step();
  other->OnClicked();
  EXPECT_EQ(k.eater->target.get(), letter);
  // The way takes 1 s whatever its length, so the arrival is measured by position and compared
  // with the tap.
  const double arrive = k.when([&] {
    const eng::Vec3 p = k.eater->transform().position();
    return std::fabs(p.x - at.x) < 1e-4 && std::fabs(p.y - at.y) < 1e-4;
  });
  EXPECT_NEAR(arrive - T, 1.0, 1.5 * kFrame);
  k.when([&] { return !letter->object()->active_self(); });
  const eng::Vec3 lp = letter->transform().position();
  k.when([&] { return k.count("CollectToChest") == 1; });
  auto trail = k.calls("CollectToChest");
  // Collecting comes 2.3 s after the tap, 1.3 s after the arrival. The trail starts half a unit
  // from the letter along x, on the side given by dir.
  EXPECT_NEAR(trail[0]["at"].get<double>() - T, 2.3, 2.5 * kFrame);
  EXPECT_NEAR(trail[0]["x"].get<float>(), lp.x + dir * 0.5f, 0.05f);
  EXPECT_NEAR(trail[0]["y"].get<float>(), lp.y, 0.05f);
  EXPECT_EQ(trail[0]["duration"], 2);
  const double grew = trail[0]["at"].get<double>();
  k.until(grew + 0.2);
  EXPECT_GT(k.eater->transform().local_scale().y, 1.1f);  // out-back overshoots halfway
  // The growth is over by now, and the overshoot has settled at 1.1.
  k.until(grew + 0.45);
  EXPECT_NEAR(k.eater->transform().local_scale().y, 1.1f, 1e-4);
  // Only the size counts here, as the sign of the x scale holds the way the eater faces.
  EXPECT_NEAR(std::fabs(k.eater->transform().local_scale().x), 1.1f, 1e-4);
  k.until(T + 3.2);
  ASSERT_EQ(k.sounds("Letter").size(), 1u);
  // The letter's sound follows the collecting by 0.6 s: 2.3 + 0.6 = 2.9 after the tap. The bite
  // ends with it, so by 3.2 s the eater is free again.
  EXPECT_NEAR(k.sounds("Letter")[0] - T, 2.9, 2.5 * kFrame);
  EXPECT_FALSE(k.eater->isEating);
  EXPECT_EQ(k.game->correctCounter, 1);
}

TEST(FishGame, AWrongBiteReportsAndShrinksOnlyAboveScaleOne) {
  for (float y : {1.0f, 1.2f}) {
    Fish k;
    FishItem* letter = k.wait_visible(false);
    ASSERT_NE(letter, nullptr);
    k.eater->transform().set_local_scale({y, y, y});
    // The two x scales for facing either way have to match the scale just set; otherwise a turn of
    // the eater would bring back the old width.
    k.eater->correctX = y;
    k.eater->flippedX = -y;
    letter->OnClicked();
    k.when([&] { return k.count("OnIncorrect") == 1; });
    EXPECT_EQ(k.calls("OnIncorrect")[0]["damage"], 1);
    EXPECT_EQ(k.sounds("No").size(), 1u);
    // The lookup by name finds active objects only, so a result means that the effect was switched
    // on.
    EXPECT_TRUE(k.obj("WrongEffect") != nullptr);  // switched on
    k.until(k.at() + 1);
    // From 1.2 the eater shrinks to 1.1, while at 1.0 it keeps its size.
    EXPECT_NEAR(k.eater->transform().local_scale().y, y > 1 ? y - 0.1f : y, 1e-4) << y;
    EXPECT_EQ(k.count("CollectToChest"), 0);
  }
}

TEST(FishGame, TheTwelfthRightBiteWinsOnceWhileABiteUnderWayCompletes) {
  Options o;
  // A win after two bites keeps the test short; the rule is the same for any WinCounter.
  o.game = {{"WinCounter", 2}};
  Fish k(o);
  for (int n = 1; n <= 2; ++n) {
    FishItem* letter = k.wait_visible(true);
    ASSERT_NE(letter, nullptr);
    letter->OnClicked();
    // The counter rises at the collecting, in the middle of the bite, so the loop ends while the
    // eater is still busy.
    k.when([&] { return k.game->correctCounter == n; });
  }
  // All times below count from the winning collect, not from the tap.
  const double W = k.at();
  EXPECT_TRUE(k.game->gameCompleted);
  EXPECT_TRUE(k.t.world().find_by_tag("MainCamera")->get_component<eng::AudioSource>()->mute());
  EXPECT_TRUE(k.obj("Bubbles")->get_component<eng::AudioSource>()->mute());
  EXPECT_FALSE(k.game->is_invoking("SpawnLetters"));
  EXPECT_TRUE(k.eater->isEating);  // the winning bite goes on: grow, sound, idle
  // By now the sound due 0.6 s after the collect has played and the eater is back at the origin.
  k.until(W + 1.05);
  EXPECT_EQ(k.eater->transform().position(), (eng::Vec3{0, 0, 0}));
  EXPECT_EQ(k.sounds("Letter").size(), 2u);
  EXPECT_FALSE(k.eater->isEating);
  // After the win no tap reaches the eater.
  if (FishItem* late = k.visible(true)) late->OnClicked();
  EXPECT_FALSE(k.eater->isEating);
  // Taken after the win and compared at the end, to show that the stopped spawn timer made no
  // further letter.
  const size_t made = k.spawned.size();
  k.until(W + 2.5);
  auto end = k.calls("ShowEndScreen");
  ASSERT_EQ(end.size(), 1u);
  // The end screen is asked for 2 s after the win, which leaves the last bite time to finish.
  EXPECT_NEAR(end[0]["at"].get<double>() - W, 2.0, 1.5 * kFrame);
  EXPECT_TRUE(support::shows_end_screen(end[0], {.playEndingSfx = true, .playSpeedEnding = true, .showMonster = true}));
  EXPECT_EQ(k.spawned.size(), made);  // nothing spawned since the win (the hub then leaves the screen)
  EXPECT_EQ(k.count("ShowEndScreen"), 1);
}

TEST(FishGame, ScreenRatioSetsTheCameraSizeAndSpawnPointsSitBeyondTheirEdges) {
  struct Case {
    int w, h;
    float size;
  } cases[] = {{2170, 1000, 4.0f}, {2000, 1000, 4.5f}, {1920, 1080, 5.0f}};
  // The wider the screen, the smaller the camera size: a ratio of 2.17 gives 4, 2.0 gives 4.5 and
  // 1.78 gives 5.
  for (const Case& c : cases) {
    Options o;
    o.w = c.w;
    o.h = c.h;
    Fish k(o);
    eng::Camera* cam = eng::Camera::main();
    EXPECT_FLOAT_EQ(cam->orthographic_size(), c.size) << c.w;
    // Half the visible width is size times ratio. For 2000 x 1000 that is 4.5 * 2 = 9, so the
    // points stand at -11.5 and 11.5, which only works out if the camera is sized before they are
    // placed.
    const float half = c.size * static_cast<float>(c.w) / static_cast<float>(c.h);
    EXPECT_NEAR(k.obj("SpawnLeft1")->transform().position().x, -half - 2.5f, 1e-3) << c.w;
    EXPECT_NEAR(k.obj("SpawnRight1")->transform().position().x, half + 2.5f, 1e-3) << c.w;
    // Only x is moved; the height written in the scene stays.
    EXPECT_FLOAT_EQ(k.obj("SpawnRight1")->transform().position().y, 0.0f);
  }
}

TEST(FishGame, LettersFromTheRightSwimLeftMirroredAndLettersFarPastTheEdgeAreRemoved) {
  Fish k;
  // Long enough for letters from both sides, which sawLeft and sawRight confirm below.
  k.until(12);
  bool sawLeft = false, sawRight = false;
  for (const auto& s : k.spawned) {
    FishItem* i = s.get();
    // Letters already removed, or due to be, can no longer be asked for their parent.
    if (!i || i->object()->destroy_pending()) continue;
    // A letter is a child of the point it was spawned at, which tells its side.
    const bool fromRight = i->transform().parent()->object()->get_component<FishSpawnDirection>()->IsRight;
    EXPECT_EQ(i->swimingDirection, fromRight ? -1 : 1);
    EXPECT_EQ(i->object()->get_component_in_children<eng::SpriteRenderer>()->flip_x, fromRight);
    (fromRight ? sawRight : sawLeft) = true;
  }
  EXPECT_TRUE(sawLeft && sawRight);
  // Nothing swims on for good: every letter past 3 units beyond its far edge is gone.
  k.until(60);
  // Half the width at size 5, about 8.89.
  const float edge = 5.0f * 1920 / 1080;
  int alive = 0;
  for (FishItem* i : k.t.world().find_all<FishItem>()) {
    if (i->object()->name().find("(Clone)") == std::string::npos) continue;
    ++alive;
    const float x = i->transform().position().x;
    if (i->swimingDirection > 0) {
      // The bound is 3 units past the edge plus 0.2 for the distance swum in the frames around the
      // removal, about 12.09 in all.
      EXPECT_LE(x, edge + 3.2f);
    } else {
      EXPECT_GE(x, -edge - 3.2f);
    }
  }
  // One tick every 4 s at the slowest makes 15 ticks in 60 s, so fewer than 12 letters left shows
  // that they are removed as well as made.
  EXPECT_LT(alive, 12);
}

TEST(FishGame, MissingLettersOrSpawnPointsSpawnNothingAndOneLetterIsAlwaysTheRightOne) {
  struct Case {
    int letters, points, spawned;
  } cases[] = {{0, 2, 0}, {3, 0, 0}, {1, 2, -1}};
  // The value 0 means that nothing may appear, and -1 that letters do appear and all must be
  // right.
  for (const Case& c : cases) {
    Options o;
    o.letters = c.letters;
    o.points = c.points;
    Fish k(o);
    k.until(30);
    const auto lines = k.t.log().texts();
    const auto bad = std::count_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.find("nothing spawned") != std::string::npos; });
    if (c.spawned == 0) {
      EXPECT_TRUE(k.spawned.empty()) << c.letters << " " << c.points;
      // The complaint is logged once, not at every tick of the 30 s.
      EXPECT_EQ(bad, 1) << c.letters << " " << c.points;
    } else {
      ASSERT_GE(k.spawned.size(), 6u);
      for (const auto& s : k.spawned) EXPECT_TRUE(s.correct);
    }
  }
}

TEST(FishGame, ATapOnTheWaterMovesTheEaterAndTheLaterMoveDecides) {
  Fish k;
  k.step();
  // The point is meant to be open water, so the press must start a move and no bite.
  k.t.press_world({3, 2, 0});
  k.step();
  EXPECT_FALSE(k.eater->isEating);
  k.t.pointer_up();
  k.until(k.at() + 0.3);
  // Comes 0.3 s into the first move. Had that one kept running, it would pull the eater back
  // towards (3, 2).
  k.eater->MovePlayer(true, {-4, -1}, true);  // a second move while the first runs
  k.until(k.at() + 1.0);
  EXPECT_NEAR(k.eater->transform().position().x, -4.0f, 1e-4);
  EXPECT_NEAR(k.eater->transform().position().y, -1.0f, 1e-4);
  EXPECT_EQ(k.eater->direction, 1.0f);  // facing left
  // The move is over, so the flag has been put back.
  EXPECT_FALSE(k.eater->canMove);
}

TEST(FishGame, TheKitCallsTheDerivedClassesSlots) {
  Options o;
  o.derived = true;
  Fish k(o);
  FishItem* letter = k.wait_visible(true);
  ASSERT_NE(letter, nullptr);
  // A real tap on the screen, not a direct call of OnClicked, so the letter's own tap slot is
  // passed through too.
  k.t.tap_world(letter->transform().position());
  // Covers a whole bite, which takes about 2.9 s; a tap on the water any earlier would be ignored.
  k.until(k.at() + 3.5);
  k.t.tap_world({2, -2, 0});
  k.until(k.at() + 1.5);
  // A reference, not a copy, so notes made further down are seen through j as well.
  const auto& j = probes::journal();
  for (const char* slot : {"game.create", "FixScreenRatio", "game.first", "SpawnLetters", "OnItemClicked", "CheckGameCompletion",
                           "eater.first", "CheckDirection", "MoveToPoint", "MovePlayer", "OnTargetReached", "EatingProcess",
                           "ScaleUpPlayer", "PointAndMove", "EnableItem", "letter.create", "letter.update", "PlayAnimation", "tap",
                           "OnClicked", "DisableItem", "ResetCollider"})
    EXPECT_NE(std::find(j.begin(), j.end(), slot), j.end()) << slot;
  // A right bite only scales up, so the shrinking slot is called directly.
  k.eater->ScaleDownPlayer();
  EXPECT_EQ(j.back(), "ScaleDownPlayer");
  // One short of the goal, so the single collect below wins. The end screen follows 2 s later,
  // hence the wait of 2.1 s.
  k.game->correctCounter = k.game->WinCounter - 1;
  k.game->OnCollect({0, 0}, true);
  k.until(k.at() + 2.1);
  EXPECT_NE(std::find(j.begin(), j.end(), "ShowEndScreen"), j.end());
}

TEST(FishGame, AnInstructionEndingBeforeAnyLetterOpensTheGameAtOnce) {
  Options o;
  o.firstVisit = true;
  Fish k(o);
  ASSERT_FALSE(k.game->tutorialCompleted);
  // There is no demonstration letter to eat yet, so the end of the instruction has to open the
  // game itself instead of waiting for a bite.
  k.g->SkipTutorial();  // before the first letter (0.2 s)
  EXPECT_TRUE(k.game->tutorialCompleted);
  EXPECT_TRUE(k.eater->fishCanMove);
  // Several ticks pass in this time, and none of them may make a demonstration letter.
  k.until(6);
  EXPECT_EQ(k.game->tutorialFish.get(), nullptr);  // no demonstration letter once the game is open
  EXPECT_EQ(k.count("CollectToChest"), 0);
  EXPECT_EQ(k.count("SetScreenSeen"), 1);
}

TEST(FishGame, WithoutAHubTheGameOpensAtOnce) {
  eng::TestApp t({.types = {register_game_types}});
  // The least the game needs here: a camera, an eater and the controller that refers to it, with
  // no letters, spawn points or sounds.
  t.add_scene("S", R"({"format": 1, "objects": [
    {"id": 1, "name": "Cam", "tag": "MainCamera", "transform": {"p": [0, 0, -10]}, "components": [{"id": 2, "type": "Camera"}]},
    {"id": 3, "name": "Eater", "components": [{"id": 4, "type": "FishController"}]},
    {"id": 5, "name": "FishGame", "components": [{"id": 6, "type": "FishGameController", "fields": {"fishController": {"ref": 4}}}]}]})");
  ASSERT_TRUE(t.load("S").ok);
  t.step(1);
  FishGameController* g = t.world().find_first<FishGameController>();
  // With no hub there is no instruction whose end could be waited for, so the first frame already
  // counts both the tutorial and its letter as done.
  EXPECT_TRUE(g->tutorialCompleted && g->tutorialFishCollected);
  EXPECT_TRUE(t.world().find_first<FishController>()->fishCanMove);
}
