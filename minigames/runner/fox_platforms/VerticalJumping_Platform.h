// One platform of the fox's column: a letter (one of six forms, each with its sound) or an
// obstacle, a trigger area that resolves the platform once when the fox reaches it, a tap area and
// a hidden flag.
// - External_OnTriggerEnter is bound in scene data to the trigger area's contact with the fox; the
//   area is switched off at once, so a platform resolves once. A letter is hidden, sent to the
//   chest from the obstacle's position and its sound plays; an obstacle plays the hit sound, is
//   reported to the manager and hidden.
// - SetupPlatform with an index outside letterSprites keeps the sprite and sound as they were.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"

class VerticalJumping_Platform : public eng::Component {
  ENG_COMPONENT(VerticalJumping_Platform, eng::Component)
 public:
  eng::Handle<eng::SpriteRenderer> letterSpriteRenderer;
  std::vector<std::shared_ptr<eng::Sprite>> letterSprites;
  std::vector<std::shared_ptr<eng::AudioClip>> letterCorrespondingAudio;
  std::shared_ptr<eng::AudioClip> correspondingAudio;
  eng::Handle<eng::Object> obstacle;
  eng::Handle<eng::Object> triggerArea;
  std::shared_ptr<eng::AudioClip> collisionHit;
  bool correct = false;
  bool setupCorrectOnStart = false;
  eng::Handle<eng::Object> flag;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void External_OnTriggerEnter();
  void SetupPlatform(bool _correct, int letterIndex);
  void ShowFlag();
  static void reflect(eng::ClassBuilder<VerticalJumping_Platform>& b) {
    b.method("External_OnTriggerEnter", &VerticalJumping_Platform::External_OnTriggerEnter)
        .method("ShowFlag", &VerticalJumping_Platform::ShowFlag);
  }

 private:
  eng::Vec3 ObstaclePosition();
};

// The tap area of a platform: a press makes the fox jump to the area's own position.
class VerticalJumping_PlatformClickRegion : public eng::Component {
  ENG_COMPONENT(VerticalJumping_PlatformClickRegion, eng::Component)
 public:
  bool wants_pointer() const override { return true; }
  void on_pointer_press() override;
};

// Marks an obstacle; it has no behaviour of its own.
class VerticalJumping_Obstacle : public eng::Component {
  ENG_COMPONENT(VerticalJumping_Obstacle, eng::Component)
};
