// A small tracing form built in code: one stroke of five checkpoints along x (0, 0.6, ... 2.4), four
// dots, an arrow with four step clips, an indicator, a line, a jewel, a fill, a guide and a picture
// group of four parts; the pen and star templates. Clips have fixed lengths so timelines can be
// pinned; the form has no manager above it, so its report is the log line that says so.
// Also what the tests of the whole screen share: the stroke a finger can trace now.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "game/game_registry.h"
#include "lessons/tracing/TracingPenController.h"
#include "lessons/tracing/TracingSymbolController.h"
#include "lessons/tracing/TracingSymbolPartController.h"
#include "support/scene_builder.h"
#include "support/test_app.h"

namespace tracing_fixture {

using nlohmann::json;

using Builder = eng::SceneBuilder;

// Each count drives a loop in scene(), so zero is allowed: no checkpoints gives an empty
// listPaths, no dots also drops the indicator, and no pictures still leaves the picture group with
// an empty listParts.
struct Options {
  int checkpoints = 5;
  int strokes = 1;
  int dots = 4;
  int pictures = 4;
  bool voice = true;
};

// Distance between checkpoints. Their boxes are 0.4 across, so box 0 ends at x 0.2 and box 1
// begins at 0.4: a finger resting on one checkpoint does not touch the next.
inline constexpr float kStep = 0.6f;

// Has to run before the scene is loaded, because scene() names these resources by path only.
inline void add_resources(eng::TestApp& t) {
  for (const char* c : {"Fx/Step0", "Fx/Step1", "Fx/Step2", "Fx/Step3", "Fx/Jewel", "Fx/Reveal", "Fx/Success", "Fx/Voice"})
    t.add_resource(c, "audio", R"({"length": 0.2})");
  t.add_resource("Fx/Ink", "sprite", R"({"size": [100, 100]})");
  t.add_resource("Fx/DotIdle", "sprite", R"({"size": [30, 30]})");
  t.add_resource("Fx/DotActive", "sprite", R"({"size": [40, 40]})");
  // The object's name matters: stars() finds the copies by the prefix "Star".
  t.add_resource("Prefabs/Tracing/StarExplosion", "prefab", R"({"objects": [{"id": 1, "name": "Star"}]})");
  t.add_resource("Prefabs/Tracing/pen", "prefab",
                 R"({"objects": [{"id": 1, "name": "pen", "components": [{"id": 2, "type": "TracingPenController",
                 "fields": {"starExplosionTracingPref": {"asset": "Prefabs/Tracing/StarExplosion"}}}]}]})");
}

// Builds the scene text. obj() and comp() return ids, and references are made from those ids, so a
// parent or a referenced component has to be created before the JSON that points to it.
inline std::string scene(const Options& o) {
  Builder b;
  using B = Builder;
  const int cam = b.obj("Main Camera", 0, {{"tag", "MainCamera"}, {"transform", {{"p", {0, 0, -10}}}}});
  b.comp(cam, "Camera", {{"orthographic_size", 5}});
  const int form = b.obj("Form", 0);
  // Nothing may sound by itself at load, since the tests count the records of this source.
  const int src = b.comp(form, "AudioSource", {{"play_on_awake", false}});
  b.comp(form, "SortingGroup");
  json ff = {{"sfxAudioSource", B::ref(src)}, {"sfxParticle", B::asset("Fx/Success")}, {"jewelSfx", B::asset("Fx/Jewel")}};
  if (o.voice) ff["symbolVo"] = B::asset("Fx/Voice");
  b.comp(form, "TracingSymbolController", ff);
  const int colored = b.obj("Colored", form);
  // Alpha starts at 0.25, so a test that finds 1 after completion knows that the form has changed
  // it.
  b.comp(colored, "SpriteRenderer", {{"sprite", B::asset("Fx/Ink")}, {"color", {1, 0, 0, 0.25}}});
  b.comp(colored, "ColoredModel");
  const int guide = b.obj("Guide", form);
  b.comp(guide, "SpriteRenderer", {{"sprite", B::asset("Fx/Ink")}});
  b.comp(guide, "GuideModel");
  for (int k = 0; k < o.strokes; ++k) {
    // Strokes lie 1.5 apart in y, far more than the 0.4 of a checkpoint box, so a finger on one
    // stroke cannot hit another.
    const int st = b.obj("Stroke" + std::to_string(k), form, {{"transform", B::at(0, -1.5f * k)}});
    // Width starts at 0, which lets a test see the stroke apply its lineWidth of 0.3 on
    // activation. The points are world positions and compare directly with Fixture::at().
    const int line = b.comp(st, "LineRenderer", {{"use_world_space", true}, {"start_width", 0}, {"end_width", 0}});
    json paths = json::array(), dots = json::array();
    for (int n = 0; n < o.checkpoints; ++n) {
      const int cp = b.obj("Checkpoint" + std::to_string(n), st, {{"transform", B::at(kStep * n, 0)}});
      b.comp(cp, "TracingDrawCheckerController");
      b.comp(cp, "SpriteRenderer", {{"sprite", B::asset("Fx/Ink")}});
      b.comp(cp, "BoxCollider", {{"size", {0.4, 0.4}}});
      paths.push_back(B::ref(cp));
    }
    for (int j = 0; j < o.dots; ++j) {
      // Dots share the x of the first checkpoints (dot 3 is at 1.8) but have no collider, so they
      // take no hits.
      const int d = b.obj("Dot" + std::to_string(j), st, {{"transform", B::at(kStep * j, 0)}});
      b.comp(d, "SpriteRenderer", {{"sprite", B::asset("Fx/DotIdle")}});
      dots.push_back(B::ref(d));
    }
    const int arrow = b.obj("Arrow", st);
    // The order of the clips counts: the step test reads the digit at the end of the clip's name
    // as its index in this list.
    const int ag = b.comp(arrow, "TracingArrowGuideController",
                          {{"listindecatorStepsSfx", {B::asset("Fx/Step0"), B::asset("Fx/Step1"), B::asset("Fx/Step2"),
                                                      B::asset("Fx/Step3")}}});
    b.comp(b.obj("Sprite", arrow), "SpriteRenderer", {{"sprite", B::asset("Fx/Ink")}});
    if (o.dots > 0) {
      const int ind = b.obj("Indicator", st);
      b.comp(ind, "TracingEffectIndecatorController");
      b.comp(b.obj("Sprite", ind), "SpriteRenderer", {{"sprite", B::asset("Fx/Ink")}});
    }
    json sf = {{"listPaths", paths}, {"listDots", dots}, {"activeDot", B::asset("Fx/DotActive")},
               {"defaultDot", B::asset("Fx/DotIdle")}, {"drawingLine", B::ref(line)}, {"lineWidth", 0.3},
               {"tracingArrowGuideController", B::ref(ag)}, {"cornerDotColor", {1, 0.5, 0, 1}},
               {"defaultDotColor", {0, 0, 1, 1}}};
    // Later strokes leave the jewel field out altogether.
    if (k == 0) sf["jewel"] = B::ref(b.obj("Jewel", st));
    b.comp(st, "TracingSymbolPartController", sf);
  }
  const int pics = b.obj("Pictures", form, {{"transform", B::at(4, 0)}});
  json parts = json::array();
  // Created in index order, because the tests reach a part as child i of the group.
  for (int i = 0; i < o.pictures; ++i) parts.push_back(B::ref(b.obj("Part" + std::to_string(i), pics)));
  b.comp(pics, "TexturesModel");
  b.comp(pics, "PopupElementsController", {{"textureRevealSfx", B::asset("Fx/Reveal")}, {"listParts", parts}});
  return b.text();
}

