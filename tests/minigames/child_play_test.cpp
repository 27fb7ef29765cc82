// Every game row of the slot table played the ways a young child plays it before playing it right:
// left alone for two minutes, random taps, swipes and long holds, only wrong letters, taps all
// through the instruction of a first visit, and very fast taps. After each, the row's winning script
// (from that moment on, on another seed than its own test) must still end the game, exactly once,
// with no error logged. What the child did may end the game by itself; the script then only has to
// keep it ended.
//
// The child never taps the HUD's corners: its home button leaving the game is not a game that
// cannot end. One test per row and behaviour, so CTest spreads them over its jobs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>
#include <tuple>

#include "engine/core/log.h"
#include "support/minigame_harness.h"

using namespace minigame_harness;

namespace {

enum class Child { Idle, RandomTaps, WrongLetters, TapsDuringInstruction, FastTaps };

struct ChildCase {
  const char* name;
  Child child;
};
void PrintTo(const ChildCase& c, std::ostream* os) { *os << c.name; }

constexpr ChildCase kChildren[] = {
    {"Idle", Child::Idle},
    {"RandomTaps", Child::RandomTaps},
    {"WrongLetters", Child::WrongLetters},
    {"TapsDuringInstruction", Child::TapsDuringInstruction},
    {"FastTaps", Child::FastTaps},
};

constexpr int kW = 1920, kH = 1080;

bool clear_of_hud(float x, float y) { return !in_hud_corner(x, y, kW, kH); }

class YoungChild {
 public:
  YoungChild(Minigame& m, const SlotRow& r, uint64_t seed) : m_(m), row_(r), rng_(seed) {}

  float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
  eng::Vec2 anywhere() {
    for (;;) {
      const eng::Vec2 p{uniform(0, kW), uniform(0, kH)};
      if (clear_of_hud(p.x, p.y)) return p;
    }
  }
  // Taps one after another, `every` seconds apart for `seconds`, each at the point `pick` gives
  // (nothing when it gives none).
  template <class Pick>
  void tap_for(double seconds, double every, Pick pick) {
    const int frames = static_cast<int>(every * 60 + 0.5);
    for (double t = 0; t < seconds; t += every) {
      if (auto p = pick()) m_.play("+0 tap " + std::to_string(p->x) + " " + std::to_string(p->y) + "\n");
      m_.step(frames);
    }
  }
  // A letter drawn now, at the centre of its box (none when none is in sight); with `wrong`, only
  // another letter than the row's, away from every letter of the row's.
  std::optional<eng::Vec2> letter(bool wrong) {
    const auto seen = m_.letters_in_sight();
    std::vector<eng::Vec2> right, pool;
    for (const LetterSight& l : seen)
      if (l.letter == row_.letter) right.push_back({(l.x0 + l.x1) / 2, (l.y0 + l.y1) / 2});
    for (const LetterSight& l : seen) {
      const eng::Vec2 c{(l.x0 + l.x1) / 2, (l.y0 + l.y1) / 2};
      if (!clear_of_hud(c.x, c.y) || c.x < 0 || c.x > kW || c.y < 0 || c.y > kH) continue;
      if (wrong) {
        if (l.letter == row_.letter) continue;
        const bool by_right = std::any_of(right.begin(), right.end(),
                                          [&](eng::Vec2 r) { return std::hypot(r.x - c.x, r.y - c.y) < 150; });
        if (by_right) continue;
      }
      pool.push_back(c);
    }
    if (pool.empty()) return std::nullopt;
    return pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(rng_)];
  }

  void play(Child c) {
    switch (c) {
      case Child::Idle: m_.run_seconds(120); break;
      case Child::RandomTaps:
        // Random taps, swipes of every length and speed and a few long holds, each gesture
        // waiting for the one before it to end.
        m_.play(random_play(rng_(), {.seconds = 60, .taps = 0.5, .holds = 0.1, .longest_swipe = 0.5, .w = kW, .h = kH}));
        m_.run_seconds(70);
        break;
      case Child::WrongLetters: tap_for(45, 0.6, [&] { return letter(true); }); break;
      case Child::TapsDuringInstruction: {
        bool on_letter = false;
        tap_for(15, 0.3, [&]() -> std::optional<eng::Vec2> {
          on_letter = !on_letter;
          if (auto l = on_letter ? letter(false) : std::nullopt) return l;
          return anywhere();
        });
        break;
      }
      case Child::FastTaps: {
        int n = 0;
        tap_for(20, 0.05, [&]() -> std::optional<eng::Vec2> {
          if (++n % 4 == 0)
            if (auto l = letter(false)) return l;
          return anywhere();
        });
        break;
      }
    }
  }

 private:
  Minigame& m_;
  const SlotRow& row_;
  std::mt19937_64 rng_;
};

using Param = std::tuple<SlotRow, ChildCase>;

class ChildPlay : public ::testing::TestWithParam<Param> {};

std::string test_name(const ::testing::TestParamInfo<Param>& i) {
  return row_name(std::get<0>(i.param)) + "_" + std::get<1>(i.param).name;
}

}  // namespace

TEST_P(ChildPlay, ThenTheWinningScriptEndsTheGameOnce) {
  const auto& [r, c] = GetParam();
  if (!std::filesystem::exists(script_path(r.scene, r.letter))) GTEST_SKIP() << "no winning script yet";
  const uint64_t seed = 7 + static_cast<uint64_t>(c.child);
  Minigame m({.scene = r.scene,
              .letter = r.letter,
              .first_visit = c.child == Child::TapsDuringInstruction,
              .seed = seed,
              .screen_w = kW,
              .screen_h = kH});
  YoungChild(m, r, seed).play(c.child);
  const bool ended_by_child = !m.calls("ShowEndScreen").empty();
  if (!ended_by_child) {
    m.play(winning_script(r.scene, r.letter));
    m.run_until("ShowEndScreen", 240);
  }
  m.run_seconds(3);
  std::ostringstream problem;
  const size_t ends = m.calls("ShowEndScreen").size();
  if (ends != 1)
    problem << "the game ended " << ends << " times" << (ended_by_child ? " (the child's play ended it)" : "") << "; ";
  for (const eng::LogRecord& rec : m.app().log().records)
    if (rec.level == eng::LogLevel::error && rec.text != "Checking...")
      problem << "error logged: " << rec.text << " @ " << rec.context << "; ";
  if (problem.str().empty()) return;
  FAIL() << problem.str();
}

INSTANTIATE_TEST_SUITE_P(SlotTable, ChildPlay, ::testing::Combine(::testing::ValuesIn(game_rows()), ::testing::ValuesIn(kChildren)),
                         test_name);
