/*
 * Switches one island's parts between its map look and its letter view. LoadIslandDetails turns on
 * the preload items, pops up the letters and decorations and then hides the map characters, while
 * HideIslandBG separately removes the map picture. Empty letter and decoration handles are
 * skipped. LetterMenuManager decides when each switch happens; nothing here waits.
 */
#include "lessons/menu/LetterIsland.h"

#include "engine/render/sprite.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "framework/screens/LessonHost.h"
#include "framework/ui/UIButtonAnimator.h"
#include "lessons/menu/IslandClick.h"
#include "lessons/menu/IslandElement.h"
#include "lessons/menu/Letter.h"
#include "lessons/menu/ObjectLists.h"

void LetterIsland::describe(eng::FieldBinder& b) {
  b.field("islandId", islandId);
  b.field("islandBg", islandBg);
  b.field("introLetters", introLetters);
  b.field("interactiveElements", interactiveElements);
  b.field("backgroundElements", backgroundElements);
  b.field("itemsToBeHidden", itemsToBeHidden);
  b.field("preLoadItems", preLoadItems);
}

void LetterIsland::on_create() {
  if (islandId <= 0 || !IsUnlocked() || islandBg.empty()) return;
  if (eng::Object* bg = islandBg[0].get())
    if (eng::SpriteRenderer* s = bg->get_component<eng::SpriteRenderer>()) s->color = eng::Color::white();
}

bool LetterIsland::IsUnlocked() {
  // Island 0 is open without asking the host. The answer is kept in isUnlocked, which is refreshed
  // only by this call.
  isUnlocked = islandId == 0 || LessonHost().IsIslandUnlocked(islandId);
  return isUnlocked;
}

void LetterIsland::HideCharacters() { SetObjectsActive(itemsToBeHidden, false); }

void LetterIsland::PopUpLetters(bool animated) {
  for (size_t k = 0; k < introLetters.size(); ++k) {
    Letter* l = introLetters[k].get();
    if (!l) continue;
    l->object()->set_active(true);
    // The delay follows the list slot, so an empty slot leaves a gap: with slot 1 empty, slots 0
    // and 2 start at 0.2 s and 0.6 s.
    l->PopInScreen(0.2f * static_cast<float>(k + 1), animated);
  }
}

void LetterIsland::PopUpIslandElements(bool animated) {
  PopUpLetters(animated);
  for (auto& e : interactiveElements)
    if (IslandElement* x = e.get()) x->PopUp(animated);
  for (auto& e : backgroundElements)
    if (IslandElement* x = e.get()) x->PopUp(animated);
  HideCharacters();
}

void LetterIsland::SetLetterClickState(bool state) {
  if (LessonHost().GetActiveScene() != SceneName::MainMenu) return;
  for (auto& h : introLetters)
    if (Letter* l = h.get())
      if (auto* a = l->object()->get_component<Vennrit::UIButtonAnimator>()) a->SetClickState(state);
}

void LetterIsland::OnIslandFirstLoaded() {
  if (IslandClick* c = object()->get_component_in_children<IslandClick>(true)) c->SetClickState(true);
}

void LetterIsland::HideIslandBG() { SetObjectsActive(islandBg, false); }

void LetterIsland::LoadIslandDetails(bool animated) {
  // OpenIsland has already switched these on two seconds earlier, but LoadIslandDetailsSilently
  // relies on this call.
  SetIslandPreloadItems(true);
  PopUpIslandElements(animated);
}

void LetterIsland::SetIslandPreloadItems(bool state) { SetObjectsActive(preLoadItems, state); }
