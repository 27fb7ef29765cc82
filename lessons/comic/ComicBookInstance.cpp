/*
 * Runs the story as a chain of timed routines: a page plays its panel, moves the camera, waits out
 * the voice and calls OnPageCompleted, which advances currentClipId and starts the next page.
 * currentClipId is the state they share: -1 before the first page, the panel's index while it
 * plays and PanelCount() after the end. Once it passes the last panel, the letter is reported as
 * completed and the Next button is switched on. Jumping and restarting set this index and replace
 * the running routine with a new one.
 */
#include "lessons/comic/ComicBookInstance.h"

#include "engine/render/render_tweens.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"
#include "framework/screens/LessonHost.h"
#include "framework/utils/CameraUtils.h"
#include "lessons/LessonContent.h"

using Vennrit::Utils::CameraUtils;

void ComicBookInstance::describe(eng::FieldBinder& b) {
  b.field("comicClips", comicClips);
  b.field("cameraMoveSpeed", cameraMoveSpeed);
  b.field("pageDelay", pageDelay);
  b.field("currentClipId", currentClipId);
  b.field("cameraWideOrthoSize", cameraWideOrthoSize);
  b.field("cameraFocusZoom", cameraFocusZoom);
  b.field("cameraZoomOutValue", cameraZoomOutValue);
  b.field("autoPlay", autoPlay);
}

void ComicBookInstance::reflect(eng::ClassBuilder<ComicBookInstance>& b) {
  b.method("OnPageCompleted", &ComicBookInstance::OnPageCompleted)
      .method("JumpToSongClip", &ComicBookInstance::JumpToSongClip)
      .method("RestartStory", &ComicBookInstance::RestartStory);
}

void ComicBookInstance::on_create() {
  LevelManager::on_create();
  comicCamera = eng::Handle<eng::Camera>(eng::Camera::main());
}

void ComicBookInstance::FixScreenRatio() {
  eng::Camera* cam = eng::Camera::main();
  if (cam && (CameraUtils::IsWideWidthScreen() || CameraUtils::IsWidestScreen())) cam->set_orthographic_size(cameraWideOrthoSize);
  if (CameraUtils::IsHD()) {
    cameraFocusZoom = 1.5f;
  } else if (CameraUtils::Is4By3Screen()) {
    cameraFocusZoom = 2.0f;
    cameraZoomOutValue = 2.5f;
  }
}

// Indices outside the list are normal here, -1 before the start and PanelCount() after the end,
// and give null.
ComicClip* ComicBookInstance::Panel(int i) const {
  return i >= 0 && i < PanelCount() ? comicClips[static_cast<size_t>(i)].get() : nullptr;
}

std::function<void()> ComicBookInstance::Completed() {
  // Captures a handle instead of this, so a callback that outlives the story does nothing.
  eng::Handle<ComicBookInstance> self(this);
  return [self] {
    if (ComicBookInstance* c = self.get()) c->OnPageCompleted();
  };
}

void ComicBookInstance::on_first_frame() {
  const ActiveLetter letter = lessons::LessonLetter();
  ILessonHost& g = LessonHost();
  g.SetScreenId(letter);
  g.StartSession();
  if (comicClips.empty()) {
    eng::log_warning_once("comic-empty:" + object()->path(), "Comic story without panels: completed at once", object()->path());
    // OnPageCompleted raises this to 0, which is not below a panel count of 0, so it goes straight
    // to the completion branch.
    currentClipId = -1;
    OnPageCompleted();
    return;
  }
  if (autoPlay) start_routine(LoadFirstPage(Completed()));
}

void ComicBookInstance::ZoomTo(float size) {
  if (eng::Camera* cam = comicCamera.get()) eng::tweens().to(*cam, eng::kCameraOrthographicSize, size, cameraMoveSpeed);
}

void ComicBookInstance::FocusCamera(const ComicClip& panel, float delay) {
  eng::Camera* cam = comicCamera.get();
  if (!cam) return;
  const eng::Vec3 p = panel.transform().position();
  auto t = eng::tweens().move(cam->transform(), {p.x, p.y, -10.0f}, cameraMoveSpeed).ease(eng::Ease::OutCubic);
  if (delay > 0) t.delay(delay);
}

eng::Routine ComicBookInstance::LoadFirstPage(std::function<void()> callback) {
  co_await eng::Seconds{0.4};
  currentClipId += 1;
  ComicClip* panel = Panel(currentClipId);
  if (!panel) co_return;
  panel->PlayComicClip(false);
  panel->isFirstComicClip = true;
  panel->isMyTurn = true;
  ZoomTo(cameraFocusZoom);
  FocusCamera(*panel, 0);
  const float wait = panel->GetMainClipLength() + pageDelay;
  co_await eng::Seconds{0.3};
  co_await eng::Seconds{wait};
  callback();
}

eng::Routine ComicBookInstance::LoadNextPage(std::function<void()> callback, float delay) {
  if (delay > 0) co_await eng::Seconds{delay};
  ComicClip* panel = Panel(currentClipId);
  if (!panel) co_return;
  const bool song = currentClipId == PanelCount() - 1;
  panel->PlayComicClip(song);
  // Set on whichever panel is played, not just the first: it makes ComicClip::SetMyTurn ignore a
  // later false.
  panel->isFirstComicClip = true;
  panel->isMyTurn = true;
  ZoomTo(cameraZoomOutValue);
  // The panel may be destroyed during the waits below, so it is looked up again through the handle
  // after them.
  const eng::Handle<ComicClip> held(panel);
  co_await eng::Seconds{0.1};
  if (ComicClip* p = held.get()) FocusCamera(*p, 0);
  co_await eng::Seconds{0.3};
  ZoomTo(cameraFocusZoom);
  panel = held.get();
  // With a 6 s voice and the default pageDelay of 2.5, an ordinary page waits 8.5 s here and the
  // song 6 s.
  const float wait = (panel ? panel->GetMainClipLength() : 0.0f) + (song ? 0.0f : pageDelay);
  if (wait > 0) co_await eng::Seconds{wait};
  callback();
}

void ComicBookInstance::OnPageCompleted() {
  currentClipId += 1;
  if (currentClipId < PanelCount()) {
    start_routine(LoadNextPage(Completed(), 0));
    return;
  }
  ILessonHost& g = LessonHost();
  g.SetGameCompleted(lessons::LessonLetter());
  g.SetNextButton(true);
}

void ComicBookInstance::JumpToSongClip() {
  if (currentClipId == -1) currentClipId = 0;
  // When the jump comes before the first frame, this keeps on_first_frame from starting the first
  // page as well.
  autoPlay = false;
  if (ComicClip* c = Panel(currentClipId)) c->ForceStopClip();
  currentClipId = PanelCount() - 1;
  // A page routine left running would still call OnPageCompleted and advance the index past the
  // song.
  stop_all_routines();
  start_routine(LoadNextPage(Completed(), 0));
}

void ComicBookInstance::RestartStory() {
  // Must come before the index is reset, as currentClipId still names the panel to stop.
  if (ComicClip* c = Panel(currentClipId)) c->ForceStopClip();
  autoPlay = false;
  currentClipId = -1;
  stop_all_routines();
  start_routine(LoadFirstPage(Completed()));
}
