#include "engine/platform/headless/headless_platform.h"

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/platform/screen.h"

namespace eng {

std::function<bool(App&, const std::string&)>& HeadlessPlatform::offscreen_renderer() {
  static std::function<bool(App&, const std::string&)> fn;
  return fn;
}

bool HeadlessPlatform::init(App& app, std::string&) {
  Screen::set_size(app.config().screen_w, app.config().screen_h);
  return true;
}

bool HeadlessPlatform::screenshot(App& app, const std::string& file) {
  auto& fn = offscreen_renderer();
  if (!fn) {
    log_warning("Screenshot " + file + " skipped: no offscreen renderer in this build");
    return false;
  }
  return fn(app, file);
}

}  // namespace eng
