#include "engine/platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"

namespace eng {

namespace {

class SdlPlatform : public Platform {
 public:
  bool headless() const override { return false; }

  bool init(App& app, std::string& error) override {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = std::string("Cannot open a window (") + SDL_GetError() +
              "). Without a display, run with --headless.";
      return false;
    }
    window_ = SDL_CreateWindow("Alphabet Islands", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               app.config().screen_w, app.config().screen_h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      error = std::string("Cannot open a window (") + SDL_GetError() + "). Without a display, run with --headless.";
      return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      error = std::string("Cannot create a renderer: ") + SDL_GetError();
      return false;
    }
    update_size();
    SDL_DisableScreenSaver();
    last_ = SDL_GetPerformanceCounter();
    return true;
  }

  void update_size() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    Screen::set_size(w, h);
  }

  Vec2 to_pixels(float x, float y) const {
    // Window coordinates (top-left, y down) to drawable pixels (bottom-left, y up).
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float sx = static_cast<float>(Screen::width()) / static_cast<float>(std::max(ww, 1));
    const float sy = static_cast<float>(Screen::height()) / static_cast<float>(std::max(wh, 1));
    return {x * sx, static_cast<float>(Screen::height()) - 1.0f - y * sy};
  }

  bool poll_events(Input& in) override {
    SDL_Event e;
    bool keep = true;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: keep = false; break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) update_size();
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
          in.queue_down(to_pixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
          in.queue_up_at(to_pixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which == SDL_TOUCH_MOUSEID) break;
          in.queue_move(to_pixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
          break;
        case SDL_FINGERDOWN:
          if (finger_ != -1) break;
          finger_ = e.tfinger.fingerId;
          in.queue_down(finger_px(e.tfinger.x, e.tfinger.y));
          break;
        case SDL_FINGERMOTION:
          if (e.tfinger.fingerId == finger_) in.queue_move(finger_px(e.tfinger.x, e.tfinger.y));
          break;
        case SDL_FINGERUP:
          if (e.tfinger.fingerId == finger_) {
            in.queue_up_at(finger_px(e.tfinger.x, e.tfinger.y));
            finger_ = -1;
          }
          break;
        case SDL_KEYDOWN:
          if (!e.key.repeat) in.queue_key(key_name(e.key.keysym.sym), true);
          break;
        case SDL_KEYUP:
          in.queue_key(key_name(e.key.keysym.sym), false);
          break;
        case SDL_TEXTINPUT:
          in.queue_text(e.text.text);
          break;
        default: break;
      }
    }
    return keep;
  }

  static std::string key_name(SDL_Keycode k) {
    std::string n = SDL_GetKeyName(k);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return n;
  }

  Vec2 finger_px(float nx, float ny) const {
    return {nx * static_cast<float>(Screen::width()), static_cast<float>(Screen::height()) - 1.0f - ny * static_cast<float>(Screen::height())};
  }

  double frame_dt() override {
    const uint64_t now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = now;
    if (dt <= 0) dt = 1.0 / 60.0;
    return std::min(dt, 0.1);
  }

  void present(App&) override {
    Color bg{0.19f, 0.30f, 0.47f, 1.0f};
    if (Camera* c = Camera::main()) bg = c->background();
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(bg.r * 255), static_cast<Uint8>(bg.g * 255),
                           static_cast<Uint8>(bg.b * 255), 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    // Pace to the target frame rate when vsync is off.
    const uint64_t now = SDL_GetPerformanceCounter();
    const double spent = static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
    if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
  }

  bool screenshot(App&, const std::string& file) override {
    int w = Screen::width(), h = Screen::height();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
    const bool ok = SDL_SaveBMP(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
  }

  void shutdown() override {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_Quit();
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  uint64_t last_ = 0;
  SDL_FingerID finger_ = -1;
};

}  // namespace

void install_sdl_backend(App& app) {
  if (!app.config().headless) app.set_platform(std::make_unique<SdlPlatform>());
}

}  // namespace eng
