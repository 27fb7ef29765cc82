// The game executable: a window (default) or the scripted headless harness.
#include <cstdio>
#include <memory>

#include "engine/app/app.h"
#include "engine/app/cli.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "game/game_registry.h"

int main(int argc, char** argv) {
  eng::AppConfig cfg;
  cfg.headless = false;  // a window unless --headless; its default size is set by the parser
  std::string err;
  switch (eng::parse_command_line(argc, argv, cfg, err)) {
    case eng::CliResult::Help:
      std::fputs(eng::usage_text(argv[0]).c_str(), stdout);
      return 0;
    case eng::CliResult::Error:
      std::fprintf(stderr, "error: %s\n\n%s", err.c_str(), eng::usage_text(argv[0]).c_str());
      return 2;
    case eng::CliResult::Run:
      break;
  }
  eng::App app(cfg);
  app.add_type_registration(register_game_types);
  if (auto window = eng::install_sdl_backend(!cfg.headless)) app.set_platform(std::move(window));
  return app.run();
}
