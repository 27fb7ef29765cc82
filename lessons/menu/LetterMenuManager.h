// The main menu's manager: what the map shows when the scene loads (the first-run intro and tour,
// the saved island, or straight back into the island's letter view), the travels between islands,
// the opening of an island into its letter view, and the start of a letter's lesson.
// - Island instruction: with N tutorial clips, the first island ever opened speaks clip 0 on
//   island 1 and a draw in 1..N-1 elsewhere; later openings draw in 1..N+1 and stay silent for N
//   and N+1. With fewer than two clips nothing plays and the letters become tappable at once. The
//   letters become tappable when the instruction ends or at its skip, whichever comes first (each
//   instruction answers a skip of its own).
// - Letter and island taps are ignored while a transition runs.
// - The island clip's letter view stands at frame 77 of its timeline; the opening waits
//   (77 - first frame of its sequence) / 30 - 2 s after the clip starts.
// Our choice: a stored island progress outside the islands shows island 1 (logged once).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "framework/bases/IAspectRatio.h"
#include "framework/screens/SkipSubscription.h"
#include "framework/screens/ScreenInterfaces.h"

namespace eng {
class AudioClip;
class AudioSource;
class VectorAnimationPlayer;
}  // namespace eng
class Letter;
class LetterIsland;
class IslandClick;
class MainMenuCamera;
class MainMenuSkyElements;
class FloatingMonster;

class LetterMenuManager : public eng::Component, public IAspectRatio, public IIslandNavigation {
  ENG_COMPONENT(LetterMenuManager, eng::Component)
 public:
  eng::Handle<eng::VectorAnimationPlayer> introIslandClip;
  eng::Handle<eng::VectorAnimationPlayer> introIslandClip_p2;
  std::vector<eng::Handle<LetterIsland>> islands;
  eng::Handle<MainMenuSkyElements> skyElements;
  eng::Handle<MainMenuCamera> menuCamera;
  std::vector<std::shared_ptr<eng::AudioClip>> tutorial;
  eng::Handle<eng::AudioSource> audioSource;
  int currentIsland = 0;
  bool transitionInProgress = false;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  void on_disable() override;
  void FixScreenRatio() override;

  void OnLetterSelected(Letter* letter);
  void ToNextIsland() override;
  void ToPrevIsland() override;
  void OnIslandSelected(IslandClick* islandButton);
  void LoadIslandDetailsSilently(IslandClick* islandButton);
  void OnIslandReached(LetterIsland* reached);
  void OnFirstIslandReached(LetterIsland* island);
  void OnIslandReached_Tour(LetterIsland* target);
  void OnInstructionCompleted();
  void OnInnerIslandInstructionCompleted();
  void LoadSavedIsland(LetterIsland* island);
  void PlayFloatingIslandTutorial(LetterIsland* island);
  void PlayFloatToNextIslandAnimation(LetterIsland* island);
  void SetIslandNavigationButtons();
  void TurnOffNavigationButtons();

  // Timed: start with start_routine.
  eng::Routine StartIslandsTour(LetterIsland* island, float delay);
  eng::Routine LoadFirstIsland(LetterIsland* island, float delay);

  static void reflect(eng::ClassBuilder<LetterMenuManager>& b);

 private:
  LetterIsland* IslandAt(int index) const;
  FloatingMonster* Monster() const;
  IslandClick* ClickOf(LetterIsland* island) const;
  void IntroDecision();
  // Items 1 and 2 of showing an island: the cover fades, the monster shows, the camera stands on
  // `focus` and the arrows follow the position.
  void ShowOnMap(LetterIsland* focus, int arrowIslandId);
  // The map decision after the island is shown: floating tutorial, unlock travel, or the checks.
  void MapDecision(LetterIsland* island);
  void Travel(int direction);
  void EnterIslandSession();
  void PlayIslandInstruction();
  eng::Routine IslandInstruction(std::shared_ptr<eng::AudioClip> clip);
  void Instance_OnTutorialSkipped();
  eng::Routine PlayIntro();
  eng::Routine FirstIslandArrival(LetterIsland* island);
  eng::Routine OpenIsland();
  SkipSubscription skip_;
};
