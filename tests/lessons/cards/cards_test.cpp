// The flash cards on a deck built in code: the deal, a tap's timeline, the end, the instruction and
// the faults of long words and short content.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/services/services.h"
#include "framework/ui/ChestIconController.h"
#include "lessons/cards/FlashCardItem.h"
#include "lessons/cards/FlashCardsController.h"
#include "tests/lessons/lesson_fixture.h"

using namespace eng;
using lesson_fixture::Builder;
using lesson_fixture::kFrame;
using lesson_fixture::Lesson;
using nlohmann::json;

namespace {

// The settings of one test deck. words and pictures size two separate lists, so a test can make
// them differ, and amount is the count the controller is asked to deal. tutorialSeen has an effect
// with the hub, where that flag is stored, and hub decides whether the real persistent root is
// loaded first.
struct Deck {
  std::vector<float> words = {0.8f, 0.8f, 0.8f};
  int pictures = 3;
  int amount = 3;
  bool tutorialSeen = true;
  bool hub = true;
};

// Builds the deck prefab and, as a side effect, adds to t the pictures, words and sounds it names,
// so it has to run before the screen that loads it is opened.
std::string instance(const Deck& d, TestApp& t) {
  Builder b;
  // The root stands at (2, 2) while the tests expect the top card at world (0, 0, 0), so an
  // authored offset that reached the cards would show up there.
  const int root = b.obj("Instance", 0, {{"transform", Builder::at(2, 2, 0)}});
  const int cards = b.obj("Cards", root);
  json content = json::array(), vo = json::array();
  for (int i = 0; i < d.pictures; ++i) {
    // 600 by 450 pixels at 142.857 pixels per unit give 4.2 by 3.15 units, the size of the card
    // prefab's collider.
    t.add_resource("Fx/Card" + std::to_string(i), "sprite", R"({"size": [600, 450], "ppu": 142.857})");
    content.push_back(Builder::asset("Fx/Card" + std::to_string(i)));
  }
  for (size_t i = 0; i < d.words.size(); ++i) {
    t.add_resource("Fx/Word" + std::to_string(i), "audio", json{{"length", d.words[i]}}.dump());
    vo.push_back(Builder::asset("Fx/Word" + std::to_string(i)));
  }
  t.add_resource("Fx/Tap", "audio", R"({"length": 0.2})");
  t.add_resource("Fx/Flip", "audio", R"({"length": 0.3})");
  // With play on awake off the source stays silent until it is started, which lets the tap test
  // read the word's start from is_playing.
  b.comp(root, "AudioSource", {{"play_on_awake", false}});
  b.comp(root, "FlashCardsController",
         {{"flashCardsAmount", d.amount}, {"flashCard", Builder::asset("Prefabs/FlashCards/FlashCard")},
          {"parentClass", Builder::ref(cards)}, {"content", content}, {"contentVo", vo},
          {"tappingSfx", Builder::asset("Fx/Tap")}, {"cardflipSfx", Builder::asset("Fx/Flip")}});
  return b.text();
}

// The prefab carries no sprite and no word; both are filled in by the deal, as the first test
// checks.
std::string card() {
  Builder b;
  const int c = b.obj("FlashCard", 0);
  b.comp(c, "SpriteRenderer");
  b.comp(c, "BoxCollider", {{"size", {4.2, 3.15}}});
  b.comp(c, "FlashCardItem");
  return b.text();
}

// The scene holds no deck of its own. The instantiator brings it in from the letter's Instance
// resource, so that resource must exist before the scene opens.
std::string screen() {
  Builder b;
  lesson_fixture::camera(b);
  const int s = b.obj("FlashCards", 0);
  b.comp(s, "FlashCardsInstantiator", {{"tutorial", Builder::asset("Fx/Tutorial")}});
  return b.text();
}

struct Cards : Lesson {
  explicit Cards(const Deck& d = {}) : Lesson(d.hub, SceneName::FlashCards) {
    // g is null without the hub. The flag goes in before open, because the deck has settled
    // whether the instruction runs by the time open returns.
    if (g && d.tutorialSeen) g->SetFlashCardTutorialSeen();
    t.add_resource("Fx/Tutorial", "audio", R"({"length": 3})");
    t.add_resource("Prefabs/FlashCards/FlashCard", "prefab", card());
    t.add_resource("Prefabs/FlashCards/Levels/Ba/Instance", "prefab", instance(d, t));
    // Without the hub the screen is the one its scene is named after.
    open(d.hub ? "CardsFixture" : "FlashCards", screen());
  }
  FlashCardsController& deck() { return *t.world().find_first<FlashCardsController>(true); }
  // i is the deal number kept in the object's name, not an index into flashCards: that list
  // rotates after a tap, but dealt(0) is still the first card dealt.
  FlashCardItem& dealt(int i) {
    return *t.world().find_by_name("flashCard (" + std::to_string(i) + ")")->get_component<FlashCardItem>();
  }
  Vec3 pos(int i) { return dealt(i).transform().position(); }
  int order(int i) { return dealt(i).SortingOrder(); }
  // Steps until the card is tappable, then taps it; returns the tap's moment.
  double tap_when_ready(int i, double limit = 30) {
    while (!dealt(i).isClickable && at() < limit) t.step(1);
    // The wait also ends at limit, a moment on the fixture's clock and not a duration, so a card
    // that stays locked leads to a failed check later instead of an endless loop.
    const double now = at();
    dealt(i).OnClicked();
    return now;
  }
  // Counts particles that may move, so one that exists but stands still is not taken for a trail.
  int trails() {
    int n = 0;
    for (ChestParticle* p : t.world().find_all<ChestParticle>(true)) n += p->canMove ? 1 : 0;
    return n;
  }
  // With the hub the end is read from the stored completion of ba, which shows that the result
  // left the screen; without it the deck's own flag is asked.
  bool ended() { return g ? g->IsGameCompleted(ActiveLetter::ba) : deck().gameCompleted; }
};

}  // namespace

