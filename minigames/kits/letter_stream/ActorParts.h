// What the letter-sequence actors share: an inclusive frame range of their vector clip, the clip
// whose frames they set themselves, their one-shot sounds and the eased swim off at the end.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/vector_player.h"
#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "framework/gaf/Shared_AnimationPlayer.h"

// An inclusive frame range, as the frame-range player reads it.
using ActorFrameRange = Shared_AnimationPlayer::SubClip;

// (frm - start) / ((end - start) x 0.5): 0 at the range's first frame, 2 at its last. A range of one
// frame is at its end.
inline float HalfRangeParam(uint32_t frm, const ActorFrameRange& r) {
  const float half = (static_cast<float>(r.endFrame) - static_cast<float>(r.startFrame)) * 0.5f;
  if (half <= 0.0f) return 2.0f;
  return (static_cast<float>(frm) - static_cast<float>(r.startFrame)) / half;
}

// The actor steps the frames: the player's own clock must not.
inline void TakeOverClip(eng::VectorAnimationPlayer* p) {
  if (!p) return;
  p->set_play_automatically(false);
  p->stop();
}

inline void ShowFrame(eng::VectorAnimationPlayer* p, uint32_t f) {
  if (p) p->set_frame(static_cast<int>(f));
}

inline void PlayOnceOn(const eng::Object& o, const std::shared_ptr<eng::AudioClip>& c) {
  if (!c) return;
  if (eng::AudioSource* a = o.get_component<eng::AudioSource>()) a->play_one_shot(c);
}

inline void PlayAnyOn(const eng::Object& o, const std::vector<std::shared_ptr<eng::AudioClip>>& clips) {
  if (clips.empty()) return;
  PlayOnceOn(o, clips[static_cast<size_t>(eng::random().range_int(0, static_cast<int>(clips.size())))]);
}

// The frame timer: adds this frame's time; true (and one period taken off) when a frame is due.
inline bool FrameDue(float& deltaTimeTotal, float playFrameEach, float dt) {
  deltaTimeTotal += dt;
  if (deltaTimeTotal <= playFrameEach) return false;
  deltaTimeTotal -= playFrameEach;
  return true;
}

// The 4 s swim off: twice-eased progress of the time since it began.
inline float SwimProgress(float elapsed) {
  return eng::smooth_step(0.0f, 1.0f, eng::smooth_step(0.0f, 1.0f, std::min(1.0f, elapsed * 0.25f)));
}
