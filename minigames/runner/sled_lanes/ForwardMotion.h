// The forward-motion pieces of the sled lanes game: key-frame clips that carry scenery, letters
// and obstacles from the horizon toward the child, their scheduler, the sled's lane changes and a
// one-off glide.
// - EnvironmentObjectMotionClip: writing playBackTime v poses the owner. v <= 0: frame 0's
//   position, scale and mask flag (when there are frames) and time 0. v past the last key: time 0,
//   no pose. Otherwise, for the first key j with v <= its frameTime (j > 0), a = key j - 1 and
//   b = key j: w = a.lerpCurve((v - a.frameTime) / (b.frameTime - a.frameTime)) clamped to
//   [0, 1] blends position and scale; a.maskEnabled draws the sprite outside sprite masks only.
// - ForwardMotion_EnvironmentObject: when created it poses its clip at startTime and takes the
//   last key's time as duration. PlayAnimation (ignored while playing) advances the clip by
//   frame time x timeScale (0.6) from the frame of the call; at the end it poses 0 and stops.
// - ForwardMotion_EnvironmentManager: when created, every active environment object with
//   globallyControlled joins one of four groups by its distant and left flags. Every frame, in the
//   order near, near left, distant, distant left, a group whose next time has passed plays one
//   member drawn at random (nothing when that one still plays) and draws its next time: now +
//   [1, 2] s, or [10, 12] s for the distant group. An empty group plays nothing.
// - ForwardMotion_SledController: every frame the sled picture bobs to (sin 3c / 20, sin 4c / 25)
//   (c the game clock), then swipes are judged: a press starts a measurement at its position, a
//   release ends it (nothing is judged in that frame); while measuring, d = position - press, with
//   T = threshHold and strict comparisons: up (d.y > T, |d.x| < T) ends it; left (|d.y| < T,
//   d.x < -T) ends it and LeftSwipe; right (d.x > T, |d.y| < T) ends it and RightSwipe. A lane
//   change is refused during another or past the edge lane; it writes the new lane at once, glides
//   the deer slideStepSize along slidingLerpCurve over slideDuration (with the swipe sound), and
//   the sled likewise 0.0165 s later; it ends when the deer's glide has.
// - ForwardRunning_Lerp: from its first frame, the local x and y glide linearly from where they
//   were to targetPos over `duration` s (z 0).
// Our choices (mends): the glide is timed from the object's first frame, not from the start of the
// application (which would leave it at its target in every scene loaded later than `duration`);
// an environment object whose clip has no key frames is reported once (an error naming it) and is
// neither posed nor played.
#pragma once

#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

namespace eng {
class Transform;
}

class ForwardMotion_EnvironmentObject;

class ForwardMotion_EnvironmentManager : public eng::Component {
  ENG_COMPONENT(ForwardMotion_EnvironmentManager, eng::Component)
 public:
  struct EnvironmentObjectFrame {
    float frameTime = 0.0f;
    eng::Vec3 position{};
    eng::Vec3 scale{1, 1, 1};
    bool maskEnabled = false;
    eng::AnimationCurve lerpCurve;
    void describe(eng::FieldBinder& b) {
      b.field("frameTime", frameTime);
      b.field("position", position);
      b.field("scale", scale);
      b.field("maskEnabled", maskEnabled);
      b.field("lerpCurve", lerpCurve);
    }
  };

  struct EnvironmentObjectMotionClip {
    std::vector<EnvironmentObjectFrame> frames;
    eng::Handle<eng::Transform> transform;
    eng::Handle<eng::SpriteRenderer> spriteRenderer;
    float time = 0.0f;
    float playBackTime() const { return time; }
    void set_playBackTime(float v);
    void describe(eng::FieldBinder& b) {
      b.field("frames", frames);
      b.field("time", time);
    }

   private:
    void Pose(eng::Vec3 position, eng::Vec3 scale, bool mask) const;
  };

  std::vector<eng::Handle<ForwardMotion_EnvironmentObject>> environmentObjects, environmentObjectsLeft,
      environmentDistantObjects, environmentDistantObjectsLeft;
  float nextObjectSpawn = 0.0f;
  float nextObjectSpawnLeft = 1.0f;
  float nextDistantObjectSpawn = 0.0f;
  float nextDistantObjectSpawnLeft = 8.0f;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void update() override;

 private:
  void PlayOne(std::vector<eng::Handle<ForwardMotion_EnvironmentObject>>& group, float& next, float lo, float hi);
};

class ForwardMotion_EnvironmentObject : public eng::Component {
  ENG_COMPONENT(ForwardMotion_EnvironmentObject, eng::Component)
 public:
  static inline float timeScale = 0.6f;
  bool left = false;
  bool distant = false;
  bool globallyControlled = false;
  float startTime = 0.0f;
  ForwardMotion_EnvironmentManager::EnvironmentObjectMotionClip motionClip;
  float duration = 0.0f;
  bool playing = false;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void PlayAnimation();
  // The local position of the clip's first key (the object's own when it has none).
  eng::Vec3 FirstPosition() const;
  static void reflect(eng::ClassBuilder<ForwardMotion_EnvironmentObject>& b) {
    b.method("PlayAnimation", &ForwardMotion_EnvironmentObject::PlayAnimation);
  }

 private:
  eng::Routine IEPlayAnimation();
  bool HasFrames() const;
};

class ForwardMotion_SledController : public eng::Component {
  ENG_COMPONENT(ForwardMotion_SledController, eng::Component)
 public:
  eng::Handle<eng::Transform> sledSprite, sledMoving, deer;
  eng::AnimationCurve slidingLerpCurve;
  float slideStepSize = 3.5f;
  float slideDuration = 0.3f;
  std::shared_ptr<eng::AudioClip> swipeSound;
  int desiredDirection = 0;
  bool slideInAction = false;
  bool deerSliding = false;
  bool sledSliding = false;
  eng::Vec2 firstPressPos{}, secondPressPos{}, currentSwipe{};
  bool measure = false;
  float threshHold = 50.0f;

  void describe(eng::FieldBinder& b) override;
  void update() override;
  void RightSwipe();
  void LeftSwipe();
  void UpSwipe() {}
  static void reflect(eng::ClassBuilder<ForwardMotion_SledController>& b);

 private:
  void Slide(int direction);
  void DetectSwipe();
  eng::Routine SlideToDirection();
  eng::Routine DeerSlideToDirection() { return Glide(deer, deerSliding, true); }
  eng::Routine SledSlideToDirection() { return Glide(sledMoving, sledSliding, false); }
  eng::Routine Glide(eng::Handle<eng::Transform> t, bool& sliding, bool sound);
};

class ForwardRunning_Lerp : public eng::Component {
  ENG_COMPONENT(ForwardRunning_Lerp, eng::Component)
 public:
  eng::Vec3 targetPos{};
  float duration = 1.0f;
  float t = 0.0f;
  eng::Vec2 startPosition{};

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;

 private:
  float started_ = 0.0f;
};
