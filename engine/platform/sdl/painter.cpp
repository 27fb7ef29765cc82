#include "engine/platform/sdl/painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/anim/skeleton.h"
#include "engine/anim/vector_player.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/data/project.h"
#include "engine/render/draw_list.h"
#include "engine/render/image_effect.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/scene/world.h"
#include "engine/text/bidi_runs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui_module.h"

namespace eng {

namespace {

SDL_Color to_sdl_color(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// A pleasant colour from a name: hue from its hash.
Color colour_of_name(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  const float hue = static_cast<float>(h % 360u) / 60.0f, s = 0.45f, v = 0.92f;
  const float c = v * s, x = c * (1.0f - std::fabs(std::fmod(hue, 2.0f) - 1.0f)), m = v - c;
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
  }
  return {r + m, g + m, b + m, 1.0f};
}

float dist(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
Vec2 mix(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

std::string sprite_name(const Sprite& s) {
  std::string n = !s.path().empty() ? s.path() : s.name;
  const size_t slash = n.rfind('/');
  return slash == std::string::npos ? n : n.substr(slash + 1);
}

// Cells along one axis: local positions and texture coordinates.
struct Cell {
  float p0, p1, t0, t1;
};

std::vector<Cell> axis_cells(SpriteDrawMode mode, float p0, float p1, float t0, float t1, float b0, float b1,
                             float tex_len_px, float ppu, float tile_len) {
  std::vector<Cell> out;
  const float len = p1 - p0;
  if (mode == SpriteDrawMode::Sliced && (b0 > 0 || b1 > 0)) {
    float w0 = b0 / ppu, w1 = b1 / ppu;
    if (w0 + w1 > len && w0 + w1 > 0) {
      const float k = len / (w0 + w1);
      w0 *= k;
      w1 *= k;
    }
    const float tb0 = t0 + (t1 - t0) * (b0 / tex_len_px), tb1 = t1 - (t1 - t0) * (b1 / tex_len_px);
    out.push_back({p0, p0 + w0, t0, tb0});
    if (len - w0 - w1 > 0) out.push_back({p0 + w0, p1 - w1, tb0, tb1});
    out.push_back({p1 - w1, p1, tb1, t1});
  } else if (mode == SpriteDrawMode::Tiled && tile_len > 0 && len / tile_len < 4096) {
    for (float p = p0; p < p1 - 1e-6f; p += tile_len) {
      const float e = std::min(p + tile_len, p1);
      out.push_back({p, e, t0, t0 + (t1 - t0) * ((e - p) / tile_len)});
    }
  } else {
    out.push_back({p0, p1, t0, t1});
  }
  return out;
}

}  // namespace

std::string default_font_path() {
  std::vector<std::string> c;
  if (const char* e = std::getenv("ENG_FONT_FILE"); e && *e) c.push_back(e);
  for (const std::string& f : project_settings().font_files)
    c.push_back(std::filesystem::path(f).is_relative() ? resources().content_dir() + "/" + f : f);
  for (auto& p : c)
    if (std::filesystem::exists(p)) return p;
  return std::string();
}

Painter::Painter(SDL_Renderer* r, SDL_Surface* canvas) : r_(r) {
  // Read and written in place only as rows of ARGB pixels without padding.
  if (canvas && canvas->format->format == SDL_PIXELFORMAT_ARGB8888 && canvas->pitch == canvas->w * 4)
    canvas_ = canvas;
}

Painter::~Painter() {
  for (auto& [k, e] : images_) {
    if (e.tex) SDL_DestroyTexture(e.tex);
    if (e.surface) SDL_FreeSurface(e.surface);
    for (auto& [cutoff, made] : e.cutouts)
      if (made) SDL_DestroyTexture(made);
  }
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
  for (auto& [k, t] : texts_)
    if (t.tex) SDL_DestroyTexture(t.tex);
  for (ScreenTexture* t : {&scratch_, &mask_upload_, &mask_image_})
    if (t->tex) SDL_DestroyTexture(t->tex);
  if (particle_disc_) SDL_DestroyTexture(particle_disc_);
  for (PooledTarget& t : targets_) SDL_DestroyTexture(t.tex);
}

SDL_Texture* Painter::particle_disc() {
  if (particle_disc_) return particle_disc_;
  constexpr int kSide = 64;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const float dx = (x + 0.5f) / kSide * 2 - 1, dy = (y + 0.5f) / kSide * 2 - 1;
      // Opaque to half the radius, then a smooth fall to nothing at the rim.
      const float t = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * 2.0f, 0.0f, 1.0f);
      const auto a = static_cast<uint32_t>(std::lround(255 * t * t * (3 - 2 * t)));
      static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = (a << 24) | 0xFFFFFFu;
    }
  particle_disc_ = SDL_CreateTextureFromSurface(r_, s);
  SDL_FreeSurface(s);
  if (particle_disc_) {
    SDL_SetTextureBlendMode(particle_disc_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(particle_disc_, SDL_ScaleModeLinear);
  }
  return particle_disc_;
}

namespace {

bool near(float a, float b, float tol) { return std::fabs(a - b) <= tol; }

// The axis-aligned box of a quad's corners: x0, y0, x1, y1.
std::array<float, 4> box_of(const Vec2 p[4]) {
  std::array<float, 4> b{p[0].x, p[0].y, p[0].x, p[0].y};
  for (int i = 1; i < 4; ++i) {
    b[0] = std::min(b[0], p[i].x);
    b[1] = std::min(b[1], p[i].y);
    b[2] = std::max(b[2], p[i].x);
    b[3] = std::max(b[3], p[i].y);
  }
  return b;
}

bool same_color(const SDL_Color col[4]) {
  for (int i = 1; i < 4; ++i)
    if (col[i].r != col[0].r || col[i].g != col[0].g || col[i].b != col[0].b || col[i].a != col[0].a) return false;
  return true;
}

}  // namespace

// A textured rectangle in one colour goes through the renderer's copy, rotated and flipped as needed:
// the software renderer splits geometry into two triangles that it samples with different rounding,
// which shows as a diagonal seam across large magnified pictures. Anything else is drawn as geometry.
bool Painter::copy_rect(const Vec2 p[4], SDL_Texture* tex, const Vec2 uv[4], const SDL_Color col[4]) {
  if (!tex || !uv || !same_color(col)) return false;
  const Vec2 ex{p[1].x - p[0].x, p[1].y - p[0].y};
  const Vec2 ey{p[3].x - p[0].x, p[3].y - p[0].y};
  const float w = std::sqrt(ex.x * ex.x + ex.y * ex.y);
  const float h = std::sqrt(ey.x * ey.x + ey.y * ey.y);
  if (w < 1e-3f || h < 1e-3f) return true;  // nothing to draw
  const float tol = 0.01f * std::max(1.0f, std::max(w, h) / 100.0f);
  // A rectangle: the fourth corner closes the parallelogram and the sides are perpendicular.
  if (!near(p[2].x, p[0].x + ex.x + ey.x, tol) || !near(p[2].y, p[0].y + ex.y + ey.y, tol)) return false;
  if (std::fabs(ex.x * ey.x + ex.y * ey.y) > 1e-3f * w * h) return false;
  // Texture coordinates aligned with the sides: u runs along the first side, v along the second.
  const float du = uv[1].x - uv[0].x, dv = uv[3].y - uv[0].y;
  const float ut = 1e-4f;
  if (!near(uv[1].y, uv[0].y, ut) || !near(uv[3].x, uv[0].x, ut) || !near(uv[2].x, uv[0].x + du, ut) ||
      !near(uv[2].y, uv[0].y + dv, ut) || std::fabs(du) < ut || std::fabs(dv) < ut)
    return false;
  int tw = 0, th = 0;
  if (SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0) return false;
  const float u0 = std::min(uv[0].x, uv[1].x), u1 = std::max(uv[0].x, uv[1].x);
  const float v0 = std::min(uv[0].y, uv[3].y), v1 = std::max(uv[0].y, uv[3].y);
  SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
               static_cast<int>(std::lround((u1 - u0) * tw)), static_cast<int>(std::lround((v1 - v0) * th))};
  if (src.w <= 0 || src.h <= 0) return false;
  // The copy's right is the first side; its down is that turned a quarter clockwise on screen.
  const double angle = std::atan2(ex.y, ex.x);
  const float dx = -static_cast<float>(std::sin(angle)), dy = static_cast<float>(std::cos(angle));
  const bool ey_down = ey.x * dx + ey.y * dy > 0;
  int flip = SDL_FLIP_NONE;
  if (du < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (ey_down ? dv < 0 : dv > 0) flip |= SDL_FLIP_VERTICAL;
  const float cx = (p[0].x + p[2].x) * 0.5f, cy = (p[0].y + p[2].y) * 0.5f;
  const SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
  SDL_SetTextureColorMod(tex, col[0].r, col[0].g, col[0].b);
  SDL_SetTextureAlphaMod(tex, col[0].a);
  count_draw(dst.x, dst.y, dst.w, dst.h);
  SDL_RenderCopyExF(r_, tex, &src, &dst, angle * 180.0 / 3.14159265358979323846, nullptr,
                    static_cast<SDL_RendererFlip>(flip));
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  return true;
}

// A quad wholly outside the target (a pixel of margin) is not drawn at all: nothing of it would
// show, and the software renderer scales a whole picture before it clips it.
bool Painter::outside_target(const Vec2 p[4]) const {
  const auto [x0, y0, x1, y1] = box_of(p);
  return x1 < -1.0f || y1 < -1.0f || x0 > static_cast<float>(w_) + 1.0f || y0 > static_cast<float>(h_) + 1.0f;
}

void Painter::quad(const Vec2 p[4], SDL_Texture* tex, const Vec2 uv[4], const SDL_Color col[4]) {
  // Blended at alpha 0 everywhere, a quad changes no pixel.
  if (col[0].a == 0 && col[1].a == 0 && col[2].a == 0 && col[3].a == 0) return;
  if (outside_target(p) || copy_rect(p, tex, uv, col)) return;
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i].position = {p[i].x, p[i].y};
    v[i].color = col[i];
    v[i].tex_coord = uv ? SDL_FPoint{uv[i].x, uv[i].y} : SDL_FPoint{0, 0};
  }
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  count_draw(p);
  SDL_RenderGeometry(r_, tex, v, 4, idx, 6);
}

