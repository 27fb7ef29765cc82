// The story of one letter: its panels in order (the last is the song) and the camera that flies from
// panel to panel, zooming out between panels and in on the one that plays.
//
// Two size tweens overlap on every move after the first (the zoom-out still runs when the zoom-in
// starts 0.4 s later): the later started wins each frame, so the zoom-in decides.
// Our choice: a story without panels counts as ended on its first frame (completed, Next shown);
// RestartStory stops the story's routines first, so the old timeline cannot run beside the new one.
#pragma once

#include <functional>
#include <vector>

#include "engine/render/camera.h"
#include "engine/routine/routine.h"
#include "framework/bases/LevelManager.h"
#include "lessons/comic/ComicClip.h"

class ComicBookInstance : public Vennrit::LevelManager {
  ENG_COMPONENT(ComicBookInstance, Vennrit::LevelManager)
 public:
  std::vector<eng::Handle<ComicClip>> comicClips;
  float cameraMoveSpeed = 2.0f;
  float pageDelay = 2.5f;
  eng::Handle<eng::Camera> comicCamera;
  int currentClipId = -1;
  float cameraWideOrthoSize = 4.46f;
  float cameraFocusZoom = 1.5f;
  float cameraZoomOutValue = 3.0f;
  bool autoPlay = true;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  void FixScreenRatio() override;

  eng::Routine LoadFirstPage(std::function<void()> callback);
  eng::Routine LoadNextPage(std::function<void()> callback, float delay);
  void OnPageCompleted();
  void JumpToSongClip();
  void RestartStory();
  int GetCurrentActiveClip() const { return currentClipId; }
  int PanelCount() const { return static_cast<int>(comicClips.size()); }
  ComicClip* Panel(int i) const;

  static void reflect(eng::ClassBuilder<ComicBookInstance>& b);

 private:
  void FocusCamera(const ComicClip& panel, float delay);
  void ZoomTo(float size);
  std::function<void()> Completed();
};
