/*
 * Fades a letter out and removes it. Vanish starts both the fade, which update carries out through
 * hide, and the delayed destruction; hide set from scene data fades without destroying.
 */
#include "minigames/kits/effects/Shared_LetterVanish.h"

#include "engine/physics/collider.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

void Shared_LetterVanish::describe(eng::FieldBinder& b) {
  b.field("disableAutoSpriteAssigning", disableAutoSpriteAssigning);
  b.field("hide", hide);
  b.field("sprite", sprite);
}

void Shared_LetterVanish::on_create() {
  if (!disableAutoSpriteAssigning)
    sprite = eng::Handle<eng::SpriteRenderer>(object()->get_component_in_children<eng::SpriteRenderer>(true));
}

void Shared_LetterVanish::update() {
  if (!hide) return;
  // At 0.02 s a frame the alpha goes 1, 0.95, 0.9025, nearing 0 without reaching it; after 3 s it
  // is below 0.001.
  if (eng::SpriteRenderer* s = sprite.get()) s->color.a = eng::lerp(s->color.a, 0.0f, 2.5f * eng::Time::dt());
}

void Shared_LetterVanish::Vanish() {
  hide = true;
  if (eng::BoxCollider* c = object()->get_component<eng::BoxCollider>()) c->set_enabled(false);
  // A second call keeps the first destroy time.
  if (vanishing_) return;
  vanishing_ = true;
  eng::world().destroy(object(), 3.0f);
}
