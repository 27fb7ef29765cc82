#include "engine/render/image_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"

namespace eng {

namespace {

uint32_t to_argb(Color c) {
  auto q = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return q(c.a) << 24 | q(c.r) << 16 | q(c.g) << 8 | q(c.b);
}

Color from_argb(uint32_t p) {
  auto f = [p](int shift) { return static_cast<float>((p >> shift) & 255u) / 255.0f; };
  return {f(16), f(8), f(0), f(24)};
}

// One channel sum of a bilinear sample, in levels x 1 (as a float).
struct Sampler {
  const uint32_t* px;
  int w, h;
  void add(float x, float y, float weight, float acc[4]) const {
    x = std::clamp(x, 0.0f, static_cast<float>(w - 1));
    y = std::clamp(y, 0.0f, static_cast<float>(h - 1));
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const float wt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    const uint32_t p[4] = {px[y0 * w + x0], px[y0 * w + x1], px[y1 * w + x0], px[y1 * w + x1]};
    for (int k = 0; k < 4; ++k)
      for (int c = 0; c < 4; ++c) acc[c] += weight * wt[k] * static_cast<float>((p[k] >> (8 * c)) & 255u);
  }
};

}  // namespace

void mix_argb(const uint32_t* src, int sw, int sh, uint32_t* dst, int dw, int dh, bool blur, float offset) {
  if (!src || !dst || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  const Sampler s{src, sw, sh};
  const float kx = static_cast<float>(sw) / static_cast<float>(dw);
  const float ky = static_cast<float>(sh) / static_cast<float>(dh);
  for (int y = 0; y < dh; ++y) {
    for (int x = 0; x < dw; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) * kx - 0.5f, v = (static_cast<float>(y) + 0.5f) * ky - 0.5f;
      float acc[4] = {0, 0, 0, 0};
      if (blur) {
        for (const float ox : {-offset, offset})
          for (const float oy : {-offset, offset}) s.add(u + ox, v + oy, 0.25f, acc);
      } else {
        s.add(u, v, 1.0f, acc);
      }
      uint32_t out = 0;
      for (int c = 0; c < 4; ++c)
        out |= static_cast<uint32_t>(std::clamp(std::lround(acc[c]), 0L, 255L)) << (8 * c);
      dst[static_cast<size_t>(y) * static_cast<size_t>(dw) + static_cast<size_t>(x)] = out;
    }
  }
}

RenderImages::Image SoftwareImages::make(int w, int h, Color c) {
  Pixels p;
  p.w = std::max(1, w);
  p.h = std::max(1, h);
  p.px.assign(static_cast<size_t>(p.w) * static_cast<size_t>(p.h), to_argb(c));
  images_.push_back(std::move(p));
  return static_cast<Image>(images_.size()) - 1;
}

RenderImages::Image SoftwareImages::create(int w, int h, Color c) { return make(w, h, c); }

RenderImages::Image SoftwareImages::temporary(int w, int h) {
  const Image i = make(w, h, {0, 0, 0, 0});
  temporaries_.push_back({images_[static_cast<size_t>(i)].w, images_[static_cast<size_t>(i)].h});
  return i;
}

const SoftwareImages::Pixels* SoftwareImages::at(Image i) const {
  return i >= 0 && static_cast<size_t>(i) < images_.size() ? &images_[static_cast<size_t>(i)] : nullptr;
}

int SoftwareImages::width(Image i) const { return at(i) ? at(i)->w : 0; }
int SoftwareImages::height(Image i) const { return at(i) ? at(i)->h : 0; }

Color SoftwareImages::pixel(Image i, int x, int y) const {
  const Pixels* p = at(i);
  if (!p || x < 0 || y < 0 || x >= p->w || y >= p->h) return {0, 0, 0, 0};
  return from_argb(p->px[static_cast<size_t>(y) * static_cast<size_t>(p->w) + static_cast<size_t>(x)]);
}

void SoftwareImages::set_pixel(Image i, int x, int y, Color c) {
  if (!at(i) || x < 0 || y < 0 || x >= at(i)->w || y >= at(i)->h) return;
  Pixels& p = images_[static_cast<size_t>(i)];
  p.px[static_cast<size_t>(y) * static_cast<size_t>(p.w) + static_cast<size_t>(x)] = to_argb(c);
}

void SoftwareImages::draw(Image src, Image dst, const Material* m, float offset) {
  if (!at(src) || !at(dst) || src == dst) return;
  ++draws_;
  const Pixels& s = images_[static_cast<size_t>(src)];
  Pixels& d = images_[static_cast<size_t>(dst)];
  mix_argb(s.px.data(), s.w, s.h, d.px.data(), d.w, d.h, m && m->shader == ShaderKind::Blur, offset);
}

void SoftwareImages::copy(Image src, Image dst) { draw(src, dst, nullptr, 0); }
void SoftwareImages::four_tap(Image src, Image dst, const Material& m, float offset) { draw(src, dst, &m, offset); }

RenderImages::Image run_post_process_material(const Material* post_process, RenderImages& images,
                                              RenderImages::Image source) {
  if (!post_process || post_process->shader != ShaderKind::Blur) return source;
  const float size = std::max(1.0f, post_process->get_float("_Size"));
  const int passes = std::clamp(static_cast<int>(post_process->get_float("_Passes")), 1, 4);
  RenderImages::Image cur = source;
  for (int k = 1; k <= passes; ++k) {
    const RenderImages::Image next = images.temporary(images.width(source), images.height(source));
    images.four_tap(cur, next, *post_process, size * static_cast<float>(k));
    cur = next;
  }
  return cur;
}

}  // namespace eng
