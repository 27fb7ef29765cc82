/*
 * Sizes and places an orthographic camera from the screen's proportions. on_create computes the
 * base size, which then serves as the lower limit for the zoom in late_update. Both place the
 * camera through CalculateCameraPosition, which reads the camera's current size, so the size has
 * to be set before each call.
 */
#include "framework/AspectRatioHandler.h"

#include <cmath>

#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"
#include "framework/screens/MinigameHost.h"

void AspectRatioHandler::describe(eng::FieldBinder& b) {
  b.field("referenceScreenWidth", referenceScreenWidth);
  b.field("cameraBottomEdgePosition", cameraBottomEdgePosition);
  b.field("fitObjectsIntoPerspective", fitObjectsIntoPerspective);
  b.field("mainTarget", mainTarget);
  b.field("objectsToFit", objectsToFit);
  b.field("leftPadding", leftPadding);
  b.field("rightPadding", rightPadding);
  b.field("zoomSpeed", zoomSpeed);
  b.field("onRatioFix", onRatioFix);
}

void AspectRatioHandler::on_create() {
  camera = eng::Handle<eng::Camera>(object()->get_component<eng::Camera>());
  fixedPosition = transform().position();
  const float h = static_cast<float>(eng::Screen::height());
  const float w = static_cast<float>(eng::Screen::width());
  ratio = h / w;
  screenHeight = referenceScreenWidth * h / w;
  // Half the view's height in world units, at 100 reference pixels per unit. On a 1920 x 1080
  // screen, 2560 * 1080 / 1920 = 1440 gives 7.2, so the view is 14.4 high and 25.6 wide.
  size = screenHeight / 200.0f;
  if (eng::Camera* c = camera.get()) c->set_orthographic_size(size);
  transform().set_position(CalculateCameraPosition(cameraBottomEdgePosition));
  minimumOrthographicSize = size;
  onRatioFix.invoke();
}

void AspectRatioHandler::on_first_frame() {
  MinigameHost().EnableChest(eng::Camera::main(), 150, 10);
}

eng::Vec3 AspectRatioHandler::CalculateCameraPosition(float bottomEdge) {
  // The top edge is measured from the starting position. Without this reset, each call from
  // late_update would add to the height set by the one before.
  transform().set_position(fixedPosition);
  float top = fixedPosition.y;
  if (eng::Camera* c = camera.get())
    top = c->screen_to_world({static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height()), 0}).y;
  cameraZeroPositionY = top + bottomEdge;
  return {transform().position().x, top + bottomEdge, fixedPosition.z};
}

void AspectRatioHandler::late_update() {
  if (!fitObjectsIntoPerspective) return;
  eng::Camera* c = camera.get();
  eng::Transform* main = mainTarget.get();
  // Nothing to fit: no box can be made, so the camera stays as it is.
  if (!c || !main) return;
  bool any = false;
  float maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
  for (auto& h : objectsToFit) {
    eng::Transform* t = h.get();
    if (!t) continue;
    const eng::Vec3 p = t->position();
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
    any = true;
  }
  if (!any) return;
  const float boxX = main->position().x - leftPadding;
  float boxW = maxX + rightPadding - boxX;
  // With the main target at x 0, paddings of 1 and the farthest object at x 9, the width is 11,
  // doubled to 22. At a 16:9 aspect that asks for a size of about 6.19, so a minimum of 7.2 would
  // win.
  boxW *= 2.0f;
  const float boxY = maxY;
  const float boxH = minY - maxY;
  const eng::Vec3 vp = c->world_to_viewport({boxX + boxW, boxY, 0});
  const float extent = vp.x >= vp.y ? std::fabs(boxW) / c->aspect() : std::fabs(boxH);
  float s = eng::lerp(c->orthographic_size(), extent * 0.5f, eng::Time::dt() * zoomSpeed);
  s = std::max(s, minimumOrthographicSize);
  c->set_orthographic_size(s);
  // Read before CalculateCameraPosition, which moves the transform back to fixedPosition, x
  // included.
  const float x = transform().position().x;
  const eng::Vec3 placed = CalculateCameraPosition(cameraBottomEdgePosition);
  transform().set_position({x, placed.y, placed.z});
}
