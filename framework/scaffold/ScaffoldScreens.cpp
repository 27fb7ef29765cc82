#include "framework/scaffold/ScaffoldScreens.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/ui/canvas.h"
#include "framework/AnalyticsController.h"
#include "framework/GlobalManager.h"
#include "framework/RuntimePrefsController.h"

void ScaffoldScreen::describe(eng::FieldBinder& b) {
  b.field("kind", kind);
  b.field("button", button);
}

namespace {
ActiveLetter active_letter() {
  RuntimePrefsController* p = GlobalManager::Prefs();
  return p ? p->activeLetter : ActiveLetter::alf;
}
}  // namespace

void ScaffoldScreen::on_first_frame() {
  GlobalManager* g = GlobalManager::Instance();
  if (!g) return;
  if (kind == ScaffoldKind::Reward) {
    RuntimePrefsController* p = GlobalManager::Prefs();
    if (p && p->HatchEgg()) {
      g->CheckIslandCompletion();
      p->SetHatchEgg(false);
    }
    return;
  }
  if (kind == ScaffoldKind::Minigame) {
    eng::Handle<ScaffoldScreen> self(this);
    skipToken_ = g->OnTutorialSkipped.add(this, [self] {
      if (ScaffoldScreen* s = self.get()) s->OnPostTutorial();
    });
    subscribed_ = true;
  }
  g->EnableChest(eng::Camera::main(), 100, 10);
  if (kind != ScaffoldKind::Minigame) return;
  if (g->IsFirstRun(active_letter())) {
    eng::Handle<ScaffoldScreen> self(this);
    g->PlayMonsterInstruction(0.5f, kInstructionSeconds, 0.5f, [self] {
      if (ScaffoldScreen* s = self.get()) s->OnPostTutorial();
    });
  } else {
    playAllowed_ = true;
  }
}

void ScaffoldScreen::on_disable() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (GlobalManager* g = GlobalManager::Instance()) g->OnTutorialSkipped.remove(skipToken_);
}

void ScaffoldScreen::OnPostTutorial() {
  // The skip and the instruction's own end both arrive here; the first one counts.
  if (playAllowed_) return;
  playAllowed_ = true;
  if (GlobalManager* g = GlobalManager::Instance()) g->SetScreenSeen(active_letter());
}

eng::Routine ScaffoldScreen::Finish() {
  eng::Vec2 start{};
  eng::Camera* cam = eng::Camera::main();
  if (eng::Object* b = button.get(); b && cam) {
    if (auto px = eng::screen_center(*b)) start = cam->screen_to_world({px->x, px->y, 0}).xy();
  }
  if (GlobalManager* g = GlobalManager::Instance()) g->CollectToChest(start, kTrailSeconds);
  co_await eng::Seconds{kTrailSeconds};
  if (GlobalManager* g = GlobalManager::Instance()) g->ShowEndScreen(true, true, false, true);
}

void ScaffoldScreen::Done() {
  GlobalManager* g = GlobalManager::Instance();
  if (!g || done_) return;
  switch (kind) {
    case ScaffoldKind::ComicBook: {
      done_ = true;
      RuntimePrefsController* p = GlobalManager::Prefs();
      g->SetGameCompleted(p ? p->activeLetter : ActiveLetter::alf);
      g->SetNextButton(true);
      break;
    }
    case ScaffoldKind::Reward:
      done_ = true;
      g->HomeButtonClickedFromRewardScreen();
      break;
    case ScaffoldKind::Lesson:
      done_ = true;
      g->ShowEndScreen(true, false, false, true);
      break;
    case ScaffoldKind::Minigame:
      // Play waits for the instruction.
      if (!playAllowed_ || g->tutorialPlaying) return;
      done_ = true;
      start_routine(Finish());
      break;
  }
}