Painter::ImageEntry* Painter::image(const Sprite& s) {
  const std::string path = s.image_path();
  if (path.empty()) return nullptr;
  auto it = images_.find(path);
  if (it == images_.end()) {
    ImageEntry e;
    if (SDL_Surface* raw = IMG_Load(path.c_str())) {
      e.surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(raw);
      if (e.surface) {
        e.tex = SDL_CreateTextureFromSurface(r_, e.surface);
        e.w = e.surface->w;
        e.h = e.surface->h;
        if (e.tex) SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
      }
    }
    if (!e.tex) log_warning_once("image:" + path, "Image not loaded, drawing a placeholder: " + path, s.path());
    it = images_.emplace(path, e).first;
  }
  return it->second.tex ? &it->second : nullptr;
}

bool Painter::ImageEntry::opaque_over(const Vec4& r) {
  const std::array<int, 4> key{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                               static_cast<int>(std::ceil(r.z)), static_cast<int>(std::ceil(r.w))};
  auto [it, fresh] = opaque.try_emplace(key, false);
  if (!fresh || !surface) return it->second;
  const int x0 = std::max(0, key[0] - 1), y0 = std::max(0, key[1] - 1);
  const int x1 = std::min(w, key[0] + key[2] + 1), y1 = std::min(h, key[1] + key[3] + 1);
  bool all = x0 < x1 && y0 < y1;
  for (int y = y0; all && y < y1; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = x0; x < x1; ++x)
      if ((row[x] >> 24) != 255) {
        all = false;
        break;
      }
  }
  it->second = all;
  return all;
}

TTF_Font* Painter::font(int px) {
  px = std::clamp(px, 1, 512);
  auto it = fonts_.find(px);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = nullptr;
  const std::string file = default_font_path();
  if (!file.empty()) f = TTF_OpenFont(file.c_str(), px);
  if (!f) {
    const std::string& name = project_settings().default_font;
    log_warning_once("font:default", "The default font " + (name.empty() ? std::string("(none named)") : name) +
                                         " was not found in the project's font files; texts are not drawn");
  }
  fonts_[px] = f;
  return f;
}

namespace {

std::string text_key(const std::string& s, int px, bool rtl, const std::string& script) {
  return std::to_string(px) + (rtl ? "\x1fR" : "\x1fL") + script + '\x1f' + s;
}

// The font shapes the next run in this direction and script. An SDL_ttf built without HarfBuzz
// takes neither: said once, since Arabic then shows unjoined.
void shape_as(TTF_Font* f, bool rtl, const std::string& script) {
  if (TTF_SetFontDirection(f, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR) != 0 ||
      TTF_SetFontScriptName(f, script.c_str()) != 0)
    log_warning_once("font:shaping", "SDL_ttf cannot shape text (built without HarfBuzz): Arabic letters are drawn "
                                     "unjoined, their marks apart and right-to-left runs unordered");
}

}  // namespace

Painter::TextTexture* Painter::text_texture(const std::string& s, int px, const TextShaping& how) {
  if (s.empty()) return nullptr;
  TextTexture& t = texts_[text_key(s, px, how.rtl, how.script)];
  if (!t.rendered) {
    t.rendered = t.measured = true;
    if (TTF_Font* f = font(px)) {
      shape_as(f, how.rtl, how.script);
      if (SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255})) {
        t.tex = SDL_CreateTextureFromSurface(r_, surf);
        t.w = surf->w;
        t.h = surf->h;
        SDL_FreeSurface(surf);
        if (t.tex) SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
      }
    }
  }
  t.used = frame_;
  return t.tex ? &t : nullptr;
}

float Painter::text_width(const std::string& s, int px, const TextShaping& how) {
  if (s.empty()) return 0;
  TextTexture& t = texts_[text_key(s, px, how.rtl, how.script)];
  if (!t.measured) {
    t.measured = true;
    if (TTF_Font* f = font(px)) {
      shape_as(f, how.rtl, how.script);
      TTF_SizeUTF8(f, s.c_str(), &t.w, &t.h);
    }
  }
  t.used = frame_;
  return static_cast<float>(t.w);
}

Painter::LaidLine Painter::lay_out_line(const std::string& line, int px) {
  LaidLine l;
  for (const TextRun& r : visual_runs(line)) {
    TextShaping how{r.rtl, r.script};
    std::string piece = line.substr(r.begin, r.end - r.begin);
    l.width += text_width(piece, px, how);
    l.runs.emplace_back(std::move(piece), std::move(how));
  }
  return l;
}

void Painter::prune() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.used > 120) {
      if (it->second.tex) SDL_DestroyTexture(it->second.tex);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(wrapped_, [&](const auto& e) { return frame_ - e.second.used > 120; });
  std::erase_if(targets_, [&](const PooledTarget& t) {
    if (frame_ - t.used <= 120) return false;
    SDL_DestroyTexture(t.tex);
    return true;
  });
}

void Painter::label(const std::string& s, Vec2 c, int px, SDL_Color col) {
  TextTexture* t = text_texture(s, px);
  if (!t) return;
  SDL_SetTextureColorMod(t->tex, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(t->tex, col.a);
  const SDL_FRect dst{c.x - t->w * 0.5f, c.y - t->h * 0.5f, static_cast<float>(t->w), static_cast<float>(t->h)};
  count_draw(dst.x, dst.y, dst.w, dst.h);
  SDL_RenderCopyF(r_, t->tex, nullptr, &dst);
}

void Painter::placeholder(const Vec2 p[4], const std::string& name, SDL_Color tint) {
  const Color base = colour_of_name(name);
  const SDL_Color fill{static_cast<Uint8>(base.r * tint.r), static_cast<Uint8>(base.g * tint.g),
                       static_cast<Uint8>(base.b * tint.b), tint.a};
  const SDL_Color edge{static_cast<Uint8>(fill.r * 0.6f), static_cast<Uint8>(fill.g * 0.6f),
                       static_cast<Uint8>(fill.b * 0.6f), tint.a};
  const float wpx = dist(p[0], p[1]), hpx = dist(p[0], p[3]);
  if (wpx < 0.5f || hpx < 0.5f) return;
  // A rounded shape on the (possibly rotated) quad: corners of radius 18% of the shorter side.
  const float rpx = std::min(wpx, hpx) * 0.18f;
  const float ru = rpx / wpx, rv = rpx / hpx;
  auto at = [&](float u, float v) {
    return Vec2{p[0].x + (p[1].x - p[0].x) * u + (p[3].x - p[0].x) * v, p[0].y + (p[1].y - p[0].y) * u + (p[3].y - p[0].y) * v};
  };
  points_.clear();
  const float cu[4] = {ru, 1 - ru, 1 - ru, ru}, cv[4] = {rv, rv, 1 - rv, 1 - rv};
  const float start[4] = {180, 270, 0, 90};
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i <= 6; ++i) {
      const float a = (start[k] + 15.0f * i) * kDeg2Rad;
      points_.push_back(at(cu[k] + std::cos(a) * ru, cv[k] + std::sin(a) * rv));
    }
  verts_.clear();
  indices_.clear();
  const Vec2 c = at(0.5f, 0.5f);
  verts_.push_back({{c.x, c.y}, fill, {0, 0}});
  for (const Vec2& q : points_) verts_.push_back({{q.x, q.y}, fill, {0, 0}});
  const int n = static_cast<int>(points_.size());
  for (int i = 0; i < n; ++i) indices_.insert(indices_.end(), {0, 1 + i, 1 + (i + 1) % n});
  submit_geometry(nullptr);
  outline_.clear();
  for (const Vec2& q : points_) outline_.push_back({q.x, q.y});
  outline_.push_back(outline_.front());
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r_, edge.r, edge.g, edge.b, edge.a);
  count_draw(0, 0, 0, 0);
  SDL_RenderDrawLinesF(r_, outline_.data(), static_cast<int>(outline_.size()));
  if (wpx > 64 && hpx > 20 && !name.empty()) label(name, c, 14, SDL_Color{40, 40, 40, tint.a});
}

