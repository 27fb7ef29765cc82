// The memory sequence game under the real hub: stage set-up moves, the showing, the tap rules, the
// answer routine's moments, the wrong-tap penalty, the idle replay, the glow, pairs and bad stages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "minigames/kits/memory/Shared_MemorySequenceItem.h"
#include "minigames/kits/memory/Shared_MemorySequenceManager.h"
#include "support/probes.h"
#include "tests/minigames/kits/hub_calls.h"
#include "support/end_screen.h"

using nlohmann::json;
using M = Shared_MemorySequenceManager;

namespace {

constexpr double kFrame = lesson_fixture::kFrame;

struct Memory : hub_calls::Screen {
  M* m = nullptr;
  // Journal entries ("i0.Foo" reveal, "i0.Bar" hide) with the moment they were written.
  std::vector<std::pair<double, std::string>> events;
  double real0 = 0;

  // extra: manager fields over the defaults; rounds: item indices per stage.
  explicit Memory(json extra = json::object(), std::vector<std::vector<int>> rounds = {{0, 1}, {2, 0}},
                  bool firstVisit = false, uint64_t seed = 1)
      : Screen(SceneName::Game2, {.seed = seed, .types = {probes::register_probes}}) {
    t.add_resource("Sfx/Ok", "audio", R"({"length": 0.5})");
    t.add_resource("Sfx/No", "audio", R"({"length": 0.5})");
    t.add_resource("Sfx/Talk", "audio", R"({"length": 2})");
    t.add_resource("Sfx/Loop", "audio", R"({"length": 4})");
    lesson_fixture::Builder b;
    lesson_fixture::camera(b);
    const int music = b.obj("Music", 0);
    b.comp(music, "AudioSource", {{"clip", b.asset("Sfx/Loop")}, {"loop", true}, {"play_on_awake", true}});
    b.comp(music, "MusicLoopManager");
    const int fx = b.obj("WrongFx", 0, {{"active", false}});
    b.comp(fx, "ParticleSystem", {{"play_on_awake", false}});
    json items = json::array();
    for (int i = 0; i < 3; ++i) {
      const int o = b.obj("Item" + std::to_string(i), 0, {{"transform", b.at(3.0f * i - 3, -18)}});
      b.comp(o, "BoxCollider", {{"size", {1, 1}}});
      b.comp(o, "Shared_MemorySequenceItem");
      const int p = b.comp(o, "Probe", {{"label", "i" + std::to_string(i)}, {"log_updates", false}});
      const int glow = b.obj("Glow", o);
      const int sprite = b.comp(glow, "SpriteRenderer");
      b.comp(o, "Shared_OutlineGlow", {{"glowSprite", b.ref(sprite)}});
      items.push_back({{"transformReference", b.ref(o)},
                       {"revealAction", {{{"target", b.ref(p)}, {"method", "Foo"}}}},
                       {"hideAction", {{{"target", b.ref(p)}, {"method", "Bar"}}}}});
    }
    json stages = json::array();
    for (const auto& r : rounds) {
      json sel = json::array();
      for (size_t k = 0; k < r.size(); ++k) sel.push_back({{"availableitemIndex", r[k]}, {"position", {2.0 * k - 2, 1}}});
      stages.push_back({{"selectedItems", sel}});
    }
    json fields = {{"gameCorrespondingLetter", "ba"},        {"memorySequenceAvailableItems", items},
                   {"memorySequenceRounds", stages},         {"roundSuccessSound", b.asset("Sfx/Ok")},
                   {"wrongSequenceSound", b.asset("Sfx/No")}, {"tutorialAudio", b.asset("Sfx/Talk")},
                   {"wrongParticleEffect", b.ref(fx)},        {"particleOffset", {1, 2}}};
    for (auto& [k, v] : extra.items()) fields[k] = v;
    const int mo = b.obj("MemoryManager", 0);
    b.comp(mo, "AudioSource", {{"play_on_awake", false}});
    b.comp(mo, "Shared_MemorySequenceManager", fields);
    if (!firstVisit) seen(ActiveLetter::ba, SceneName::Game2);
    open("Memory", b.text());
    real0 = eng::Time::real_now_d();
    m = t.world().find_first<M>();
  }
  eng::Object* item(int i) { return t.world().find_by_name("Item" + std::to_string(i)); }
  // Entries written since the last note (by a step or by a call between steps) get the moment now.
  void note() {
    for (; noted_ < probes::journal().size(); ++noted_) events.emplace_back(at(), probes::journal()[noted_]);
  }
  void step() {
    note();
    t.step(1);
    note();
  }
  void until(double s) {
    while (at() + 1e-9 < s) step();
  }
  // Steps until pred holds (at most `limit` s more); the moment it first held.
  double when(const std::function<bool()>& pred, double limit = 20) {
    const double end = at() + limit;
    while (!pred() && at() < end) step();
    return at();
  }
  std::vector<double> times(const std::string& entry) const {
    std::vector<double> out;
    for (const auto& [w, e] : events)
      if (e == entry) out.push_back(w);
    return out;
  }
  // One-shots of a clip, in seconds since the first frame.
  std::vector<double> sounds(const std::string& clip) const {
    std::vector<double> out;
    for (const eng::AudioRecord& r : eng::audio().record())
      if (r.clip == clip && (r.op == "one_shot" || r.op == "play")) out.push_back(r.time - real0);
    return out;
  }
  // The index of the item to tap next.
  int next() const { return m->sequence[m->attemptProgressIndex]; }
  // Waits for the showing to end (taps allowed).
  double ready() {
    const double w = when([this] { return M::allowedToPlay && !m->showingSequence; });
    return w;
  }
  // The live copies of the wrong-answer effect under the manager.
  std::vector<eng::Object*> effects() {
    std::vector<eng::Object*> out;
    for (eng::Transform* c : t.world().find_by_name("MemoryManager")->transform().children())
      if (c->object()->name() == "WrongFx(Clone)") out.push_back(c->object());
    return out;
  }

