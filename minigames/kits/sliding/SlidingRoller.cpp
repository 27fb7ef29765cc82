/*
 * Swaps the running character for a canned animation and back again. The trigger stores the
 * character in plyr, and ShowCharacter later reads it through mngr, so it does nothing until a
 * character has entered.
 */
#include "minigames/kits/sliding/SlidingRoller.h"

#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "minigames/kits/sliding/SlidingCameraConroller.h"
#include "minigames/kits/sliding/SlidingGameManager.h"
#include "minigames/kits/sliding/SlidingPlayer.h"

void SlidingRollerManager::describe(eng::FieldBinder& b) {
  b.field("fakeAnim", fakeAnim);
  b.field("EndPoint", EndPoint);
}

void SlidingRollerManager::on_trigger_enter(const eng::ContactInfo& c) {
  if (c.name().find("SlidingCharacter") == std::string::npos) return;
  eng::Object* other = c.object();
  SlidingPlayer* p = other ? other->get_component<SlidingPlayer>() : nullptr;
  // The collider may sit on a child object, so the component is also looked for on the object that
  // owns the body.
  if (!p && c.body) p = c.body->object()->get_component<SlidingPlayer>();
  if (!p) return;
  plyr = eng::Handle<SlidingPlayer>(p);
  if (eng::Object* anim = fakeAnim.get()) anim->set_active(true);
  // The velocity has to be read while the character is still active, so this comes before hiding
  // it.
  p->startRollState();
  p->object()->set_active(false);
  if (eng::AudioSource* a = object()->get_component<eng::AudioSource>()) a->play();
}

void SlidingCharacterDisable::describe(eng::FieldBinder& b) { b.field("mngr", mngr); }

void SlidingCharacterDisable::reflect(eng::ClassBuilder<SlidingCharacterDisable>& b) {
  b.method("ShowCharacter", &SlidingCharacterDisable::ShowCharacter);
}

void SlidingCharacterDisable::ShowCharacter() {
  SlidingRollerManager* m = mngr.get();
  SlidingPlayer* p = m ? m->plyr.get() : nullptr;
  if (!p) return;
  // Moved while still hidden, so the character never shows at the place where it entered.
  if (eng::Transform* end = m->EndPoint.get()) p->transform().set_position(end->position());
  object()->set_active(false);
  p->object()->set_active(true);
  if (!SlidingGameManager::finishedCollecting)
    if (eng::Camera* cam = eng::Camera::main())
      if (SlidingCameraConroller* f = cam->object()->get_component<SlidingCameraConroller>()) f->endFocus();
  // Comes last so that the velocity is set on a character that is active again.
  p->endRollState();
}
