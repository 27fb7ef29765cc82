#include "engine/render/image_effect.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/parallel.h"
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
void mix_argb_general(const uint32_t* src, int sw, int sh, uint32_t* dst, int dw, int dh, bool blur, float offset) {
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

namespace {

// One axis's taps in eighths (every weight of the two forms below is a whole number of eighths).
struct Eighths {
  int at[2] = {0, 0};
  uint16_t w[2] = {0, 0};
};

std::vector<Eighths> axis_eighths(int out, int in, bool blur, float offset) {
  std::vector<Eighths> e(static_cast<size_t>(out));
  const std::vector<Taps> taps = axis_taps(out, in, blur, offset);
  for (size_t i = 0; i < taps.size(); ++i)
    for (int k = 0; k < taps[i].n; ++k) {
      // Two taps on one texel (an edge) add up.
      const int slot = k > 0 && taps[i].at[k] == e[i].at[0] ? 0 : std::min(k, 1);
      e[i].at[slot] = taps[i].at[k];
      e[i].w[slot] = static_cast<uint16_t>(e[i].w[slot] + std::lround(taps[i].weight[k] * 8));
    }
  return e;
}

// The integer forms run in bands of rows on several threads (core/parallel.h); a band of fewer rows
// than this costs more to hand over than it saves.
constexpr int kBandRows = 16;

// Where the compiler can, the row loops below are also built for AVX2 and the wider form is picked
// at run time on processors that have it.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
#define ENG_WIDE_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define ENG_WIDE_LOOP
#endif

// The inner loops of the integer forms, each over one row. The vectoriser takes them as loops of
// their own, whose pointers are parameters it may assume apart (it ignores that on local pointers).
ENG_WIDE_LOOP void add_four_rows(uint16_t* __restrict sum, const uint8_t* __restrict a, const uint8_t* __restrict b,
                                 const uint8_t* __restrict c, const uint8_t* __restrict d, size_t n) {
  for (size_t i = 0; i < n; ++i) sum[i] = static_cast<uint16_t>(a[i] + b[i] + c[i] + d[i]);
}

// A same-size pass's two axes, each up to four taps in one loop (a missing tap has weight 0): along
// x from bytes into 256ths, along y from those into bytes, rounded.
ENG_WIDE_LOOP void mix_four_bytes(uint16_t* __restrict out, const uint8_t* __restrict a, const uint8_t* __restrict b,
                                  const uint8_t* __restrict c, const uint8_t* __restrict d, size_t n, const uint16_t* w) {
  const uint16_t wa = w[0], wb = w[1], wc = w[2], wd = w[3];
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint16_t>(wa * a[i] + wb * b[i] + wc * c[i] + wd * d[i]);
}

ENG_WIDE_LOOP void mix_four_words(uint8_t* __restrict out, const uint16_t* __restrict a, const uint16_t* __restrict b,
                                  const uint16_t* __restrict c, const uint16_t* __restrict d, size_t n, const uint32_t* w) {
  const uint32_t wa = w[0], wb = w[1], wc = w[2], wd = w[3];
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>((32768u + wa * a[i] + wb * b[i] + wc * c[i] + wd * d[i]) >> 16);
}

ENG_WIDE_LOOP void mix_rows(uint16_t* __restrict out, const uint8_t* __restrict a, const uint8_t* __restrict b, size_t n, uint16_t wa,
              uint16_t wb) {
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint16_t>(wa * a[i] + wb * b[i]);
}

// One row of n pixels in eighths (at most 2040 a channel: the sums below fit 16 bits) stretched to
// 4 n output pixels, rounded from 64ths; two source pixels a step where SSE2 is there.
void stretch_row(uint8_t* __restrict out, const uint16_t* __restrict in, int n) {
  auto one = [&](int x, const uint16_t* l, const uint16_t* m, const uint16_t* r) {
    uint8_t* o = out + 16 * static_cast<size_t>(x);
    for (int c = 0; c < 4; ++c) {
      o[c] = static_cast<uint8_t>(static_cast<uint16_t>(3 * l[c] + 5 * m[c] + 32) >> 6);
      o[4 + c] = static_cast<uint8_t>(static_cast<uint16_t>(l[c] + 7 * m[c] + 32) >> 6);
      o[8 + c] = static_cast<uint8_t>(static_cast<uint16_t>(7 * m[c] + r[c] + 32) >> 6);
      o[12 + c] = static_cast<uint8_t>(static_cast<uint16_t>(5 * m[c] + 3 * r[c] + 32) >> 6);
    }
  };
  if (n == 1) return one(0, in, in, in);
  one(0, in, in, in + 4);
  int x = 1;
#if defined(__SSE2__)
  const __m128i k3 = _mm_set1_epi16(3), k5 = _mm_set1_epi16(5), k7 = _mm_set1_epi16(7), half = _mm_set1_epi16(32);
  for (; x + 2 < n; x += 2) {
    const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * (x - 1)));
    const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * x));
    const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * (x + 1)));
    const __m128i m5 = _mm_mullo_epi16(m, k5), m7 = _mm_mullo_epi16(m, k7);
    const __m128i o0 = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(l, k3), m5), half), 6);
    const __m128i o1 = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(l, m7), half), 6);
    const __m128i o2 = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(m7, r), half), 6);
    const __m128i o3 = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(m5, _mm_mullo_epi16(r, k3)), half), 6);
    __m128i* o = reinterpret_cast<__m128i*>(out + 16 * static_cast<size_t>(x));
    _mm_storeu_si128(o, _mm_packus_epi16(_mm_unpacklo_epi64(o0, o1), _mm_unpacklo_epi64(o2, o3)));
    _mm_storeu_si128(o + 1, _mm_packus_epi16(_mm_unpackhi_epi64(o0, o1), _mm_unpackhi_epi64(o2, o3)));
  }
