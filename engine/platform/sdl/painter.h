// Draws a frame of the world on any SDL renderer (the window's, or a software renderer on a
// surface for headless screenshots).
//
// Order: every camera by depth (its background unless it clears depth only, then its draw list:
// world renderers and camera/world canvases as units), then overlay canvases by sorting order.
// - Sprites: textured quads with tint, rotation and scale through SDL_RenderGeometry; sliced and
//   tiled sprites as quad grids; gradients as vertex-coloured quads.
// - Without an image: a gradient material draws its colours over the rectangle; otherwise a rounded placeholder in a colour from a hash of the sprite's name, times the
//   tint, with a 1-pixel darker outline and the name in small text when larger than 64 pixels; a
//   sprite naming a glyph draws that text with its font instead.
// - Masked sprites (our choice): drawn alone into a render target, cut by the masks' areas (mask
//   alpha above its cutoff, at the nearest texel) and composited. On a renderer with targets and
//   blend modes of its own the masks' coverage is drawn into a screen-sized target (again only when
//   a mask moves) and multiplied in by a blend, nothing read back, and a camera's runs that lie
//   apart on the screen are all drawn and cut before the camera draws, then composited in their
//   places; on the software renderer the pixels are read and cut in memory.
// - Lines as quad strips; particles as soft round discs (a white disc whose alpha falls off over its
//   outer half, tinted by the particle's colour; our choice: a square reads as a pixel); other
//   renderers (players of other modules without art) as labelled boxes over their bounds.
// - Texts through SDL_ttf (the project's default font) with HarfBuzz: a text wraps in logical
//   order, each line is split into its runs (engine/text/bidi_runs.h), and each run is shaped in
//   its direction and script and drawn after the one to its left. Run sizes and textures (keyed
//   by the size, direction, script and text, all that the shaping depends on) and laid-out lines are
//   kept between frames (dropped 120 frames after their last use), so a text is laid out once.
//   Labels and glyph sprites are single left-to-right "Zyyy" runs. A wrapped text that does not
//   fit its rectangle (more lines than its height holds, or a word wider than it) is drawn at the
//   largest smaller size that fits, down to half its size, below which a warning names it (our
//   choice; a single line is never shrunk for its height, the font's leading being taller than its
//   letters, and text drawn under 8 px, as in a panel growing from nothing, is left as it is).
// - Nothing is drawn that cannot show (our choice; pictures stay the same): a quad wholly outside
//   the target, a quad blended at alpha 0, and whatever a camera draws before its last entry that
//   covers the whole target with opaque pixels (a sprite at full alpha whose picture is opaque where
//   it is sampled, holding every corner with two pixels to spare), its background fill included.
// - Camera image effects (image_effect.h: the camera's post_process material, then the ImageEffect
//   components of its object): the camera draws into a target texture, the effects draw between
//   pooled targets, and the result is drawn over what the earlier cameras drew (a camera that
//   clears to its colour replaces it; its last effect then draws straight onto the screen). On a
//   renderer with targets and an additive blend, a plain copy is a scaled draw with linear
//   filtering and a four-tap draw is four shifted draws weighted 64, 64, 64 and 63 of 255 and added
//   (edges held), so nothing is read back in a frame. On the software renderer (headless
//   screenshots) the pixels are in memory anyway: the camera's image is read once and the draws are
//   mixed there (image_effect.h's mix_argb), which is faster than its scaled and blended copies;
//   given the renderer's surface, a camera that replaces the screen draws straight onto it and its
//   effects read the camera's image there and write their last output there (nothing copied).
//   Pooled textures unused for 120 frames are freed; pixel buffers are kept for the next frame.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class Camera;
class Canvas;
class ImageEffect;
struct DrawEntry;
class LineRenderer;
class ParticleSystem;
class Renderer;
class SpriteRenderer;
class SkeletonAnimation;
class Transform;
class VectorAnimationPlayer;
class Sprite;
class Object;
class Text;
class Image;

// The file of the project's default font: ENG_FONT_FILE when set, else the first of the project's
// font files that exists (a relative one from the content directory); empty when none does.
std::string default_font_path();

