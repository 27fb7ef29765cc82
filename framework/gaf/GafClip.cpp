/*
 * Drives a vector animation player and the sounds that go with it. on_create finds the player,
 * audio source and comic panel and subscribes to the player's stopped event. Playback starts
 * automatically, after a delay or from a tap, and every stopped event arrives in OnClipStopped,
 * which either replays a counted clip or reports completion. The replay shares OnGafClipClicked
 * with taps, so it also advances the tap sound and applies onClickSequence.
 */
#include "framework/gaf/GafClip.h"

#include "engine/physics/collider.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "framework/utils/AudioUtils.h"

void GafClip::describe(eng::FieldBinder& b) {
  b.field("automaticallyPlay", automaticallyPlay);
  b.field("loop", loop);
  b.field("numberOfLoops", numberOfLoops);
  b.field("playAfterDelay", playAfterDelay);
  b.field("playDelay", playDelay);
  b.field("clickable", clickable);
  b.field("sfxOptions", sfxOptions);
  b.field("clipIndex", clipIndex);
  b.field("onClipCompleted", onClipCompleted);
  b.field("animationPlaying", animationPlaying);
  b.field("movieClip", movieClip);
  b.field("onClickSequence", onClickSequence);
  b.field("completedLoops", completedLoops);
  b.field("isSongClip", isSongClip);
  b.field("delayedSequence", delayedSequence);
  b.field("breakCallBackloop", breakCallBackloop);
}

void GafClip::reflect(eng::ClassBuilder<GafClip>& b) {
  b.method("PlayDelayed", &GafClip::PlayDelayed)
      .method("OnGafClipClicked", &GafClip::OnGafClipClicked)
      .method("StopGafClip", &GafClip::StopGafClip)
      .method("FadeOutAudios", &GafClip::FadeOutAudios);
}

void GafClip::on_create() {
  if (!movieClip.get()) movieClip = eng::Handle<eng::VectorAnimationPlayer>(object()->get_component<eng::VectorAnimationPlayer>());
  eng::VectorAnimationPlayer* p = movieClip.get();
  if (p) {
    // A counted clip plays once per pass and is replayed from the completion below.
    p->set_wrap(loop && numberOfLoops == -1 ? eng::VectorAnimationPlayer::kLoop : eng::VectorAnimationPlayer::kOnce);
    p->set_play_automatically(automaticallyPlay);
    // A player created before this component has already applied its own setting: the wrapper's wins.
    if (p->created()) {
      if (automaticallyPlay) p->play();
      else p->stop();
    }
    p->stopped.add(this, [this] { OnClipStopped(); });
  }
  animationPlaying = automaticallyPlay;
  audioSource = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
  comicClip = object()->get_component_in_parent<IClipTurn>(true);
}

void GafClip::OnClipStopped() {
  // numberOfLoops counts the replays after the first pass. With 2, the stops find completedLoops
  // at 0, 1 and 2: the first two replay and the third completes, giving three passes. The count is
  // not reset afterwards, so a later tap plays one pass and completes again.
  if (numberOfLoops != -1 && completedLoops < static_cast<float>(numberOfLoops)) {
    completedLoops += 1;
    OnGafClipClicked();
    return;
  }
  onClipCompleted.invoke();
  if (isSongClip)
    if (eng::Collider* c = object()->get_component<eng::Collider>()) c->set_enabled(true);
  // The callback is kept after the call, so it runs again on later completions until another one
  // replaces it.
  if (comicClipCallback) comicClipCallback(isSongClip);
}

void GafClip::on_pointer_tap() {
  if (!clickable) return;
  IClipTurn* c = comicClip.get();
  // A clip on a comic panel answers taps only on that panel's turn; a clip without a panel answers
  // at any time.
  if (!c || c->IsMyTurn()) OnGafClipClicked();
}

void GafClip::SetActiveSeqeunce(const std::string& sequence, bool loopIt) {
  eng::VectorAnimationPlayer* p = movieClip.get();
  if (!p) return;
  p->set_wrap(loopIt ? eng::VectorAnimationPlayer::kLoop : eng::VectorAnimationPlayer::kOnce);
  p->set_sequence(sequence, true);
}

void GafClip::PlayDelayedClip(std::function<void(bool)> callback) {
  // Without playAfterDelay the callback is dropped along with the playback. PlayWithDelay does not
  // look at this flag.
  if (!playAfterDelay) return;
  invoke("PlayDelayed", playDelay);
  comicClipCallback = std::move(callback);
}

void GafClip::PlayWithDelay(bool songClip, std::function<void(bool)> callback) {
  invoke("PlayDelayed", playDelay);
  if (songClip) {
    isSongClip = true;
    // The collider goes off before the delay has run out, so a song cannot be tapped while it
    // waits or plays. OnClipStopped turns it back on at completion.
    if (eng::Collider* c = object()->get_component<eng::Collider>()) c->set_enabled(false);
  }
  comicClipCallback = std::move(callback);
}

void GafClip::PlayDelayed() {
  animationPlaying = true;
  if (eng::VectorAnimationPlayer* p = movieClip.get()) p->play();
}

void GafClip::OnGafClipClicked() {
  eng::VectorAnimationPlayer* p = movieClip.get();
  // A tap during playback is ignored rather than restarting the clip. Counted replays pass through
  // here too, so they need the player to report that it is not playing by the time stopped fires.
  if (!p || p->is_playing()) return;
  eng::AudioSource* src = audioSource.get();
  if (src && !sfxOptions.empty()) {
    // The index starts at -1, so the first tap takes sound 0. With three sounds, index 2 gives 3
    // >= 3 and wraps to 0.
    clipIndex = clipIndex + 1 >= static_cast<int>(sfxOptions.size()) ? 0 : clipIndex + 1;
    src->set_clip(sfxOptions[static_cast<size_t>(clipIndex)]);
  }
  if (!onClickSequence.empty()) p->set_sequence(onClickSequence, false);
  p->stop();
  p->play();
  if (src) src->play();
}

std::vector<eng::AudioSource*> GafClip::Audios() {
  // A flag marks the search as done, so an object with no sources is not searched again. Sources
  // added after the first call are not picked up, and handles that no longer resolve are skipped
  // below.
  if (!audios_cached_) {
    audios_cached_ = true;
    for (eng::AudioSource* s : object()->get_components<eng::AudioSource>()) audios.emplace_back(s);
  }
  std::vector<eng::AudioSource*> out;
  for (auto& h : audios)
    if (eng::AudioSource* s = h.get()) out.push_back(s);
  return out;
}

void GafClip::StopGafClip() {
  if (eng::VectorAnimationPlayer* p = movieClip.get()) p->stop();
  for (eng::AudioSource* s : Audios()) s->stop();
}

void GafClip::FadeOutAudios() {
  for (eng::AudioSource* s : Audios()) Vennrit::Utils::AudioUtils::FadeOutAudio(s, 1.0f, nullptr);
}

void GafClip::FadeOutAudioSource(eng::AudioSource* source, float speed, std::function<void()> callback) {
  Vennrit::Utils::AudioUtils::FadeOutAudio(source, speed, std::move(callback));
}
