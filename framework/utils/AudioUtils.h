// Audio volume fades as linear volume tweens; the source is not stopped.
#pragma once

#include <functional>

namespace eng {
class AudioSource;
}

namespace Vennrit::Utils {

class AudioUtils {
 public:
  static void FadeOutAudio(eng::AudioSource* audioSource, float speed, std::function<void()> callback);
  static void FadeInAudio(eng::AudioSource* audioSource, float speed, std::function<void()> callback);
};

}  // namespace Vennrit::Utils
