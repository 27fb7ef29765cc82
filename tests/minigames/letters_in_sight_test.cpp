// Every game row of the slot table, played by its winning script at 4:3, 16:9 and 21:9 (1080 px
// high), keeps the letters a child must find in plain sight. The play is sampled every 0.1 s:
// - a target letter (the row's letter; any letter in the games where every letter shown is one the
//   child places) is in plain sight within 3 s of the game's opening (kOpening), and never out of it
//   for longer than kMaxGap (kLongestGap) until the last one is taken; in plain sight: wholly inside the screen, at least
//   kMinHeight px high, and at most kMaxCovered of it under pictures drawn over it or HUD buttons;
// - no letter stays a second or more too small, covered, or cut by an edge of the screen with most
//   of it in view and without moving across it;
// - the script wins within kMaxWin seconds.
// The winning scripts react to the screen, so a target taken at once still counts at the sample
// that saw it. Every row is played on deals 1 to 4; LETTERS_IN_SIGHT_SEEDS=5,6,7 plays those deals
// instead (run the test binary itself: ctest knows the default deals' names only).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "support/minigame_harness.h"

using namespace minigame_harness;

namespace {

constexpr float kMinHeight = 85;      // "about 90 px" at 1080 px, for the isolated form
constexpr float kMaxCovered = 0.25f;
constexpr double kFirstSight = 3;
constexpr double kMaxGap = 10;
constexpr double kMaxWin = 90;
constexpr double kStuck = 1;          // seconds a fault may last before it counts
constexpr double kStep = 0.1;

// Games whose every letter on screen is a target.
const std::set<std::string> kAllTargets = {"matching"};

// Seconds a game takes by its own rules before its first letter can show; the first target counts
// from there. The peacock waits 1.5 s, then opens its tail for 1.3 s and pops its slots 0.1 s apart.
// The milk bowls' first bowl starts 0.5 s in, 30 units right of the cat, at 6 units a second. The
// running sheep's spawner makes its first object 5 s in, just above the screen; the tap-to-fly
// spawners their first letter 2 s in, past the right edge.
const std::map<std::string, double> kOpening = {{"peacock", 1.5 + 1.3 + 0.2},
                                                {"milk bowls", 1.5},
                                                {"running sheep", 5},
                                                {"bee flap", 2},
                                                {"thal flight", 2}};

// Seconds a game's own rules may keep every target away. Milk bowls: the bag of four kinds can put
// six wrong bowls, 2 s apart, between two right ones, and a bowl takes 3.6 s from x 30 into a 4:3
// screen. The other two have no bound by their rules, only odds: each figure names a run and how
// often a game meets it, and what 72 deals (1 to 24 at each aspect) showed.
// - Horse slide: half its segments hold an obstacle and no letter; six such in a row (one in 64
//   at a segment, about one game in eight) is 133 units without a letter, of which 15 show ahead
//   at 4:3: 10.7 s at 11 units a second, and a knock-back by an obstacle adds about 1.5 s. 72 deals:
//   7 over 10 s, the longest 13.1 s.
// - Dog bones: a bone is right at 0.55 after the first two, one every 2.2 s and from the seventh
//   every 1.7 s; five wrong bones in a row (0.45^5, 1.8 % at each right bone, about one game in
//   four) keep the letter away six intervals, up to 13.2 s. 72 deals: 15 over 10 s, the longest
//   20.4 s.
const std::map<std::string, double> kLongestGap = {
    {"milk bowls", 16}, {"horse slide", 12}, {"dog bones", 13.5}};

struct Aspect {
  const char* name;
  int w;
};
inline void PrintTo(const Aspect& a, std::ostream* os) { *os << a.name; }
constexpr Aspect kAspects[] = {{"4x3", 1440}, {"16x9", 1920}, {"21x9", 2520}};
constexpr int kScreenH = 1080;

// The deals every row is played on: 1 to 4, or LETTERS_IN_SIGHT_SEEDS ("5,6,7") when it is set.
std::vector<uint64_t> seeds() {
  std::vector<uint64_t> out;
  if (const char* e = std::getenv("LETTERS_IN_SIGHT_SEEDS")) {
    std::stringstream s(e);
    for (std::string n; std::getline(s, n, ',');) {
      if (n.empty()) continue;
      if (n.find_first_not_of("0123456789") != std::string::npos) {
        std::fprintf(stderr, "LETTERS_IN_SIGHT_SEEDS: \"%s\" is not a seed (expected e.g. 5,6,7)\n", n.c_str());
        std::exit(2);
      }
      out.push_back(std::stoull(n));
    }
  }
  if (out.empty()) out = {1, 2, 3, 4};
  return out;
}

using Param = std::tuple<SlotRow, Aspect, uint64_t>;
class LettersInSight : public ::testing::TestWithParam<Param> {};

// Seed 1 keeps the name the row had before other deals were played.
std::string test_name(const ::testing::TestParamInfo<Param>& i) {
  const uint64_t seed = std::get<2>(i.param);
  return row_name(std::get<0>(i.param)) + "_" + std::get<1>(i.param).name +
         (seed == 1 ? "" : "_seed" + std::to_string(seed));
}

// One letter's faults under way: since when (-1: none), and whether it was reported.
struct Watch {
  double small = -1, covered = -1, cut = -1;
  float cut_x = 0, cut_y = 0;
  bool told = false;
};

}  // namespace