 private:
  size_t noted_ = 0;
};

}  // namespace

TEST(MemorySequence, StageMovesShowingAndRightTapFollowTheirMomentsToTheEndScreen) {
  Memory k;
  // Stage 0: no items leave; its items start one every 0.2 s after 1 s and arrive 1.5 s later.
  std::map<int, double> moved, arrived;
  while (k.at() < 3.0) {
    k.step();
    for (int j = 0; j < 2; ++j) {
      const eng::Vec3 p = k.item(j)->transform().local_position();
      if (!moved.count(j) && p.y > -18 + 1e-4) moved[j] = k.at();
      if (!arrived.count(j) && std::fabs(p.y - 1) < 1e-4 && std::fabs(p.x - (2.0 * j - 2)) < 1e-4) arrived[j] = k.at();
    }
  }
  for (int j = 0; j < 2; ++j) {
    EXPECT_NEAR(moved[j], 1.0 + 0.2 * j, 1.5 * kFrame) << j;
    EXPECT_NEAR(arrived[j] - moved[j], 1.5, 1.5 * kFrame) << j;
    EXPECT_EQ(k.item(j)->get_component<Shared_MemorySequenceItem>()->value, j);
  }
  // The showing starts 1 s after the last start + 0.2 s, the reveal 0.55 s into it.
  k.ready();
  ASSERT_EQ(k.m->sequence.size(), 1u);
  const std::string who = "i" + std::to_string(k.m->sequence[0]);
  ASSERT_EQ(k.times(who + ".Foo").size(), 1u);
  EXPECT_NEAR(k.times(who + ".Foo")[0], 2.4 + 0.55, 1.5 * kFrame);
  EXPECT_NEAR(k.times(who + ".Bar")[0] - k.times(who + ".Foo")[0], 0.8, 1.5 * kFrame);

  // A right tap at T: reveal, hide 0.5 s later, the trail and the sound 0.1 s after that.
  const int right = k.next();
  const eng::Vec3 pos = k.item(right)->transform().position();
  const double T = k.at();
  k.item(right)->get_component<Shared_MemorySequenceItem>()->OnClickAction();
  k.until(T + 1.0);
  const std::string r = "i" + std::to_string(right);
  EXPECT_NEAR(k.times(r + ".Foo").back(), T, 1e-9);
  EXPECT_NEAR(k.times(r + ".Bar").back() - T, 0.5, 1.5 * kFrame);
  auto trail = k.calls("CollectToChest");
  ASSERT_EQ(trail.size(), 1u);
  EXPECT_NEAR(trail[0]["at"].get<double>() - T, 0.6, 1.5 * kFrame);
  EXPECT_FLOAT_EQ(trail[0]["x"].get<float>(), pos.x);
  EXPECT_FLOAT_EQ(trail[0]["y"].get<float>(), pos.y);
  EXPECT_EQ(trail[0]["duration"], 2);
  ASSERT_EQ(k.sounds("Ok").size(), 1u);
  EXPECT_NEAR(k.sounds("Ok")[0] - T, 0.6, 1.5 * kFrame);
  // 0.55 s later stage 1 sends the old items down.
  const double down = k.when([&] { return k.item(0)->transform().local_position().y < 1 - 1e-4; });
  EXPECT_NEAR(down - T, 0.6 + 0.55, 2.5 * kFrame);
  k.when([&] { return k.item(1)->transform().local_position().y <= -18 + 1e-4; });
  EXPECT_EQ(k.m->currentRoundNumber, 1);

  // The last stage's right tap ends the game.
  k.ready();
  EXPECT_EQ(k.count("ShowEndScreen"), 0);
  EXPECT_TRUE(k.t.world().find_by_name("Music")->get_component<eng::AudioSource>()->is_playing());
  k.m->SelectSequenceItem(k.next());
  k.until(k.at() + 1.5);
  EXPECT_FALSE(k.t.world().find_by_name("Music")->get_component<eng::AudioSource>()->is_playing());
  EXPECT_EQ(k.t.log().count("Game Ended, All rounds succeeded, End screen should be shown here"), 1);
  auto next = k.calls("SetNextButton");
  ASSERT_FALSE(next.empty());
  EXPECT_EQ(next.back()["state"], false);
  auto end = k.calls("ShowEndScreen");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_TRUE(support::shows_end_screen(end[0], {.playEndingSfx = true, .showMonster = true}));
  EXPECT_EQ(k.count("CollectToChest"), 2);
}

