// A letter pickup of the platformer and letter-sequence kits: it picks one of its variations (sprite
// and sound) and reports the player's touch to the scene's manager that takes its kind of pickup
// (IPickupTaker: the platformer manager with isPlatformer, else the letter-sequence manager), the
// first such in the scene at each touch. A pickup already taken (destroy pending) is not reported
// again.
// - SetupItem(index, correct): a false `correct` changes nothing else; -1 draws a uniform index.
// Our choice (faults mended): without letterSprites the sprite and sound stay as they are; a
// letterCorrespondingSFX shorter than letterSprites gives no sound for the missing entries; a touch
// in a scene without the matching manager does nothing but log once, naming the object.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace kits {
// A kit manager that takes the pickups the player touches: the platformer's (pickups with
// isPlatformer) or the letter sequence's (the others).
class IPickupTaker {
 public:
  virtual ~IPickupTaker() = default;
  virtual bool TakesPlatformerPickups() const = 0;
  virtual void ItemPicketUp(eng::Object* item) = 0;
};
}  // namespace kits

class Shared_PickableItem : public eng::Component {
  ENG_COMPONENT(Shared_PickableItem, eng::Component)
 public:
  bool correct = false;
  bool isEnder = false;
  bool isPlatformer = false;
  eng::Handle<eng::SpriteRenderer> letterSprite;
  std::vector<std::shared_ptr<eng::Sprite>> letterSprites;
  std::vector<std::shared_ptr<eng::AudioClip>> letterCorrespondingSFX;
  std::shared_ptr<eng::AudioClip> correspondingSFX;
  bool autoSetup = false;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void on_trigger_enter(const eng::ContactInfo& c) override;

  void SetupItem(int index, bool isCorrect);
  void SetLetterSprite(std::shared_ptr<eng::Sprite> s);
  int GetVariationCount() const { return static_cast<int>(letterSprites.size()); }

 private:
  bool missingLogged_ = false;
};
