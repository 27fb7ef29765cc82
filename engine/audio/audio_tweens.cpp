/*
 * Pairs a source's volume getter and setter so a tween can read and write the value.
 */
#include "engine/audio/audio_tweens.h"

#include "engine/audio/audio.h"

namespace eng {

const TweenProperty<AudioSource, float> kAudioVolume{
    [](AudioSource& s) { return s.volume(); }, [](AudioSource& s, float v) { s.set_volume(v); }};

}  // namespace eng
