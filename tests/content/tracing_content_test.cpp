// The tracing content of every letter: each of its three forms has strokes whose checkpoints lie on
// the letter's ink (an opaque pixel of the form's mask) with colliders inside the form, and every
// demonstration animal of the table exists. A traced stroke, painted headless, shows its ink only
// inside the letter.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <unistd.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lessons/tracing/SymbolMainController.h"
#include "support/command.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kContent = fs::path(ENG_SOURCE_DIR) / "content";
const char* kLetters[] = {"alf",  "ba",  "taa",  "thaa", "geem", "haa",  "khaa", "dal",  "thal", "raa",
                          "zain", "seen", "sheen", "sadd", "dadd", "ta",   "tha",  "aeen", "gheen", "faa",
                          "qaf",  "kaf", "lam",  "meem", "noon", "haaa", "waw",  "yaa"};

std::string folder(std::string l) {
  if (l == "ba") return "Baa";
  l[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(l[0])));
  return l;
}

json read_json(const fs::path& p) {
  std::ifstream f(p);
  return json::parse(f);
}

struct Mask {
  int w = 0, h = 0;
  float ppu = 100;
  std::vector<uint8_t> alpha;
  bool opaque(float x, float y) const {
    const int px = static_cast<int>(w / 2.0f + x * ppu), py = static_cast<int>(h / 2.0f - y * ppu);
    return px >= 0 && py >= 0 && px < w && py < h && alpha[py * w + px] > 127;
  }
  // Any ink within `r` pixels of the point (the mask's own edge is soft).
  bool inked_near(float x, float y, int r) const {
    const int cx = static_cast<int>(w / 2.0f + x * ppu), cy = static_cast<int>(h / 2.0f - y * ppu);
    for (int py = cy - r; py <= cy + r; ++py)
      for (int px = cx - r; px <= cx + r; ++px)
        if (px >= 0 && py >= 0 && px < w && py < h && alpha[py * w + px] > 0) return true;
    return false;
  }
};

Mask read_mask(const std::string& sprite) {
  Mask m;
  const json d = read_json(kContent / (sprite + ".sprite.json"));
  m.ppu = d.value("ppu", 100.0f);
  const fs::path png = (kContent / sprite).parent_path() / d["image"].get<std::string>();
  SDL_Surface* raw = IMG_Load(png.string().c_str());
  if (!raw) return m;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  m.w = s->w;
  m.h = s->h;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) m.alpha.push_back(row[4 * x + 3]);
  }
  SDL_FreeSurface(s);
  return m;
}

}  // namespace

TEST(TracingContent, EveryFormsCheckpointsLieOnItsInkWithCollidersInside) {
  for (const char* letter : kLetters) {
    for (int i = 0; i < 3; ++i) {
      const std::string f = folder(letter), name = "TracingLetter" + f + std::to_string(i);
      const fs::path p = kContent / "Prefabs/Tracing/Letters" / f / (name + ".prefab.json");
      ASSERT_TRUE(fs::exists(p)) << p;
      const json doc = read_json(p);
      std::map<std::string, json> by_id;
      std::string maskSprite;
      int strokes = 0;
      for (auto& o : doc["objects"]) {
        by_id[o["id"].get<std::string>()] = o;
        for (auto& c : o["components"])
          if (c["type"] == "SpriteMask") maskSprite = c["fields"]["sprite"]["asset"];
      }
      ASSERT_FALSE(maskSprite.empty()) << name;
      const Mask mask = read_mask(maskSprite);
      ASSERT_GT(mask.w, 0) << maskSprite;
      const float halfW = mask.w / 2.0f / mask.ppu, halfH = mask.h / 2.0f / mask.ppu;
      for (auto& o : doc["objects"])
        for (auto& c : o["components"]) {
          if (c["type"] != "TracingSymbolPartController") continue;
          ++strokes;
          const json& paths = c["fields"]["listPaths"];
          EXPECT_GE(paths.size(), 1u) << name << " " << o["name"];
          for (auto& r : paths) {
            const json& cp = by_id.at(r["ref"].get<std::string>());
            const float x = cp["transform"]["p"][0], y = cp["transform"]["p"][1], s = cp["transform"]["s"][0];
            EXPECT_TRUE(mask.opaque(x, y)) << name << " " << o["name"] << " " << cp["name"];
            for (auto& cc : cp["components"])
              if (cc["type"] == "BoxCollider") {
                const float half = cc["fields"]["size"][0].get<float>() * s / 2;
                EXPECT_LE(std::abs(x) + half, halfW + 0.05f) << name << " " << cp["name"];
                EXPECT_LE(std::abs(y) + half, halfH + 0.05f) << name << " " << cp["name"];
              }
          }
        }
      EXPECT_GE(strokes, 1) << name;
    }
  }
}

