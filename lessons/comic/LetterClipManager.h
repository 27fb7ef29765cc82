// A letter animation scene's camera fit: on wide screens the main camera's size becomes
// cameraWideOrthoSize.
#pragma once

#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "framework/bases/LevelManager.h"
#include "framework/utils/CameraUtils.h"

class LetterClipManager : public Vennrit::LevelManager {
  ENG_COMPONENT(LetterClipManager, Vennrit::LevelManager)
 public:
  float cameraWideOrthoSize = 5.0f;
  void describe(eng::FieldBinder& b) override { b.field("cameraWideOrthoSize", cameraWideOrthoSize); }
  void FixScreenRatio() override {
    using Vennrit::Utils::CameraUtils;
    eng::Camera* cam = eng::Camera::main();
    if (cam && (CameraUtils::IsWideWidthScreen() || CameraUtils::IsWidestScreen())) cam->set_orthographic_size(cameraWideOrthoSize);
  }
};
