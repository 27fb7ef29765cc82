/*
 * Extends scenery ahead of the character, makes demonstration jumps, slides a camera focus point
 * and hides objects at the goal. The components do not call one another; several of them share the
 * goal flag of SlidingGameManager or the SecondaryMaanager relay. SectionsGenarator builds a chain
 * in which each new section supplies the point where the next is placed. AutoJump and
 * CameraFocusObject react to the character entering their triggers and delay some steps through
 * invoke, which finds methods by name.
 */
#include "minigames/kits/sliding/SlidingAddOns.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/sliding/SecondaryMaanager.h"
#include "minigames/kits/sliding/SlidingCameraConroller.h"
#include "minigames/kits/sliding/SlidingGameManager.h"
#include "minigames/kits/sliding/SlidingPlayer.h"

namespace {

bool InstructionPlays() {
  return MinigameHost().IsTutorialPlaying();
}

// Null when there is no main camera or its object has no follower, so callers must check.
SlidingCameraConroller* Follower() {
  eng::Camera* cam = eng::Camera::main();
  return cam ? cam->object()->get_component<SlidingCameraConroller>() : nullptr;
}

}  // namespace

void SectionsGenarator::describe(eng::FieldBinder& b) {
  b.field("FirstSectionsPart", FirstSectionsPart);
  b.field("Sections", Sections);
  b.field("OffsetSections", OffsetSections);
  b.field("MinDistanceForSpawnSection", MinDistanceForSpawnSection);
  b.field("Player", Player);
}

void SectionsGenarator::reflect(eng::ClassBuilder<SectionsGenarator>& b) {
  b.method("SpawnSection", &SectionsGenarator::SpawnSection);
}

void SectionsGenarator::on_create() {
  eng::Transform* first = FirstSectionsPart.get();
  eng::Transform* end = first ? first->find_child("LastspawnPoint") : nullptr;
  if (!end) eng::log_warning_once("SectionsGenarator.first:" + path(), path() + ": SectionsGenarator.FirstSectionsPart has no child \"LastspawnPoint\"; no scenery is made");
  // A null handle doubles as the stopped state: update and SpawnSection both return on it, here
  // and after a failed spawn.
  LastSpawnPos = eng::Handle<eng::Transform>(end);
}

void SectionsGenarator::update() {
  if (InstructionPlays()) return;
  eng::Transform* player = Player.get();
  eng::Transform* last = LastSpawnPos.get();
  if (!player || !last) return;
  const eng::Vec3 a = player->position();
  const eng::Vec3 b = last->position();
  // At most one section is made per frame. With the default of 20, a character at x 85 and a point
  // at x 100 on the same height are 15 apart, so a section is made; if its own point lies at x
  // 130, the next waits until x 110.
  if (std::hypot(a.x - b.x, a.y - b.y) <= MinDistanceForSpawnSection) SpawnSection();
}

void SectionsGenarator::SpawnSection() {
  eng::Transform* last = LastSpawnPos.get();
  if (!last) return;
  if (Sections.empty()) {
    eng::log_warning_once("SectionsGenarator.empty:" + path(), path() + ": SectionsGenarator.Sections is empty; no scenery is made");
    LastSpawnPos = {};
    return;
  }
  // The index is used unchecked, which relies on range_int leaving out its upper bound: three
  // sections give 0, 1 or 2.
  const size_t k = static_cast<size_t>(eng::random().range_int(0, static_cast<int>(Sections.size())));
  eng::Object* tmpl = Sections[k].get();
  // An empty slot in Sections ends the chain just as a missing child does. In the latter case the
  // copy has already been placed and stays in the scene.
  eng::Transform* next = tmpl ? Instantiate(*tmpl, last->position() + OffsetSections) : nullptr;
  if (!next)
    eng::log_warning_once("SectionsGenarator.section:" + path(),
                          path() + ": SectionsGenarator.Sections[" + std::to_string(k) + "] has no child \"LastspawnPoint\"; no more scenery is made");
  LastSpawnPos = eng::Handle<eng::Transform>(next);
}

eng::Transform* SectionsGenarator::Instantiate(const eng::Object& levelPart, eng::Vec3 position) {
  eng::Object* o = eng::world().instantiate(levelPart, eng::InstantiateOptions::under(&transform()));
  if (!o) return nullptr;
  // Position and rotation are set in world space after parenting, so the generator's own placement
  // does not shift or turn the section. It is activated only once it is in place.
  o->transform().set_position(position);
  o->transform().set_rotation(eng::Quat::identity());
  o->set_active(true);
  return o->transform().find_child("LastspawnPoint");
}

