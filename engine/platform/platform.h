// The narrow platform seam: a window (SDL2) or the headless twin. Same game code, same frame order.
// The platform sits below the app: it is handed a PlatformConfig, never the app itself.
#pragma once

#include <string>

namespace eng {

class Input;

// What the platform needs of the run, filled by the app from its configuration and the project.
struct PlatformConfig {
  bool headless = true;
  std::string title = "Game";  // the window's title
  int screen_w = 1920, screen_h = 1080;
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual bool headless() const = 0;
  // False when the platform cannot start (for example no display); `error` says why.
  virtual bool init(const PlatformConfig& cfg, std::string& error) = 0;
  // Input phase: feeds window events into the input queue. False when the window was closed.
  virtual bool poll_events(Input& in) = 0;
  // Real seconds of this frame (headless: the fixed dt).
  virtual double frame_dt() = 0;
  // Present phase: draws and shows the frame (headless: nothing).
  virtual void present() = 0;
  // Renders the current frame into a PNG; false when this platform cannot.
  virtual bool screenshot(const std::string& file) = 0;
  virtual void shutdown() {}
};

}  // namespace eng
