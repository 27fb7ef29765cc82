/*
 * Adds the corn pickup, raccoon and background layer components to the given registry.
 */
#include "minigames/runner/raccoon_slide/Register.h"

#include "engine/scene/registry.h"
#include "minigames/runner/raccoon_slide/RaccoonSlide.h"

void register_raccoon_slide_game(eng::Registry& r) {
  r.add<RaGame2SlidingCollectableItem>();
  r.add<CornParticals>();
  r.add<ParallexRaGame2>();
}
