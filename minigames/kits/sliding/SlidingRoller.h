// The sliding kit's roller section: the character entering the roller's trigger is hidden behind a
// canned animation and comes out at EndPoint with its speed kept and 5 more toward -x.
// - SlidingRollerManager (on the trigger, with an audio source): keeps the character in plyr, shows
//   fakeAnim, starts the roll state, hides the character and plays its audio.
// - SlidingCharacterDisable.ShowCharacter (bound to the canned animation's end): the character moves
//   to EndPoint and shows again, the animation hides, the camera returns to the character (before
//   the goal) and the kept velocity is restored.
#pragma once

#include "engine/scene/component.h"

class SlidingPlayer;

class SlidingRollerManager : public eng::Component {
  ENG_COMPONENT(SlidingRollerManager, eng::Component)
 public:
  eng::Handle<eng::Object> fakeAnim;
  eng::Handle<SlidingPlayer> plyr;
  eng::Handle<eng::Transform> EndPoint;

  void describe(eng::FieldBinder& b) override;
  void on_trigger_enter(const eng::ContactInfo& c) override;
};

class SlidingCharacterDisable : public eng::Component {
  ENG_COMPONENT(SlidingCharacterDisable, eng::Component)
 public:
  eng::Handle<SlidingRollerManager> mngr;

  void describe(eng::FieldBinder& b) override;
  void ShowCharacter();
  static void reflect(eng::ClassBuilder<SlidingCharacterDisable>& b);
};
