// The second sound player of the thrown-letter scenes, for bindings in the scene: each Play
// operation plays its clip once on AS (the game's own sounds go through the kit's SoundManager);
// the music source ASBackeGroundMusic stops when the game stops (the RaaGameManager's win).
// - Registration: the kit scene-service rule (a second player stays unregistered with a warning).
// - The stop handler joins the scene's game-stopped event at the first frame.
// Our choice (a mend): with no manager registered at that first frame nothing is heard and the
// music plays on (the player would otherwise reach for a manager that is not there).
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/scene/field_binder.h"
#include "minigames/kits/audio/SceneSounds.h"

class SoundManagerRaa : public kits::SceneSounds {
  ENG_COMPONENT(SoundManagerRaa, kits::SceneSounds)
 public:
  static inline eng::Handle<SoundManagerRaa> Ins;
  std::shared_ptr<eng::AudioClip> HitBasketGameSound;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;

  void PlayHitBasketGameSound() { OneShot(HitBasketGameSound); }
  static void reflect(eng::ClassBuilder<SoundManagerRaa>& b);
};
