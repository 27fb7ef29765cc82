/*
 * Loads the letter's story on demand and passes the screen's requests on to it. The first frame,
 * the song check, the jump and the restart go through LoadStory, so whichever comes first triggers
 * the load. The story is held by handle, and each method has an answer for when there is none.
 */
#include "lessons/comic/ComicBookContainer.h"

#include "engine/audio/audio.h"
#include "engine/scene/field_binder.h"
#include "lessons/LessonContent.h"

void ComicBookContainer::describe(eng::FieldBinder& b) {
  b.field("prePath", prePath);
  b.field("postPath", postPath);
  b.field("comicBook", comicBook);
}

void ComicBookContainer::reflect(eng::ClassBuilder<ComicBookContainer>& b) {
  b.method("JumpToSongClip", &ComicBookContainer::JumpToSongClip).method("RestartStory", &ComicBookContainer::RestartStory);
}

ComicBookInstance* ComicBookContainer::LoadStory() {
  if (ComicBookInstance* c = comicBook.get()) return c;
  // One attempt only: after a failure, later calls return null without loading or logging again.
  if (tried_) return nullptr;
  tried_ = true;
  const std::string path = prePath + lessons::LetterFolder(lessons::LessonLetter()) + postPath;
  eng::Object* o = lessons::LoadLetterResource(transform(), path);
  if (!o) return nullptr;
  ComicBookInstance* c = o->get_component_in_children<ComicBookInstance>(true);
  if (!c) {
    eng::log_error("Resource " + path + " has no ComicBookInstance", path);
    return nullptr;
  }
  c->transform().set_position({0, 0, 0});
  comicBook = eng::Handle<ComicBookInstance>(c);
  return c;
}

void ComicBookContainer::on_first_frame() { LoadStory(); }

bool ComicBookContainer::IsSongActive() {
  ComicBookInstance* c = LoadStory();
  // With 5 panels the song is index 4, so 4 (playing) and 5 (story ended) both count as active.
  return !c || c->currentClipId >= c->PanelCount() - 1;
}

eng::AudioSource* ComicBookContainer::GetSongAudioSource() {
  ComicBookInstance* c = comicBook.get();
  // In an empty story this asks for panel -1, which Panel answers with null.
  ComicClip* song = c ? c->Panel(c->PanelCount() - 1) : nullptr;
  if (!song || song->autoPlayClips.empty()) return nullptr;
  GafClip* g = song->autoPlayClips.front().get();
  return g ? g->object()->get_component<eng::AudioSource>() : nullptr;
}

void ComicBookContainer::JumpToSongClip() {
  if (ComicBookInstance* c = LoadStory()) c->JumpToSongClip();
}

void ComicBookContainer::RestartStory() {
  if (ComicBookInstance* c = LoadStory()) c->RestartStory();
}
