// The comic book screen: loads the active letter's story on its first frame and answers the hub's
// questions about the closing song.
//
// Our choice: when the letter's story is missing (its path logged once by the loader) the screen
// stays idle and the song counts as active, so the hub's Next and Home are never refused.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "framework/screens/ScreenInterfaces.h"
#include "lessons/comic/ComicBookInstance.h"

namespace eng {
class AudioSource;
}

class ComicBookContainer : public eng::Component, public IComicSong {
  ENG_COMPONENT(ComicBookContainer, eng::Component)
 public:
  std::string prePath = "Prefabs/ComicBook/Levels/";
  std::string postPath = "/ComicBookInstance";
  eng::Handle<ComicBookInstance> comicBook;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  bool IsSongActive() override;
  // The source on the song panel's first animation: the one playing the song.
  eng::AudioSource* GetSongAudioSource() override;
  void JumpToSongClip() override;
  void RestartStory();

  static void reflect(eng::ClassBuilder<ComicBookContainer>& b);

 private:
  ComicBookInstance* LoadStory();
  bool tried_ = false;
};
