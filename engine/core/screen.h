// The screen (or window drawable) size in pixels, set by the platform.
#pragma once

namespace eng {

struct Screen {
  static int width() { return s().w; }
  static int height() { return s().h; }
  static void set_size(int w, int h) {
    s().w = w > 0 ? w : 1;
    s().h = h > 0 ? h : 1;
  }

 private:
  struct Size {
    int w = 1920, h = 1080;
  };
  static Size& s() {
    static Size z;
    return z;
  }
};

}  // namespace eng
