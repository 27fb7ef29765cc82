/*
 * Publishes the configured screen size and passes screenshots to a renderer created on the first
 * request.
 */
#include "engine/platform/headless/headless_platform.h"

#include "engine/core/log.h"
#include "engine/core/screen.h"

namespace eng {

std::function<std::unique_ptr<OffscreenRenderer>()>& HeadlessPlatform::offscreen_renderer() {
  // Built on first call, so static initialisers elsewhere can already install a factory.
  static std::function<std::unique_ptr<OffscreenRenderer>()> make;
  return make;
}

HeadlessPlatform::~HeadlessPlatform() { shutdown(); }

bool HeadlessPlatform::init(const PlatformConfig& cfg, std::string&) {
  Screen::set_size(cfg.screen_w, cfg.screen_h);
  return true;
}

bool HeadlessPlatform::screenshot(const std::string& file) {
  // Calling an empty std::function would throw; a null result is retried at the next screenshot.
  if (!offscreen_ && offscreen_renderer()) offscreen_ = offscreen_renderer()();
  if (!offscreen_) {
    log_warning("Screenshot " + file + " skipped: no offscreen renderer in this build");
    return false;
  }
  return offscreen_->screenshot(file);
}

void HeadlessPlatform::finish_screenshots() {
  if (offscreen_) offscreen_->finish();
}

void HeadlessPlatform::shutdown() {
  finish_screenshots();
  // Leaves null, so the destructor's repeat call does nothing.
  offscreen_.reset();
}

}  // namespace eng