TEST_P(LettersInSight, TargetsInPlainSight) {
  const auto& [r, aspect, seed] = GetParam();
  if (!std::filesystem::exists(script_path(r.scene, r.letter))) GTEST_SKIP() << "no winning script yet";
  Minigame m({.scene = r.scene,
              .letter = r.letter,
              .seed = seed,
              .screen_w = aspect.w,
              .screen_h = kScreenH,
              .script = winning_script(r.scene, r.letter)});
  const bool any_target = kAllTargets.count(r.game) > 0;
  std::vector<std::string> faults;
  const auto fault = [&](double t, const std::string& what, const LetterSight& l) {
    std::ostringstream s;
    s << t << " s: " << what << " ";
    PrintTo(l, &s);
    faults.push_back(s.str());
  };
  std::map<const eng::Object*, Watch> watch;
  double first = -1, last = 0, gap = 0, gap_end = 0, t = 0;
  for (int k = 1; t < kMaxWin + 30; ++k) {
    if (m.run_until("ShowEndScreen", kStep)) break;
    t = k * kStep;
    std::map<const eng::Object*, Watch> now;
    bool seen = false;
    for (const LetterSight& l : m.letters_in_sight()) {
      Watch w = watch[l.object];
      const bool inside = l.x0 >= -1 && l.y0 >= -1 && l.x1 <= aspect.w + 1 && l.y1 <= kScreenH + 1;
      const bool small = inside && l.size < kMinHeight, covered = inside && l.covered > kMaxCovered;
      w.small = small ? (w.small < 0 ? t : w.small) : -1;
      w.covered = covered ? (w.covered < 0 ? t : w.covered) : -1;
      // Cut: partly off screen with its middle on it (most of it in view), and not moving more than
      // 30 px from where that began. A letter mostly off screen is coming into view or leaving it.
      const float mx = (l.x0 + l.x1) / 2, my = (l.y0 + l.y1) / 2;
      const bool cut = !inside && mx >= 0 && mx <= aspect.w && my >= 0 && my <= kScreenH;
      if (!cut || std::abs(w.cut_x - l.x0) + std::abs(w.cut_y - l.y0) > 30) w.cut = -1;
      if (cut && w.cut < 0) w.cut = t, w.cut_x = l.x0, w.cut_y = l.y0;
      if (!w.told) {
        if (w.small >= 0 && t - w.small >= kStuck) w.told = true, fault(t, "too small", l);
        else if (w.covered >= 0 && t - w.covered >= kStuck) w.told = true, fault(t, "covered", l);
        else if (w.cut >= 0 && t - w.cut >= kStuck) w.told = true, fault(t, "cut by the screen's edge", l);
      }
      now[l.object] = w;
      if ((any_target || l.letter == r.letter) && inside && !small && !covered) seen = true;
    }
    watch = std::move(now);
    if (seen) {
      if (first < 0) first = t;
      if (t - last > gap) gap = t - last, gap_end = t;
      last = t;
    }
  }
  const auto ends = m.calls("ShowEndScreen");
  ASSERT_FALSE(ends.empty()) << "not won within " << t << " s";
  EXPECT_LE(m.since_load(ends[0]), kMaxWin) << "won too late";
  EXPECT_GE(first, 0) << "no target ever in plain sight";
  const auto opening = kOpening.find(r.game);
  EXPECT_LE(first, kFirstSight + (opening == kOpening.end() ? 0 : opening->second))
      << "the first target in plain sight came at " << first << " s";
  const auto longest = kLongestGap.find(r.game);
  EXPECT_LE(gap, longest == kLongestGap.end() ? kMaxGap : longest->second) << "no target in plain sight from " << gap_end - gap << " s to " << gap_end << " s";
  for (size_t i = 0; i < faults.size() && i < 8; ++i) ADD_FAILURE() << faults[i];
  if (faults.size() > 8) ADD_FAILURE() << faults.size() - 8 << " more faults";
}

INSTANTIATE_TEST_SUITE_P(SlotTable, LettersInSight,
                         ::testing::Combine(::testing::ValuesIn(game_rows()), ::testing::ValuesIn(kAspects),
                                            ::testing::ValuesIn(seeds())),
                         test_name);
