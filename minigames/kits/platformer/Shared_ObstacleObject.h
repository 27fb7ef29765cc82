// An obstacle: a touch by the player (collision or trigger) is reported to the manager its gameType
// names, found by a search of the scene; it does nothing else.
// Our choice (fault mended): without that manager in the scene the touch does nothing but log once,
// naming the object. A LamBalloon obstacle reports to the game that takes such obstacles
// (IObstacleHits: the balloon game's manager).
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/enum.h"
#include "engine/scene/component.h"

namespace kits {
// The game that answers the obstacles set to report to it (gameType LamBalloon).
class IObstacleHits {
 public:
  virtual ~IObstacleHits() = default;
  virtual void OnObstacleCollide(eng::Object* obstacle) = 0;
};
}  // namespace kits

class Shared_ObstacleObject : public eng::Component {
  ENG_COMPONENT(Shared_ObstacleObject, eng::Component)
 public:
  ENG_NESTED_ENUM(GameScript, Platformer, LamBalloon)
  std::shared_ptr<eng::AudioClip> obstacleHitSound;
  GameScript gameType = GameScript::Platformer;

  void describe(eng::FieldBinder& b) override;
  void on_trigger_enter(const eng::ContactInfo& c) override;
  void on_collision_enter(const eng::Collision& c) override;

 private:
  void Touched(bool player);
  bool missingLogged_ = false;
};