TEST(FlashCards, DealsAFanAndMakesTheTopCardTappable) {
  Cards c;
  ASSERT_EQ(c.deck().CardCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(c.deck().flashCards[i].get(), &c.dealt(i));
    EXPECT_EQ(c.dealt(i).GetMainSpriteRenderer()->sprite->path(), "Fx/Card" + std::to_string(i));
    EXPECT_EQ(c.dealt(i).audioClip->path(), "Fx/Word" + std::to_string(i));
  }
  // Looking one frame before 1.0 s and again at 1.0 s pins the change to a single frame: the top
  // card unlocks and card 1 goes from scale 0 to 0.9.
  c.to(1.0 - kFrame);
  EXPECT_FALSE(c.dealt(0).isClickable);
  EXPECT_EQ(c.dealt(1).transform().local_scale().x, 0.0f);
  c.to(1.0);
  EXPECT_EQ(c.pos(0), (Vec3{0, 0, 0}));
  EXPECT_EQ(c.order(0), 4);
  EXPECT_TRUE(c.dealt(0).isClickable);
  // These tests call OnClicked directly and so bypass the collider; its state has to be checked
  // separately.
  EXPECT_TRUE(c.dealt(0).collider2DRef.get()->enabled());
  EXPECT_FLOAT_EQ(c.dealt(1).transform().local_scale().x, 0.9f);
  EXPECT_EQ(c.order(1), 2);
  EXPECT_EQ(c.order(2), 1);
  c.to(1.6 + kFrame);
  EXPECT_NEAR(c.pos(1).x, 1.5f, 1e-5);
  EXPECT_NEAR(c.pos(2).x, -1.5f, 1e-5);
  // Euler angles read back in the range 0 to 360, so a tilt of -8 degrees appears as 352.
  EXPECT_NEAR(c.dealt(1).transform().euler_angles().z, 360 - 8, 1e-3);
  EXPECT_NEAR(c.dealt(2).transform().euler_angles().z, 8, 1e-3);
  EXPECT_FALSE(c.dealt(1).isClickable || c.dealt(2).isClickable);
}