TEST(MemorySequence, TapsDuringTheFirstShowingAndRepeatsOfTheSameItemAreIgnored) {
  Memory k(json{{"sequenceLength", 3}});
  k.when([&] { return k.m->showingSequence; });
  k.step();
  const int first = k.next();
  k.m->SelectSequenceItem(first);  // the first showing sets preventPlayerInput
  EXPECT_EQ(k.m->attemptProgressIndex, 0);
  k.ready();
  k.m->SelectSequenceItem(first);
  EXPECT_EQ(k.m->attemptProgressIndex, 1);
  k.step();
  k.m->SelectSequenceItem(first);  // the same item again while its answer runs
  EXPECT_EQ(k.m->attemptProgressIndex, 1);
  EXPECT_EQ(k.t.log().count("Failed"), 0);
  // The whole sequence repeated: it grows by one, up to sequenceLength, then the stage moves on.
  k.until(k.at() + 1.3);
  EXPECT_TRUE(k.t.log().contains("Correct, Extend Sequence"));
  EXPECT_EQ(k.m->sequence.size(), 2u);
  for (int len = 2; len <= 3; ++len) {
    k.ready();
    for (int s = 0; s < len; ++s) {
      k.m->SelectSequenceItem(k.next());
      k.until(k.at() + 0.9);
    }
    k.until(k.at() + 0.7);
  }
  EXPECT_EQ(k.count("CollectToChest"), 3);
  EXPECT_EQ(k.m->currentRoundNumber, 1);
}

