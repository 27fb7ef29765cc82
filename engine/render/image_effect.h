// Camera image effects: components on a camera's object that rework the image the camera rendered.
//
// - ImageEffect is an interface a component implements. For each camera the painter (window and
//   headless screenshots) renders the camera's image into an image of the screen's size, hands it
//   with an output image to render_image of every enabled effect on the camera's object (component
//   order; each effect's output is the next one's source), and draws the last output where the camera
//   would have drawn. The output starts transparent black: an effect that writes nothing shows
//   nothing of the camera, so one that has nothing to do copies its source. An effect writes its
//   output by its last draw (our choice): a backend may hand a camera's image on the screen as both
//   the source and the output, so a read of the source after that draw sees the output (logged once).
// - RenderImages is what a backend lends an effect: image sizes, fresh temporary images (released
//   when the frame's effects are done), a plain stretched copy, and a four-tap draw: every output
//   pixel is the material's mix of four samples of the source at (+-o, +-o) source texels around
//   the point it maps to. The Blur shader averages the four; any other material copies (our choice).
// - mix_argb is the one CPU form of both draws over 8-bit ARGB pixels (rows top-down), bilinear with
//   clamped edges and rounded to the nearest level: SoftwareImages (what tests and tools run effects
//   on; it records every temporary it made and counts the draws) and the painter on the software
//   renderer use it, so a uniform image stays exactly uniform. Other renderers draw the taps
//   themselves, within a level or two of it.
// - Camera::post_process (a Blur material) runs on the same draws: "_Passes" (1 to 4) full-size
//   four-tap passes at offsets "_Size" x k for pass k from 1.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class Material;

class RenderImages {
 public:
  using Image = int;
  virtual ~RenderImages() = default;
  virtual int width(Image i) const = 0;
  virtual int height(Image i) const = 0;
  // A fresh image of w x h (each at least 1), transparent black.
  virtual Image temporary(int w, int h) = 0;
  // `dst` becomes `src` stretched over it.
  virtual void copy(Image src, Image dst) = 0;
  virtual void four_tap(Image src, Image dst, const Material& m, float offset) = 0;
};

class ImageEffect {
 public:
  virtual ~ImageEffect() = default;
  virtual void render_image(RenderImages& images, RenderImages::Image source, RenderImages::Image destination) = 0;
};

class SoftwareImages : public RenderImages {
 public:
  struct Size {
    int w = 0, h = 0;
    bool operator==(const Size&) const = default;
  };
  // An image of w x h filled with `c` (not counted as a temporary).
  Image create(int w, int h, Color c = {0, 0, 0, 0});
  Color pixel(Image i, int x, int y) const;
  void set_pixel(Image i, int x, int y, Color c);

  int width(Image i) const override;
  int height(Image i) const override;
  Image temporary(int w, int h) override;
  void copy(Image src, Image dst) override;
  void four_tap(Image src, Image dst, const Material& m, float offset) override;

  const std::vector<Size>& temporaries() const { return temporaries_; }
  int draws() const { return draws_; }

 private:
  struct Pixels {
    int w = 1, h = 1;
    std::vector<uint32_t> px;
  };
  Image make(int w, int h, Color c);
  const Pixels* at(Image i) const;
  void draw(Image src, Image dst, const Material* m, float offset);
  std::vector<Pixels> images_;
  std::vector<Size> temporaries_;
  int draws_ = 0;
};

// `dst` (dw x dh) from `src` (sw x sh): each pixel the source sampled at the point it maps to, or
// with `blur` the average of four samples at (+-offset, +-offset) source texels around it.
void mix_argb(const uint32_t* src, int sw, int sh, uint32_t* dst, int dw, int dh, bool blur, float offset);
// The same in floats for every size and offset. mix_argb runs the quarter-size four-tap at offset 1
// and the fourfold plain copy in integers with the same result, and a same-size four-tap pass in
// weights of 256ths adding up to one (within a level; a flat image stays exactly flat).
void mix_argb_general(const uint32_t* src, int sw, int sh, uint32_t* dst, int dw, int dh, bool blur, float offset);

// The camera's post_process, if it is a Blur material, as draws on `images` from `source`; returns
// the image that holds the result (`source` itself without one).
RenderImages::Image run_post_process_material(const Material* post_process, RenderImages& images,
                                              RenderImages::Image source);

}  // namespace eng
