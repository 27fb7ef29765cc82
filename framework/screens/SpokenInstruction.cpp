/*
 * Gives the screen's voice its clip, has the host's monster talk for the clip's length, and
 * finishes on the monster's callback or the skip.
 */
#include "framework/screens/SpokenInstruction.h"

#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "framework/screens/MinigameHost.h"

eng::Routine SpokenInstruction(const eng::Component& owner, MonsterInstruction i) {
  if (eng::AudioSource* v = i.voice.get(); v && i.clip) {
    v->set_clip(i.clip);
    if (i.voiceDelay > 0) v->play_delayed(i.voiceDelay);
    else v->play();
  } else if (i.clip) {
    eng::log_warning_once("instruction-voice:" + owner.path(), "No audio source for the instruction: it is talked in silence",
                          owner.path());
  }
  eng::Signal told;
  // The lambda raises its own copy of told; the wait below sees it because copies share one state.
  MinigameHost().PlayMonsterInstruction(i.pop, i.clip ? i.clip->length() : 0.0f, i.pop, [told]() mutable { told.raise(); });
  co_await eng::FirstOf{told, i.skip};
}
