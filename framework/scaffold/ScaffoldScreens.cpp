#include "framework/scaffold/ScaffoldScreens.h"

#include "engine/core/log.h"
#include "engine/data/field_binder.h"
#include "engine/render/camera.h"
#include "framework/AnalyticsController.h"
#include "framework/GlobalManager.h"
#include "framework/RuntimePrefsController.h"

void ScaffoldScreen::describe(eng::FieldBinder& b) { b.field("kind", kind); }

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
  g->EnableChest(eng::Camera::main(), 100, 10);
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
  }
}

void ScaffoldLetterButton::describe(eng::FieldBinder& b) { b.field("letter", letter); }

void ScaffoldLetterButton::Select() {
  GlobalManager* g = GlobalManager::Instance();
  if (!g || g->popUpActiveInScreen) return;
  if (RuntimePrefsController* p = GlobalManager::Prefs()) p->activeLetter = letter;
  g->EndSession(true);
  g->OnGameCompleted(true, true);
}
