// The first-visit opening of a minigame, written once: the kits' and games' managers start it when
// MinigameHost().IsFirstRun(letter) says the screen's instruction is due.
//
// SpeakInstruction, in order:
//   0.5 s; atLead (when set); hold more seconds (when above 0); the HUD monster pops in at 0.65,
//   talks and pops out at 0.65 (MonsterTalks); 0.65 s; the clip on the owner's AudioSource; and,
//   with markSeen, SetScreenSeen(letter) in the same frame.
// - The monster talks `talk` seconds; below 0 it talks the clip's length, or silentTalk without a clip.
// - The clip plays as the source's clip (Play::Clip; a skip that stops the source ends it) or as a
//   one-shot (Play::OneShot; Play::OneShotUnlessSkipped plays nothing once *skipped is set). No
//   clip or no AudioSource plays nothing and the steps go on.
// FirstVisitOpening: SpeakInstruction, then the clip's length (silentWait without a clip) plus
// extraWait, then open() unless *skipped is set. A skip is the owner's own handler's business (it
// sets its flag and opens play itself); the opening never waits for the skip, it only reads the flag
// at its two points. Callers that do more after the wait co_await it and go on.
// The routines belong to the owner that runs them, so `skipped` may point into the owner.
#pragma once

#include <functional>
#include <memory>

#include "engine/routine/routine.h"
#include "framework/Enums.h"

namespace eng {
class AudioClip;
class Component;
}  // namespace eng

namespace kits {

struct Instruction {
  enum class Play { Clip, OneShot, OneShotUnlessSkipped };

  ActiveLetter letter = ActiveLetter::alf;  // the screen marked seen
  std::shared_ptr<eng::AudioClip> clip;     // the spoken instruction; may be empty
  Play play = Play::Clip;
  float talk = -1;
  float silentTalk = 0;
  std::function<void()> atLead;
  double hold = 0;
  bool markSeen = true;
  const bool* skipped = nullptr;  // the owner's skip flag; none reads as never skipped
};

struct Opening {
  Instruction speak;
  double silentWait = 0;
  double extraWait = 0;
  std::function<void()> open;  // may be empty
};

// The HUD monster's instruction with the minigames' pop speeds (0.65 in and out) and no callback.
void MonsterTalks(float seconds);

eng::Routine SpeakInstruction(eng::Component& owner, Instruction i);
eng::Routine FirstVisitOpening(eng::Component& owner, Opening o);

}  // namespace kits
