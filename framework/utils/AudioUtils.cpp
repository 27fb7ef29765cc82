/*
 * Both fades share one helper, which tweens the source's volume to 0 or to 1 and takes an optional
 * callback for the end.
 */
#include "framework/utils/AudioUtils.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_tweens.h"
#include "engine/tween/tween.h"

namespace Vennrit::Utils {

static void fade(eng::AudioSource* s, float to, float speed, std::function<void()> callback) {
  // Without a source the callback is not called either, so callers must not depend on it.
  if (!s) return;
  auto t = eng::tweens().to(*s, eng::kAudioVolume, to, speed).ease(eng::Ease::Linear);
  if (callback) t.on_complete(std::move(callback));
}

void AudioUtils::FadeOutAudio(eng::AudioSource* s, float speed, std::function<void()> cb) { fade(s, 0.0f, speed, std::move(cb)); }
void AudioUtils::FadeInAudio(eng::AudioSource* s, float speed, std::function<void()> cb) { fade(s, 1.0f, speed, std::move(cb)); }

}  // namespace Vennrit::Utils
