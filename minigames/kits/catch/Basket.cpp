/*
 * Moves the basket sideways under a held press. Each update refreshes mouseDown from the global
 * input, checks that play is open, lets FollowMouse write a world position and then rewrites the
 * local one. The stop event arrives through a subscription made on the first frame and clears
 * AllowMoveBasket, which the same check reads.
 */
#include "minigames/kits/catch/Basket.h"

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "framework/utils/CameraUtils.h"
#include "minigames/kits/catch/GameManager.h"

using Vennrit::Utils::CameraUtils;

void Basket::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("startPosY", startPosY);
  b.field("AllowMoveBasket", AllowMoveBasket);
}

void Basket::on_create() {
  Super::on_create();
  startPosY = transform().local_position().y;
}

void Basket::on_first_frame() {
  if (GameManager* m = kits::catch_manager(*this)) m->OnStopGame.add(this, [this](int v) { HandleOnStopGameChanged(v); });
}

void Basket::update() {
  const eng::Input& in = eng::Input::get();
  // Read ahead of the play check, so a finger already held down when play opens moves the basket
  // without a new press.
  if (in.pressed()) mouseDown = true;
  if (in.released()) mouseDown = false;
  GameManager* m = GameManager::Ins.get();
  if (!AllowMoveBasket || !m || !m->IsStartedGamePlay) return;
  if (mouseDown) FollowMouse();
  // FollowMouse also takes the finger's world y, so this pin has to come after it.
  const eng::Vec3 p = transform().local_position();
  transform().set_local_position({p.x, startPosY, 0.0f});
}

void Basket::FollowMouse() {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  mousePos = eng::Input::get().position();
  const eng::Vec3 touch = cam->screen_to_world({mousePos.x, mousePos.y, 0});
  const float depth = CameraUtils::GetScreenBounds().z;
  const float left = CameraUtils::GetWorldPosition({0, 0, depth}).x;
  const float right = CameraUtils::GetWorldPosition({1, 0, depth}).x;
  // A finger at or past an edge leaves the basket at its last x; the position is not clamped to
  // the edge.
  if (touch.x <= left || touch.x >= right) return;
  worldPos = {touch.x, touch.y, worldPos.z};
  transform().set_position(worldPos);
}

void Basket::on_pointer_press() {
  if (canDrag) mouseDown = true;
}

void Basket::on_pointer_release() {
  if (canDrag) mouseDown = false;
}