// A sprite naming a glyph: the text at 60 % of the quad's height, fitted into 95 % of it and centred.
void Painter::draw_glyph_sprite(const SpriteRenderer& s, const Vec2 corners[4], Color bottom, Color top) {
  const float hpx = dist(corners[0], corners[3]), wpx = dist(corners[0], corners[1]);
  TextTexture* t = text_texture(s.sprite->glyph, static_cast<int>(std::lround(std::clamp(hpx * 0.6f, 4.0f, 400.0f))));
  if (!t || hpx < 1 || wpx < 1) return;
  const float k = std::min(wpx * 0.95f / t->w, hpx * 0.95f / t->h);
  const float hu = t->w * k * 0.5f / wpx, hv = t->h * k * 0.5f / hpx;
  auto at = [&](float u, float v) {
    return Vec2{corners[0].x + (corners[1].x - corners[0].x) * u + (corners[3].x - corners[0].x) * v,
                corners[0].y + (corners[1].y - corners[0].y) * u + (corners[3].y - corners[0].y) * v};
  };
  const Vec2 g[4] = {at(0.5f - hu, 0.5f - hv), at(0.5f + hu, 0.5f - hv), at(0.5f + hu, 0.5f + hv), at(0.5f - hu, 0.5f + hv)};
  Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  if (s.flip_x) for (auto& u : uv) u.x = 1 - u.x;
  if (s.flip_y) for (auto& u : uv) u.y = 1 - u.y;
  const SDL_Color cb = to_sdl_color(bottom), ct = to_sdl_color(top);
  const SDL_Color col[4] = {cb, cb, ct, ct};
  quad(g, t->tex, uv, col);
}

void Painter::draw_sprite(Camera& cam, SpriteRenderer& s) {
  if (!s.sprite) return;
  const Sprite& sp = *s.sprite;
  const Material& m = s.effective_material();
  const Color tint = s.color * m.tint();
  Color top = tint, bottom = tint;
  if (m.shader == ShaderKind::Gradient) {
    top = m.get_color("_color1") * tint;
    bottom = m.get_color("_color2") * tint;
  }
  const Transform& tr = s.transform();
  auto px = [&](float x, float y) {
    const Vec3 sc = cam.world_to_screen(tr.transform_point({x, y, 0}));
    return to_sdl({sc.x, sc.y});
  };
  Vec3 q[4];
  s.local_quad(q);
  const Vec2 corners[4] = {px(q[0].x, q[0].y), px(q[1].x, q[1].y), px(q[2].x, q[2].y), px(q[3].x, q[3].y)};
  if (!sp.glyph.empty()) {
    draw_glyph_sprite(s, corners, bottom, top);
    return;
  }
  ImageEntry* img = image(sp);
  if (!img && m.shader == ShaderKind::Gradient) {
    // A gradient needs no art: the vertex colours are the picture.
    const SDL_Color cb = to_sdl_color(bottom), ct = to_sdl_color(top);
    const SDL_Color col[4] = {cb, cb, ct, ct};
    quad(corners, nullptr, nullptr, col);
    return;
  }
  if (!img) {
    placeholder(corners, sprite_name(sp), to_sdl_color(tint));
    return;
  }
  const Vec4 rect = sp.has_rect ? sp.rect : Vec4{0, 0, static_cast<float>(img->w), static_cast<float>(img->h)};
  float u0 = rect.x / img->w, u1 = (rect.x + rect.z) / img->w;
  float vt = rect.y / img->h, vb = (rect.y + rect.w) / img->h;  // rect y from the image's top
  if (s.flip_x) std::swap(u0, u1);
  if (s.flip_y) std::swap(vt, vb);
  const float ppu = sp.pixels_per_unit;
  auto xs = axis_cells(s.draw_mode, q[0].x, q[1].x, u0, u1, sp.border.x, sp.border.z, rect.z, ppu, rect.z / ppu);
  auto ys = axis_cells(s.draw_mode, q[0].y, q[3].y, vb, vt, sp.border.y, sp.border.w, rect.w, ppu, rect.w / ppu);
  if (xs.size() * ys.size() > 20000) {
    // A tiny tile over a huge area: one stretched quad rather than millions.
    xs = {{q[0].x, q[1].x, u0, u1}};
    ys = {{q[0].y, q[3].y, vb, vt}};
  }
  const float y0 = q[0].y, yh = std::max(1e-6f, q[3].y - q[0].y);
  for (const Cell& cy : ys)
    for (const Cell& cx : xs) {
      const Vec2 p[4] = {px(cx.p0, cy.p0), px(cx.p1, cy.p0), px(cx.p1, cy.p1), px(cx.p0, cy.p1)};
      const Vec2 uv[4] = {{cx.t0, cy.t0}, {cx.t1, cy.t0}, {cx.t1, cy.t1}, {cx.t0, cy.t1}};
      const SDL_Color lo = to_sdl_color(lerp(bottom, top, (cy.p0 - y0) / yh));
      const SDL_Color hi = to_sdl_color(lerp(bottom, top, (cy.p1 - y0) / yh));
      const SDL_Color col[4] = {lo, lo, hi, hi};
      quad(p, img->tex, uv, col);
    }
}

// A run of masked sprites next to each other in the draw order (all with the same interaction) is
// drawn in one pass: into the scratch target together, read back once over the union of their
// boxes, cut by the masks once and copied back once. The result is the same as one pass each (the
// masks cut every pixel the same way and nothing else is drawn between them), without a read-back
// per sprite: a traced letter's ink is many small masked discs.
void Painter::draw_masked(Camera& cam, std::span<SpriteRenderer* const> run) {
  if (run.empty()) return;
  const SDL_Rect box = masked_box(cam, run);
  if (box.w <= 0 || box.h <= 0 || !screen_texture(scratch_, SDL_TEXTUREACCESS_TARGET)) return;
  SDL_Texture* prev = SDL_GetRenderTarget(r_);
  collect_masks(cam);
  const bool on_renderer = renderer_masks() && masks_drawn();
  SDL_SetRenderTarget(r_, scratch_.tex);
  draw_run(cam, run, box, on_renderer);
  if (on_renderer) {
    SDL_SetRenderTarget(r_, prev);
    composite(scratch_.tex, box);
    return;
  }
  mask_px_.resize(static_cast<size_t>(box.w) * static_cast<size_t>(box.h));
  SDL_RenderReadPixels(r_, &box, SDL_PIXELFORMAT_ARGB8888, mask_px_.data(), box.w * 4);
  SDL_SetRenderTarget(r_, prev);
  cut_by_masks(box, run.front()->mask_interaction == MaskInteraction::VisibleInsideMask);
  if (!screen_texture(mask_upload_, SDL_TEXTUREACCESS_STREAMING)) return;
  SDL_UpdateTexture(mask_upload_.tex, &box, mask_px_.data(), box.w * 4);
  composite(mask_upload_.tex, box);
}

// The run's sprites over `box` of the scratch target (the current one), cleared first; with
// `cut`, times the masks' coverage drawn in mask_image_ (or what it leaves out), on the renderer.
void Painter::draw_run(Camera& cam, std::span<SpriteRenderer* const> run, const SDL_Rect& box, bool cut) {
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
  count_draw(box.x, box.y, box.w, box.h);
  SDL_RenderFillRect(r_, &box);
  for (SpriteRenderer* s : run) draw_sprite(cam, *s);
  if (!cut) return;
  const bool inside_wanted = run.front()->mask_interaction == MaskInteraction::VisibleInsideMask;
  SDL_SetTextureBlendMode(mask_image_.tex, inside_wanted ? keep_inside_ : keep_outside_);
  count_draw(box.x, box.y, box.w, box.h);
  SDL_RenderCopy(r_, mask_image_.tex, &box, &box);
}

void Painter::composite(SDL_Texture* tex, const SDL_Rect& box) {
  if (!tex || box.w <= 0 || box.h <= 0) return;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  count_draw(box.x, box.y, box.w, box.h);
  SDL_RenderCopy(r_, tex, &box, &box);
}

// Where masks cut on the renderer and the camera's runs lie apart on the screen, all of them are
// drawn into the scratch target before the camera draws anything and each is only composited in its
// place: one pass of the scratch target a frame rather than one for every run and one more for the
// rest of the screen after it (each pass on a threaded rasteriser waits for all its threads). Their
// boxes by run; empty when they are drawn in turn instead.
std::vector<SDL_Rect> Painter::draw_runs_ahead(Camera& cam, const std::vector<std::vector<SpriteRenderer*>>& runs) {
  if (runs.empty() || !renderer_masks()) return {};
  std::vector<SDL_Rect> boxes;
  for (const auto& run : runs) {
    const SDL_Rect b = masked_box(cam, run);
    for (const SDL_Rect& o : boxes)
      if (SDL_HasIntersection(&b, &o)) return {};
    boxes.push_back(b);
  }
  if (!screen_texture(scratch_, SDL_TEXTUREACCESS_TARGET)) return {};
  SDL_Texture* prev = SDL_GetRenderTarget(r_);
  collect_masks(cam);
  if (!masks_drawn()) {
    SDL_SetRenderTarget(r_, prev);
    return {};
  }
  SDL_SetRenderTarget(r_, scratch_.tex);
  for (size_t k = 0; k < runs.size(); ++k)
    if (boxes[k].w > 0 && boxes[k].h > 0) draw_run(cam, runs[k], boxes[k], true);
  SDL_SetRenderTarget(r_, prev);
  return boxes;
}

