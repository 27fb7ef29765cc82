// Screenshot files: what is written reads back pixel for pixel (alpha included, rows with padding),
// whatever the number of pictures waiting; a path that cannot be written fails at once, logged.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/sdl/png_writer.h"

namespace fs = std::filesystem;

namespace {

struct Picture {
  int w, h, pitch_px;
  std::vector<uint32_t> px;  // pitch_px per row
};

Picture picture(int w, int h, int pad) {
  Picture p{w, h, w + pad, {}};
  p.px.assign(static_cast<size_t>(p.pitch_px) * static_cast<size_t>(h), 0xDEADBEEFu);  // padding never read
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t a = static_cast<uint32_t>((x * 37 + y * 11) & 255), r = static_cast<uint32_t>(x & 255);
      const uint32_t g = static_cast<uint32_t>(y & 255), b = static_cast<uint32_t>((x ^ y) & 255);
      p.px[static_cast<size_t>(y * p.pitch_px + x)] = a << 24 | r << 16 | g << 8 | b;
    }
  return p;
}

// The picture of `file` as 0xAARRGGBB rows, empty when it does not load.
std::vector<uint32_t> read_back(const fs::path& file, int& w, int& h) {
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) return {};
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  w = s->w;
  h = s->h;
  std::vector<uint32_t> out;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(s->pixels) + y * s->pitch);
    out.insert(out.end(), row, row + w);
  }
  SDL_FreeSurface(s);
  return out;
}

}  // namespace

TEST(PngWriter, PicturesReadBackExactlyWhateverTheQueue) {
  const fs::path dir = fs::temp_directory_path() / ("png-writer-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::vector<Picture> pictures = {picture(1, 1, 0), picture(7, 3, 5), picture(300, 200, 0), picture(64, 64, 3)};
  {
    eng::PngWriter png;
    // More pictures than may wait at once: write() waits for room instead of failing or dropping one.
    for (int round = 0; round < 2; ++round)
      for (size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        const fs::path f = dir / ("p" + std::to_string(round) + "-" + std::to_string(i) + ".png");
        ASSERT_TRUE(png.write(p.px.data(), p.w, p.h, p.pitch_px * 4, f.string()));
      }
    png.finish();
    for (int round = 0; round < 2; ++round)
      for (size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        int w = 0, h = 0;
        const auto got = read_back(dir / ("p" + std::to_string(round) + "-" + std::to_string(i) + ".png"), w, h);
        ASSERT_EQ(w, p.w) << i;
        ASSERT_EQ(h, p.h) << i;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            ASSERT_EQ(got[static_cast<size_t>(y * w + x)], p.px[static_cast<size_t>(y * p.pitch_px + x)])
                << "picture " << i << " at " << x << "," << y;
      }
  }
  fs::remove_all(dir);
}

TEST(PngWriter, APathThatCannotBeWrittenFailsAtOnceAndIsLogged) {
  auto capture = std::make_shared<eng::CaptureSink>();
  eng::log().add_sink(capture);
  const std::string file = (fs::temp_directory_path() / "no-such-directory-png-writer" / "shot.png").string();
  const Picture p = picture(4, 4, 0);
  eng::PngWriter png;
  EXPECT_FALSE(png.write(p.px.data(), p.w, p.h, p.w * 4, file));
  png.finish();
  eng::log().remove_sink(capture);
  const std::vector<std::string> texts = capture->texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rfind("Cannot write " + file + ": ", 0), 0u) << texts[0];
  EXPECT_FALSE(fs::exists(file));
}
