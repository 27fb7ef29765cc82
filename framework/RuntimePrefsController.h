// What the run must know across screens and never stores: the letter being learnt, the island open
// on the map and three flags of the run. Screens read the letter through the host
// (MinigameHost().GetActiveLetter(), framework/screens/MinigameHost.h), which also answers where no
// hub is loaded.
#pragma once

#include "framework/Enums.h"
#include "framework/bases/ObjectBase.h"

class RuntimePrefsController : public Vennrit::ObjectBase {
  ENG_COMPONENT(RuntimePrefsController, Vennrit::ObjectBase)
 public:
  int SelectedIsland = -1;

  bool HatchEgg() const { return hatchEgg_; }
  void SetHatchEgg(bool v) { hatchEgg_ = v; }
  bool IntroVideoPlayed() const { return introVideoPlayed_; }
  void SetIntroVideoPlayed(bool v) { introVideoPlayed_ = v; }
  bool ShowUpdatePopupShown() const { return showUpdatePopupShown_; }
  void SetShowUpdatePopupShown(bool v) { showUpdatePopupShown_ = v; }

  void SetActiveLetter(ActiveLetter letter) { activeLetter = letter; }
  ActiveLetter GetActiveLetter() const { return activeLetter; }
  void SetSelectedIsland(int islandId) { SelectedIsland = islandId; }
  int GetSelectedIsland() const { return SelectedIsland; }

 private:
  ActiveLetter activeLetter = ActiveLetter::alf;
  bool hatchEgg_ = false;
  bool introVideoPlayed_ = false;
  bool showUpdatePopupShown_ = false;
};
