/*
 * Sorts the main camera's aspect ratio into screen classes and converts points between world,
 * viewport and screen space. The tests without an argument pass the rounded ratio to those that
 * take one. Without a main camera the functions fall back to a 16:9 ratio, a zero vector or the
 * unchanged input.
 */
#include "framework/utils/CameraUtils.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/camera.h"

namespace Vennrit::Utils {

using eng::Camera;
using eng::Vec3;

static Camera* main_camera() {
  Camera* c = Camera::main();
  if (!c) eng::log().write_once("CameraUtils:nocam", eng::LogLevel::warning, "CameraUtils: no main camera");
  return c;
}

// A 2400 by 1080 view has 2.2222, which becomes 222.22, then 222, then 2.22.
float CameraUtils::RoundAspect(float aspect) { return eng::round_half_even(aspect * 100.0f) / 100.0f; }

float CameraUtils::GetCameraAspectRatio() {
  Camera* c = main_camera();
  return RoundAspect(c ? c->aspect() : 16.0f / 9.0f);
}

// The classes overlap, so callers must mind the order of their tests: 1.5 passes
// IsNarrowWidthTablet, Is4By3Screen and IsNarrowWidthTablet_2 alike.
bool CameraUtils::IsWidestScreen(float a) { return std::fabs(a - 2.3f) <= 0.2f; }
bool CameraUtils::IsWideWidthScreen(float a) { return a >= 2.0f; }
bool CameraUtils::IsHD(float a) { return std::fabs(a - 1.78f) <= 0.2f; }
bool CameraUtils::IsNarrowWidthTablet(float a) { return std::fabs(a - 1.6f) <= 0.2f; }
bool CameraUtils::Is4By3Screen(float a) { return std::fabs(a - 1.33f) <= 0.2f; }
bool CameraUtils::IsNarrowWidthTablet_2(float a) { return std::fabs(a - 1.32f) <= 0.2f; }

bool CameraUtils::IsWidestScreen() { return IsWidestScreen(GetCameraAspectRatio()); }
bool CameraUtils::IsWideWidthScreen() { return IsWideWidthScreen(GetCameraAspectRatio()); }
bool CameraUtils::IsHD() { return IsHD(GetCameraAspectRatio()); }
bool CameraUtils::IsNarrowWidthTablet() { return IsNarrowWidthTablet(GetCameraAspectRatio()); }
bool CameraUtils::Is4By3Screen() { return Is4By3Screen(GetCameraAspectRatio()); }
bool CameraUtils::IsNarrowWidthTablet_2() { return IsNarrowWidthTablet_2(GetCameraAspectRatio()); }

Vec3 CameraUtils::GetScreenBounds() {
  Camera* c = main_camera();
  // Projects the world origin; the two bounds below use only its z, the depth from the camera.
  return c ? c->world_to_viewport(Vec3{0, 0, 0}) : Vec3{};
}

// A viewport point, with x 0 at the left edge and 1 at the right; GetWorldPosition() turns it into
// a world position.
Vec3 CameraUtils::GetLeftScreenBound() { return {0, 0, GetScreenBounds().z}; }
Vec3 CameraUtils::GetRightScreenBound() { return {1, 0, GetScreenBounds().z}; }

Vec3 CameraUtils::GetWorldPosition(Vec3 v) {
  Camera* c = main_camera();
  return c ? c->viewport_to_world(v) : v;
}

Vec3 CameraUtils::GetWorldPositionFromScreenPos(Vec3 s) {
  Camera* c = main_camera();
  return c ? c->screen_to_world(s) : s;
}

Vec3 CameraUtils::GetScreenPosition(Vec3 w) {
  Camera* c = main_camera();
  // Returns viewport coordinates, not pixels, so the way back is GetWorldPosition() and not
  // GetWorldPositionFromScreenPos().
  return c ? c->world_to_viewport(w) : w;
}

}  // namespace Vennrit::Utils
