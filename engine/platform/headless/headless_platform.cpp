#include "engine/platform/headless/headless_platform.h"

#include "engine/core/log.h"
#include "engine/core/screen.h"

namespace eng {

std::function<bool(const std::string&)>& HeadlessPlatform::offscreen_renderer() {
  static std::function<bool(const std::string&)> fn;
  return fn;
}

bool HeadlessPlatform::init(const PlatformConfig& cfg, std::string&) {
  Screen::set_size(cfg.screen_w, cfg.screen_h);
  return true;
}

bool HeadlessPlatform::screenshot(const std::string& file) {
  auto& fn = offscreen_renderer();
  if (!fn) {
    log_warning("Screenshot " + file + " skipped: no offscreen renderer in this build");
    return false;
  }
  return fn(file);
}

}  // namespace eng
