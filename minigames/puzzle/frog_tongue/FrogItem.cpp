/*
 * Letters drift sideways under update until something sets pauseItem: a tap in OnClicked, or
 * PlayAnimation when a letter has strayed too far. EnableItem clears that flag and puts the letter
 * back near its spawn point, so one object can be used again and again. OutOfScreenDestroyer ends
 * a trip from the other side, telling the game manager before it disables the letter.
 */
#include "minigames/puzzle/frog_tongue/FrogItem.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"
#include "framework/utils/CameraUtils.h"
#include "minigames/kits/effects/CharacterFloating.h"
#include "minigames/puzzle/frog_tongue/FrogController.h"
#include "minigames/puzzle/frog_tongue/FrogGameController.h"

void FrogItem::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("audioClip", audioClip);
  b.field("correctItem", correctItem);
  b.field("checkedItem", checkedItem);
  b.field("pauseItem", pauseItem);
  b.field("canAnimate", canAnimate);
  b.field("direction", direction);
  b.field("speed", speed);
}

CharacterFloating* FrogItem::Floating() {
  // The lookup runs again while the handle is empty, so EnableItem still finds a child that
  // on_create missed.
  if (!characterFloating.get())
    characterFloating = eng::Handle<CharacterFloating>(object()->get_component_in_children<CharacterFloating>(true));
  return characterFloating.get();
}

void FrogItem::on_create() { Floating(); }

void FrogItem::EnableItem() {
  checkedItem = false;
  pauseItem = false;
  if (CharacterFloating* f = Floating()) f->speed = eng::random().range_float(2.0f, 4.0f);
  transform().set_local_position({eng::random().range_float(0.0f, 2.0f), eng::random().range_float(0.0f, 2.0f), 0.0f});
  // Activation comes last, so the letter does not appear at its old position.
  object()->set_active(true);
}

void FrogItem::update() {
  if (pauseItem || !canAnimate) return;
  PlayAnimation();
}

void FrogItem::PlayAnimation() {
  const eng::Vec3 p = transform().position();
  const float s = eng::random().range_float(0.8f, 1.5f);
  const eng::Vec3 from{p.x, p.y, 0.0f}, to{p.x + s * static_cast<float>(direction), p.y, 0.0f};
  // With speed 3, dt 0.02 and s 1 the step is 0.06 units; clamp01 caps a long frame at s.
  transform().set_position(eng::lerp(from, to, eng::clamp01(speed * eng::Time::dt())));
  if (std::fabs(transform().local_position().x) >= 25.0f) pauseItem = true;
}

void FrogItem::OnClicked() {
  if (!object()->active_in_hierarchy()) return;
  // Set before the lookups, so the letter stops even when there is no game or frog.
  pauseItem = true;
  FrogGameController* game = FrogGameController::Instance();
  if (FrogController* frog = game ? game->GetFrogController() : nullptr) frog->OnItemClicked(this);
}

void OutOfScreenDestroyer::on_first_frame() {
  using Vennrit::Utils::CameraUtils;
  const float right = CameraUtils::GetWorldPosition(CameraUtils::GetRightScreenBound()).x;
  transform().set_position({right + 2.5f, transform().position().y, 0.0f});
}

void OutOfScreenDestroyer::on_trigger_enter(const eng::ContactInfo& c) {
  eng::Object* other = c.object();
  FrogItem* item = other ? other->get_component<FrogItem>() : nullptr;
  if (!item) return;
  if (FrogGameController* game = FrogGameController::Instance()) game->OnItemDisappear(item);
  item->DisableItem();
}
