#include "minigames/kits/hooks/FirstVisitOpening.h"

#include "engine/audio/audio.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "framework/screens/MinigameHost.h"

namespace kits {
namespace {
bool Skipped(const Instruction& i) { return i.skipped && *i.skipped; }
}  // namespace

void MonsterTalks(float seconds) { MinigameHost().PlayMonsterInstruction(0.65f, seconds, 0.65f, nullptr); }

eng::Routine SpeakInstruction(eng::Component& owner, Instruction i) {
  co_await eng::Seconds{0.5};
  if (i.atLead) i.atLead();
  if (i.hold > 0) co_await eng::Seconds{i.hold};
  const float talk = i.talk >= 0 ? i.talk : i.clip ? i.clip->length() : i.silentTalk;
  MonsterTalks(talk);
  co_await eng::Seconds{0.65};
  eng::AudioSource* a = owner.object()->get_component<eng::AudioSource>();
  if (a && i.clip) {
    if (i.play == Instruction::Play::Clip) {
      a->set_clip(i.clip);
      a->play();
    } else if (i.play == Instruction::Play::OneShot || !Skipped(i)) {
      a->play_one_shot(i.clip);
    }
  }
  if (i.markSeen) MinigameHost().SetScreenSeen(i.letter);
}

eng::Routine FirstVisitOpening(eng::Component& owner, Opening o) {
  co_await SpeakInstruction(owner, o.speak);
  co_await eng::Seconds{(o.speak.clip ? o.speak.clip->length() : o.silentWait) + o.extraWait};
  if (o.open && !Skipped(o.speak)) o.open();
}

}  // namespace kits
