/*
 * Adds six component classes to the registry for scene data: those of the comic book, the timed
 * page story and the letter scene's camera fit.
 */
#include "lessons/comic/Register.h"

#include "engine/scene/registry.h"
#include "lessons/comic/ComicBookCamera.h"
#include "lessons/comic/ComicBookContainer.h"
#include "lessons/comic/ComicBookInstance.h"
#include "lessons/comic/ComicClip.h"
#include "lessons/comic/LetterClipManager.h"
#include "lessons/comic/PageManager.h"

void register_comic_lesson(eng::Registry& r) {
  r.add<ComicBookContainer>();
  r.add<ComicBookInstance>();
  r.add<ComicClip>();
  r.add<ComicBookCamera>();
  r.add<PageManager>();
  r.add<LetterClipManager>();
}
