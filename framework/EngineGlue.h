// The few engine calls the hub makes on objects it only knows by role: the state machine of an
// object, the skeletal animation of a monster, an audio source.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng {
class Object;
class AudioSource;
class AudioClip;
}  // namespace eng

namespace glue {
// Fires a trigger on the animation state machine of `o` (logs once when it has none).
void SetTrigger(eng::Object* o, const std::string& trigger);
void SetTrigger(eng::Object* o, uint32_t trigger_id);
// Plays `name` on track 0 of the first skeletal animation in `o`'s subtree.
void PlaySkeleton(eng::Object* o, const std::string& name, bool loop);
void StopAndPlay(eng::AudioSource* s);
bool IsPlaying(eng::AudioSource* s);
void PlayClip(eng::AudioSource* s, const std::shared_ptr<eng::AudioClip>& clip);
}  // namespace glue