TEST(TracingContent, EveryDemonstrationFormAndAnimalExists) {
  for (const auto& row : tracingDemonstrationTable()) {
    EXPECT_TRUE(fs::exists(kContent / (std::string(row.animal) + ".prefab.json"))) << row.animal;
    EXPECT_TRUE(fs::exists(kContent / "Prefabs/Tracing/Letters" / row.folder / (std::string(row.form) + ".prefab.json")))
        << row.form;
  }
}

TEST(TracingContent, TracedInkIsPaintedOnlyInsideTheLetter) {
  // Sadd alone (its own screen without the hub): the demonstration plays, then the first stroke of
  // the isolated form is traced; the picture a moment later has the stroke's ink, every pixel of the
  // ink's colour over the letter's mask. The discs are wider than the stroke: unmasked, they would
  // spill over its edges.
  const fs::path dir = fs::temp_directory_path() / ("tracing-ink-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path png = dir / "ink.png";
  const auto r = support::run_command(std::string(ENG_GAME_EXE) + " --headless --store :memory: --scene Tracing" +
                                      " --seconds 34.2 --input " + ENG_FIXTURES_DIR +
                                      "/tracing_sadd_first_stroke.txt --screenshot 34:" + png.string() +
                                      " --data-dir " + (dir / "data").string() + " 2>&1");
  ASSERT_EQ(r.code, 0) << r.out;
  const Mask mask = read_mask("Sprites/Tracing/Sadd/Sadd0_mask");
  ASSERT_GT(mask.w, 0);
  SDL_Surface* raw = IMG_Load(png.c_str());
  ASSERT_NE(raw, nullptr) << r.out;
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  // The form's ink colour, as its checkpoints' discs are tinted.
  const json form = read_json(kContent / "Prefabs/Tracing/Letters/Sadd/TracingLetterSadd0.prefab.json");
  std::vector<float> ink;
  for (const auto& o : form["objects"])
    if (o["name"] == "Checkpoint0")
      for (const auto& c : o["components"])
        if (c["type"] == "SpriteRenderer") ink = c["fields"]["color"].get<std::vector<float>>();
  ASSERT_EQ(ink.size(), 4u);
  // The current form stands at (0, -0.3) at scale 1 under a camera of orthographic size 5.
  const float ppu = shot->h / 10.0f;
  int inside = 0, outside = 0;
  for (int y = 0; y < shot->h; ++y)
    for (int x = 0; x < shot->w; ++x) {
      const auto* p = static_cast<const uint8_t*>(shot->pixels) + y * shot->pitch + 4 * x;
      bool is_ink = true;
      for (int k = 0; k < 3; ++k) is_ink = is_ink && std::abs(p[k] - ink[k] * 255.0f) <= 4.0f;
      if (!is_ink) continue;
      const float lx = (x + 0.5f - shot->w / 2.0f) / ppu, ly = (shot->h / 2.0f - y - 0.5f) / ppu + 0.3f;
      ++(mask.inked_near(lx, ly, 3) ? inside : outside);
    }
  SDL_FreeSurface(shot);
  EXPECT_GT(inside, 5000);
  EXPECT_EQ(outside, 0);
}