void AutoJump::describe(eng::FieldBinder& b) {
  b.field("useTimer", useTimer);
  b.field("Delay", Delay);
}

// These strings must match the names passed to invoke in on_first_frame.
void AutoJump::reflect(eng::ClassBuilder<AutoJump>& b) {
  b.method("HideObject", &AutoJump::HideObject).method("autoJump", &AutoJump::autoJump);
}

void AutoJump::on_first_frame() {
  invoke("HideObject", 0.1f);
  player = eng::Handle<SlidingPlayer>(eng::world().find_first<SlidingPlayer>());
  if (useTimer) invoke("autoJump", Delay);
}

void AutoJump::HideObject() {
  if (!InstructionPlays()) object()->set_active(false);
}

void AutoJump::autoJump() {
  if (SlidingPlayer* p = player.get()) p->Jump();
}

void AutoJump::on_trigger_enter(const eng::ContactInfo& c) {
  // The component may sit on the collider's own object or on the object of the body that the
  // collider belongs to, so both are tried.
  const bool character = (c.object() && c.object()->get_component<SlidingPlayer>()) ||
                         (c.body && c.body->object()->get_component<SlidingPlayer>());
  if (character) autoJump();
}

void CameraFocusObject::describe(eng::FieldBinder& b) {
  b.field("offseX_OnEnd", offseX_OnEnd);
  b.field("focusPoint", focusPoint);
  b.field("endPoint", endPoint);
}

void CameraFocusObject::reflect(eng::ClassBuilder<CameraFocusObject>& b) {
  b.method("moveFocusPoint", &CameraFocusObject::moveFocusPoint);
}

void CameraFocusObject::on_trigger_enter(const eng::ContactInfo& c) {
  // Matches part of the name, so a copy called "SlidingCharacter(Clone)" counts too.
  if (c.name().find("SlidingCharacter") == std::string::npos) return;
  eng::Transform* f = focusPoint.get();
  if (!f) return;
  if (SlidingCameraConroller* follower = Follower()) follower->focus(f);
  const eng::Vec3 local = f->local_position();
  startPos = {local.x, local.y};
  const eng::Transform* e = endPoint.get();
  // y is taken from the start, so the slide is purely horizontal. Without an endPoint both ends
  // are equal and the point stays where it is.
  endPos = {e ? e->local_position().x : local.x, startPos.y};
  // Entering the trigger again restarts the slide from wherever the point is by then.
  startTime = eng::Time::now();
  startMovingFocusPoint = true;
}

void CameraFocusObject::update() {
  if (startMovingFocusPoint)
    if (eng::Transform* f = focusPoint.get()) {
      // The factor 0.5 makes the slide last 2 s: after 1 s k is 0.5, so a slide from x 4 to x 10
      // is at 7. Later k stays at 1.
      const float k = std::clamp((eng::Time::now() - startTime) * 0.5f, 0.0f, 1.0f);
      f->set_local_position({eng::lerp(startPos.x, endPos.x, k), eng::lerp(startPos.y, endPos.y, k), 0.0f});
    }
  // The flag is set on scheduling, not when the shift happens, so the frames in between do not
  // schedule it again.
  if (SlidingGameManager::finishedCollecting && !movedFocusPoint) {
    invoke("moveFocusPoint", 0.25f);
    movedFocusPoint = true;
  }
}

void CameraFocusObject::moveFocusPoint() {
  eng::Transform* f = focusPoint.get();
  if (!f) return;
  const eng::Vec3 p = f->position();
  f->set_position({p.x - offseX_OnEnd, p.y, 0.0f});
}

void DisableWhenWin::update() {
  if (SlidingGameManager::finishedCollecting) object()->set_active(false);
}

void DisableCollider::on_first_frame() {
  SecondaryMaanager* m = SecondaryMaanager::Instance.get();
  if (!m) return;
  eng::Object* o = object();
  m->OnStopGame.add(this, [o](int) { o->set_active(false); });
}

// Also covers a stop raised before this component subscribed, and a relay that was not yet
// registered at its first frame.
void DisableCollider::update() {
  SecondaryMaanager* m = SecondaryMaanager::Instance.get();
  if (m && m->isInvoking) object()->set_active(false);
}
