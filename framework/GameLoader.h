// Creates the minigame of the active letter when its island game scene loads.
// Our choice: a game that brings its own main camera (one of its objects tagged "MainCamera" with a
// Camera) replaces the scene's: the scene's main cameras are deactivated before the game is created,
// so Camera::main() is the game's from its components' creation on. A game without one plays under
// the scene's camera.
#pragma once

#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/scene/component.h"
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
  static bool BringsMainCamera(const eng::Prefab& game);
  static void RetireSceneCameras();
  eng::Handle<eng::Object> created_;
};
