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

// One output coordinate's source texels and weights along one axis: the bilinear sample at the
// point it maps to, or the mean of two at -offset and +offset (clamped at the edges).
struct Taps {
  int at[4] = {0, 0, 0, 0};
  float weight[4] = {0, 0, 0, 0};
  int n = 0;
};

std::vector<Taps> axis_taps(int out, int in, bool blur, float offset) {
  std::vector<Taps> taps(static_cast<size_t>(out));
  const float k = static_cast<float>(in) / static_cast<float>(out);
  for (int i = 0; i < out; ++i) {
    Taps& t = taps[static_cast<size_t>(i)];
    const float centre = (static_cast<float>(i) + 0.5f) * k - 0.5f;
    const int count = blur ? 2 : 1;
    for (int p = 0; p < count; ++p) {
      const float at = blur ? centre + (p == 0 ? -offset : offset) : centre;
      const float x = std::clamp(at, 0.0f, static_cast<float>(in - 1));
      const int x0 = static_cast<int>(x);
      const float f = x - static_cast<float>(x0), share = 1.0f / static_cast<float>(count);
      t.at[t.n] = x0;
      t.weight[t.n++] = share * (1 - f);
      if (f > 0) {
        t.at[t.n] = std::min(x0 + 1, in - 1);
        t.weight[t.n++] = share * f;
      }
    }
  }
  return taps;
}

}  // namespace

// The four diagonal taps of bilinear samples make a separable kernel (the mean of two taps along x
// times the mean of two along y), so the mix runs as a pass along x and then one along y.
void mix_argb(const uint32_t* src, int sw, int sh, uint32_t* dst, int dw, int dh, bool blur, float offset) {
  if (!src || !dst || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  const std::vector<Taps> tx = axis_taps(dw, sw, blur, offset), ty = axis_taps(dh, sh, blur, offset);
  thread_local std::vector<float> rows;  // dw x sh x 4 channels, mixed along x only
  rows.assign(static_cast<size_t>(dw) * static_cast<size_t>(sh) * 4, 0.0f);
  for (int y = 0; y < sh; ++y) {
    const uint32_t* line = src + static_cast<size_t>(y) * static_cast<size_t>(sw);
    float* out = rows.data() + static_cast<size_t>(y) * static_cast<size_t>(dw) * 4;
    for (int x = 0; x < dw; ++x, out += 4) {
      const Taps& t = tx[static_cast<size_t>(x)];
      for (int k = 0; k < t.n; ++k) {
        const uint32_t p = line[t.at[k]];
        for (int c = 0; c < 4; ++c) out[c] += t.weight[k] * static_cast<float>((p >> (8 * c)) & 255u);
      }
    }
  }
  for (int y = 0; y < dh; ++y) {
    const Taps& t = ty[static_cast<size_t>(y)];
    uint32_t* line = dst + static_cast<size_t>(y) * static_cast<size_t>(dw);
    for (int x = 0; x < dw; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (int k = 0; k < t.n; ++k) {
        const float* in = rows.data() + (static_cast<size_t>(t.at[k]) * static_cast<size_t>(dw) + static_cast<size_t>(x)) * 4;
        for (int c = 0; c < 4; ++c) acc[c] += t.weight[k] * in[c];
      }
      uint32_t v = 0;
      for (int c = 0; c < 4; ++c) v |= static_cast<uint32_t>(std::clamp(acc[c], 0.0f, 255.0f) + 0.5f) << (8 * c);
      line[x] = v;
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