TEST(FlashCards, ATapSpeaksTheWordBringsUpTheNextCardAndSendsTheCardBack) {
  Cards c;
  c.to(2.0);  // the deal's fan has settled
  const double T = c.tap_when_ready(0);
  const double W = 0.8;
  audio().clear_record();
  auto& src = *c.deck().GetAudioSource();
  // Taken before the first step after the tap. A move is noticed on the first frame that differs
  // from this, hence the extra frame on the 0.4 s at which it begins.
  const Vec3 start1 = c.pos(1);
  const auto times = c.first_times(
      T + 3,
      {{"word", [&] { return src.is_playing() && src.clip()->path() == "Fx/Word0"; }},
       {"next moves", [&] { return c.pos(1) != start1; }},
       {"next on top", [&] { return c.pos(1) == Vec3{0, 0, 0}; }},
       {"next order", [&] { return c.order(1) == 4; }},
       {"next tappable", [&] { return c.dealt(1).isClickable; }},
       {"deck rotated", [&] { return c.deck().flashCards.back().get() == &c.dealt(0); }},
       {"card home", [&] { return c.pos(0) == Vec3{1.5f, 0, 0}; }}});
  // The next card unlocks at T + 1.5 whatever the word's length, while the rotation and the way
  // home wait for the word: with W = 0.8 they come at T + 1.3 and T + 1.8.
  const std::vector<std::pair<const char*, double>> expect = {
      {"word", T + 0.3}, {"next moves", T + 0.4 + kFrame}, {"next order", T + 0.4}, {"next on top", T + 0.6},
      {"next tappable", T + 1.5}, {"deck rotated", T + 0.5 + W}, {"card home", T + 1.0 + W}};
  for (auto& [name, at] : expect) {
    ASSERT_TRUE(times.count(name)) << name;
    EXPECT_NEAR(times.at(name), at, kFrame + 1e-6) << name;
  }
  // The order 0, 1, 2 has become 1, 2, 0, so the front of the list is again the card on top.
  EXPECT_EQ(c.deck().flashCards[0].get(), &c.dealt(1));
  EXPECT_EQ(c.deck().flashCards[1].get(), &c.dealt(2));
  EXPECT_FALSE(c.dealt(0).isClickable);
  // A second tap on a played card does nothing.
  c.dealt(0).OnClicked();
  EXPECT_EQ(c.deck().clickCounter, 1);
}

TEST(FlashCards, TheLastWordSendsOneTrailAndEndsTheScreen) {
  Cards c;
  c.tap_when_ready(0);
  c.tap_when_ready(1);
  const double T3 = c.tap_when_ready(2);
  const double W = 0.8;
  int most = 0;
  // first_times does not ask a condition again once it has held, so most is the count on the first
  // frame that has a trail.
  const auto times = c.first_times(T3 + 4, {{"trail", [&] { most = std::max(most, c.trails()); return most > 0; }},
                                             {"end", [&] { return c.ended(); }}});
  ASSERT_TRUE(times.count("trail") && times.count("end"));
  EXPECT_EQ(most, 1);
  // With a 0.8 s word the trail starts 1.5 s after the last tap and the end follows at 2.7 s.
  EXPECT_NEAR(times.at("trail"), T3 + 0.7 + W, kFrame + 1e-6);
  EXPECT_NEAR(times.at("end"), T3 + 1.9 + W, kFrame + 1e-6);
  EXPECT_TRUE(c.deck().gameCompleted);
}

TEST(FlashCards, ATapOnACardNotYetOnTopLeavesItForItsTurn) {
  Cards c;
  // At 1.5 s the top card has been open for half a second and the fan is still spreading, so card
  // 1 is on the table but out of turn.
  c.to(1.5);
  c.dealt(1).OnClicked();  // behind the top card
  // A played card ignores taps, so an early tap that set this flag would leave the deck stuck once
  // card 1 came up.
  EXPECT_FALSE(c.dealt(1).played);
  EXPECT_EQ(c.deck().clickCounter, 0);
  c.tap_when_ready(0);
  c.tap_when_ready(1, 10);
  EXPECT_EQ(c.deck().clickCounter, 2);
}

