// The narrow platform seam: a window (SDL2) or the headless twin. Same game code, same frame order.
#pragma once

#include <string>

namespace eng {

class App;
class Input;

class Platform {
 public:
  virtual ~Platform() = default;
  virtual bool headless() const = 0;
  // False when the platform cannot start (for example no display); `error` says why.
  virtual bool init(App& app, std::string& error) = 0;
  // F1: feeds window events into the input queue. False when the window was closed.
  virtual bool poll_events(Input& in) = 0;
  // Real seconds of this frame (headless: the fixed dt).
  virtual double frame_dt() = 0;
  // F17: draws and shows the frame (headless: nothing).
  virtual void present(App& app) = 0;
  // Renders the current frame into a PNG; false when this platform cannot.
  virtual bool screenshot(App& app, const std::string& file) = 0;
  virtual void shutdown() {}
};

}  // namespace eng
