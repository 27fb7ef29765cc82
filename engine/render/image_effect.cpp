#include "engine/render/image_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"

namespace eng {

RenderImages::Image SoftwareImages::make(int w, int h, Color c) {
  Pixels p;
  p.w = std::max(1, w);
  p.h = std::max(1, h);
  p.px.assign(static_cast<size_t>(p.w) * static_cast<size_t>(p.h), c);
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
  return p->px[static_cast<size_t>(y) * static_cast<size_t>(p->w) + static_cast<size_t>(x)];
}

void SoftwareImages::set_pixel(Image i, int x, int y, Color c) {
  if (!at(i) || x < 0 || y < 0 || x >= at(i)->w || y >= at(i)->h) return;
  Pixels& p = images_[static_cast<size_t>(i)];
  p.px[static_cast<size_t>(y) * static_cast<size_t>(p.w) + static_cast<size_t>(x)] = c;
}

Color SoftwareImages::sample(const Pixels& p, float x, float y) const {
  x = std::clamp(x, 0.0f, static_cast<float>(p.w - 1));
  y = std::clamp(y, 0.0f, static_cast<float>(p.h - 1));
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const int x1 = std::min(x0 + 1, p.w - 1), y1 = std::min(y0 + 1, p.h - 1);
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  auto px = [&](int a, int b) { return p.px[static_cast<size_t>(b) * static_cast<size_t>(p.w) + static_cast<size_t>(a)]; };
  const Color top = px(x0, y0) * (1 - fx) + px(x1, y0) * fx;
  const Color bottom = px(x0, y1) * (1 - fx) + px(x1, y1) * fx;
  return top * (1 - fy) + bottom * fy;
}

void SoftwareImages::draw(Image src, Image dst, const Material* m, float offset) {
  const Pixels* s = at(src);
  if (!s || !at(dst) || src == dst) return;
  ++draws_;
  const Pixels source = *s;  // the destination may grow the image list; work on a copy
  Pixels& d = images_[static_cast<size_t>(dst)];
  const float sx = static_cast<float>(source.w) / static_cast<float>(d.w);
  const float sy = static_cast<float>(source.h) / static_cast<float>(d.h);
  const bool blur = m && m->shader == ShaderKind::Blur;
  for (int y = 0; y < d.h; ++y) {
    for (int x = 0; x < d.w; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) * sx - 0.5f, v = (static_cast<float>(y) + 0.5f) * sy - 0.5f;
      Color c = sample(source, u, v);
      if (blur) {
        c = (sample(source, u - offset, v - offset) + sample(source, u + offset, v - offset) +
             sample(source, u - offset, v + offset) + sample(source, u + offset, v + offset)) *
            0.25f;
      }
      d.px[static_cast<size_t>(y) * static_cast<size_t>(d.w) + static_cast<size_t>(x)] = c;
    }
  }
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