// How a run of text is shaped: its direction and its ISO 15924 script.
struct TextShaping {
  bool rtl = false;
  std::string script = "Zyyy";
};

class Painter {
 public:
  // `canvas`: the surface a software renderer draws on, when the caller made it; image effects of a
  // camera that replaces the screen then read and write its pixels in place.
  explicit Painter(SDL_Renderer* r, SDL_Surface* canvas = nullptr);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;
  void draw_frame();
  // Renderer calls that drew (copies, geometry, fills, lines, clears) in the last frame, and the
  // pixels they covered (each call's area on its target; the sum over the screen is the overdraw).
  int draw_calls() const { return draw_calls_; }
  double filled_pixels() const { return filled_; }

 private:
  // A run of text at one pixel size, shaped in one direction and script: its size (measured once)
  // and its texture (made when drawn).
  struct TextTexture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    int64_t used = 0;
    bool measured = false;
    bool rendered = false;
  };
  // A line laid out at one size: its runs from left to right and its width in pixels.
  struct LaidLine {
    std::vector<std::pair<std::string, TextShaping>> runs;
    float width = 0;
  };
  // A text's lines at one size and width, kept while the text is drawn.
  struct WrappedText {
    std::vector<LaidLine> lines;
    int size = 0;  // the pixel size the lines were laid out at
    int64_t used = 0;
  };
  struct ImageEntry {
    SDL_Texture* tex = nullptr;
    SDL_Surface* surface = nullptr;  // kept for mask alpha tests and opacity
    int w = 0, h = 0;
    std::map<std::array<int, 4>, bool> opaque;  // by pixel rectangle (x, y, w, h): every pixel opaque
    // Whether every pixel of the rectangle (and the one around it that filtering may reach) is opaque.
    bool opaque_over(const Vec4& rect);
    std::vector<std::pair<float, SDL_Texture*>> cutouts;  // by alpha cutoff: coverage as a mask
    SDL_Texture* cutout(SDL_Renderer* r, float cutoff);
  };

  void draw_camera(Camera& cam);
  // The last entry of `list` that covers the whole target with opaque pixels: drawing shows from it,
  // and neither what comes before it nor the camera's background is drawn. None when no entry does.
  std::optional<size_t> covering_entry(const Camera& cam, const std::vector<DrawEntry>& list);
  bool hides_target(const Camera& cam, const DrawEntry& e);
  // The targets the effects of one camera draw between; handed back to the pool at the end.
  class EffectImages;
  void apply_effects(Camera& cam, const std::vector<ImageEffect*>& effects, EffectImages& images, int cur,
                     SDL_Texture* prev);
  bool renderer_blurs();
  bool renderer_masks();
  void probe_renderer();
  int blurs_ = -1;              // unknown yet
  int masks_on_renderer_ = -1;  // unknown yet
  SDL_BlendMode add_blend_ = SDL_BLENDMODE_NONE;
  SDL_BlendMode keep_inside_ = SDL_BLENDMODE_NONE, keep_outside_ = SDL_BLENDMODE_NONE;
  SDL_Texture* pooled_target(int w, int h, int access = SDL_TEXTUREACCESS_TARGET);
  // One world renderer, by kind.
  void draw_renderer(Camera& cam, Renderer& r);
  void draw_sprite(Camera& cam, SpriteRenderer& s);
  void draw_glyph_sprite(const SpriteRenderer& s, const Vec2 corners[4], Color bottom, Color top);
  void draw_line(Camera& cam, LineRenderer& l);
  void draw_particles(Camera& cam, ParticleSystem& ps);
  void draw_stand_in(Camera& cam, Renderer& r);
  bool draw_vector_frame(Camera& cam, VectorAnimationPlayer& v);
  bool draw_skeleton(Camera& cam, SkeletonAnimation& k);
  // One sprite at a position, rotation (degrees), scale and alpha in a transform's local space.
  void draw_local_sprite(Camera& cam, const Transform& tr, const std::string& image, Vec2 pos, float rot, Vec2 scale,
                         float alpha);
  void draw_masked(Camera& cam, std::span<SpriteRenderer* const> run);
  void draw_run(Camera& cam, std::span<SpriteRenderer* const> run, const SDL_Rect& box, bool cut);
  std::vector<SDL_Rect> draw_runs_ahead(Camera& cam, const std::vector<std::vector<SpriteRenderer*>>& runs);
  void composite(SDL_Texture* tex, const SDL_Rect& box);
  SDL_Rect masked_box(const Camera& cam, std::span<SpriteRenderer* const> run) const;
  void collect_masks(const Camera& cam);
  bool masks_drawn();
  void cut_by_masks(const SDL_Rect& box, bool inside_wanted);
  void draw_canvas(Canvas& c);
  void draw_image(Canvas& c, Object& o, Image& im);
  void draw_text(Canvas& c, Object& o, Text& t);
  void fit_text(WrappedText& wt, const Text& t, int asked, int width, int height, const Object& o);
  void placeholder(const Vec2 screen[4], const std::string& name, SDL_Color tint);
  void label(const std::string& s, Vec2 center_sdl, int px, SDL_Color c);

  // A textured (or plain) quad: corners in SDL pixels (y down), bottom-left first anticlockwise.
  void quad(const Vec2 p[4], SDL_Texture* tex, const Vec2 uv[4], const SDL_Color col[4]);
  bool copy_rect(const Vec2 p[4], SDL_Texture* tex, const Vec2 uv[4], const SDL_Color col[4]);
  bool outside_target(const Vec2 p[4]) const;
  Vec2 to_sdl(Vec2 screen) const { return {screen.x, static_cast<float>(h_) - screen.y}; }
  Vec2 world_px(const Camera& cam, Vec3 w) const;
  float pixels_per_unit(const Camera& cam) const;
  // Draws verts_ and indices_ as one geometry call.
  void submit_geometry(SDL_Texture* tex);
  ImageEntry* image(const Sprite& s);
  SDL_Texture* particle_disc();
  TTF_Font* font(int px);
  TextTexture* text_texture(const std::string& s, int px, const TextShaping& how = {});
  float text_width(const std::string& s, int px, const TextShaping& how = {});
  LaidLine lay_out_line(const std::string& line, int px);
  void prune();

  SDL_Renderer* r_;
  SDL_Surface* canvas_ = nullptr;
  int w_ = 1, h_ = 1;
  int64_t frame_ = 0;
  int draw_calls_ = 0;
  double filled_ = 0;
  // Counts a draw over a rectangle (clipped to the target) or a quad.
  void count_draw(float x, float y, float w, float h);
  void count_draw(const Vec2 p[4]);
  std::map<std::string, ImageEntry> images_;
  std::map<int, TTF_Font*> fonts_;
  std::unordered_map<std::string, TextTexture> texts_;
  std::unordered_map<std::string, WrappedText> wrapped_;
  // A texture of the screen's size, remade when the size changes.
  struct ScreenTexture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
  };
  bool screen_texture(ScreenTexture& t, int access);
  ScreenTexture scratch_;      // masked runs are drawn into it
  ScreenTexture mask_upload_;  // and come back through it, cut by the masks
  ScreenTexture mask_image_;   // or are cut on the renderer by the masks' coverage drawn in it
  std::vector<double> mask_key_;  // what the coverage was drawn for
  SDL_Texture* particle_disc_ = nullptr;
  // A mask as an affine map from screen pixels to its sprite's pixels.
  struct MaskMap {
    Vec3 o, dx, dy;  // sprite-local point at the screen origin and per pixel
    Vec2 size, pivot;
    float cutoff = 0.5f;
    ImageEntry* img = nullptr;
    Vec4 rect;
    // Whether the mask lets the screen point (sx, sy) through.
    bool covers(float sx, float sy) const;
  };
  std::vector<MaskMap> masks_;
  std::vector<uint32_t> mask_px_;
  // Buffers reused by every draw of a frame (nothing holds them across a call).
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;
  std::vector<Vec2> points_;
  std::vector<float> along_;
  std::vector<SDL_FPoint> outline_;
  struct PooledTarget {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    int access = SDL_TEXTUREACCESS_TARGET;
    int64_t used = 0;
    bool busy = false;
  };
  std::vector<PooledTarget> targets_;
  std::vector<std::vector<uint32_t>> spare_pixels_;  // image effects' pixel buffers in memory
};

}  // namespace eng
