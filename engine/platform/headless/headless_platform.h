// Headless: no window, no audio device, no image or font decoding; exactly config.dt per frame.
// Screenshots go through a renderer hook that the window backend installs (software surface).
#pragma once

#include <functional>

#include "engine/platform/platform.h"

namespace eng {

class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(double dt) : dt_(dt) {}
  bool headless() const override { return true; }
  bool init(App& app, std::string& error) override;
  bool poll_events(Input&) override { return true; }
  double frame_dt() override { return dt_; }
  void present(App&) override {}
  bool screenshot(App& app, const std::string& file) override;
  // Installed by a backend able to render without a window (SDL's software renderer).
  static std::function<bool(App&, const std::string&)>& offscreen_renderer();

 private:
  double dt_;
};

}  // namespace eng