TEST(MemorySequence, WrongTapShakesResetsReplaysAndTheThirdShowsTheNextButton) {
  Memory k;
  k.ready();
  eng::Object* cam = k.t.world().find_by_tag("MainCamera");
  for (int n = 1; n <= 3; ++n) {
    const int wrong = (k.next() + 1) % 2;
    const eng::Vec3 p = k.item(wrong)->transform().position();
    const double T = k.at();
    k.m->SelectSequenceItem(wrong);
    EXPECT_EQ(k.t.log().count("Failed"), n);
    EXPECT_TRUE(M::gameFailed);
    // At T + 0.5: the effect at item + offset, the wrong sound, the shake.
    const eng::Vec3 cam0 = cam->transform().position();
    std::vector<eng::Handle<eng::Object>> before;
    for (eng::Object* e : k.effects()) before.emplace_back(e);
    eng::Object* fx = nullptr;
    const double shown = k.when([&] {
      for (eng::Object* e : k.effects())
        if (std::none_of(before.begin(), before.end(), [e](const eng::Handle<eng::Object>& h) { return h.get() == e; }))
          fx = e;
      return fx != nullptr;
    });
    ASSERT_NE(fx, nullptr) << n;
    EXPECT_NEAR(shown - T, 0.5, 1.5 * kFrame) << n;
    EXPECT_NEAR(fx->transform().position().x, p.x + 1, 1e-4);
    EXPECT_NEAR(fx->transform().position().y, p.y + 2, 1e-4);
    ASSERT_EQ(k.sounds("No").size(), static_cast<size_t>(n));
    EXPECT_NEAR(k.sounds("No").back() - T, 0.5, 1.5 * kFrame);
    k.step();
    EXPECT_NE(cam->transform().position(), cam0);
    k.until(T + 0.5 + 0.35);
    EXPECT_EQ(cam->transform().position(), cam0);  // the 0.3 s shake returns to its start
    // At T + 1.7: progress reset, replay, OnIncorrect(1).
    const double reset = k.when([&] { return k.count("OnIncorrect") == n; });
    EXPECT_NEAR(reset - T, 1.7, 1.5 * kFrame) << n;
    EXPECT_EQ(k.m->attemptProgressIndex, 0);
    EXPECT_TRUE(k.m->showingSequence);
    EXPECT_FALSE(M::gameFailed);
    EXPECT_EQ(k.calls("OnIncorrect").back()["damage"], 1);
    const auto next = k.calls("SetNextButton");
    EXPECT_EQ(next.size(), n >= 3 ? 1u : 0u) << n;
    k.ready();
  }
  EXPECT_EQ(k.calls("SetNextButton").back()["state"], true);
  // Each effect is destroyed 7 s after it appeared.
  k.until(k.at() + 7.2);
  EXPECT_TRUE(k.effects().empty());
}

TEST(MemorySequence, ATapDuringAReplayCancelsItAndCounts) {
  Memory k;
  k.ready();
  k.m->SelectSequenceItem((k.next() + 1) % 2);
  k.when([&] { return k.count("OnIncorrect") == 1; });
  k.step();
  ASSERT_TRUE(k.m->showingSequence);
  EXPECT_FALSE(k.m->preventPlayerInput);  // a replay leaves taps open
  k.m->SelectSequenceItem(k.next());
  EXPECT_TRUE(k.m->cancelShowingSequence);
  EXPECT_EQ(k.m->attemptProgressIndex, 1);
  k.until(k.at() + 2.0);
  EXPECT_EQ(k.count("CollectToChest"), 1);
}

TEST(MemorySequence, NoTapForTheIdleTimeReplaysTheSequenceOncePerIdlePeriod) {
  Memory k;
  const double open = k.ready();
  const std::string who = "i" + std::to_string(k.next());
  const double lastHide = k.times(who + ".Bar").back();
  k.until(open + 12);
  auto reveals = k.times(who + ".Foo");
  ASSERT_EQ(reveals.size(), 2u);
  EXPECT_NEAR(reveals[1] - lastHide, 10 + 0.55, 2.5 * kFrame);
  // The replay's own hide starts the next idle period.
  k.until(open + 23);
  EXPECT_EQ(k.times(who + ".Foo").size(), 3u);
}

TEST(MemorySequence, GlowFullAfterAQuarterSecondAndGoneWithinAFifteenthAfterTheReveal) {
  Memory k;
  k.when([&] { return k.m->playOutlineEffect; });
  const double start = k.m->colorTransitionStartTime - k.t0;
  eng::SpriteRenderer* glow = k.item(k.m->sequence[0])->transform().find_child("Glow")->object()->get_component<eng::SpriteRenderer>();
  std::map<std::string, double> first;
  while (k.at() < start + 1.2) {
    k.step();
    if (!first.count("full") && glow->color.a >= 1.0f) first["full"] = k.at();
    if (first.count("full") && !first.count("gone") && glow->color.a <= 0.0f) first["gone"] = k.at();
  }
  EXPECT_NEAR(first["full"] - start, 0.25, 1.5 * kFrame);
  // The reveal window of a showing is sequenceShowPauseDuration; the fade takes 0.15 s.
  EXPECT_NEAR(first["gone"] - start, 0.8 + 0.15, 2.5 * kFrame);
  EXPECT_FLOAT_EQ(glow->color.r, 1.0f);  // the colour stays
}

