// The SDL2 backend: the window platform (window, renderer, mouse and touch, keys, text) and the
// offscreen renderer used for headless screenshots.
#pragma once

#include <memory>

#include "engine/platform/platform.h"

namespace eng {

// Installs the offscreen renderer for headless screenshots; with `window`, also the SDL_mixer
// sound output, and returns the window platform for the app to use (null without `window`).
std::unique_ptr<Platform> install_sdl_backend(bool window);

}  // namespace eng
