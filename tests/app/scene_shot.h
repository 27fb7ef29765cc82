// A headless screenshot of one scene of a content directory made by a test: the executable runs the
// scene three frames at 1920 x 1080 and the picture comes back as ARGB8888 pixels.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/command.h"

namespace scene_shot {

struct Shot {
  int w = 0, h = 0;
  std::vector<uint32_t> px;  // 0xAARRGGBB, rows top-down
  std::string out;           // what the executable printed
  bool ok = false;
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; }
  int channel(int x, int y, int shift) const { return static_cast<int>((at(x, y) >> shift) & 255u); }
};

inline Shot shoot(const std::filesystem::path& content, const std::string& scene) {
  Shot s;
  const std::filesystem::path png = content / (scene + "-shot.png");
  const auto r = support::run_command(std::string(ENG_GAME_EXE) + " --content " + content.string() +
                                      " --store :memory: --headless --scene " + scene + " --screen 1920x1080 --frames 3" +
                                      " --screenshot 0.02:" + png.string() + " --data-dir " +
                                      (content / "data").string() + " 2>&1");
  s.out = r.out;
  if (r.code != 0) return s;
  SDL_Surface* raw = IMG_Load(png.c_str());
  if (!raw) {
    s.out += std::string("\n") + IMG_GetError();
    return s;
  }
  SDL_Surface* a = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  s.w = a->w;
  s.h = a->h;
  for (int y = 0; y < a->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(a->pixels) + y * a->pitch);
    s.px.insert(s.px.end(), row, row + a->w);
  }
  SDL_FreeSurface(a);
  s.ok = true;
  return s;
}

}  // namespace scene_shot
