// The tween property kind of audio: a source's volume (linear). Use it with
// tweens().to(source, kAudioVolume, 0.0f, 1.0f).
#pragma once

#include "engine/tween/tween.h"

namespace eng {

class AudioSource;

extern const TweenProperty<AudioSource, float> kAudioVolume;

}  // namespace eng
