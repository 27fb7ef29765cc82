// One panel of the comic book: its voice, the vector animations that start with it, and whether its
// animations take taps (from the moment the story plays it until the scene ends).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "framework/gaf/GafClip.h"
#include "framework/screens/ScreenInterfaces.h"

class ComicClip : public eng::Component, public IClipTurn {
  ENG_COMPONENT(ComicClip, eng::Component)
 public:
  std::vector<eng::Handle<GafClip>> autoPlayAfterDelay;
  // For the song panel the first one is on the object that carries the song's audio source.
  std::vector<eng::Handle<GafClip>> autoPlayClips;
  eng::Handle<eng::AudioSource> audioSource;  // the voice, found on creation
  bool isMyTurn = false;
  bool isFirstComicClip = false;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;

  void PlayComicClip(bool isSongClip);
  void ForceStopClip();
  void FadeOutAudioClips();
  // The voice's length; 0 without a voice.
  float GetMainClipLength() const;
  void SetMyTurn(bool state);
  bool IsMyTurn() override { return isMyTurn; }

  static void reflect(eng::ClassBuilder<ComicClip>& b);
};
