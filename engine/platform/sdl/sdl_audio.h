// The window's sound output: SDL_mixer opens the device (44.1 kHz stereo) and decodes clip files;
// the engine's own mixer renders every voice into SDL_mixer's post-mix hook (SDL_mixer's channels
// alone have no pitch control).
#pragma once

namespace eng {

// Installs the SDL_mixer output (the window's; headless stays silent).
void install_sdl_audio();

}  // namespace eng
