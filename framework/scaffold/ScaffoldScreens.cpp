/*
 * Plays the hub's screen protocol for four kinds of screen. on_first_frame does the entry part by
 * kind, and Done ends the screen through the hub once, guarded by done_. For a minigame,
 * playAllowed_ links the two: it is set at once on a repeat visit or through OnPostTutorial on a
 * first one, and Done does nothing until then.
 */
#include "framework/scaffold/ScaffoldScreens.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/ui/canvas.h"
#include "framework/AnalyticsController.h"
#include "framework/screens/LessonHost.h"

void ScaffoldScreen::describe(eng::FieldBinder& b) {
  b.field("kind", kind);
  b.field("button", button);
}

void ScaffoldScreen::on_first_frame() {
  ILessonHost& g = LessonHost();
  if (kind == ScaffoldKind::Reward) {
    if (g.GetHatchEgg()) {
      g.CheckIslandCompletion();
      // Cleared after the check, so one waiting egg leads to one completion check.
      g.SetHatchEgg(false);
    }
    return;
  }
  if (kind == ScaffoldKind::Minigame) {
    // Joined before the instruction starts, so a skip during it is caught; on_disable leaves the
    // event again.
    skip_.join(this, [this] { OnPostTutorial(); });
  }
  g.EnableChest(eng::Camera::main(), 100, 10);
  if (kind != ScaffoldKind::Minigame) return;
  if (g.IsFirstRun(g.GetActiveLetter())) {
    eng::Handle<ScaffoldScreen> self(this);
    g.PlayMonsterInstruction(0.5f, kInstructionSeconds, 0.5f, [self] {
      if (ScaffoldScreen* s = self.get()) s->OnPostTutorial();
    });
  } else {
    playAllowed_ = true;
  }
}

void ScaffoldScreen::on_disable() {
  skip_.leave();
}

void ScaffoldScreen::OnPostTutorial() {
  // The skip and the instruction's own end both arrive here; the first one counts.
  if (playAllowed_) return;
  playAllowed_ = true;
  IMinigameHost& g = LessonHost();
  g.SetScreenSeen(g.GetActiveLetter());
}

eng::Routine ScaffoldScreen::Finish() {
  // Stays at (0, 0) when the button, the camera or the button's screen centre is missing; the
  // trail is still sent.
  eng::Vec2 start{};
  eng::Camera* cam = eng::Camera::main();
  if (eng::Object* b = button.get(); b && cam) {
    if (auto px = eng::screen_center(*b)) start = cam->screen_to_world({px->x, px->y, 0}).xy();
  }
  LessonHost().CollectToChest(start, kTrailSeconds);
  co_await eng::Seconds{kTrailSeconds};
  LessonHost().ShowEndScreen(true, true, false, true);
}

void ScaffoldScreen::Done() {
  if (done_) return;
  ILessonHost& g = LessonHost();
  switch (kind) {
    case ScaffoldKind::ComicBook:
      done_ = true;
      g.SetGameCompleted(g.GetActiveLetter());
      g.SetNextButton(true);
      break;
    case ScaffoldKind::Reward:
      done_ = true;
      g.HomeButtonClickedFromRewardScreen();
      break;
    case ScaffoldKind::Lesson:
      done_ = true;
      g.ShowEndScreen(true, false, false, true);
      break;
    case ScaffoldKind::Minigame:
      // Play waits for the instruction.
      if (!playAllowed_ || g.IsTutorialPlaying()) return;
      // Set before the routine starts, so presses during the 1.5 s trail do not send a second one.
      done_ = true;
      start_routine(Finish());
      break;
  }
}
