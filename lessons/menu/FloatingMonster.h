// The map's narrating monster: one spoken instruction per island (0 to 4) and one for the first-run
// tour (5), with the talking sequence while the clip's length runs.
// - StartTalking(id, cb): the clip plays on this object's own source, the body switches to
//   talkingSequence; after the clip's length it switches to floatSequence and cb runs (when given).
//   A second StartTalking replaces the sound at once; each call's timer still runs to its own end.
// - StopTalking only stops the sound: the sequence and the callback keep their plan.
// - An id without a clip is logged once, plays nothing, and cb runs on the next frame, so a flow
//   that waits for it never hangs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng
class GafClip;

class FloatingMonster : public eng::Component {
  ENG_COMPONENT(FloatingMonster, eng::Component)
 public:
  std::vector<std::shared_ptr<eng::AudioClip>> instructions;
  eng::Handle<GafClip> monsterClip;  // the body clip
  std::string talkingSequence = "FloatTalk";
  std::string floatSequence = "Float";
  eng::Handle<eng::AudioSource> audioSource;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;

  void StartTalking(int islandId, std::function<void()> callback);
  void StopTalking();

 private:
  eng::Routine TalkFor(float seconds, std::function<void()> callback);
};
