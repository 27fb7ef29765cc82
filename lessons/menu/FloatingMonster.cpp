/*
 * Plays an instruction clip and shows the talking sequence for as long as the clip lasts.
 * StartTalking starts sound and animation, then leaves the end to TalkFor, a timer that does not
 * watch the audio source. An unknown id takes the same route with a length of 0, so the callback
 * arrives the same way in both cases.
 */
#include "lessons/menu/FloatingMonster.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "framework/gaf/GafClip.h"

void FloatingMonster::describe(eng::FieldBinder& b) {
  b.field("instructions", instructions);
  b.field("monsterClip", monsterClip);
  b.field("talkingSequence", talkingSequence);
  b.field("floatSequence", floatSequence);
}

void FloatingMonster::on_create() {
  audioSource = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
}

void FloatingMonster::StartTalking(int islandId, std::function<void()> callback) {
  // The range is tested before the element is read; an empty slot inside the range also counts as
  // unknown.
  const bool known = islandId >= 0 && islandId < static_cast<int>(instructions.size()) && instructions[islandId];
  if (!known) {
    eng::log_warning_once("monster-talk:" + path() + ":" + std::to_string(islandId),
                          "Instruction not played: no clip for id " + std::to_string(islandId), path());
    start_routine(TalkFor(0.0f, std::move(callback)));
    return;
  }
  const std::shared_ptr<eng::AudioClip>& clip = instructions[islandId];
  if (eng::AudioSource* s = audioSource.get()) {
    s->set_clip(clip);
    s->play();
  }
  if (GafClip* c = monsterClip.get()) c->SetActiveSeqeunce(talkingSequence, true);
  start_routine(TalkFor(clip->length(), std::move(callback)));
}

// The callback is taken by value, so the routine keeps its own copy across the wait.
eng::Routine FloatingMonster::TalkFor(float seconds, std::function<void()> callback) {
  co_await eng::Seconds{seconds};
  // Zero seconds means that nothing was played, so the body keeps the sequence it had.
  if (seconds > 0)
    if (GafClip* c = monsterClip.get()) c->SetActiveSeqeunce(floatSequence, true);
  if (callback) callback();
}

void FloatingMonster::StopTalking() {
  if (eng::AudioSource* s = audioSource.get()) s->stop();
}
