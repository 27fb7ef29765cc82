/*
 * Dresses a pickup with one of its variations and passes the player's touch on to a manager.
 * SetupItem chooses the sprite and sound together by one index, and on_trigger_enter finds the
 * taker. The item does not destroy itself, so a taker that leaves it in place is told again at the
 * next touch.
 */
#include "minigames/kits/effects/Shared_PickableItem.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/world.h"

void Shared_PickableItem::describe(eng::FieldBinder& b) {
  b.field("correct", correct);
  b.field("isEnder", isEnder);
  b.field("isPlatformer", isPlatformer);
  b.field("letterSprite", letterSprite);
  b.field("letterSprites", letterSprites);
  b.field("letterCorrespondingSFX", letterCorrespondingSFX);
  b.field("correspondingSFX", correspondingSFX);
  b.field("autoSetup", autoSetup);
}

void Shared_PickableItem::on_first_frame() {
  if (autoSetup) SetupItem(-1, true);
}

void Shared_PickableItem::SetupItem(int index, bool isCorrect) {
  correct = isCorrect;
  if (!isCorrect || letterSprites.empty()) return;
  // The upper bound is exclusive: three sprites give 0, 1 or 2.
  if (index < 0) index = eng::random().range_int(0, GetVariationCount());
  if (index >= GetVariationCount()) return;
  const size_t i = static_cast<size_t>(index);
  // Set to null when there is no entry, so the sound of an earlier setup does not stay with the
  // new sprite.
  correspondingSFX = i < letterCorrespondingSFX.size() ? letterCorrespondingSFX[i] : nullptr;
  SetLetterSprite(letterSprites[i]);
}

void Shared_PickableItem::SetLetterSprite(std::shared_ptr<eng::Sprite> s) {
  if (eng::SpriteRenderer* r = letterSprite.get()) r->sprite = std::move(s);
}

void Shared_PickableItem::on_trigger_enter(const eng::ContactInfo& c) {
  // A pickup already taken in this step is not taken again.
  if (!c.compare_tag("Player") || object()->destroy_pending()) return;
  for (kits::IPickupTaker* m : eng::world().find_all<kits::IPickupTaker>()) {
    // The first manager of the matching kind gets the item, and the return keeps a second one from
    // counting it too.
    if (m->TakesPlatformerPickups() != isPlatformer) continue;
    m->ItemPicketUp(object());
    return;
  }
  if (missingLogged_) return;
  missingLogged_ = true;
  eng::log_warning(isPlatformer ? "Shared_PickableItem: no Shared_PlatformerGameManager in the scene"
                                : "Shared_PickableItem: no Shared_LetterSequenceGameManager in the scene",
                   object()->path());
}
