/*
 * Splits a first visit into two routines: Course speaks the instruction step by step, while
 * FirstVisitOpening waits for whichever signal comes first, told or skip. VoicedInstruction leaves
 * the timing to SpokenInstruction and only fills in its request.
 */
#include "minigames/kits/hooks/FirstVisitOpening.h"

#include "engine/audio/audio.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "framework/screens/MinigameHost.h"
#include "framework/screens/SpokenInstruction.h"

namespace kits {
namespace {

// Opening is taken by value so that the routine owns it; the reference i stays valid across the
// waits.
eng::Routine Course(eng::Component& owner, Opening o) {
  const Instruction& i = o.speak;
  co_await eng::Seconds{0.5};
  if (i.atLead) i.atLead();
  if (i.hold > 0) co_await eng::Seconds{i.hold};
  // A talk of 0 is kept as 0 s; only a negative one falls back, so -1 with a 3 s clip talks for 3
  // s.
  MinigameHost().PlayMonsterInstruction(0.65f, i.talk >= 0 ? i.talk : i.clip ? i.clip->length() : i.silentTalk, 0.65f,
                                        nullptr);
  co_await eng::Seconds{0.65};
  eng::AudioSource* a = owner.object()->get_component<eng::AudioSource>();
  if (a && i.clip) {
    if (i.play == Instruction::Play::Clip) {
      a->set_clip(i.clip);
      a->play();
    } else if (i.play == Instruction::Play::OneShot || !o.skip.raised()) {
      a->play_one_shot(i.clip);
    }
  }
  if (i.seen == Instruction::Seen::WithClip) MinigameHost().SetScreenSeen(i.letter);
  if (o.rest) co_await o.rest();
  else co_await eng::Seconds{(i.clip ? i.clip->length() : o.silentWait) + o.extraWait};
  if (i.seen == Instruction::Seen::AtEnd) MinigameHost().SetScreenSeen(i.letter);
  o.told.raise();
}

}  // namespace

eng::Routine FirstVisitOpening(eng::Component& owner, Opening o) {
  // Both signals are copied before o is moved into Course, since the wait below still needs them.
  const eng::Signal told = o.told, skip = o.skip;
  owner.start_routine(Course(owner, std::move(o)));
  co_await eng::FirstOf{told, skip};
}

eng::Routine VoicedInstruction(const eng::Component& owner, eng::Handle<eng::AudioSource> voice, eng::Signal skip,
                               float voiceDelay) {
  eng::AudioSource* v = voice.get();
  MonsterInstruction spoken{.pop = 1, .voice = voice, .clip = v ? v->clip() : nullptr, .voiceDelay = voiceDelay, .skip = skip};
  co_await SpokenInstruction(owner, std::move(spoken));
}

}  // namespace kits
