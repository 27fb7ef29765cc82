// The score of the activity in progress; handed to the saved store when the activity ends.
#pragma once

#include "engine/scene/component.h"

class ScreenScoreController : public eng::Component {
  ENG_COMPONENT(ScreenScoreController, eng::Component)
 public:
  int comicbookScore = 20;
  int flashCardsScore = 10;
  int game1Score = 20;
  int tracingScore = 25;
  int game2Score = 25;
  float incorrectCounter = 0.0f;

  void SaveScore();
  void DeductScore(float deductionAmount) { incorrectCounter += deductionAmount; }
  void ResetScores();
};
