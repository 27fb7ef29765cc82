// The SDL2 backend: the window platform (window, renderer, mouse and touch, keys, text) and the
// offscreen renderer used for headless screenshots.
#pragma once

#include "engine/platform/platform.h"

namespace eng {

class App;

// Installs the window platform when the configuration asks for a window, and the offscreen
// renderer for screenshots in both modes.
void install_sdl_backend(App& app);

}  // namespace eng
