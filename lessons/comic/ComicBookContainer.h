// The comic book's story container, as far as the hub reaches it: the closing song.
#pragma once

#include "engine/scene/component.h"
#include "framework/screens/ScreenInterfaces.h"

namespace eng {
class AudioSource;
}

class ComicBookContainer : public eng::Component, public IComicSong {
  ENG_COMPONENT(ComicBookContainer, eng::Component)
 public:
  bool IsSongActive() override { return false; }
  eng::AudioSource* GetSongAudioSource() override { return nullptr; }
  void JumpToSongClip() override {}
};