#endif
  for (; x + 1 < n; ++x) one(x, in + 4 * (x - 1), in + 4 * x, in + 4 * (x + 1));
  one(n - 1, in + 4 * (n - 2), in + 4 * (n - 1), in + 4 * (n - 1));
}

// Four taps at +-1 texel from an image four times as large: the rounded mean of each 4 x 4 block.
void box_quarter(const uint32_t* src, int sw, uint32_t* dst, int dw, int dh) {
  const size_t row_bytes = static_cast<size_t>(sw) * 4;
  auto row = [&](int y) { return reinterpret_cast<const uint8_t*>(src + static_cast<size_t>(y) * static_cast<size_t>(sw)); };
  parallel_bands(dh, kBandRows, [&](int y0, int y1) {
  thread_local std::vector<uint16_t> acc;
  acc.resize(row_bytes);
  for (int y = y0; y < y1; ++y) {
    add_four_rows(acc.data(), row(4 * y), row(4 * y + 1), row(4 * y + 2), row(4 * y + 3), row_bytes);
    auto* out = reinterpret_cast<uint8_t*>(dst + static_cast<size_t>(y) * static_cast<size_t>(dw));
    int x = 0;
#if defined(__SSE2__)
    // Two output pixels a step: each is the sum of four column sums, one 64-bit half per pixel.
    const __m128i half = _mm_set1_epi16(8);
    for (; x + 2 <= dw; x += 2) {
      const __m128i* a = reinterpret_cast<const __m128i*>(acc.data() + 16 * static_cast<size_t>(x));
      const __m128i sa = _mm_add_epi16(_mm_loadu_si128(a), _mm_loadu_si128(a + 1));
      const __m128i sb = _mm_add_epi16(_mm_loadu_si128(a + 2), _mm_loadu_si128(a + 3));
      const __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(sa, sb), _mm_unpackhi_epi64(sa, sb));
      const __m128i mean = _mm_srli_epi16(_mm_add_epi16(sum, half), 4);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * static_cast<size_t>(x)), _mm_packus_epi16(mean, mean));
    }
#endif
    for (; x < dw; ++x)
      for (int c = 0; c < 4; ++c) {
        const uint16_t* a = acc.data() + static_cast<size_t>(16 * x + c);
        out[4 * x + c] = static_cast<uint8_t>((a[0] + a[4] + a[8] + a[12] + 8) >> 4);
      }
  }
  });
}

// A plain copy onto an image four times as large: bilinear weights in eighths along each axis,
// first along y (the two source rows an output row falls between, mixed at the source's width), then
// along x, rounded once. Along x the four output pixels of a source pixel p take 3/8, 1/8, 0 and 0
// of the pixel to its left and 5/8, 7/8, 7/8 and 5/8 of p, the rest from the one to its right
// (edge pixels stand in for their missing neighbours).
void stretch_quadruple(const uint32_t* src, int sw, int sh, uint32_t* dst, int dw, int dh) {
  const std::vector<Eighths> ty = axis_eighths(dh, sh, false, 0);
  const size_t in_words = static_cast<size_t>(sw) * 4;
  parallel_bands(dh, kBandRows, [&](int y0, int y1) {
  thread_local std::vector<uint16_t> column;  // one output row at the source's width, in eighths
  column.resize(in_words);
  for (int y = y0; y < y1; ++y) {
    const Eighths& t = ty[static_cast<size_t>(y)];
    mix_rows(column.data(), reinterpret_cast<const uint8_t*>(src + static_cast<size_t>(t.at[0]) * static_cast<size_t>(sw)),
             reinterpret_cast<const uint8_t*>(src + static_cast<size_t>(t.at[1]) * static_cast<size_t>(sw)), in_words,
             t.w[0], t.w[1]);
    stretch_row(reinterpret_cast<uint8_t*>(dst + static_cast<size_t>(y) * static_cast<size_t>(dw)), column.data(), sw);
  }
  });
}

// One axis's taps of a same-size four-tap pass in 256ths, adding up to exactly 256.
struct Fixed {
  int at[4] = {0, 0, 0, 0};
  uint32_t w[4] = {0, 0, 0, 0};
  int n = 0;
};

