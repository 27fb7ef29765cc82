// The HUD chest: receives a particle trail for every correct answer and opens briefly with a sound
// and glitter; on the main menu a tap opens the reward screen.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/routine/routine.h"
#include "framework/bases/ClickableItem.h"

namespace eng {
class Sprite;
class AudioClip;
class AudioSource;
class Camera;
}  // namespace eng

class ChestIconController : public ClickableItem {
  ENG_COMPONENT(ChestIconController, ClickableItem)
 public:
  std::shared_ptr<eng::Sprite> chestOpened, chestClosed;
  eng::Handle<eng::Object> fillingParticles;
  eng::Handle<eng::Object> letterIcon;
  std::shared_ptr<eng::AudioClip> openSfx;
  eng::Vec3 offset{-120, -110, 0};
  std::string particlePath = "Prefabs/UI/CollectTrail";
  eng::Vec2 originalPos{};
  eng::Handle<eng::Camera> trailCamera;
  int orderInLayer = 0;
  eng::Handle<eng::AudioSource> audioSource;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;

  void EnableItem() override;
  void OnClicked() override;
  void SetRenderingCamera(eng::Camera* camera, float distanceFromCamera, int orderInLayer);
  // One collect effect; nothing while the chest is hidden.
  void OnCollect(eng::Vec2 startPos, float speed);
  // The same without the activity test.
  void OnCollectUnchecked(eng::Vec2 startPos, float speed);
  void SetChestDoor(bool state);
  void OnLetterIconCalled(bool state);
  void OnChestClicked();

  static void reflect(eng::ClassBuilder<ChestIconController>& b);

 private:
  eng::Routine CollectEffect(eng::Vec2 startPos, float speed);
};

// The flying trail: eases its x and y toward the chest and vanishes near it.
class ChestParticle : public eng::Component {
  ENG_COMPONENT(ChestParticle, eng::Component)
 public:
  bool canMove = false;
  eng::Handle<ChestIconController> target;
  float speed = 5.0f;
  float factor = 2.0f;
  void describe(eng::FieldBinder& b) override;
  void update() override;
  void StartMoving(eng::Vec2 startPos, ChestIconController* chestIcon, float speed);
};

// Places another UI element beside the chest.
class AlightReferenceToChest : public eng::Component {
  ENG_COMPONENT(AlightReferenceToChest, eng::Component)
 public:
  float DistanceFromChest = -200.0f;
  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override { invoke("fixPosition", 0.1f); }
  void fixPosition();
  static void reflect(eng::ClassBuilder<AlightReferenceToChest>& b) { b.method("fixPosition", &AlightReferenceToChest::fixPosition); }
};
