/*
 * Runs the command line parser over small tables of arguments and checks the result, the filled
 * AppConfig or the error text. Each case gets a fresh AppConfig, so no option carries over from
 * the row before. The last test reads the options out of the usage text itself, which ties the
 * text to the parser.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <vector>

#include "engine/app/cli.h"

using namespace eng;

namespace {
// Puts the program name in front, as in a real argv, where the options begin at index 1. The error
// text is dropped here; the test that checks messages builds its own argument list.
CliResult parse(std::vector<const char*> args, AppConfig& cfg) {
  args.insert(args.begin(), "game");
  std::string err;
  return parse_command_line(static_cast<int>(args.size()), const_cast<char**>(args.data()), cfg, err);
}
}  // namespace

TEST(CommandLine, ScreenSizeDefaultsFollowTheMode) {
  struct Row {
    std::vector<const char*> args;
    bool headless;
    int w, h;
  } rows[] = {{{}, false, 1280, 720},
              {{"--headless"}, true, 1920, 1080},
              {{"--window"}, false, 1280, 720},
              {{"--headless", "--screen", "800x600"}, true, 800, 600},
              {{"--screen", "1024x768"}, false, 1024, 768}};
  // The size is settled by the final mode unless --screen names one: 1280 x 720 in a window and
  // 1920 x 1080 headless, while an explicit size wins in both.
  for (const Row& r : rows) {
    AppConfig cfg;
    cfg.headless = false;  // the executable's default
    ASSERT_EQ(parse(r.args, cfg), CliResult::Run);
    EXPECT_EQ(cfg.headless, r.headless);
    EXPECT_EQ(cfg.screen_w, r.w);
    EXPECT_EQ(cfg.screen_h, r.h);
  }
}

// Each row breaks one rule: not a number, out of range, a missing part (no height, no file after
// the time, no key before the equals sign), an unknown word, or no value at all.
TEST(CommandLine, BadValuesAreRefused) {
  for (std::vector<const char*> bad : std::vector<std::vector<const char*>>{
           {"--frames", "x"}, {"--dt", "0"}, {"--dt", "0.5"}, {"--screen", "10"}, {"--services", "cloud"},
           {"--screenshot", "1"}, {"--set", "=v"}, {"--nope"}, {"--frames"}}) {
    AppConfig cfg;
    EXPECT_EQ(parse(bad, cfg), CliResult::Error) << bad[0];
  }
}

TEST(CommandLine, NumbersThatNeverEndOrNeverAdvanceAreRefused) {
  for (std::vector<const char*> bad : std::vector<std::vector<const char*>>{
           {"--seconds", "nan"}, {"--seconds", "inf"}, {"--seconds", "-1"}, {"--dt", "1e-300"}, {"--dt", "0.00009"},
           {"--dt", "nan"}, {"--dt", "inf"}, {"--screenshot", "nan:shot.png"}, {"--screenshot", "inf:shot.png"}}) {
    AppConfig cfg;
    EXPECT_EQ(parse(bad, cfg), CliResult::Error) << bad[0] << " " << bad[1];
  }
  AppConfig cfg;
  ASSERT_EQ(parse({"--dt", "0.0001", "--seconds", "2.5", "--screenshot", "0.5:a.png"}, cfg), CliResult::Run);
  EXPECT_DOUBLE_EQ(cfg.dt, 0.0001);
}

TEST(CommandLine, MessagesNameTheFault) {
  // The rows hold bare char pointers into dir and long_opt, so both strings must outlive the
  // table.
  const std::string dir = ::testing::TempDir();
  const std::string long_opt = "--" + std::string(5000, 'x');
  struct Row {
    std::vector<const char*> args;
    std::string says;
  } rows[] = {
      {{"--frames", "1", "--bogus"}, "unknown option --bogus"},
      {{"--bogus", "1"}, "unknown option --bogus"},
      {{"--frames"}, "missing value for --frames"},
      {{"--content", "/no/such/content-dir"}, "/no/such/content-dir does not exist"},
      {{"--input", dir.c_str()}, "is a directory"},
      {{long_opt.c_str()}, "unknown option --xxxx"},
  };
  for (const Row& r : rows) {
    AppConfig cfg;
    std::vector<const char*> args = r.args;
    args.insert(args.begin(), "game");
    std::string err;
    EXPECT_EQ(parse_command_line(static_cast<int>(args.size()), const_cast<char**>(args.data()), cfg, err), CliResult::Error);
    EXPECT_NE(err.find(r.says), std::string::npos) << err;
    // The 5000-character option must be shortened in its message, which is why its row looks only
    // for the first few letters.
    EXPECT_LT(err.size(), 200u);
  }
}

TEST(CommandLine, EveryOptionOfTheUsageTextIsKnown) {
  // Each option with a value in the usage text parses with a sample value (the table says which).
  const std::map<std::string, std::string> samples = {
      {"--frames", "1"}, {"--seconds", "1"}, {"--dt", "0.01"}, {"--seed", "1"}, {"--scene", "A"},
      {"--screen", "10x10"}, {"--input", "script.txt"}, {"--trace", "t.jsonl"}, {"--data-dir", "d"},
      {"--store", ":memory:"}, {"--services", "local"}, {"--bg-load-frames", "1"}, {"--log-level", "info"},
      {"--log-file", "l.txt"}, {"--dump", "d.json"}, {"--screenshot", "1:s.png"}, {"--device-id", "x"},
      {"--set", "k=v"}, {"--content", ::testing::TempDir()}};
  std::istringstream in(usage_text("game"));
  int seen = 0;
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find("--");
    // An option's own line has its dashes at column 2. Dashes elsewhere belong to a description,
    // and a line without any gives npos, so both are skipped.
    if (at != 2) continue;
    const std::string opt = line.substr(at, line.find(' ', at) - at);
    if (opt == "--help") continue;
    auto it = samples.find(opt);
    AppConfig cfg;
    std::vector<const char*> args{opt.c_str()};
    // An option missing from the table is parsed without a value. A new option that takes one
    // therefore fails here until it gets a sample.
    if (it != samples.end()) args.push_back(it->second.c_str());
    EXPECT_EQ(parse(args, cfg), CliResult::Run) << opt;
    ++seen;
  }
  // Without this count the test would pass on nothing if the layout of the usage text changed and
  // no line matched.
  EXPECT_GT(seen, 20);
}
