/*
 * Gates a press on the manager's finishedInstructions flag, looked up afresh each time, so a scene
 * without a manager ignores presses.
 */
#include "minigames/kits/letter_stream/Shared_StartButton.h"

#include "engine/anim/animator.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "minigames/kits/letter_stream/Shared_LetterSequenceGameManager.h"

void Shared_StartButton::describe(eng::FieldBinder& b) { b.field("clickEvent", clickEvent); }

void Shared_StartButton::onClickEvent() {
  const Shared_LetterSequenceGameManager* m = eng::world().find_first<Shared_LetterSequenceGameManager>();
  if (!m || !m->finishedInstructions) return;
  // The animator is optional: without one on this object the event and the removal still follow.
  if (eng::Animator* a = object()->get_component<eng::Animator>()) a->set_trigger("HideButton");
  clickEvent.invoke();
  eng::world().destroy(object(), 1.0f);
}
