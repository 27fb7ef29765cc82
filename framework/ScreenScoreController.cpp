/*
 * Collects deductions while an activity runs, then subtracts them from the active screen's full
 * score, saves the result and starts afresh.
 */
#include "framework/ScreenScoreController.h"

#include <cmath>

#include "engine/core/math.h"
#include "framework/PermanentPrefsController.h"
#include "framework/screens/MinigameHost.h"

using PT = PermanentPrefsController::ProgressTracker;

void ScreenScoreController::ResetScores() {
  // These full scores repeat the field defaults in the header and the upper limits in SaveScore,
  // so change all three together.
  comicbookScore = 20;
  flashCardsScore = 10;
  game1Score = 20;
  tracingScore = 25;
  game2Score = 25;
  incorrectCounter = 0.0f;
}

void ScreenScoreController::SaveScore() {
  const SceneName screen = MinigameHost().GetActiveScene();
  const std::string letter = eng::Enum<ActiveLetter>::name(MinigameHost().GetActiveLetter());
  const int island = PT::GetIslandProgress();
  // The difference is truncated toward zero: 20 - 1.5 stores 18.
  auto value = [&](int score, int max) {
    // Deductions above the full score end at zero: 10 - 12.5 truncates to -2 and is stored as 0.
    return eng::clamp(static_cast<int>(std::trunc(static_cast<float>(score) - incorrectCounter)), 0, max);
  };
  switch (screen) {
    case SceneName::ComicBook: PT::SetComicbookScore(comicbookScore = value(comicbookScore, 20), letter, island); break;
    case SceneName::FlashCards: PT::SetFlashCardsScore(flashCardsScore = value(flashCardsScore, 10), letter, island); break;
    case SceneName::Game1: PT::SetGame1Score(game1Score = value(game1Score, 20), letter, island); break;
    case SceneName::Game2: PT::SetGame2Score(game2Score = value(game2Score, 25), letter, island); break;
    case SceneName::Tracing: PT::SetTracingScore(tracingScore = value(tracingScore, 25), letter, island); break;
    default: break;
  }
  // Runs for screens without a score too, so their deductions do not leak into the next activity.
  ResetScores();
}
