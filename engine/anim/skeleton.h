// Skeletal animation: skeleton data, the world player, the UI player and the bone follower.
//
// A skeleton descriptor (<Path>.skeleton.json):
//   {"bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1, "y": 0, "rotation": 0,
//               "scale": [1, 1]}],
//    "slots": [{"name": "hat", "bone": "root", "attachment": "Monster/hat"}],
//    "animations": {"Idle": {"duration": 1,
//                            "bones": {"arm": {"rotate": [[0, 0], [0.5, 30]], "translate": [[0, 0, 0], [1, 0, 1]],
//                                              "scale": [[0, 1, 1]]}},
//                            "slots": {"hat": [[0, "Monster/hat"], [0.5, ""]]}}}}
// Bone keys are [time, value...] interpolated linearly (rotation in degrees, added to the setup pose;
// translation added to the setup position; scale multiplied); slot keys switch attachments ("" hides).
//
// Rules (our choices, each pinned by a test: details the games depend on without stating them):
// - One track (0): set_animation(0, name, loop) replaces what plays there and restarts its time; other
//   track numbers are logged once and ignored. An unknown name is logged once and changes nothing.
// - The track time starts at 0 in the frame the animation is set and advances by dt x time_scale from
//   the next frame (set between frames: the frame that just ended counts as the set frame); a once animation holds its last pose (the time stops at its duration); a loop's
//   pose wraps. time_scale 0 freezes.
// - The world player is a renderer (taps and bounds); the UI player is a plain component whose pose a
//   canvas can draw. Missing images draw placeholders labelled with label() ("<animation> <frame>",
//   frames counted at 30 per second).
// - The bone follower places its object on a named bone of a player each frame (after the players,
//   in the animation phase); with follow_rotation it also takes the bone's world rotation (z).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/resources.h"
#include "engine/render/renderer.h"

namespace eng {

class SkeletonData : public Resource {
 public:
  static constexpr const char* kKind = "skeleton";
  static constexpr const char* kKindName = "SkeletonData";
  static std::shared_ptr<Resource> from_json(const nlohmann::json& doc, std::string& error);
  static std::shared_ptr<SkeletonData> from_doc(const nlohmann::json& doc);

  struct Bone {
    std::string name;
    int parent = -1;
    Vec2 position{};
    float rotation = 0;
    Vec2 scale{1, 1};
  };
  struct Slot {
    std::string name;
    int bone = 0;
    std::string attachment;
  };
  struct Key {
    float time = 0;
    float v[2] = {0, 0};
  };
  struct BoneTimeline {
    std::vector<Key> rotate, translate, scale;
  };
  struct Animation {
    float duration = 0;
    std::map<int, BoneTimeline> bones;
    std::map<int, std::vector<std::pair<float, std::string>>> slots;
  };
  std::vector<Bone> bones;
  std::vector<Slot> slots;
  std::map<std::string, Animation> animations;
  int find_bone(const std::string& name) const;
};

// A bone's pose in the player's local space.
struct BonePose {
  Vec2 position{};
  float rotation = 0;
  Vec2 scale{1, 1};
};

// The playback shared by the world and UI players.
class SkeletonPlayback {
 public:
  std::shared_ptr<SkeletonData> skeleton;
  float time_scale = 1.0f;

  bool set_animation(int track, const std::string& name, bool loop, const std::string& where);
  const std::string& current_animation() const { return current_; }
  bool loop() const { return loop_; }
  float time() const { return static_cast<float>(time_); }
  bool complete() const;
  void advance(float dt);
  // Pose of every bone at the current time (setup pose when nothing plays).
  const std::vector<BonePose>& pose() const { return pose_; }
  const std::vector<std::string>& attachments() const { return attachments_; }
  // A bone's pose in the player's local space; false when there is no such bone.
  bool bone_pose(const std::string& bone, BonePose& out) const;
  std::string label() const;
  void compute_pose();

 private:
  std::string current_;
  bool loop_ = true;
  double time_ = 0;
  int64_t start_frame_ = 0;  // the frame the animation was set (no advance in it)
  std::vector<BonePose> pose_;
  std::vector<std::string> attachments_;
};

// What the world and the UI player share: the playback, its initial animation and the bone query.
// Base is Renderer (world) or Component (UI); the subclasses name Base as their registered base.
template <class Base>
class SkeletonPlayer : public Base {
 public:
  SkeletonPlayback& playback() { return play_; }
  const SkeletonPlayback& playback() const { return play_; }
  bool set_animation(int track, const std::string& name, bool loop) {
    return play_.set_animation(track, name, loop, this->path());
  }
  const std::string& current_animation() const { return play_.current_animation(); }
  float time_scale() const { return play_.time_scale; }
  void set_time_scale(float s) { play_.time_scale = s; }
  float track_time() const { return play_.time(); }
  // A bone's world position and rotation (z degrees).
  bool bone_world(const std::string& bone, Vec3& pos, float& rot_z) const;
  void on_create() override {
    play_.compute_pose();
    if (!initial_.empty()) set_animation(0, initial_, initial_loop_);
  }

 protected:
  void describe_player(FieldBinder& b);
  SkeletonPlayback play_;
  std::string initial_;
  bool initial_loop_ = true;
};

class SkeletonAnimation : public SkeletonPlayer<Renderer> {
  ENG_COMPONENT(SkeletonAnimation, Renderer)
 public:
  void describe(FieldBinder& b) override;
  Bounds bounds() const override;

 private:
  Vec2 size_{1, 1};
};

class SkeletonGraphic : public SkeletonPlayer<Component> {
  ENG_COMPONENT(SkeletonGraphic, Component)
 public:
  void describe(FieldBinder& b) override;
};

class BoneFollower : public Component {
  ENG_COMPONENT(BoneFollower, Component)
 public:
  Handle<Object> skeleton;  // the object with a skeleton player (world or UI)
  std::string bone;
  bool follow_rotation = true;
  void describe(FieldBinder& b) override;
  void follow();
};

}  // namespace eng
