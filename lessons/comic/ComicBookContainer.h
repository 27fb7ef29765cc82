// The comic book's story container, as far as the hub reaches it: the closing song.
#pragma once

#include "engine/scene/component.h"

namespace eng {
class AudioSource;
}

class ComicBookContainer : public eng::Component {
  ENG_COMPONENT(ComicBookContainer, eng::Component)
 public:
  // The story has reached its last clip, the closing song.
  virtual bool IsSongActive() { return false; }
  virtual eng::AudioSource* GetSongAudioSource() { return nullptr; }
  virtual void JumpToSongClip() {}
};