// The masks' coverage over the screen as the alpha of mask_image_ (255 where a mask lets a pixel
// through, 0 elsewhere, sampled at pixel centres as cut_by_masks does), drawn again only when a mask
// moved, changed or the screen's size did. False when it cannot be drawn.
bool Painter::masks_drawn() {
  std::vector<double> key{static_cast<double>(w_), static_cast<double>(h_)};
  for (const MaskMap& m : masks_) {
    key.insert(key.end(), {m.o.x, m.o.y, m.o.z, m.dx.x, m.dx.y, m.dx.z, m.dy.x, m.dy.y, m.dy.z, m.size.x, m.size.y,
                           m.pivot.x, m.pivot.y, m.cutoff, m.rect.x, m.rect.y, m.rect.z, m.rect.w});
    key.push_back(static_cast<double>(reinterpret_cast<uintptr_t>(m.img)));
  }
  SDL_Texture* before = mask_image_.tex;
  if (!screen_texture(mask_image_, SDL_TEXTUREACCESS_TARGET)) return false;
  if (mask_image_.tex == before && key == mask_key_) return true;
  mask_key_ = std::move(key);
  SDL_SetTextureScaleMode(mask_image_.tex, SDL_ScaleModeNearest);
  SDL_SetRenderTarget(r_, mask_image_.tex);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
  count_draw(0, 0, w_, h_);
  SDL_RenderClear(r_);
  const SDL_Color white{255, 255, 255, 255};
  const SDL_Color col[4] = {white, white, white, white};
  for (const MaskMap& m : masks_) {
    // The sprite's rectangle: the screen points whose mask-local point maps into [0, 1] x [0, 1].
    const Vec3 du = m.dx, dv = m.dy;
    const float det = du.x * dv.y - du.y * dv.x;
    if (std::fabs(det) < 1e-12f || m.size.x == 0 || m.size.y == 0) continue;
    auto screen_of = [&](float u, float v) {
      // Solve o + dx * sx + dy * sy = local for the screen point (sx, sy), y up.
      const float lx = (u - m.pivot.x) * m.size.x - m.o.x, ly = (v - m.pivot.y) * m.size.y - m.o.y;
      return to_sdl({(lx * dv.y - ly * dv.x) / det, (du.x * ly - du.y * lx) / det});
    };
    const Vec2 q[4] = {screen_of(0, 0), screen_of(1, 0), screen_of(1, 1), screen_of(0, 1)};
    SDL_Texture* cut = m.img ? m.img->cutout(r_, m.cutoff) : nullptr;
    if (m.img && !cut) continue;
    Vec2 uv[4];
    if (m.img) {
      const float iw = static_cast<float>(m.img->w), ih = static_cast<float>(m.img->h);
      const float u0 = m.rect.x / iw, u1 = (m.rect.x + m.rect.z) / iw, v0 = (m.rect.y + m.rect.w) / ih, v1 = m.rect.y / ih;
      uv[0] = {u0, v0};
      uv[1] = {u1, v0};
      uv[2] = {u1, v1};
      uv[3] = {u0, v1};
    }
    verts_.clear();
    indices_ = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 4; ++i) verts_.push_back({{q[i].x, q[i].y}, col[i], m.img ? SDL_FPoint{uv[i].x, uv[i].y} : SDL_FPoint{0, 0}});
    if (cut) SDL_SetTextureBlendMode(cut, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    submit_geometry(cut);
  }
  return true;
}

// The picture with every pixel whose alpha is above the cutoff opaque white and every other one
// transparent, sampled at the nearest texel: a mask's coverage, made once per cutoff.
SDL_Texture* Painter::ImageEntry::cutout(SDL_Renderer* r, float cutoff) {
  for (const auto& [c, made] : cutouts)
    if (c == cutoff) return made;
  SDL_Texture* made = nullptr;
  if (SDL_Surface* cut = surface ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr) {
    for (int y = 0; y < h; ++y) {
      const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
      auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(cut->pixels) + y * cut->pitch);
      for (int x = 0; x < w; ++x) out[x] = static_cast<float>(in[x] >> 24) / 255.0f > cutoff ? 0xFFFFFFFFu : 0x00FFFFFFu;
    }
    made = SDL_CreateTextureFromSurface(r, cut);
    SDL_FreeSurface(cut);
    if (made) SDL_SetTextureScaleMode(made, SDL_ScaleModeNearest);
  }
  cutouts.emplace_back(cutoff, made);
  return made;
}

// The bounding box on screen (SDL pixels, a pixel of margin) of what the sprites draw.
SDL_Rect Painter::masked_box(const Camera& cam, std::span<SpriteRenderer* const> run) const {
  int x0 = w_, y0 = h_, x1 = 0, y1 = 0;
  for (SpriteRenderer* s : run) {
    const Bounds b = s->bounds();
    const Vec3 a = cam.world_to_screen(b.min), c = cam.world_to_screen(b.max);
    x0 = std::min(x0, std::max(0, static_cast<int>(std::floor(std::min(a.x, c.x))) - 1));
    x1 = std::max(x1, std::min(w_, static_cast<int>(std::ceil(std::max(a.x, c.x))) + 1));
    y0 = std::min(y0, std::max(0, h_ - static_cast<int>(std::ceil(std::max(a.y, c.y))) - 1));
    y1 = std::max(y1, std::min(h_, h_ - static_cast<int>(std::floor(std::min(a.y, c.y))) + 1));
  }
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

bool Painter::screen_texture(ScreenTexture& t, int access) {
  if (t.tex && t.w == w_ && t.h == h_) return true;
  if (t.tex) SDL_DestroyTexture(t.tex);
  t.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, access, w_, h_);
  t.w = w_;
  t.h = h_;
  return t.tex != nullptr;
}

// Each enabled mask as an affine map from screen pixels to its sprite's pixels.
void Painter::collect_masks(const Camera& cam) {
  masks_.clear();
  for (SpriteMask* m : world().find_all<SpriteMask>()) {
    if (!m->enabled() || !m->sprite) continue;
    const Transform& t = m->transform();
    const float d = cam.distance_to(t.position());
    auto local = [&](float x, float y) { return t.inverse_transform_point(cam.screen_to_world({x, y, d})); };
    MaskMap mm;
    mm.o = local(0, 0);
    mm.dx = local(1, 0) - mm.o;
    mm.dy = local(0, 1) - mm.o;
    mm.size = m->sprite->world_size();
    mm.pivot = m->sprite->pivot;
    mm.cutoff = m->alpha_cutoff;
    mm.img = image(*m->sprite);
    mm.rect = m->sprite->rect;
    if (mm.img && !m->sprite->has_rect) mm.rect = {0, 0, static_cast<float>(mm.img->w), static_cast<float>(mm.img->h)};
    masks_.push_back(mm);
  }
}

bool Painter::MaskMap::covers(float sx, float sy) const {
  const Vec3 l = o + dx * sx + dy * sy;
  const float u = l.x / size.x + pivot.x, v = l.y / size.y + pivot.y;
  if (u < 0 || u > 1 || v < 0 || v > 1) return false;
  if (!img) return true;
  const int ix = std::clamp(static_cast<int>(rect.x + u * rect.z), 0, img->w - 1);
  const int iy = std::clamp(static_cast<int>(rect.y + (1 - v) * rect.w), 0, img->h - 1);
  const uint32_t mp = static_cast<const uint32_t*>(img->surface->pixels)[iy * (img->surface->pitch / 4) + ix];
  return static_cast<float>(mp >> 24) / 255.0f > cutoff;
}

// Clears the read-back pixels of `box` that the masks do not let through.
void Painter::cut_by_masks(const SDL_Rect& box, bool inside_wanted) {
  for (int y = 0; y < box.h; ++y)
    for (int x = 0; x < box.w; ++x) {
      uint32_t& p = mask_px_[static_cast<size_t>(y) * static_cast<size_t>(box.w) + static_cast<size_t>(x)];
      if ((p >> 24) == 0) continue;
      const float sx = box.x + x + 0.5f, sy = static_cast<float>(h_) - (box.y + y + 0.5f);
      const bool covered = std::any_of(masks_.begin(), masks_.end(), [&](const MaskMap& m) { return m.covers(sx, sy); });
      if (covered != inside_wanted) p = 0;
    }
}

void Painter::draw_local_sprite(Camera& cam, const Transform& tr, const std::string& image_path, Vec2 pos, float rot,
                                Vec2 scale, float alpha) {
  std::shared_ptr<Sprite> sp = image_path.empty() ? nullptr : resources().load<Sprite>(image_path);
  ImageEntry* img = sp ? image(*sp) : nullptr;
  if (!img) return;
  const Vec2 size = sp->world_size(), pv = sp->pivot;
  const float c = std::cos(rot * kDeg2Rad), sn = std::sin(rot * kDeg2Rad);
  auto px = [&](float x, float y) {
    const float lx = x * scale.x, ly = y * scale.y;
    const Vec3 sc = cam.world_to_screen(tr.transform_point({pos.x + lx * c - ly * sn, pos.y + lx * sn + ly * c, 0}));
    return to_sdl({sc.x, sc.y});
  };
  const float x0 = -pv.x * size.x, x1 = (1 - pv.x) * size.x, y0 = -pv.y * size.y, y1 = (1 - pv.y) * size.y;
  const Vec2 q[4] = {px(x0, y0), px(x1, y0), px(x1, y1), px(x0, y1)};
  const SDL_Color col = to_sdl_color(Color{1, 1, 1, std::clamp(alpha, 0.0f, 1.0f)});
  const SDL_Color cols[4] = {col, col, col, col};
  const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  quad(q, img->tex, uv, cols);
}