struct Fixture {
  eng::TestApp t{{.types = {register_game_types}}};
  // The scene text sets no listParts on the form, so the form gathers its strokes itself; load and
  // this first step have to come before stroke() is used.
  explicit Fixture(const Options& o = {}) {
    add_resources(t);
    t.add_scene("T", scene(o));
    t.load("T");
    t.step();
  }
  TracingSymbolController* form() { return t.world().find_first<TracingSymbolController>(); }
  TracingSymbolPartController* stroke(int k = 0) { return form()->listParts.at(k).get(); }
  TracingDrawCheckerController* checker(int n, int k = 0) { return stroke(k)->checker(n); }
  // Tells whether the checkpoint can be hit now; the stroke opens them one after another.
  bool colliderOn(int n, int k = 0) { return checker(n, k)->object()->get_component<eng::BoxCollider>()->enabled(); }
  eng::SpriteRenderer* ink(int n, int k = 0) { return checker(n, k)->object()->get_component<eng::SpriteRenderer>(); }
  eng::Vec3 at(int n, int k = 0) { return checker(n, k)->transform().position(); }
  double now() const { return eng::Time::now_d(); }
  // Runs whole frames, so it can end up to one frame late: 0.68 s takes 41 frames and ends at
  // 0.6833. The 1e-6 keeps rounding from adding a frame, and a time already past steps nothing.
  void until(double time) {
    while (now() < time - 1e-6) t.step();
  }
  // Game time of the first audio record of `clip` with `op` after `from`, or -1.
  double played(const std::string& clip, double from = 0, const std::string& op = "one_shot") {
    for (auto& r : eng::audio().record())
      if (r.clip == clip && r.op == op && r.time >= from - 1e-6) return r.time;
    return -1;
  }
  // Counts over the whole run, so a test about one moment has to compare the counts before and
  // after it.
  int plays(const std::string& clip) {
    int n = 0;
    for (auto& r : eng::audio().record())
      if (r.clip == clip && (r.op == "one_shot" || r.op == "play")) ++n;
    return n;
  }
  int stars() {
    int n = 0;
    // Objects already marked for destruction no longer count. The prefix test accepts copies with
    // a suffix, and "Stroke0" does not match it.
    for (eng::Object* o : t.world().hierarchy_order(false))
      if (!o->destroy_pending() && o->name().rfind("Star", 0) == 0) ++n;
    return n;
  }
  // Presses on checkpoint `from`, moves through to `to` (frame by frame) and keeps holding.
  void drag(int from, int to, int k = 0) {
    // The press gets a frame of its own, then each checkpoint gets one: drag(0, 4) takes five
    // frames and drag(0, 0) is only a press. Call pointer_up before the next fresh press.
    t.press_world(at(from, k));
    t.step();
    for (int n = from + 1; n <= to; ++n) {
      t.move_world(at(n, k));
      t.step();
    }
  }
};

// On a whole Tracing screen: the stroke the finger can trace now, or null.
inline TracingSymbolPartController* active_stroke(eng::TestApp& t) {
  // A stroke carries TracingPartIsDrawingCheckController from its activation until it is
  // completed. The first match in hierarchy order is returned.
  for (eng::Object* o : t.world().hierarchy_order(false))
    if (auto* s = o->get_component<TracingSymbolPartController>())
      if (!s->isPartCompleted && o->get_component<TracingPartIsDrawingCheckController>()) return s;
  return nullptr;
}

}  // namespace tracing_fixture