TEST(MemorySequence, APairIsAppendedAtTheNextExtensionAndNeverDrawnFromTheRest) {
  for (int seed = 1; seed <= 6; ++seed) {
    Memory k(json{{"sequenceLength", 3}, {"useRandomPairs", true}, {"pairs", {{{"firstPairIndex", 0}, {"secondPairIndex", 2}}}}},
             {{0, 1, 2}}, false, static_cast<uint64_t>(seed));
    k.ready();
    for (int len = 1; len < 3; ++len) {
      for (int s = 0; s < len; ++s) {
        k.m->SelectSequenceItem(k.next());
        k.until(k.at() + 0.9);
      }
      k.ready();
    }
    const std::vector<int> seq = k.m->sequence;
    ASSERT_EQ(seq.size(), 3u) << seed;
    // The first of the pair drawn is followed at once by its partner.
    const auto first = std::find_if(seq.begin(), seq.end(), [](int v) { return v == 0 || v == 2; });
    ASSERT_TRUE(first != seq.end() && first + 1 != seq.end()) << seed;
    EXPECT_EQ(*(first + 1), *first == 0 ? 2 : 0) << seed;
    EXPECT_EQ(std::count(seq.begin(), seq.end(), 0), 1) << seed;
    EXPECT_EQ(std::count(seq.begin(), seq.end(), 2), 1) << seed;
  }
}

TEST(MemorySequence, AStageNamingAMissingItemSkipsItAndPlaysWithTheRest) {
  {
    Memory k(json::object(), {{0, 7, 1}});
    k.ready();
    const auto lines = k.t.log().texts();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("names a missing item 7") != std::string::npos; }),
              1);
    EXPECT_EQ(k.m->currentSelectedItems.size(), 2u);
    EXPECT_EQ(k.item(1)->get_component<Shared_MemorySequenceItem>()->value, 1);
    k.m->SelectSequenceItem(k.next());
    k.until(k.at() + 1.5);
    EXPECT_EQ(k.count("ShowEndScreen"), 1);
  }
  // (One app at a time.) A stage left with no item at all counts as passed: the game moves on.
  Memory none(json::object(), {{7}, {0, 1}});
  none.when([&] { return none.m->currentRoundNumber == 1; });
  EXPECT_LT(none.at(), 3.0);
  EXPECT_TRUE(none.m->sequence.empty());
  none.ready();
  EXPECT_EQ(none.m->currentSelectedItems.size(), 2u);
}

TEST(MemorySequence, FirstVisitPlaysTheInstructionAndASkipOpensOnceOnlyWhileItRuns) {
  for (bool skip : {false, true}) {
    Memory k(json::object(), {{0, 1}}, true);
    k.when([&] { return k.count("PlayMonsterInstruction") == 1; });
    EXPECT_NEAR(k.at(), 2.4 + 0.5, 1.5 * kFrame);
    k.until(k.at() + 0.7);
    EXPECT_EQ(k.count("SetScreenSeen"), 1);
    EXPECT_TRUE(k.sounds("Talk").size() == 1);
    EXPECT_TRUE(k.m->sequence.empty());
    if (skip) {
      k.g->SkipTutorial();
      EXPECT_EQ(k.m->sequence.size(), 1u);
      EXPECT_FALSE(k.t.world().find_by_name("MemoryManager")->get_component<eng::AudioSource>()->is_playing());
    }
    k.until(k.at() + 2.7);  // past the instruction's own end
    EXPECT_EQ(k.m->sequence.size(), 1u) << skip;
    k.ready();
    k.g->SkipTutorial();  // a late skip adds nothing
    EXPECT_EQ(k.m->sequence.size(), 1u) << skip;
    EXPECT_FALSE(k.m->showingSequence);
  }
}

TEST(MemorySequence, ATapOnTheItemsColliderSelectsIt) {
  Memory k;
  k.ready();
  const int right = k.next();
  k.t.tap_world(k.item(right)->transform().position());
  EXPECT_EQ(k.m->attemptProgressIndex, 1);
}
