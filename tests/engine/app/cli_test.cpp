#include <gtest/gtest.h>

#include <vector>

#include "engine/app/cli.h"

using namespace eng;

namespace {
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
  for (const Row& r : rows) {
    AppConfig cfg;
    cfg.headless = false;  // the executable's default
    ASSERT_EQ(parse(r.args, cfg), CliResult::Run);
    EXPECT_EQ(cfg.headless, r.headless);
    EXPECT_EQ(cfg.screen_w, r.w);
    EXPECT_EQ(cfg.screen_h, r.h);
  }
}

TEST(CommandLine, BadValuesAreRefused) {
  for (std::vector<const char*> bad : std::vector<std::vector<const char*>>{
           {"--frames", "x"}, {"--dt", "0"}, {"--dt", "0.5"}, {"--screen", "10"}, {"--services", "cloud"},
           {"--screenshot", "1"}, {"--set", "=v"}, {"--nope"}, {"--frames"}}) {
    AppConfig cfg;
    EXPECT_EQ(parse(bad, cfg), CliResult::Error) << bad[0];
  }
}
