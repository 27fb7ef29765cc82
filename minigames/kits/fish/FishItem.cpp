/*
 * Moves one letter across the screen, passes its tap to the game controller and removes it once it
 * has left. EnableItem must run after the letter is placed under its spawn point, since the parent
 * decides the side and mirroring. From then on update moves it each frame, until pauseFish stops
 * it or SwamAway has it destroyed.
 */
#include "minigames/kits/fish/FishItem.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "minigames/kits/effects/CharacterFloating.h"
#include "minigames/kits/fish/FishController.h"
#include "minigames/kits/fish/FishGameController.h"
#include "minigames/kits/fish/FishSpawnDirection.h"

void FishItem::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("isCorrect", isCorrect);
  b.field("isFood", isFood);
  b.field("canAnimate", canAnimate);
  b.field("speed", speed);
  b.field("limitedSpeed", limitedSpeed);
  b.field("swimingDirection", swimingDirection);
  b.field("hasFlippedSprite", hasFlippedSprite);
  b.field("flippedSprite", flippedSprite);
  b.field("isTutorialFish", isTutorialFish);
  b.field("pauseFish", pauseFish);
  b.field("letterSfx", letterSfx);
  b.field("canFloatOnY", canFloatOnY);
}

void FishItem::reflect(eng::ClassBuilder<FishItem>& b) {
  // PauseAfterAwhile is bound to the starter, because the routine itself has to be handed to
  // start_routine to run.
  b.method("EnableItem", &FishItem::EnableItem)
      .method("OnClicked", &FishItem::OnClicked)
      .method("ResetCollider", &FishItem::ResetCollider)
      .method("PlayAnimation", &FishItem::PlayAnimation)
      .method("EatAnimation", &FishItem::EatAnimation)
      .method("PauseAfterAwhile", &FishItem::StartPauseAfterAwhile);
}

void FishItem::on_create() {
  characterFloating = eng::Handle<CharacterFloating>(object()->get_component_in_children<CharacterFloating>(true));
  CharacterFloating* f = characterFloating.get();
  if (!f) return;
  f->speed = eng::random().range_float(0.5f, 3.0f);
  // -1 stands for no limit; another value only switches to the narrower ranges and is not used as
  // a speed itself.
  if (limitedSpeed != -1.0f) {
    f->speed = eng::random().range_float(0.7f, 1.2f);
    f->amplitude = eng::random().range_float(0.8f, 1.3f);
  }
}

void FishItem::EnableItem() {
  canAnimate = true;
  speed = 2.0f;
  eng::Transform* parent = transform().parent();
  FishSpawnDirection* dir = parent ? parent->object()->get_component<FishSpawnDirection>() : nullptr;
  if (dir && dir->IsRight) {
    swimingDirection = -1;
    if (eng::SpriteRenderer* s = object()->get_component_in_children<eng::SpriteRenderer>(true)) {
      if (hasFlippedSprite && flippedSprite) s->sprite = flippedSprite;
      else s->flip_x = !s->flip_x;
    }
  }
  transform().set_local_position({eng::random().range_float(0.0f, 2.0f), eng::random().range_float(-3.0f, 3.0f), 0.0f});
  object()->set_active(true);
}

void FishItem::OnClicked() {
  FishGameController* game = FishGameController::Instance();
  if (!isFood || !game || game->gameCompleted) return;
  game->OnItemClicked(this);
  // Scheduled even if the eater refuses the tap. Once the collider is back, isEating still turns
  // away a tap during the bite.
  invoke("ResetCollider", 1.0f);
}

void FishItem::ResetCollider() {
  if (!object()->active_in_hierarchy()) return;
  if (eng::Collider* c = object()->get_component<eng::Collider>()) c->set_enabled(true);
}

void FishItem::update() {
  if (pauseFish || !canAnimate) return;
  PlayAnimation();
  if (isTutorialFish) {
    // Local x is the distance from the spawn point. At speed 2 a frame moves at most 4 x dt, about
    // 0.07 units at 60 frames a second, so the letter cannot jump over this band.
    const float x = std::fabs(transform().local_position().x);
    if (x >= 6.0f && x <= 10.0f) pauseFish = true;
  }
  if (SwamAway()) eng::world().destroy(object());
}

void FishItem::PlayAnimation() {
  const eng::Vec3 p = transform().position();
  const float w = eng::random().range_float(0.6f, 2.0f);
  // The target is recomputed from the current position, so the letter never arrives: at speed 2, w
  // from 0.6 to 2 gives 1.2 to 4 units per second.
  const eng::Vec3 from{p.x, p.y, 0.0f}, to{p.x + w * static_cast<float>(swimingDirection), p.y, 0.0f};
  transform().set_position(eng::lerp(from, to, speed * eng::Time::dt()));
}

bool FishItem::SwamAway() const {
  if (isTutorialFish) return false;
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return false;
  if (FishGameController* game = FishGameController::Instance())
    if (FishController* eater = game->fishController.get(); eater && eater->target.get() == this) return false;
  const float z = cam->world_to_viewport({0, 0, 0}).z;
  const float x = transform().position().x;
  // Only the edge ahead is tested. With the right edge at 8, a letter entering there can start at
  // 12.5, already past 8 + 3, and a test of both edges would destroy it at once.
  if (swimingDirection > 0) return x > cam->viewport_to_world({1, 0, z}).x + 3.0f;
  return x < cam->viewport_to_world({0, 0, z}).x - 3.0f;
}

eng::Routine FishItem::PauseAfterAwhile(float delay) {
  co_await eng::Seconds{delay};
  pauseFish = true;
}