// The shown frame's sprite draws; false when the frame lists none (the player then draws as a
// placeholder).
bool Painter::draw_vector_frame(Camera& cam, VectorAnimationPlayer& v) {
  const std::vector<VectorDraw>& draws = v.draws();
  if (draws.empty()) return false;
  for (const VectorDraw& d : draws) draw_local_sprite(cam, v.transform(), d.image, d.position, d.rotation, d.scale, d.alpha);
  return true;
}

// Each slot's attachment at its bone's pose, in slot order; false without a skeleton.
bool Painter::draw_skeleton(Camera& cam, SkeletonAnimation& k) {
  const SkeletonPlayback& p = k.playback();
  if (!p.skeleton || p.skeleton->slots.empty()) return false;
  const std::vector<BonePose>& pose = p.pose();
  const std::vector<std::string>& att = p.attachments();
  for (size_t i = 0; i < p.skeleton->slots.size() && i < att.size(); ++i) {
    const int b = p.skeleton->slots[i].bone;
    if (b < 0 || static_cast<size_t>(b) >= pose.size()) continue;
    const BonePose& bp = pose[static_cast<size_t>(b)];
    draw_local_sprite(cam, k.transform(), att[i], bp.position, bp.rotation, bp.scale, 1.0f);
  }
  return true;
}

void Painter::draw_renderer(Camera& cam, Renderer& r) {
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  if (auto* s = component_cast<SpriteRenderer>(&r)) {
    if (s->mask_interaction != MaskInteraction::None) draw_masked(cam, std::span<SpriteRenderer* const>(&s, 1));
    else draw_sprite(cam, *s);
    return;
  }
  if (auto* v = component_cast<VectorAnimationPlayer>(&r); v && draw_vector_frame(cam, *v)) return;
  if (auto* k = component_cast<SkeletonAnimation>(&r); k && draw_skeleton(cam, *k)) return;
  if (auto* l = component_cast<LineRenderer>(&r)) return draw_line(cam, *l);
  if (auto* ps = component_cast<ParticleSystem>(&r)) return draw_particles(cam, *ps);
  draw_stand_in(cam, r);
}

Vec2 Painter::world_px(const Camera& cam, Vec3 w) const {
  const Vec3 s = cam.world_to_screen(w);
  return to_sdl({s.x, s.y});
}

float Painter::pixels_per_unit(const Camera& cam) const {
  return static_cast<float>(h_) / (2.0f * std::max(1e-6f, cam.orthographic_size()));
}

void Painter::submit_geometry(SDL_Texture* tex) {
  if (verts_.empty() || indices_.empty()) return;
  ++draw_calls_;
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const SDL_FPoint a = verts_[static_cast<size_t>(indices_[i])].position, b = verts_[static_cast<size_t>(indices_[i + 1])].position,
                     c = verts_[static_cast<size_t>(indices_[i + 2])].position;
    filled_ += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5;
  }
  SDL_RenderGeometry(r_, tex, verts_.data(), static_cast<int>(verts_.size()), indices_.data(), static_cast<int>(indices_.size()));
}

// A quad strip along the points, its width and colour interpolated by the distance along it.
void Painter::draw_line(Camera& cam, LineRenderer& l) {
  const int n = l.position_count();
  if (n < 2) return;
  const Color tint = l.effective_material().tint();
  const float ppu = pixels_per_unit(cam);
  points_.clear();
  along_.assign(1, 0.0f);
  for (int i = 0; i < n; ++i) {
    points_.push_back(world_px(cam, l.world_point(i)));
    if (i > 0) along_.push_back(along_.back() + dist(points_[static_cast<size_t>(i)], points_[static_cast<size_t>(i - 1)]));
  }
  const float total = std::max(1e-6f, along_.back());
  verts_.clear();
  indices_.clear();
  for (int i = 0; i < n; ++i) {
    const Vec2 p = points_[static_cast<size_t>(i)];
    const Vec2 a = points_[static_cast<size_t>(std::max(0, i - 1))], b = points_[static_cast<size_t>(std::min(n - 1, i + 1))];
    float tx = b.x - a.x, ty = b.y - a.y;
    const float len = std::hypot(tx, ty);
    if (len > 0) { tx /= len; ty /= len; }
    const float t = along_[static_cast<size_t>(i)] / total;
    const float hw = (l.start_width + (l.end_width - l.start_width) * t) * ppu * 0.5f;
    const SDL_Color c = to_sdl_color(lerp(l.start_color, l.end_color, t) * tint);
    verts_.push_back({{p.x - ty * hw, p.y + tx * hw}, c, {0, 0}});
    verts_.push_back({{p.x + ty * hw, p.y - tx * hw}, c, {0, 0}});
  }
  for (int i = 0; i + 1 < n; ++i) {
    const int k = i * 2;
    indices_.insert(indices_.end(), {k, k + 1, k + 3, k, k + 3, k + 2});
  }
  submit_geometry(nullptr);
}

