/*
 * Runs the engine in an SDL window, or draws headless screenshots with SDL's software renderer on
 * a surface in memory. In the window, init() creates the window, renderer and painter; after that
 * poll_events() turns SDL events into queued input, frame_dt() measures the time step and
 * present() draws, shows and paces the frame. Pointer positions reach Input in drawable pixels
 * with y up, scaled by the Screen size that update_size() takes from the renderer. Both paths draw
 * through a Painter, which is destroyed before its renderer, and hand finished pixels to a
 * PngWriter.
 */
#include "engine/platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/input/touch_filter.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/sdl/painter.h"
#include "engine/platform/sdl/png_writer.h"
#include "engine/platform/sdl/sdl_audio.h"
#include "engine/render/camera.h"
#include "engine/ui/selectable.h"

namespace eng {

namespace {

// Failure is not fatal: both callers ignore the result and go on without text. The early return
// keeps repeated calls from raising SDL_ttf's initialisation count.
bool init_fonts() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() != 0) {
    log_warning_once("ttf:init", std::string("Text drawing unavailable: ") + TTF_GetError());
    return false;
  }
  return true;
}

class SdlPlatform : public Platform {
 public:
  bool headless() const override { return false; }

  bool init(const PlatformConfig& cfg, std::string& error) override {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = std::string("Cannot open a window (") + SDL_GetError() +
              "). Without a display, run with --headless.";
      return false;
    }
    // SDL falls back to its offscreen driver when there is no display: nobody would see that window.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // A driver named in SDL_VIDEODRIVER is respected, so "offscreen" or "dummy" is refused only
    // when SDL chose it unasked.
    if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy") && !(asked && *asked)) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      error = "Cannot open a window: no display found. Without a display, run with --headless.";
      return false;
    }
    window_ = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               cfg.screen_w, cfg.screen_h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      error = std::string("Cannot open a window (") + SDL_GetError() + "). Without a display, run with --headless.";
      return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // The fallback does not ask for vsync; pace() then holds the frame rate alone.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      error = std::string("Cannot create a renderer: ") + SDL_GetError();
      return false;
    }
    // The size comes from the renderer and not from cfg, because on a high-DPI display the
    // drawable has more pixels than the window has units.
    update_size();
    init_fonts();
    painter_ = std::make_unique<Painter>(renderer_);
    // Text input runs only while an input field is focused (on-screen keyboards follow it).
    SDL_StopTextInput();
    SDL_DisableScreenSaver();
    // Starts the clock, so the first frame_dt() counts from the end of init().
    last_ = SDL_GetPerformanceCounter();
    return true;
  }

  void update_size() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    Screen::set_size(w, h);
  }

  // With an 800x600 window and a 1600x1200 drawable both scales are 2, so (100, 50) becomes (200,
  // 1200 - 1 - 100) = (200, 1099). The extra 1 puts window row 0 on the topmost pixel row, 1199,
  // rather than one above it.
  Vec2 to_pixels(float x, float y) const {
    // Window coordinates (top-left, y down) to drawable pixels (bottom-left, y up).
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float sx = static_cast<float>(Screen::width()) / static_cast<float>(std::max(ww, 1));
    const float sy = static_cast<float>(Screen::height()) / static_cast<float>(std::max(wh, 1));
    return {x * sx, static_cast<float>(Screen::height()) - 1.0f - y * sy};
  }

  // Returns false once a quit was seen, but still drains the queue, so input that arrived with the
  // quit is delivered.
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
        case SDL_MOUSEBUTTONUP:
          // SDL also makes mouse events out of touches and marks them with SDL_TOUCH_MOUSEID; the
          // flag lets the filter tell them from a real mouse.
          pointer(in, {e.type == SDL_MOUSEBUTTONDOWN ? RawPointerKind::MouseDown : RawPointerKind::MouseUp,
                       e.button.which == SDL_TOUCH_MOUSEID, e.button.button == SDL_BUTTON_LEFT, 0},
                  to_pixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
          break;
        case SDL_MOUSEMOTION:
          // Motion belongs to no button, so the left-button field is simply true.
          pointer(in, {RawPointerKind::MouseMove, e.motion.which == SDL_TOUCH_MOUSEID, true, 0},
                  to_pixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          const RawPointerKind k = e.type == SDL_FINGERDOWN   ? RawPointerKind::FingerDown
                                   : e.type == SDL_FINGERUP ? RawPointerKind::FingerUp
                                                            : RawPointerKind::FingerMove;
          pointer(in, {k, false, true, static_cast<int64_t>(e.tfinger.fingerId)}, finger_px(e.tfinger.x, e.tfinger.y));
          break;
        }
        case SDL_KEYDOWN:
          // Auto-repeat is dropped: a held key queues one press until its release.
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

  // SDL's name in lower case, so "Left Shift" becomes "left shift". The cast to unsigned char
  // matters because tolower() is undefined for negative values, which the bytes of a non-ASCII
  // name can be.
  static std::string key_name(SDL_Keycode k) {
    std::string n = SDL_GetKeyName(k);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return n;
  }

  // Hands a raw pointer event through the window's filter to Input.
  void pointer(Input& in, const RawPointerEvent& e, Vec2 px) {
    // finger_ is the filter's memory between events: it goes in with each event and is replaced by
    // the result even when no action follows.
    const PointerFilterResult r = filter_pointer(e, finger_);
    finger_ = r.finger;
    switch (r.action) {
      case PointerAction::Down: in.queue_down(px); break;
      case PointerAction::Move: in.queue_move(px); break;
      case PointerAction::Up: in.queue_up_at(px); break;
      case PointerAction::None: break;
    }
  }

  // SDL gives touch positions as fractions of the window, so no window size is needed: (0.5, 0.25)
  // on 1600x1200 pixels becomes (800, 1200 - 1 - 300) = (800, 899).
  Vec2 finger_px(float nx, float ny) const {
    return {nx * static_cast<float>(Screen::width()), static_cast<float>(Screen::height()) - 1.0f - ny * static_cast<float>(Screen::height())};
  }

  // Seconds since the previous call, kept above 0 and at most 0.1: a two-second stall advances the
  // game by 0.1, and two equal counter readings give 1/60.
  double frame_dt() override {
    const uint64_t now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = now;
    if (dt <= 0) dt = 1.0 / 60.0;
    return std::min(dt, 0.1);
  }

  void present() override {
    painter_->draw_frame();
    SDL_RenderPresent(renderer_);
    auto* field = dynamic_cast<InputField*>(selected_element());
    const bool want_text = field && field->is_focused();
    // SDL is called only when the wish changes, not every frame. With nothing selected, or
    // something other than an input field, the cast gives null and text input stops.
    if (want_text != text_input_) {
      text_input_ = want_text;
      if (want_text) SDL_StartTextInput();
      else SDL_StopTextInput();
    }
    pace();
  }

  // 60 frames a second where vsync does not pace the window: each frame is due one period after
  // the previous one was due, so a late wake-up is made up by the next frame rather than lowering
  // the rate; a frame more than a period late starts the schedule again (no burst to catch up).
  void pace() {
    using Clock = std::chrono::steady_clock;
    constexpr auto period = std::chrono::nanoseconds(1'000'000'000 / 60);
    const Clock::time_point now = Clock::now();
    due_ += period;
    // Say the last frame was due at 100 ms, so this one is due at about 116.7. Arriving at 110
    // sleeps until then; arriving at 120 does not sleep, and the next stays due at 133.3; arriving
    // at 140 sets the schedule to 140.
    if (due_ < now - period) {
      due_ = now;  // the first frame, or more than a period late
      return;
    }
    if (now < due_) std::this_thread::sleep_until(due_);
  }

  // Draws anew because the back buffer's contents are undefined after SDL_RenderPresent, so the
  // frame last shown cannot be read back.
  bool screenshot(const std::string& file) override {
    // The frame is drawn here as it will be presented.
    painter_->draw_frame();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    shot_.resize(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)));
    // An output without pixels fails here before anything is read or any file opened.
    if (shot_.empty() || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot_.data(), w * 4) != 0)
      return false;
    return png_.write(shot_.data(), w, h, w * 4, file);
  }

  // Order matters: the painter holds textures of the renderer, the renderer belongs to the window,
  // and SDL_Quit() ends what all of them use. The null checks let this run after an init() that
  // failed halfway.
  void shutdown() override {
    png_.finish();
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_Quit();
  }

 private:
  std::unique_ptr<Painter> painter_;
  PngWriter png_;
  std::vector<uint32_t> shot_;
  // Mirrors SDL's text input state; false matches the stop in init().
  bool text_input_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  uint64_t last_ = 0;
  // The zero time lies far in the past, which makes the first pace() start the schedule.
  std::chrono::steady_clock::time_point due_{};
  std::optional<int64_t> finger_;  // the finger that is the pointer
};

