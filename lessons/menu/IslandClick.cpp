/*
 * Turns a tap on an island into a menu selection or a refusal sound. The lock state comes from the
 * LetterIsland above this object and is read at creation and again at each tap that no pop-up
 * blocks, so an island unlocked in between opens without a reload.
 */
#include "lessons/menu/IslandClick.h"

#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "framework/screens/LessonHost.h"
#include "lessons/menu/LetterIsland.h"
#include "lessons/menu/LetterMenuManager.h"

void IslandClick::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("clickSfx", clickSfx);
  b.field("canclick", canclick);
}

void IslandClick::on_create() {
  audioSource = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
  RefreshLock();
}

bool IslandClick::RefreshLock() {
  LetterIsland* island = object()->get_component_in_parent<LetterIsland>(true);
  // Without a LetterIsland above it, the target counts as locked.
  isLocked = !(island && island->IsUnlocked());
  return isLocked;
}

void IslandClick::PlaySfx(int index) {
  eng::AudioSource* s = audioSource.get();
  // With a single entry in clickSfx, index 1 fails this check and a locked island stays silent.
  if (!s || index >= static_cast<int>(clickSfx.size())) return;
  s->set_clip(clickSfx[index]);
  s->play();
}

void IslandClick::OnClicked() {
  if (LessonHost().IsAnyPopUpActiveInScreen()) return;
  RefreshLock();
  LetterMenuManager* menu = object()->get_component_in_parent<LetterMenuManager>(true);
  if (canclick && menu && !menu->transitionInProgress) {
    if (!isLocked) {
      menu->OnIslandSelected(this);
      PlaySfx(0);
    } else {
      PlaySfx(1);
    }
    return;
  }
  // Reached when the menu is missing, busy or not accepting clicks: just the refusal is still
  // heard.
  if (isLocked) PlaySfx(1);
}

void IslandClick::SetClickState(bool state) {
  canclick = state;
  if (eng::Collider* c = object()->get_component<eng::Collider>()) c->set_enabled(state);
}