TEST(FlashCards, LongWordsNeverStallTheDeck) {
  // Each card tapped the moment it is tappable: with 2 s words the next tap comes before the deck
  // has rotated; every card is still on top and tappable exactly once, and the end is reached.
  Cards c(Deck{.words = {2, 2, 2}});
  std::vector<int> tappableTimes(3, 0);
  std::vector<bool> was(3, false);
  int taps = 0;
  // After a tap the next card opens at 1.5 s but the rotation comes at 0.5 + 2 = 2.5 s, so taps
  // overlap the previous card's return. The 20 s bound ends the loop if the deck stalls.
  while (c.at() < 20 && !c.ended()) {
    c.t.step(1);
    for (int i = 0; i < 3; ++i) {
      const bool now = c.dealt(i).isClickable;
      if (now && !was[i]) ++tappableTimes[i];
      was[i] = now;
      if (now) {
        EXPECT_EQ(c.pos(i), (Vec3{0, 0, 0})) << i;
        c.dealt(i).OnClicked();
        ++taps;
      }
    }
  }
  // The loop taps on any frame that shows an open card, so a total of three also means that a tap
  // locks its card before the next frame's check.
  EXPECT_EQ(taps, 3);
  EXPECT_EQ(tappableTimes, (std::vector<int>{1, 1, 1}));
  EXPECT_TRUE(c.ended());
}

TEST(FlashCards, TheFirstVisitWaitsForTheInstruction) {
  Cards c(Deck{.tutorialSeen = false});
  EXPECT_TRUE(c.deck().tutorialActive);
  // Half a second past the moment a deal without instruction unlocks the top card: the card lies
  // in place but stays locked.
  c.to(1.5);
  EXPECT_FALSE(c.dealt(0).isClickable);
  EXPECT_EQ(c.pos(0), (Vec3{0, 0, 0}));
  c.g->SkipTutorial();
  // Two frames are enough after the skip, so the card already laid out is unlocked without a
  // second 1 s deal.
  c.t.step(2);
  EXPECT_FALSE(c.deck().tutorialActive);
  EXPECT_TRUE(c.dealt(0).isClickable);
  EXPECT_TRUE(c.g->IsFlashCardsTutorialSeen());
}

TEST(FlashCards, ShortContentDealsWhatBothListsHold) {
  Cards c(Deck{.words = {0.8f, 0.8f}, .pictures = 3});
  // The deal takes the smallest of the amount asked for and the two list lengths: 3, 3 pictures
  // and 2 words give 2 cards.
  EXPECT_EQ(c.deck().CardCount(), 2);
  EXPECT_EQ(c.t.log().count("Flash cards: 2 of 3 cards have a picture and a word; only those are dealt"), 1);
  c.tap_when_ready(0);
  c.tap_when_ready(1);
  // The end comes 1.9 + 0.8 = 2.7 s after the last tap, so 3 s reach past it.
  c.to(c.at() + 3);
  EXPECT_TRUE(c.ended());
}

TEST(FlashCards, OneCardEndsAfterItsWord) {
  // Three pictures and words are still supplied, so here amount is the limit. The one card is
  // first and last at once, and its tap leads straight to the ending.
  Cards c(Deck{.amount = 1});
  const double T = c.tap_when_ready(0);
  const auto times = c.first_times(T + 4, {{"end", [&] { return c.ended(); }}});
  ASSERT_TRUE(times.count("end"));
  EXPECT_NEAR(times.at("end"), T + 1.9 + 0.8, kFrame + 1e-6);
}

TEST(FlashCards, RunsWithoutTheHub) {
  Cards c(Deck{.hub = false});
  for (int i = 0; i < 3; ++i) c.tap_when_ready(i);
  c.to(c.at() + 3);
  EXPECT_TRUE(c.deck().gameCompleted);
  // No instruction without the hub; what it would have been told goes to the stand-in's record.
  EXPECT_EQ(eng::services().record().names("hub"),
            (std::vector<std::string>{"EnableChest", "CollectToChest", "ShowEndScreen"}));
}
