// A letter (or the ending star) hanging in the air, and an obstacle; any trigger contact takes it.
// - SetupItem(index, correct, star): a correct letter takes form `index` (a random one for -1) and
//   its sound, and shows the star instead when `star` is set; a wrong letter shows a random one of
//   wrongLetterSprites.
// - A contact with the star first asks the manager to end the game, then reports the letter.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"

class JumpCollecting_PickableLetter : public eng::Component {
  ENG_COMPONENT(JumpCollecting_PickableLetter, eng::Component)
 public:
  eng::Handle<eng::SpriteRenderer> letterSprite;
  std::vector<std::shared_ptr<eng::Sprite>> letterSprites;
  std::vector<std::shared_ptr<eng::AudioClip>> letterCorrespondingSFX;
  std::vector<std::shared_ptr<eng::Sprite>> wrongLetterSprites;
  std::shared_ptr<eng::Sprite> endingStar;
  std::shared_ptr<eng::AudioClip> correspondingSFX;
  bool gameEnder = false;
  bool correct = false;

  void describe(eng::FieldBinder& b) override;
  void on_trigger_enter(const eng::ContactInfo& c) override;
  void SetupItem(int index, bool correct_, bool star);
  void SetLetterSprite(std::shared_ptr<eng::Sprite> sp);

 private:
  bool taken_ = false;
};

class JumpCollecting_Obstacle : public eng::Component {
  ENG_COMPONENT(JumpCollecting_Obstacle, eng::Component)
 public:
  void on_trigger_enter(const eng::ContactInfo& c) override;
};