// Every particle as a soft round disc in its colour, all in one draw.
void Painter::draw_particles(Camera& cam, ParticleSystem& ps) {
  const Color tint = ps.effective_material().tint();
  const float ppu = pixels_per_unit(cam);
  verts_.clear();
  indices_.clear();
  for (const Particle& pt : ps.particles()) {
    const Vec2 c = world_px(cam, ps.world_position(pt));
    const float h = std::max(1.0f, pt.size * ppu * 0.5f);
    const SDL_Color col = to_sdl_color(pt.color * tint);
    const int k = static_cast<int>(verts_.size());
    verts_.push_back({{c.x - h, c.y + h}, col, {0, 1}});
    verts_.push_back({{c.x + h, c.y + h}, col, {1, 1}});
    verts_.push_back({{c.x + h, c.y - h}, col, {1, 0}});
    verts_.push_back({{c.x - h, c.y - h}, col, {0, 0}});
    indices_.insert(indices_.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
  }
  submit_geometry(particle_disc());
}

// A renderer of another module: its current sprite (or a box over its bounds) with its label.
void Painter::draw_stand_in(Camera& cam, Renderer& r) {
  std::string text = r.placeholder_label();
  if (text.empty()) text = r.name();
  if (std::shared_ptr<Sprite> sp = r.current_sprite()) {
    const Vec2 s = sp->world_size(), pv = sp->pivot;
    const Transform& t = r.transform();
    auto at = [&](float x, float y) { return world_px(cam, t.transform_point({x * s.x, y * s.y, 0})); };
    const Vec2 q[4] = {at(-pv.x, -pv.y), at(1 - pv.x, -pv.y), at(1 - pv.x, 1 - pv.y), at(-pv.x, 1 - pv.y)};
    if (ImageEntry* img = image(*sp)) {
      const SDL_Color white{255, 255, 255, 255};
      const SDL_Color col[4] = {white, white, white, white};
      const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
      quad(q, img->tex, uv, col);
      label(text, mix(q[0], q[2], 0.5f), 14, SDL_Color{20, 20, 20, 255});
    } else {
      placeholder(q, text, SDL_Color{255, 255, 255, 255});
    }
    return;
  }
  const Bounds b = r.bounds();
  if (b.size().x <= 0 || b.size().y <= 0) return;
  const Vec2 q[4] = {world_px(cam, b.min), world_px(cam, {b.max.x, b.min.y, b.min.z}), world_px(cam, b.max),
                     world_px(cam, {b.min.x, b.max.y, b.min.z})};
  placeholder(q, text, SDL_Color{255, 255, 255, 255});
}

void Painter::draw_image(Canvas& c, Object& o, Image& im) {
  Vec3 w[4];
  world_corners(o, w);
  Vec2 p[4];
  for (int i = 0; i < 4; ++i) p[i] = to_sdl(c.world_to_screen(w[i]));
  Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  ImageEntry* img = im.sprite ? image(*im.sprite) : nullptr;
  if (img) {
    const Sprite& sp = *im.sprite;
    const Vec4 r = sp.has_rect ? sp.rect : Vec4{0, 0, static_cast<float>(img->w), static_cast<float>(img->h)};
    const float u0 = r.x / img->w, u1 = (r.x + r.z) / img->w, vt = r.y / img->h, vb = (r.y + r.w) / img->h;
    uv[0] = {u0, vb};
    uv[1] = {u1, vb};
    uv[2] = {u1, vt};
    uv[3] = {u0, vt};
  }
  if (im.type == ImageType::Filled) {
    const float f = im.fill_amount();
    if (f <= 0) return;
    if (im.fill_method == FillMethod::Vertical) {
      p[3] = mix(p[0], p[3], f);
      p[2] = mix(p[1], p[2], f);
      uv[3] = mix(uv[0], uv[3], f);
      uv[2] = mix(uv[1], uv[2], f);
    } else {
      p[1] = mix(p[0], p[1], f);
      p[2] = mix(p[3], p[2], f);
      uv[1] = mix(uv[0], uv[1], f);
      uv[2] = mix(uv[3], uv[2], f);
    }
  }
  const SDL_Color col = to_sdl_color(im.color);
  if (col.a == 0) return;
  const SDL_Color cols[4] = {col, col, col, col};
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  if (img) {
    quad(p, img->tex, uv, cols);
  } else if (im.sprite && !im.sprite->glyph.empty()) {
    const float hpx = dist(p[0], p[3]);
    label(im.sprite->glyph, mix(p[0], p[2], 0.5f), static_cast<int>(std::clamp(hpx * 0.6f, 4.0f, 400.0f)), col);
  } else if (im.sprite) {
    placeholder(p, sprite_name(*im.sprite), col);
  } else {
    quad(p, nullptr, nullptr, cols);
  }
}

// Wraps the text at the asked size; a wrapped text that does not fit its rectangle (lines taller
// than it, or a line wider) steps down in size until it does, to half the asked size at most. Text
// drawn smaller than 8 px (a panel growing from nothing) is not fitted: it cannot be read anyway.
void Painter::fit_text(WrappedText& wt, const Text& t, int asked, int width, int height, const Object& o) {
  const bool wrap = width >= 0;
  const bool fitted = wrap && asked >= 8;
  const int smallest = std::max(1, asked / 2);
  for (int size = asked;; size = std::max(smallest, size - std::max(1, size / 16))) {
    const auto measure = [&](const std::string& s) { return lay_out_line(s, size).width; };
    wt.lines.clear();
    for (const std::string& line : wrap_lines(t.text, wrap, static_cast<float>(width), measure))
      wt.lines.push_back(lay_out_line(line, size));
    wt.size = size;
    if (!fitted) return;
    TTF_Font* f = font(size);
    const float skip = f ? static_cast<float>(TTF_FontLineSkip(f)) * t.line_spacing : 0.0f;
    bool fits = wt.lines.size() < 2 || skip * static_cast<float>(wt.lines.size()) <= static_cast<float>(height);
    for (const LaidLine& l : wt.lines) fits = fits && l.width <= static_cast<float>(width);
    if (fits) return;
    if (size == smallest) {
      log_warning_once("text-fit:" + o.path(), "Text does not fit its rectangle even at half its size", o.path());
      return;
    }
  }
}

void Painter::draw_text(Canvas& c, Object& o, Text& t) {
  if (t.text.empty() || t.color.a <= 0) return;
  const UiRect rect = layout_rect(o);
  Vec3 w[4];
  world_corners(o, w);
  Vec2 p[4];
  for (int i = 0; i < 4; ++i) p[i] = to_sdl(c.world_to_screen(w[i]));
  const float wpx = dist(p[0], p[1]), hpx = dist(p[0], p[3]);
  const float ppcu = rect.w > 0 ? wpx / rect.w : 1.0f;
  const int asked = static_cast<int>(std::lround(std::clamp(t.font_size * ppcu, 1.0f, 400.0f)));
  if (!font(asked)) return;
  const bool wrap = t.horizontal_overflow == HorizontalWrap::Wrap;
  // Laid out at whole pixels of the rectangle: a sub-pixel wobble keeps the cached lines.
  const int width_key = wrap ? static_cast<int>(std::floor(wpx)) : -1;
  const int height_key = wrap ? static_cast<int>(std::floor(hpx)) : -1;
  WrappedText& wt = wrapped_[std::to_string(asked) + '\x1f' + std::to_string(width_key) + '\x1f' +
                             std::to_string(height_key) + '\x1f' + std::to_string(t.line_spacing) + '\x1f' + t.text];
  if (wt.used == 0) fit_text(wt, t, asked, width_key, height_key, o);
  wt.used = frame_;
  const int size = wt.size;
  TTF_Font* f = font(size);
  if (!f) return;
  const std::vector<LaidLine>& lines = wt.lines;
  const float skip = static_cast<float>(TTF_FontLineSkip(f)) * t.line_spacing;
  const float total = skip * static_cast<float>(lines.size());
  float minx = p[0].x, maxx = p[0].x, miny = p[0].y, maxy = p[0].y;
  for (const Vec2& q : p) {
    minx = std::min(minx, q.x);
    maxx = std::max(maxx, q.x);
    miny = std::min(miny, q.y);
    maxy = std::max(maxy, q.y);
  }
  const int a = static_cast<int>(t.alignment);
  const float ax = (a % 3) * 0.5f, ay = (a / 3) * 0.5f;  // 0 upper/left .. 1 lower/right
  float y = miny + (maxy - miny - total) * ay;
  const SDL_Color col = to_sdl_color(t.color);
  for (const LaidLine& line : lines) {
    float x = minx + (maxx - minx - line.width) * ax;
    for (const auto& [piece, how] : line.runs) {
      if (TextTexture* tt = text_texture(piece, size, how)) {
        SDL_SetTextureColorMod(tt->tex, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(tt->tex, col.a);
        const SDL_FRect dst{x, y + (skip - static_cast<float>(tt->h)) * 0.5f, static_cast<float>(tt->w),
                            static_cast<float>(tt->h)};
        count_draw(dst.x, dst.y, dst.w, dst.h);
        SDL_RenderCopyF(r_, tt->tex, nullptr, &dst);
      }
      x += text_width(piece, size, how);
    }
    y += skip;
  }
}

void Painter::draw_canvas(Canvas& c) {
  for (Object* o : canvas_draw_order(c)) {
    if (!o->has_rect()) continue;
    if (auto* im = o->get_component<Image>(); im && im->enabled()) draw_image(c, *o, *im);
    if (auto* t = o->get_component<Text>(); t && t->enabled()) draw_text(c, *o, *t);
  }
}

SDL_Texture* Painter::pooled_target(int w, int h, int access) {
  w = std::max(1, w);
  h = std::max(1, h);
  for (PooledTarget& t : targets_) {
    if (t.busy || t.w != w || t.h != h || t.access != access) continue;
    t.busy = true;
    t.used = frame_;
    return t.tex;
  }
  SDL_Texture* tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, access, w, h);
  if (!tex) return nullptr;
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  targets_.push_back({tex, w, h, access, frame_, true});
  return tex;
}

// The images effects draw between. Where the renderer can (render targets and an additive blend:
// every renderer but the software one), a four-tap draw is four draws of the source, each shifted
// by its tap's offset in texture coordinates (clamped at the edges, sampled linearly) and weighted
// a quarter, added up in the target: no pixel leaves the renderer. On the software renderer the
// pixels are in memory anyway and its scaled and blended copies are slower than mixing them: an
// image an effect reads is read once, the draws are mixed there (mix_argb) and only the image that
// is shown is handed back.
class Painter::EffectImages : public RenderImages {
 public:
  EffectImages(Painter& p, bool gpu) : p_(p), gpu_(gpu) {}
  ~EffectImages() override {
    for (PooledTarget& t : p_.targets_) t.busy = false;
    // Pixel buffers are kept for the next frame: a fresh one would be paged in again every frame.
    for (Entry& e : images_)
      if (e.px.capacity() > 0) p_.spare_pixels_.push_back(std::move(e.px));
    if (p_.spare_pixels_.size() > 16) p_.spare_pixels_.resize(16);
  }
  int width(Image i) const override { return valid(i) ? at(i).w : 0; }
  int height(Image i) const override { return valid(i) ? at(i).h : 0; }
  Image temporary(int w, int h) override {
    Entry e;
    e.w = std::max(1, w);
    e.h = std::max(1, h);
    if (!gpu_) {
      // In memory, transparent black until a draw writes it whole.
      e.on_cpu = e.blank = e.texture_stale = true;
      return add(e);
    }
    // Cleared only if something reads it before a draw has written it whole.
    e.tex = p_.pooled_target(e.w, e.h);
    e.unwritten = e.tex != nullptr;
    return add(e);
  }
  // The camera's own image, drawn by the renderer: cleared unless its background covers it.
  Image camera_image(bool cleared_by_background) {
    Entry e;
    e.w = p_.w_;
    e.h = p_.h_;
    e.tex = p_.pooled_target(e.w, e.h);
    if (!e.tex) return add(e);
    if (cleared_by_background) SDL_SetRenderTarget(p_.r_, e.tex);
    else clear(e);
    return add(e);
  }
  // The target that was current before the camera (the screen), as an effect's output: only where
  // the renderer blurs itself and the camera's image would replace the screen anyway.
  Image screen_image(SDL_Texture* target) {
    Entry e;
    e.w = p_.w_;
    e.h = p_.h_;
    e.tex = target;
    e.screen = true;
    if (in_place()) {
      // Cleared only if no draw writes it.
      e.canvas = static_cast<uint32_t*>(p_.canvas_->pixels);
      e.unwritten = true;
    } else {
      clear(e);
    }
    return add(e);
  }
  // Whether a camera that replaces the screen draws straight onto the software renderer's surface
  // and its effects read and write those pixels in place (no read-back, upload or copy).
  bool in_place() const { return !gpu_ && p_.canvas_ && p_.canvas_->w == p_.w_ && p_.canvas_->h == p_.h_; }
  // The screen's pixels as the camera's image (in_place): the camera draws onto the screen itself.
  Image canvas_image() {
    Entry e;
    e.w = p_.w_;
    e.h = p_.h_;
    e.canvas = static_cast<uint32_t*>(p_.canvas_->pixels);
    e.screen = e.source = true;
    return add(e);
  }
  bool drawable(Image i) const { return valid(i) && (at(i).tex || at(i).screen || at(i).on_cpu || at(i).canvas); }
  // Clears an image no draw has written yet (it starts transparent black).
  void settle(Image i) {
    if (valid(i)) settle(images_[static_cast<size_t>(i)]);
  }
  bool is_screen(Image i) const { return valid(i) && at(i).screen; }
  // The image as a texture to draw from, its pixels handed back if they were mixed in memory.
  SDL_Texture* shown(Image i) {
    if (!valid(i)) return nullptr;
    Entry& e = images_[static_cast<size_t>(i)];
    settle(e);
    if (e.texture_stale) {
      SDL_Texture* up = p_.pooled_target(e.w, e.h, SDL_TEXTUREACCESS_STREAMING);
      if (!up) return nullptr;
      pixels(e);
      SDL_UpdateTexture(up, nullptr, e.px.data(), e.w * 4);
      e.tex = up;
      e.texture_stale = false;
    }
    return e.tex;
  }
  void copy(Image src, Image dst) override {
    if (!gpu_) return mix(src, dst, false, 0);
    if (!begin(src, dst)) return;
    SDL_Texture* s = shown(src);
    SDL_SetTextureBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(s, 255, 255, 255);
    SDL_SetTextureAlphaMod(s, 255);
    p_.count_draw(0, 0, width(dst), height(dst));
    SDL_RenderCopy(p_.r_, s, nullptr, nullptr);
  }
  void four_tap(Image src, Image dst, const Material& m, float offset) override {
    if (m.shader != ShaderKind::Blur) return copy(src, dst);
    if (!gpu_) return mix(src, dst, true, offset);
    if (!begin(src, dst)) return;
    SDL_Texture* s = shown(src);
    const float w = static_cast<float>(width(dst)), h = static_cast<float>(height(dst));
    const float du = offset / static_cast<float>(width(src)), dv = offset / static_cast<float>(height(src));
    // Weights 64, 64, 64 and 63 of 255 add up to exactly one: a flat image stays flat. The first tap
    // replaces what the target held; the other three are added in one draw.
    static constexpr Uint8 kShare[4] = {64, 64, 64, 63};
    static constexpr float kSide[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    auto taps = [&](int from, int to, SDL_BlendMode mode) {
      p_.verts_.clear();
      p_.indices_.clear();
      for (int k = from; k < to; ++k)
        shifted_copy(w, h, kSide[k][0] * du, kSide[k][1] * dv, SDL_Color{kShare[k], kShare[k], kShare[k], kShare[k]});
      SDL_SetTextureBlendMode(s, mode);
      p_.submit_geometry(s);
    };
    taps(0, 1, SDL_BLENDMODE_NONE);
    taps(1, 4, p_.add_blend_);
    SDL_SetTextureBlendMode(s, SDL_BLENDMODE_NONE);
  }

 private:
  // Adds to the painter's geometry the source over the whole w x h target, its texture coordinates
  // shifted by (du, dv) and held at the edges (the renderer takes none outside the texture): a 3 x 3
  // grid whose outer cells, where the shifted coordinates would leave it, repeat the edge texels.
  void shifted_copy(float w, float h, float du, float dv, SDL_Color c) {
    const float xs[4] = {0, std::clamp(-du * w, 0.0f, w), std::clamp((1 - du) * w, 0.0f, w), w};
    const float ys[4] = {0, std::clamp(-dv * h, 0.0f, h), std::clamp((1 - dv) * h, 0.0f, h), h};
    const int first = static_cast<int>(p_.verts_.size());
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i)
        p_.verts_.push_back({{xs[i], ys[j]}, c, {std::clamp(xs[i] / w + du, 0.0f, 1.0f), std::clamp(ys[j] / h + dv, 0.0f, 1.0f)}});
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        const int a = first + j * 4 + i;
        for (const int d : {0, 1, 5, 0, 5, 4}) p_.indices_.push_back(a + d);
      }
  }
  struct Entry {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    bool screen = false;
    std::vector<uint32_t> px;    // the pixels in memory (software renderer)
    bool on_cpu = false;         // px holds the image
    bool blank = false;          // transparent black, px not filled yet
    bool unwritten = false;      // transparent black, the target not cleared yet
    bool texture_stale = false;  // tex does not (yet) hold px
    uint32_t* canvas = nullptr;  // the pixels are the screen's own (in_place), not px
    bool source = false;         // the camera's image on the screen, read until the screen is written
  };
  Image add(Entry e) {
    images_.push_back(std::move(e));
    return static_cast<Image>(images_.size()) - 1;
  }
  bool valid(Image i) const { return i >= 0 && static_cast<size_t>(i) < images_.size(); }
  const Entry& at(Image i) const { return images_[static_cast<size_t>(i)]; }
  void clear(const Entry& e) {
    SDL_SetRenderTarget(p_.r_, e.tex);
    SDL_SetRenderDrawBlendMode(p_.r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(p_.r_, 0, 0, 0, 0);
    p_.count_draw(0, 0, e.w, e.h);
    SDL_RenderClear(p_.r_);
  }
  // Both draws cover the whole target, the first one replacing it: a target no draw has written
  // needs no clear first.
  bool begin(Image src, Image dst) {
    if (!drawable(src) || !drawable(dst) || src == dst || is_screen(src)) return false;
    settle(images_[static_cast<size_t>(src)]);
    images_[static_cast<size_t>(dst)].unwritten = false;
    SDL_SetRenderTarget(p_.r_, at(dst).tex);
    return true;
  }
  void settle(Entry& e) {
    if (!e.unwritten) return;
    e.unwritten = false;
    clear(e);
  }
  // Where a draw reads an image's pixels in memory; null when they cannot be had.
  const uint32_t* read_pixels(Entry& s) {
    if (s.canvas) {
      // An effect writes its output by its last draw: once the screen is written, the camera's
      // image on it is gone.
      if (s.source && screen_written_)
        log_warning_once("image-effect:late-read", "An image effect read its source after writing its output; it reads the output");
      SDL_RenderFlush(p_.r_);
      return s.canvas;
    }
    pixels(s);
    if (!s.on_cpu) {
      sized(s);
      SDL_SetRenderTarget(p_.r_, s.tex);
      if (SDL_RenderReadPixels(p_.r_, nullptr, SDL_PIXELFORMAT_ARGB8888, s.px.data(), s.w * 4) != 0) return nullptr;
      s.on_cpu = true;
    }
    return s.px.data();
  }
  // dst from src in memory; the source is read back from its target once.
  void mix(Image src, Image dst, bool blur, float offset) {
    if (!drawable(src) || !drawable(dst) || src == dst) return;
    Entry& s = images_[static_cast<size_t>(src)];
    Entry& d = images_[static_cast<size_t>(dst)];
    // The camera's image copied onto the screen it is already on.
    if (s.canvas && d.canvas && !blur && s.w == d.w && s.h == d.h) {
      d.unwritten = false;
      return;
    }
    const uint32_t* from = read_pixels(s);
    if (!from) return;
    if (d.canvas) {
      d.unwritten = false;
      screen_written_ = true;
      SDL_RenderFlush(p_.r_);
      mix_argb(from, s.w, s.h, d.canvas, d.w, d.h, blur, offset);
      return;
    }
    sized(d);
    mix_argb(from, s.w, s.h, d.px.data(), d.w, d.h, blur, offset);
    d.on_cpu = d.texture_stale = true;
    d.blank = false;
  }
  // A blank image's pixels, made when something reads them.
  void pixels(Entry& e) {
    if (!e.blank) return;
    sized(e);
    std::fill(e.px.begin(), e.px.end(), 0u);
    e.blank = false;
  }
  // e.px at the image's size, from a buffer of an earlier frame when one is large enough.
  void sized(Entry& e) {
    const size_t n = static_cast<size_t>(e.w) * static_cast<size_t>(e.h);
    if (e.px.capacity() < n) {
      auto& spare = p_.spare_pixels_;
      auto it = std::find_if(spare.begin(), spare.end(), [&](const std::vector<uint32_t>& v) { return v.capacity() >= n; });
      if (it != spare.end()) {
        e.px = std::move(*it);
        spare.erase(it);
      }
    }
    e.px.resize(n);
  }
  Painter& p_;
  const bool gpu_;
  std::vector<Entry> images_;
  bool screen_written_ = false;
};

std::optional<size_t> Painter::covering_entry(const Camera& cam, const std::vector<DrawEntry>& list) {
  for (size_t i = list.size(); i-- > 0;)
    if (hides_target(cam, list[i])) return i;
  return std::nullopt;
}

// A plain sprite whose picture is opaque wherever it is sampled, drawn at full alpha over a quad
// that holds the whole target with two pixels to spare (rounded edges stay covered).
bool Painter::hides_target(const Camera& cam, const DrawEntry& e) {
  auto* s = e.renderer ? component_cast<SpriteRenderer>(e.renderer) : nullptr;
  if (!s || !s->sprite || !s->sprite->glyph.empty() || s->mask_interaction != MaskInteraction::None) return false;
  const Material& m = s->effective_material();
  const Color tint = s->color * m.tint();
  if (to_sdl_color(tint).a != 255) return false;
  if (m.shader == ShaderKind::Gradient &&
      (to_sdl_color(m.get_color("_color1") * tint).a != 255 || to_sdl_color(m.get_color("_color2") * tint).a != 255))
    return false;
  ImageEntry* img = image(*s->sprite);
  if (!img) return false;
  const Vec4 rect = s->sprite->has_rect ? s->sprite->rect : Vec4{0, 0, static_cast<float>(img->w), static_cast<float>(img->h)};
  Vec3 q[4];
  s->local_quad(q);
  Vec2 c[4];
  for (int i = 0; i < 4; ++i) c[i] = world_px(cam, s->transform().transform_point(q[i]));
  const float wf = static_cast<float>(w_), hf = static_cast<float>(h_);
  const Vec2 target[4] = {{-2, -2}, {wf + 2, -2}, {wf + 2, hf + 2}, {-2, hf + 2}};
  for (const Vec2& t : target) {
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
      const Vec2 a = c[i], b = c[(i + 1) % 4];
      const float cross = (b.x - a.x) * (t.y - a.y) - (b.y - a.y) * (t.x - a.x);
      const int sg = cross > 0 ? 1 : cross < 0 ? -1 : 0;
      if (sg == 0 || (sign != 0 && sg != sign)) return false;
      sign = sg;
    }
  }
  return img->opaque_over(rect);
}

