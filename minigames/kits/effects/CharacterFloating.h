// The idle sine bob of a character or item.
// - First frame: tempPos = the local position; with floatingOnBothAxises tempVal = local x and
//   tempYVal = local y, otherwise tempVal = local x (floatingOnX) or local y.
// - Every frame while canFloat, t the scaled game time since start: the bobbed coordinate(s) of
//   tempPos = base + amplitude x sin(speed x t), and the local position becomes tempPos (the other
//   coordinates stay as remembered, so the bob always returns to its base).
// - PauseFloating stops and keeps the local x, y in lastState; ResumeFloating bobs again and puts
//   the object at (lastState, 0) locally.
// - The loading monster switches it through IFloatingSwitch.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "framework/screens/ScreenInterfaces.h"

class CharacterFloating : public eng::Component, public IFloatingSwitch {
  ENG_COMPONENT(CharacterFloating, eng::Component)
 public:
  float amplitude = 0.0f;
  float speed = 0.0f;
  bool floatingOnX = false;
  bool floatingOnBothAxises = false;
  bool canFloat = true;
  eng::Vec2 lastState{0, 0};
  float tempVal = 0.0f;
  float tempYVal = 0.0f;
  eng::Vec3 tempPos{};

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
  void SetCanFloat(bool state) override { canFloat = state; }
  void PauseFloating();
  void ResumeFloating();
  static void reflect(eng::ClassBuilder<CharacterFloating>& b) {
    b.method("PauseFloating", &CharacterFloating::PauseFloating)
        .method("ResumeFloating", &CharacterFloating::ResumeFloating)
        .method("SetCanFloat", &CharacterFloating::SetCanFloat);
  }
};
