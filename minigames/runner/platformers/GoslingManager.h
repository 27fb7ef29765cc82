// The goose game's goslings: every letter the goose (the kit's own runner) picks adds one gosling,
// six at most, that flies in over 1.5 s and then follows the goose by replaying its recorded path
// and jumps, 10 physics steps behind the one before it.
// - Every physics step, in this order: the fly-in of a new gosling (a Bezier through the pickup,
//   2 left and 2 up, to record 10 x (count + 1) + offset, eased by goslingMoveCurve); recording
//   (at most 71 records, newest first: the goose's position and jumpTime); following (once 70
//   records exist: gosling j stands at record 10 x (j + 1) + offset, shows the jump frame of that
//   record's jumpTime in frames 10..24, and resumes its run when the record is not a jump; the
//   first and fourth sound the jump at its start).
// - AddGosling is refused while one flies in, with six goslings, and (fault mended) until the
//   history holds the record the new gosling would fly to.
// The platformer manager hands it every pickup as one of the kit's pickup followers.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/scene/field_binder.h"
#include "minigames/kits/platformer/Shared_PlatformerGameManager.h"

class Shared_PlatformController;

class GoslingManager final : public eng::Component, public kits::IPickupFollowers {
  ENG_COMPONENT(GoslingManager, eng::Component)
 public:
  struct GooseCopyFrame {
    eng::Vec2 position{};
    float jumpTime = 0.0f;
  };
  static constexpr size_t kHistory = 71;
  static constexpr size_t kMaxGoslings = 6;

  eng::Handle<eng::Object> goslingPrefab;
  eng::Handle<eng::Transform> gooseReference;
  eng::AnimationCurve goslingMoveCurve;
  std::vector<GooseCopyFrame> frameHistory;
  std::vector<eng::Handle<eng::Transform>> goslings;
  eng::Vec2 offset{};
  eng::Handle<Shared_PlatformController> gooseController;
  std::shared_ptr<eng::AudioClip> jumpSFX;
  int goslingCount = 0;
  eng::Vec2 startPos{};
  eng::Vec2 midPos{};
  float startTime = 0.0f;
  bool addingGosling = false;
  eng::Handle<eng::Transform> newAddedGosling;

  void describe(eng::FieldBinder& b) override;
  void on_physics_step() override;
  void AddGosling(eng::Transform* t);
  void FollowPickup(eng::Transform* at) override { AddGosling(at); }
  static eng::Vec2 Bezier2(eng::Vec2 s, eng::Vec2 p, eng::Vec2 e, float t);
  // The history slot gosling j (0 = first) keeps.
  static size_t SlotOf(size_t j) { return 10 * (j + 1); }
};
