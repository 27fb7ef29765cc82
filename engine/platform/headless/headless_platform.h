// Headless: no window, no audio device, no image or font decoding; exactly the given dt per frame.
// Screenshots go through a renderer hook that the window backend installs (software surface).
#pragma once

#include <functional>

#include "engine/platform/platform.h"

namespace eng {

class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(double dt) : dt_(dt) {}
  bool headless() const override { return true; }
  bool init(const PlatformConfig& cfg, std::string& error) override;
  bool poll_events(Input&) override { return true; }
  double frame_dt() override { return dt_; }
  void present() override {}
  bool screenshot(const std::string& file) override;
  // Installed by a backend able to render without a window (SDL's software renderer).
  static std::function<bool(const std::string& file)>& offscreen_renderer();

 private:
  double dt_;
};

}  // namespace eng
