// The first-visit opening of a minigame, written once: the kits' and games' managers start it when
// MinigameHost().IsFirstRun(letter) says the screen's instruction is due, and open play in the code
// after its co_await. FirstVisitOpening is the opening whose monster talks without a callback;
// VoicedInstruction the one that ends with the monster's callback (SpokenInstruction,
// framework/screens/SpokenInstruction.h, which the lesson screens share).
//
// The instruction's course, a routine of the owner's own that runs to its end whatever the skip does:
//   0.5 s; atLead (when set); hold more seconds (when above 0); the HUD monster pops in at 0.65,
//   talks and pops out at 0.65, with no callback; 0.65 s; the clip on the owner's AudioSource, and
//   SetScreenSeen(letter) in the same frame (Seen::WithClip); then `rest` when set, else the clip's
//   length (silentWait without a clip) plus extraWait; SetScreenSeen(letter) there with Seen::AtEnd.
// - The monster talks `talk` seconds; below 0 it talks the clip's length, or silentTalk without a clip.
// - The clip plays as the source's clip (Play::Clip) or as a one-shot (Play::OneShot;
//   Play::OneShotUnlessSkipped plays nothing once the skip is raised). No clip or no AudioSource
//   plays nothing and the steps go on.
// FirstVisitOpening ends at the course's end or at the skip, whichever comes first, so play opens
// once: at the skip, or when the instruction is over. The skip is the owner's
// (SkipSubscription::signal()): its handler stops the clip and raises it, and opens nothing itself.
// `told` is raised at the course's end, skip or not, for steps that keep the instruction's time.
// VoicedInstruction: the owner's instruction source plays its own clip voiceDelay seconds in (at
// once when 0) while the monster talks the clip's length (0 without one), popping in and out at
// speed 1; it ends at the monster's callback or at the skip, whichever comes first.
// The routines belong to the owner that runs them; `rest` runs as a child of the course.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/handle.h"
#include "engine/routine/routine.h"
#include "framework/Enums.h"

namespace eng {
class AudioClip;
class AudioSource;
class Component;
}  // namespace eng

namespace kits {

struct Instruction {
  enum class Play { Clip, OneShot, OneShotUnlessSkipped };
  enum class Seen { WithClip, AtEnd, Never };

  ActiveLetter letter = ActiveLetter::alf;  // the screen marked seen
  std::shared_ptr<eng::AudioClip> clip;     // the spoken instruction; may be empty
  Play play = Play::Clip;
  float talk = -1;
  float silentTalk = 0;
  std::function<void()> atLead;
  double hold = 0;
  Seen seen = Seen::WithClip;
};

struct Opening {
  Instruction speak;
  double silentWait = 0;
  double extraWait = 0;
  std::function<eng::Routine()> rest;  // the course after the clip starts, in place of the wait
  eng::Signal skip;                    // the owner's skip
  eng::Signal told;                    // raised at the course's end
};

eng::Routine FirstVisitOpening(eng::Component& owner, Opening o);
eng::Routine VoicedInstruction(const eng::Component& owner, eng::Handle<eng::AudioSource> voice, eng::Signal skip,
                               float voiceDelay = 0);

}  // namespace kits
