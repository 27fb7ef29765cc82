/*
 * Sends a star group across the screen past the flyer and lets each star react when something
 * touches it. SpawnWinStar copies the Stars template and tweens the copy; StarsObj plays its
 * effects on a trigger and blanks its sprites shortly after.
 */
#include "minigames/kits/tapflight/WinStars.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "minigames/kits/tapflight/TapContrroller.h"

void SpawnStarsForWin::describe(eng::FieldBinder& b) {
  b.field("Stars", Stars);
  b.field("Left", Left);
  b.field("Ypos", Ypos);
  b.field("talkPlayerYPos", talkPlayerYPos);
  b.field("outscreen", outscreen);
}

void SpawnStarsForWin::SpawnWinStar() {
  eng::Object* tmpl = Stars.get();
  if (!tmpl) return;
  const TapContrroller* flyer = object()->get_component<TapContrroller>();
  const float x = (flyer ? flyer->transform() : transform()).position().x;
  const float y = talkPlayerYPos ? transform().position().y : Ypos;
  const float side = Left ? -1.0f : 1.0f;
  eng::Object* stars = eng::world().instantiate(*tmpl, eng::InstantiateOptions::at({x + side * outscreen, y, 0.0f}));
  stars->set_active(true);
  // With the flyer at x -3 and outscreen 20, the group goes from 17 to -7; with Left set, from -23
  // to 1.
  eng::tweens().move(stars->transform(), {x - side * 4.0f, y, 0.0f}, 4.0f);
}

void StarsObj::describe(eng::FieldBinder& b) {
  b.field("PS", PS);
  b.field("S", S);
  b.field("AS", AS);
}

void StarsObj::on_first_frame() { AS = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>()); }

void StarsObj::on_trigger_enter(const eng::ContactInfo&) {
  if (eng::AudioSource* a = AS.get()) a->play();
  if (eng::ParticleSystem* p = PS.get()) p->play();
  invoke("Destroyy", 0.1f);
}

// Only the sprites go dark; the object stays alive, so the sound and particles just started are
// not cut off by it.
void StarsObj::Destroyy() {
  for (const auto& h : S)
    if (eng::SpriteRenderer* r = h.get()) r->set_enabled(false);
}
