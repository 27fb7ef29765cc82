// Screen classes by aspect ratio and main-camera conversions.
// The aspect is rounded to two decimals with halves to even and compared in single precision, so
// the class boundaries are those of the rounded aspects (2.10 and 2.50 fail IsWidestScreen, 1.98
// fails IsHD).
#pragma once

#include "engine/core/math.h"

namespace Vennrit::Utils {

class CameraUtils {
 public:
  static float GetCameraAspectRatio();
  static bool IsWidestScreen();
  static bool IsWideWidthScreen();
  static bool IsHD();
  static bool IsNarrowWidthTablet();
  static bool Is4By3Screen();
  static bool IsNarrowWidthTablet_2();
  // The same tests on a given rounded aspect (the main camera's in the operations above).
  static float RoundAspect(float aspect);
  static bool IsWidestScreen(float a);
  static bool IsWideWidthScreen(float a);
  static bool IsHD(float a);
  static bool IsNarrowWidthTablet(float a);
  static bool Is4By3Screen(float a);
  static bool IsNarrowWidthTablet_2(float a);

  static eng::Vec3 GetScreenBounds();
  static eng::Vec3 GetLeftScreenBound();
  static eng::Vec3 GetRightScreenBound();
  static eng::Vec3 GetWorldPosition(eng::Vec3 viewportPosition);
  static eng::Vec3 GetWorldPositionFromScreenPos(eng::Vec3 screenPosition);
  static eng::Vec3 GetScreenPosition(eng::Vec3 worldPosition);
};

}  // namespace Vennrit::Utils
