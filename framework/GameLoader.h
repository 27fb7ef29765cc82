// Creates the minigame of the active letter when its island game scene loads.
// Our choice: a game that brings its own main camera (an object tagged "MainCamera" with a Camera)
// replaces the scene's: every other main camera of the scene is deactivated, so Camera::main() and
// the camera fitters see the game's. A game without one plays under the scene's camera.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/data/resources.h"
#include "engine/scene/object.h"

class GameLoader : public eng::Component {
  ENG_COMPONENT(GameLoader, eng::Component)
 public:
  // Indexed by ActiveLetter value; an empty entry creates nothing.
  std::vector<std::shared_ptr<eng::Prefab>> games;
  std::string notes;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void UpdateLetterListTextBox();
  // The copy made on creation, if any.
  eng::Object* created() const { return created_.get(); }

 private:
  void HandOverCamera(eng::Object& game);
  eng::Handle<eng::Object> created_;
};
