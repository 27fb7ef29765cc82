/*
 * Recolours the sky material for an island, either at once or frame by frame. For a gradual change
 * BlendSkyGradient only sets the target and starts the timer; update does the colour steps until
 * the timer clears canBlend. The island's id is the index into SkyGradients, so the order of that
 * list must match the ids.
 */
#include "lessons/menu/SkyGradientController.h"

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"
#include "lessons/menu/LetterIsland.h"
#include "lessons/menu/SkyGradient.h"

void SkyGradientController::describe(eng::FieldBinder& b) {
  b.field("blendDuration", blendDuration);
  b.field("SkyGradients", SkyGradients);
  b.field("skyMat", skyMat);
  b.field("skyIndex", skyIndex);
  b.field("canBlend", canBlend);
}

void SkyGradientController::on_create() {
  if (eng::Renderer* r = object()->get_component<eng::Renderer>()) skyMat = r->material();
}

SkyGradient* SkyGradientController::GradientOf(LetterIsland* island) {
  // A null island becomes id -1 and fails the same range test as an id past the end of the list.
  const int id = island ? island->islandId : -1;
  SkyGradient* g = (id >= 0 && id < static_cast<int>(SkyGradients.size())) ? SkyGradients[id].get() : nullptr;
  if (!g) eng::log_warning_once("sky:" + path(), "Sky left unchanged: no sky gradient for the island", path());
  return g;
}

void SkyGradientController::BlendSkyGradient(LetterIsland* letterIsland, bool animated) {
  SkyGradient* g = GradientOf(letterIsland);
  if (!g) return;
  if (!animated) {
    if (skyMat) {
      skyMat->set_color("_color1", g->topColor);
      skyMat->set_color("_color2", g->bottomColor);
    }
    return;
  }
  canBlend = true;
  skyIndex = letterIsland->islandId;
  start_routine(StopBlendAfter(2.0f * blendDuration));
}

eng::Routine SkyGradientController::StopBlendAfter(float seconds) {
  co_await eng::Seconds{seconds};
  canBlend = false;
}

void SkyGradientController::update() {
  if (!canBlend || !skyMat || skyIndex < 0 || skyIndex >= static_cast<int>(SkyGradients.size())) return;
  SkyGradient* g = SkyGradients[skyIndex].get();
  if (!g) return;
  // With dt 0.02 and blendDuration 2 the factor is 0.04, so a frame covers 4% of what is left. A
  // larger blendDuration therefore blends faster as well as longer, and 0 changes nothing.
  const float f = eng::clamp(eng::Time::dt() * blendDuration, 0.0f, 1.0f);
  skyMat->set_color("_color1", eng::lerp(skyMat->get_color("_color1"), g->topColor, f));
  skyMat->set_color("_color2", eng::lerp(skyMat->get_color("_color2"), g->bottomColor, f));
}