void Painter::draw_camera(Camera& cam) {
  std::vector<ImageEffect*> effects;
  if (Object* o = cam.object())
    for (const auto& c : o->components())
      if (auto* e = dynamic_cast<ImageEffect*>(c.get()); e && c->enabled()) effects.push_back(e);
  const bool blur = cam.post_process && cam.post_process->shader == ShaderKind::Blur;
  const std::vector<DrawEntry> list = build_draw_list(cam);
  const std::optional<size_t> cover = covering_entry(cam, list);
  const size_t first = cover.value_or(0);
  const bool background = cam.clear == CameraClear::SolidColor && !cover;
  SDL_Texture* prev = SDL_GetRenderTarget(r_);
  std::optional<EffectImages> images;
  RenderImages::Image cur = -1;
  if (blur || !effects.empty()) {
    images.emplace(*this, renderer_blurs());
    // Cleared unless something drawn covers it all.
    cur = cam.clear == CameraClear::SolidColor && images->in_place() ? images->canvas_image()
                                                                     : images->camera_image(background || cover);
    if (!images->drawable(cur)) images.reset();
  }
  // The list as drawn: masked sprites next to each other with one interaction form a run.
  std::vector<std::vector<SpriteRenderer*>> runs;
  std::vector<std::pair<size_t, int>> steps;  // an entry of the list, and its run's index (-1: none)
  for (size_t i = first; i < list.size(); ++i) {
    auto* s = list[i].renderer ? component_cast<SpriteRenderer>(list[i].renderer) : nullptr;
    if (s && s->mask_interaction != MaskInteraction::None) {
      if (steps.empty() || steps.back().second < 0 || runs.back().front()->mask_interaction != s->mask_interaction) {
        runs.emplace_back();
        steps.emplace_back(i, static_cast<int>(runs.size()) - 1);
      }
      runs.back().push_back(s);
      continue;
    }
    steps.emplace_back(i, -1);
  }
  const std::vector<SDL_Rect> ahead = draw_runs_ahead(cam, runs);
  if (background) {
    const SDL_Color bg = to_sdl_color(cam.background());
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, bg.r, bg.g, bg.b, 255);
    count_draw(0, 0, w_, h_);
    SDL_RenderFillRect(r_, nullptr);
  }
  for (const auto& [i, run] : steps) {
    if (run >= 0 && !ahead.empty()) {
      composite(scratch_.tex, ahead[static_cast<size_t>(run)]);
    } else if (run >= 0) {
      draw_masked(cam, runs[static_cast<size_t>(run)]);
    } else if (const DrawEntry& e = list[i]; e.renderer) {
      draw_renderer(cam, *e.renderer);
    } else if (Canvas* c = e.unit ? component_cast<Canvas>(e.unit) : nullptr) {
      draw_canvas(*c);
    }
  }
  if (images) apply_effects(cam, effects, *images, cur, prev);
}

