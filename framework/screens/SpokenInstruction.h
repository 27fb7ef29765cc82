// A screen's spoken instruction that ends with the HUD monster's callback: the screens whose
// instruction waits for the monster to pop out (the catch, thrown-letter, tap-flight, sliding, fish
// and letter-row kits, several letter games, the flash cards and the island map) run it
// on their first visit and open play after it. It lives beside the host rather than in a kit
// because the lesson screens, which see no kit, use it too.
//
// SpokenInstruction, in the frame it starts: the clip is set on the voice, which starts it after
// voiceDelay (at once when 0); then PlayMonsterInstruction(pop, the clip's length, pop, its end).
// The routine ends when the monster's callback comes or at the skip, whichever comes first, so the
// code after its co_await opens play once. The skip does not stop the voice: the screen's skip
// handler stops it before it raises the skip (SkipSubscription).
// Our choice: without a clip nothing plays and the monster talks 0 s; a clip without a voice is
// talked in silence for its length, with one warning naming the owner.
// Name the MonsterInstruction before the co_await (see engine/routine/routine.h).
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/handle.h"
#include "engine/routine/routine.h"

namespace eng {
class Component;
}

struct MonsterInstruction {
  float pop = 0.5f;  // the monster's pop-in and pop-out speed
  eng::Handle<eng::AudioSource> voice;
  std::shared_ptr<eng::AudioClip> clip;  // may be empty
  float voiceDelay = 0;
  eng::Signal skip;  // the screen's (SkipSubscription::signal)
};

eng::Routine SpokenInstruction(const eng::Component& owner, MonsterInstruction i);
