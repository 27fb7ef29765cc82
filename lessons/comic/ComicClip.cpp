/*
 * Starts, stops and fades a panel's two lists of animations together, skipping empty handles, and
 * plays the voice found on the same object. The animations receive a callback through which they
 * can give up the panel's turn, and the voice's length tells the story how long to stay.
 */
#include "lessons/comic/ComicClip.h"

#include "engine/scene/object.h"

void ComicClip::describe(eng::FieldBinder& b) {
  b.field("autoPlayAfterDelay", autoPlayAfterDelay);
  b.field("autoPlayClips", autoPlayClips);
  b.field("isMyTurn", isMyTurn);
  b.field("isFirstComicClip", isFirstComicClip);
}

void ComicClip::reflect(eng::ClassBuilder<ComicClip>& b) {
  b.method("ForceStopClip", &ComicClip::ForceStopClip).method("FadeOutAudioClips", &ComicClip::FadeOutAudioClips);
}

void ComicClip::on_create() { audioSource = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>()); }

void ComicClip::PlayComicClip(bool isSongClip) {
  if (eng::AudioSource* s = audioSource.get()) s->play();
  // The animations may call back after the panel is gone, so the callback holds a handle and then
  // does nothing.
  eng::Handle<ComicClip> self(this);
  auto turn = [self](bool state) {
    if (ComicClip* c = self.get()) c->SetMyTurn(state);
  };
  for (auto& h : autoPlayAfterDelay)
    if (GafClip* g = h.get()) g->PlayDelayedClip(turn);
  for (auto& h : autoPlayClips)
    if (GafClip* g = h.get()) g->PlayWithDelay(isSongClip, turn);
}

void ComicClip::ForceStopClip() {
  for (auto* list : {&autoPlayClips, &autoPlayAfterDelay})
    for (auto& h : *list)
      if (GafClip* g = h.get()) g->StopGafClip();
}

void ComicClip::FadeOutAudioClips() {
  for (auto* list : {&autoPlayClips, &autoPlayAfterDelay})
    for (auto& h : *list)
      if (GafClip* g = h.get()) g->FadeOutAudios();
}

float ComicClip::GetMainClipLength() const {
  eng::AudioSource* s = audioSource.get();
  return s && s->clip() ? s->clip()->length() : 0.0f;
}

// Can only take the turn away: true is ignored, and so is false once isFirstComicClip is set,
// which the story does when it plays a panel.
void ComicClip::SetMyTurn(bool state) {
  if (!state && !isFirstComicClip) isMyTurn = false;
}
