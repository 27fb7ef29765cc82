// What the kits call in the letter games above them. The kits may not include a game, so each
// neighbour is a small base here holding exactly those members; the game's own class derives from
// it and builds the rest. The stop events are raised by the derived games. A base whose game class
// carries the same name lives in namespace kits (kits::RaaGameManager is what the other kits see of the
// thrown-letter kit's RaaGameManager, kits::GameManagerBaaGame2 of the cow runner's manager).
// - RaaGameManager.Ins, GheinGame1Manager.Ins, GameManagerBaaGame2.Instance: set when a manager is
//   created and the static is empty, cleared when that manager is disabled.
// - GameManagerKhaaShepGame2.Instance: set when created and empty, never cleared by the manager.
// - AllLilies.ins: set by the first one created, cleared when that one is disabled (so a registry
//   of a scene left behind never answers for the next); CancelAllowMove grants the pending
//   "AllowMove" at once (or, once the game is finished, clears AllLilies.ins).
// - Selectliliess.AllowMove (true when the program loads) and Selectliliess.FinishedGame (false):
//   the lily pads' input switches, shared by every pad and kept across scenes.
// - ControlCowsAnimationBaaGame1.AllowNextCowOpenMouth: the cow row's token, which the letter row's
//   manager clears at the win so no further mouth opens.
// - GoslingManager and Lam_BalloonGameManager: operations the kits call on the scene's instance,
//   found by type.
#pragma once

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "framework/bases/ClickableItem.h"
#include "minigames/kits/hooks/SceneService.h"

namespace eng {
class Object;
class Transform;
}  // namespace eng

namespace kits {
class RaaGameManager : public eng::Component {
  ENG_COMPONENT(RaaGameManager, eng::Component)
 public:
  static inline eng::Handle<RaaGameManager> Ins;
  eng::Event<int> OnStopGame;
  void on_create() override { kits::register_service(Ins, this, kits::Duplicate::Quiet); }
  void on_disable() override { kits::release_service(Ins, this); }
};
}  // namespace kits

class GheinGame1Manager : public eng::Component {
  ENG_COMPONENT(GheinGame1Manager, eng::Component)
 public:
  static inline eng::Handle<GheinGame1Manager> Ins;
  eng::Event<int> OnStopGame;
  void on_create() override { kits::register_service(Ins, this, kits::Duplicate::Quiet); }
  void on_disable() override { kits::release_service(Ins, this); }
};

namespace kits {
class GameManagerKhaaShepGame2 : public eng::Component {
  ENG_COMPONENT(GameManagerKhaaShepGame2, eng::Component)
 public:
  static inline eng::Handle<GameManagerKhaaShepGame2> Instance;
  eng::Event<int> OnStopGame;
  void on_create() override { kits::register_service(Instance, this, kits::Duplicate::Quiet); }
};

class GameManagerBaaGame2 : public eng::Component {
  ENG_COMPONENT(GameManagerBaaGame2, eng::Component)
 public:
  static inline eng::Handle<GameManagerBaaGame2> Instance;
  eng::Event<int> OnStopGame;
  void on_create() override { kits::register_service(Instance, this, kits::Duplicate::Quiet); }
  void on_disable() override { kits::release_service(Instance, this); }
};
}  // namespace kits

namespace kits {
// The tap handler on every lily pad; the game derives the rest.
class Selectliliess : public ClickableItem {
  ENG_COMPONENT(Selectliliess, ClickableItem)
 public:
  static inline bool AllowMove = true;
  static inline bool FinishedGame = false;
};

class AllLilies : public eng::Component {
  ENG_COMPONENT(AllLilies, eng::Component)
 public:
  static inline eng::Handle<AllLilies> ins;
  void on_create() override { kits::register_service(ins, this, kits::Duplicate::Quiet); }
  void on_disable() override { kits::release_service(ins, this); }
  // The delayed grant of input after a first visit's instruction.
  void AllowMove();
  void CancelAllowMove();
  static void reflect(eng::ClassBuilder<AllLilies>& b) {
    b.method("AllowMove", &AllLilies::AllowMove).method("CancelAllowMove", &AllLilies::CancelAllowMove);
  }
};
}  // namespace kits

namespace kits {
class ControlCowsAnimationBaaGame1 : public eng::Component {
  ENG_COMPONENT(ControlCowsAnimationBaaGame1, eng::Component)
 public:
  bool AllowNextCowOpenMouth = false;
};
}  // namespace kits

namespace kits {
class GoslingManager : public eng::Component {
  ENG_COMPONENT(GoslingManager, eng::Component)
 public:
  virtual void AddGosling(eng::Transform* t) = 0;
};

class Lam_BalloonGameManager : public eng::Component {
  ENG_COMPONENT(Lam_BalloonGameManager, eng::Component)
 public:
  virtual void OnObstacleCollide(eng::Object* o) = 0;
};
}  // namespace kits
