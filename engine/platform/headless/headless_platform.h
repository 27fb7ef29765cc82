// Headless: no window, no audio device, no image or font decoding; exactly the given dt per frame.
// Screenshots go through an offscreen renderer that the window backend lends (SDL's software
// renderer on a surface), made at the first screenshot and kept until shut-down, so that pictures
// and texts are loaded once per run; shut-down waits until every screenshot is written.
#pragma once

#include <functional>
#include <memory>

#include "engine/platform/platform.h"

namespace eng {

// Draws frames without a window.
class OffscreenRenderer {
 public:
  virtual ~OffscreenRenderer() = default;
  // The current frame into a PNG; false when it cannot be written (the reason is logged).
  virtual bool screenshot(const std::string& file) = 0;
  // Returns once every screenshot taken so far is on disk.
  virtual void finish() = 0;
};

class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(double dt) : dt_(dt) {}
  ~HeadlessPlatform() override;
  bool headless() const override { return true; }
  bool init(const PlatformConfig& cfg, std::string& error) override;
  bool poll_events(Input&) override { return true; }
  double frame_dt() override { return dt_; }
  void present() override {}
  bool screenshot(const std::string& file) override;
  // Returns once every screenshot taken so far is written.
  void finish_screenshots();
  void shutdown() override;
  // Installed by a backend able to render without a window (SDL's software renderer).
  static std::function<std::unique_ptr<OffscreenRenderer>()>& offscreen_renderer();

 private:
  double dt_;
  std::unique_ptr<OffscreenRenderer> offscreen_;
};

}  // namespace eng
