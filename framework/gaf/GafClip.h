// Plays one vector animation clip with delays, counted loops, tap-to-replay with cycling tap sounds,
// and completion callbacks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/vector_player.h"
#include "engine/audio/audio.h"
#include "engine/scene/component.h"
#include "engine/scene/event_list.h"
#include "framework/screens/ScreenInterfaces.h"

class GafClip : public eng::Component {
  ENG_COMPONENT(GafClip, eng::Component)
 public:
  bool automaticallyPlay = false;
  bool loop = false;
  int numberOfLoops = -1;  // -1: uncounted
  bool playAfterDelay = false;
  float playDelay = 1.0f;
  bool clickable = true;
  std::vector<std::shared_ptr<eng::AudioClip>> sfxOptions;
  int clipIndex = -1;
  eng::EventList onClipCompleted;
  bool animationPlaying = false;
  eng::Handle<eng::AudioSource> audioSource;
  std::vector<eng::Handle<eng::AudioSource>> audios;
  eng::Handle<eng::VectorAnimationPlayer> movieClip;  // set in scene data, else the one on this object
  std::string onClickSequence;
  float completedLoops = 0;
  bool isSongClip = false;
  // The comic panel among its ancestors, when the clip is on one.
  eng::InterfaceHandle<IClipTurn> comicClip;
  std::function<void(bool)> comicClipCallback;
  // Scene settings kept for the data; the component does not use them.
  std::string delayedSequence;
  bool breakCallBackloop = false;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  bool wants_pointer() const override { return true; }
  void on_pointer_tap() override;

  void SetActiveSeqeunce(const std::string& sequence, bool loop);
  void PlayDelayedClip(std::function<void(bool)> callback);
  void PlayWithDelay(bool isSongClip, std::function<void(bool)> callback);
  void PlayDelayed();
  void OnGafClipClicked();
  void StopGafClip();
  void FadeOutAudios();
  void FadeOutAudioSource(eng::AudioSource* audioSource, float speed, std::function<void()> callback);

  static void reflect(eng::ClassBuilder<GafClip>& b);

 private:
  void OnClipStopped();
  std::vector<eng::AudioSource*> Audios();
  bool audios_cached_ = false;
};