// The camera's post-process and effects in turn; the last image is drawn where the camera would
// have drawn. A camera that clears to its colour covers the screen anyway: its image replaces what
// is there, so where the renderer blurs itself the last effect draws straight onto the screen.
void Painter::apply_effects(Camera& cam, const std::vector<ImageEffect*>& effects, EffectImages& images,
                            RenderImages::Image cur, SDL_Texture* prev) {
  cur = run_post_process_material(cam.post_process.get(), images, cur);
  const bool replaces = cam.clear == CameraClear::SolidColor;
  for (size_t i = 0; i < effects.size(); ++i) {
    const bool last = i + 1 == effects.size();
    const RenderImages::Image out =
        last && replaces && (renderer_blurs() || images.in_place()) ? images.screen_image(prev) : images.temporary(w_, h_);
    effects[i]->render_image(images, cur, out);
    cur = out;
  }
  if (images.is_screen(cur)) {
    images.settle(cur);
    SDL_SetRenderTarget(r_, prev);
    return;
  }
  SDL_SetRenderTarget(r_, prev);
  SDL_Texture* result = images.shown(cur);
  if (!result) return;
  SDL_SetTextureBlendMode(result, replaces ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(result, 255, 255, 255);
  SDL_SetTextureAlphaMod(result, 255);
  count_draw(0, 0, w_, h_);
  SDL_RenderCopy(r_, result, nullptr, nullptr);
}

// Whether image effects run on the renderer itself (see EffectImages), decided once.
bool Painter::renderer_blurs() {
  probe_renderer();
  return blurs_ == 1;
}

// Whether masks cut on the renderer itself (see draw_masked), decided once.
bool Painter::renderer_masks() {
  probe_renderer();
  return masks_on_renderer_ == 1;
}

// What the renderer draws itself: render targets and the blend modes that add (the blur's taps) and
// multiply by a mask's coverage; the software renderer takes none of them (the pixels are in memory).
void Painter::probe_renderer() {
  if (blurs_ >= 0) return;
  SDL_RendererInfo info{};
  const bool software = SDL_GetRendererInfo(r_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) ||
                        std::string(info.name ? info.name : "") == "software";
  add_blend_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                          SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
  keep_inside_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                            SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  keep_outside_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                             SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                             SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  bool adds = false, cuts = false;
  if (!software && SDL_RenderTargetSupported(r_))
    if (SDL_Texture* probe = pooled_target(1, 1)) {
      adds = SDL_SetTextureBlendMode(probe, add_blend_) == 0;
      cuts = SDL_SetTextureBlendMode(probe, keep_inside_) == 0 && SDL_SetTextureBlendMode(probe, keep_outside_) == 0;
      SDL_SetTextureBlendMode(probe, SDL_BLENDMODE_NONE);
      for (PooledTarget& t : targets_)
        if (t.tex == probe) t.busy = false;
    }
  blurs_ = adds ? 1 : 0;
  masks_on_renderer_ = cuts ? 1 : 0;
}

void Painter::count_draw(float x, float y, float w, float h) {
  ++draw_calls_;
  const float x0 = std::max(0.0f, x), y0 = std::max(0.0f, y);
  const float x1 = std::min(static_cast<float>(w_), x + w), y1 = std::min(static_cast<float>(h_), y + h);
  if (x1 > x0 && y1 > y0) filled_ += static_cast<double>(x1 - x0) * static_cast<double>(y1 - y0);
}

void Painter::count_draw(const Vec2 p[4]) {
  const auto [x0, y0, x1, y1] = box_of(p);
  const double box = static_cast<double>(x1 - x0) * static_cast<double>(y1 - y0);
  const double area = 0.5 * std::fabs((p[2].x - p[0].x) * (p[3].y - p[1].y) - (p[3].x - p[1].x) * (p[2].y - p[0].y));
  const double before = filled_;
  count_draw(x0, y0, x1 - x0, y1 - y0);
  if (box > 0) filled_ = before + (filled_ - before) * std::min(1.0, area / box);
}

void Painter::draw_frame() {
  ++frame_;
  draw_calls_ = 0;
  filled_ = 0;
  SDL_GetRendererOutputSize(r_, &w_, &h_);
  if (w_ <= 0 || h_ <= 0) return;
  SDL_SetRenderTarget(r_, nullptr);
  std::vector<Camera*> cameras;
  if (World::current()) {
    layout_all();
    cameras = Camera::all_in_draw_order();
  }
  // A first camera that clears to its colour covers the whole screen (with its background, an opaque
  // cover or the image its effects made), so the screen needs no clear of its own: on a threaded
  // rasteriser a clear left alone on the screen is one more pass to wait for when the camera draws
  // into a target first.
  if (cameras.empty() || cameras.front()->clear != CameraClear::SolidColor) {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    count_draw(0, 0, w_, h_);
    SDL_RenderClear(r_);
  }
  if (!World::current()) return;
  for (Camera* cam : cameras) draw_camera(*cam);
  for (Canvas* c : overlay_canvases_in_draw_order()) draw_canvas(*c);
  prune();
}

}  // namespace eng
