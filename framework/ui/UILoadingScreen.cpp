/*
 * Turns scene changes into the animator triggers MonsterEnter and MonsterExit, and passes floating
 * on or off to a child component. isInsideScreen pairs the two triggers, so an exit without an
 * earlier enter does nothing. A new trigger stops the routine of the one before it.
 */
#include "framework/ui/UILoadingScreen.h"

#include "engine/scene/object.h"
#include "framework/EngineGlue.h"
#include "framework/screens/MinigameHost.h"

void UILoadingMonster::reflect(eng::ClassBuilder<UILoadingMonster>& b) {
  b.method("StartFloating", &UILoadingMonster::StartFloating)
      .method("EndFloating", &UILoadingMonster::EndFloating)
      .method("Jump", &UILoadingMonster::Jump);
}

void UILoadingMonster::on_create() {
  characterFloating = object()->get_component_in_children<IFloatingSwitch>(true);
  monsterSkeleton = eng::Handle<eng::Object>(object());
}

void UILoadingMonster::OnSceneChanged(bool isEnter) {
  const char* trigger;
  if (isEnter) {
    // Leaves isInsideScreen as it was, so when the monster was not inside, the next exit is
    // ignored as well.
    if (static_cast<int>(MinigameHost().GetActiveScene()) < 2) return;
    stop_routine(loadingMonster);
    isInsideScreen = true;
    trigger = "MonsterEnter";
  } else {
    if (!isInsideScreen) return;
    isInsideScreen = false;
    stop_routine(loadingMonster);
    trigger = "MonsterExit";
  }
  loadingMonster = start_routine(FireTrigger(trigger));
}

// The routine keeps the raw pointer across its wait, which works because OnSceneChanged() passes
// string literals, and those live as long as the program.
eng::Routine UILoadingMonster::FireTrigger(const char* trigger) {
  co_await eng::Seconds{0};
  glue::SetTrigger(object(), trigger);
}

void UILoadingMonster::StartFloating() {
  if (IFloatingSwitch* f = characterFloating.get()) f->SetCanFloat(true);
}

void UILoadingMonster::EndFloating() {
  if (IFloatingSwitch* f = characterFloating.get()) f->SetCanFloat(false);
}