std::vector<Fixed> axis_fixed(int n, float offset) {
  std::vector<Fixed> out(static_cast<size_t>(n));
  const std::vector<Taps> taps = axis_taps(n, n, true, offset);
  for (size_t i = 0; i < taps.size(); ++i) {
    Fixed& f = out[i];
    float weight[4] = {0, 0, 0, 0};
    for (int k = 0; k < taps[i].n; ++k) {
      int slot = 0;
      while (slot < f.n && f.at[slot] != taps[i].at[k]) ++slot;
      if (slot == f.n) f.at[f.n++] = taps[i].at[k];
      weight[slot] += taps[i].weight[k];
    }
    uint32_t sum = 0;
    int largest = 0;
    for (int k = 0; k < f.n; ++k) {
      f.w[k] = static_cast<uint32_t>(std::lround(weight[k] * 256));
      sum += f.w[k];
      if (f.w[k] > f.w[largest]) largest = k;
    }
    f.w[largest] = f.w[largest] + 256 - sum;  // a flat image stays flat
  }
  return out;
}

// A same-size four-tap pass at any offset in 256ths: along x into 16-bit rows, then along y, rounded
// once. Away from the edges every pixel has the same taps, a fixed byte shift each.
void blur_same_size(const uint32_t* src, int w, int h, uint32_t* dst, float offset) {
  const std::vector<Fixed> tx = axis_fixed(w, offset), ty = axis_fixed(h, offset);
  const size_t row_bytes = static_cast<size_t>(w) * 4;
  thread_local std::vector<uint16_t> rows_of_caller;  // w x h x 4, mixed along x
  rows_of_caller.resize(row_bytes * static_cast<size_t>(h));
  // The bands run on other threads too: they reach the caller's rows through this pointer.
  uint16_t* const rows = rows_of_caller.data();
  const int margin = static_cast<int>(std::ceil(offset)) + 1;
  const bool inner = w > 2 * margin;
  const Fixed& mid = tx[static_cast<size_t>(inner ? margin : 0)];
  parallel_bands(h, kBandRows, [&](int y0, int y1) {
  for (int y = y0; y < y1; ++y) {
    const uint8_t* __restrict in = reinterpret_cast<const uint8_t*>(src + static_cast<size_t>(y) * static_cast<size_t>(w));
    uint16_t* __restrict out = rows + static_cast<size_t>(y) * row_bytes;
    auto mix_at = [&](int x) {
      const Fixed& f = tx[static_cast<size_t>(x)];
      for (int c = 0; c < 4; ++c) {
        uint32_t v = 0;
        for (int k = 0; k < f.n; ++k) v += f.w[k] * in[4 * f.at[k] + c];
        out[4 * x + c] = static_cast<uint16_t>(v);
      }
    };
    if (!inner) {
      for (int x = 0; x < w; ++x) mix_at(x);
      continue;
    }
    for (int x = 0; x < margin; ++x) mix_at(x);
    for (int x = w - margin; x < w; ++x) mix_at(x);
    const size_t b0 = static_cast<size_t>(margin) * 4, b1 = static_cast<size_t>(w - margin) * 4;
    const uint8_t* tap[4];
    uint16_t weight[4];
    for (int k = 0; k < 4; ++k) {
      const bool used = k < mid.n;
      tap[k] = in + static_cast<std::ptrdiff_t>(b0) + (used ? static_cast<std::ptrdiff_t>(mid.at[k] - margin) * 4 : 0);
      weight[k] = used ? static_cast<uint16_t>(mid.w[k]) : 0;
    }
    mix_four_bytes(out + b0, tap[0], tap[1], tap[2], tap[3], b1 - b0, weight);
  }
  });
  // Along y every output row reads rows of other bands: it starts once all of them are mixed.
  parallel_bands(h, kBandRows, [&](int y0, int y1) {
  for (int y = y0; y < y1; ++y) {
    const Fixed& f = ty[static_cast<size_t>(y)];
    const uint16_t* tap[4];
    uint32_t weight[4];
    for (int k = 0; k < 4; ++k) {
      const bool used = k < f.n;
      tap[k] = rows + static_cast<size_t>(used ? f.at[k] : f.at[0]) * row_bytes;
      weight[k] = used ? f.w[k] : 0;
    }
    mix_four_words(reinterpret_cast<uint8_t*>(dst + static_cast<size_t>(y) * static_cast<size_t>(w)), tap[0], tap[1], tap[2],
                   tap[3], row_bytes, weight);
  }
  });
}

}  // namespace

// Two forms have weights in whole 16ths and 64ths, so their sums are exact in floats too: they run
// in integers with the same result as the general form. A same-size four-tap pass runs in 256ths
// (within a level of the general form); the general form handles every other size and offset.
void mix_argb(const uint32_t* src, int sw, int sh, uint32_t* dst, int dw, int dh, bool blur, float offset) {
  if (!src || !dst || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  if (blur && offset == 1.0f && sw == 4 * dw && sh == 4 * dh) return box_quarter(src, sw, dst, dw, dh);
  if (!blur && dw == 4 * sw && dh == 4 * sh) return stretch_quadruple(src, sw, sh, dst, dw, dh);
  if (blur && sw == dw && sh == dh && offset >= 0 && offset < 64) return blur_same_size(src, sw, sh, dst, offset);
  mix_argb_general(src, sw, sh, dst, dw, dh, blur, offset);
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
