// One island of the main-menu map: its background on the map, its letter buttons and decorations in
// the letter view, and the switches between the two looks.
// - On creation an unlocked island other than island 0 has its first background sprite coloured
//   plain white; island 0 and locked islands keep their authored colour.
// - Letters pop in 0.2 s apart starting at 0.2 s (PopUpLetters); then the interactive and the
//   background decorations pop; then the map characters hide.
// - SetLetterClickState acts only while the hub reports the main menu as the current screen.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "framework/screens/ScreenInterfaces.h"

namespace eng {
class Object;
}
class Letter;
class IslandElement;

class LetterIsland : public eng::Component, public IIslandLetters {
  ENG_COMPONENT(LetterIsland, eng::Component)
 public:
  int islandId = 0;
  std::vector<eng::Handle<eng::Object>> islandBg;
  std::vector<eng::Handle<Letter>> introLetters;
  std::vector<eng::Handle<IslandElement>> interactiveElements;
  std::vector<eng::Handle<IslandElement>> backgroundElements;
  std::vector<eng::Handle<eng::Object>> itemsToBeHidden;
  std::vector<eng::Handle<eng::Object>> preLoadItems;
  bool isUnlocked = false;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;

  bool IsUnlocked();
  void HideCharacters();
  void PopUpIslandElements(bool animated);
  void PopUpLetters(bool animated);
  void SetLetterClickState(bool state) override;
  void OnIslandFirstLoaded();
  void HideIslandBG();
  void LoadIslandDetails(bool animated);
  void SetIslandPreloadItems(bool state);
  static void reflect(eng::ClassBuilder<LetterIsland>& b) {
    b.method("SetLetterClickState", &LetterIsland::SetLetterClickState)
        .method("OnIslandFirstLoaded", &LetterIsland::OnIslandFirstLoaded)
        .method("HideIslandBG", &LetterIsland::HideIslandBG)
        .method("LoadIslandDetails", &LetterIsland::LoadIslandDetails);
  }
};
