/*
 * Deals out copies of the letter templates one at a time. SelectNextLetter lets ShuffleLetterList
 * rewind a used-up list, takes the template at indexLetter, places an inactive copy and starts
 * FadeTo on it. The fade runs as a routine of this supplier, not of the copy.
 */
#include "minigames/kits/letter_row/SpawnlettersBaaCowGame1.h"

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/utils/CollectionsUtils.h"
#include "minigames/kits/hooks/SceneService.h"


void SpawnlettersBaaCowGame1::describe(eng::FieldBinder& b) {
  b.field("AllLetters", AllLetters);
  b.field("indexLetter", indexLetter);
}

void SpawnlettersBaaCowGame1::on_create() { kits::register_service(_Ins, this); }

// With 3 templates, indexes 0 to 2 return early and 3 reshuffles and restarts at 0. The size is
// cast to int before subtracting, as an unsigned 0 - 1 would wrap.
void SpawnlettersBaaCowGame1::ShuffleLetterList() {
  if (indexLetter <= static_cast<int>(AllLetters.size()) - 1) return;
  IListExtensions::Shuffle(AllLetters);
  indexLetter = 0;
}

eng::Object* SpawnlettersBaaCowGame1::SelectNextLetter(eng::Vec2 posCowMouth) {
  if (AllLetters.empty()) {
    eng::log_warning_once("cow-letters:" + path(), "SpawnlettersBaaCowGame1: no letter templates", path());
    return nullptr;
  }
  ShuffleLetterList();
  const eng::Object* tmpl = AllLetters[static_cast<size_t>(indexLetter)].get();
  // Advanced before the null check, so a template that is gone is skipped by the next call.
  ++indexLetter;
  if (!tmpl) return nullptr;
  eng::Object* copy = eng::world().instantiate(*tmpl);
  copy->transform().set_position({posCowMouth.x, posCowMouth.y, 0});
  copy->transform().set_rotation(eng::Quat{});
  copy->set_active(false);
  start_routine(FadeTo(eng::Handle<eng::Object>(copy), 1, 1));
  return copy;
}

eng::Routine SpawnlettersBaaCowGame1::FadeTo(eng::Handle<eng::Object> GO, float aValue, float aTime) {
  auto renderer = [&]() -> eng::SpriteRenderer* {
    eng::Object* o = GO.get();
    return o ? o->get_component_in_children<eng::SpriteRenderer>(true) : nullptr;
  };
  eng::SpriteRenderer* r = renderer();
  if (!r) co_return;
  const float from = r->material()->tint().a;
  for (float t = 0; t < 1; t += eng::Time::dt() / aTime) {
    // Looked up again after each wait, since the copy may have been destroyed between frames.
    if (!(r = renderer())) co_return;
    r->material()->set_color("_Color", {1, 1, 1, from + (aValue - from) * t});
    co_await eng::NextFrame{};
  }
  if ((r = renderer())) r->material()->set_color("_Color", {1, 1, 1, aValue});
}