// Headless screenshots: SDL's software renderer on a surface of the screen's size (no window, no
// display, no video init), with one painter for the run so that its pictures and texts stay loaded.
class SoftwareOffscreen : public OffscreenRenderer {
 public:
  ~SoftwareOffscreen() override {
    finish();
    release();
  }

  bool screenshot(const std::string& file) override {
    if (!ready()) return false;
    painter_->draw_frame();
    // SDL batches draw commands, so they must be carried out before the surface's pixels are read
    // directly.
    SDL_RenderFlush(renderer_);
    return png_.write(static_cast<const uint32_t*>(surface_->pixels), surface_->w, surface_->h, surface_->pitch, file);
  }

  void finish() override { png_.finish(); }

 private:
  // A renderer for the screen's current size.
  bool ready() {
    // The renderer is bound to its surface, so a changed screen size rebuilds surface, renderer
    // and painter together. Pictures still queued in png_ are unaffected, having their own copies
    // of the pixels.
    if (surface_ && surface_->w == Screen::width() && surface_->h == Screen::height()) return true;
    release();
    init_fonts();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, Screen::width(), Screen::height(), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) return false;
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
      log_warning(std::string("Cannot create the software renderer: ") + SDL_GetError());
      // The check at the top looks only at surface_, so leaving it set would make the next call
      // report ready without a renderer or painter.
      release();
      return false;
    }
    painter_ = std::make_unique<Painter>(renderer_, surface_);
    return true;
  }

  // Goes from user to used: painter, then renderer, then the surface it draws on. It also copes
  // with a half-built set.
  void release() {
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = nullptr;
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Painter> painter_;
  PngWriter png_;
};

}  // namespace

std::unique_ptr<Platform> install_sdl_backend(bool window) {
  // Registered before the window test, so screenshots without a window have a renderer even though
  // null is returned.
  HeadlessPlatform::offscreen_renderer() = [] { return std::make_unique<SoftwareOffscreen>(); };
  if (!window) return nullptr;
  install_sdl_audio();
  return std::make_unique<SdlPlatform>();
}

}  // namespace eng
