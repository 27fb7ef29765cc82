// What the memory game's items do when revealed and hidden. The falcon, the butterfly on its flower
// and the chicken share one design: a reveal or a hide scrubs a frame range of the item's vector
// clip along a curve while the clip object moves to the sub-clip's end position; an idle loop
// scrubs its own range without moving. The honey jar calls a shared spoon over and rings.
//
// - Frame = startFrame + v x (endFrame - startFrame) rounded to the nearest whole number (halves to
//   even), v = c, or |c - 1| for a reversed sub-clip, c = movementCurve(elapsed / duration).
// - The position is lerped from the start (the clip object's local x, y at the request) to
//   endPosition by c clamped to [0, 1], z 0.
// - A request (reveal, hide, idle) is ignored while a reveal or a hide runs.
// - A reveal switches off the glow object of every outline of the scene and on those among the
//   item's own children; its end plays correspondingLetterSound once and the pose holds. A hide
//   ends with a last update at curve(1) and starts the idle. The first idle starts
//   animationStartTime s after the first frame.
// - Butterfly: wingFlagSfx once at the reveal start; the flower's scale goes from
//   (1, scaleYOnAction) to (1, 1) and its z rotation from rotationOnAction to 0 by c clamped while
//   revealing, back while hiding; the last hide update leaves the flower. Chicken: one of
//   chickenSounds, drawn uniformly, once at the reveal start.
// - Honey jar: PlayAction flies the spoon in 0.2 s (spherical interpolation of the two points as
//   vectors from the world origin, placed each frame while elapsed / 0.2 <= 1) to the jar +
//   honeyPosition, plays the spoon's animation, 0.3 s later noteSFX and a 0.2 s shake of the jar,
//   then puts the jar back and plays correspondingLetterSound. ResetHoneySpoon flies the spoon back
//   to where it was on the jar's first frame.
// Our choice: a sub-clip with a duration <= 0 completes at once; the reveal's last update, like the
// hide's, is taken at curve(1).
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/vector_player.h"
#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

class Shared_OutlineGlow;

// The fields of each animator's nested SubClip.
struct MemorySubClip {
  unsigned int startFrame = 1;
  unsigned int endFrame = 1;
  eng::Vec2 endPosition{};
  eng::AnimationCurve movementCurve = eng::AnimationCurve::linear(0, 0, 1, 1);
  float duration = 0.4f;
  bool reversed = false;
  void describe(eng::FieldBinder& b);
  // The frame at curve value c.
  unsigned int FrameAt(float c) const;
};

// The shared design of the falcon, the butterfly and the chicken.
class MemoryClipAnimator : public eng::Component {
  ENG_COMPONENT(MemoryClipAnimator, eng::Component)
 public:
  std::shared_ptr<eng::AudioClip> correspondingLetterSound;
  float animationStartTime = 0.0f;
  eng::Vec2 startPosition{};
  bool playSitDown = false;
  bool playStandUp = false;
  bool playIdle = false;
  float startTime = 0.0f;
  unsigned int frame = 0;
  std::vector<eng::Handle<Shared_OutlineGlow>> outlineObjects;
  std::vector<eng::Handle<Shared_OutlineGlow>> otherOutlineObjects;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  void update() override;

 protected:
  virtual eng::VectorAnimationPlayer* ClipObject() const = 0;
  virtual const MemorySubClip& RevealClip() const = 0;
  virtual const MemorySubClip& HideClip() const = 0;
  virtual const MemorySubClip& IdleClip() const = 0;
  virtual void OnRevealStart() {}
  // revealing: a reveal (else a hide) at curve value c.
  virtual void OnStep(bool /*revealing*/, float /*c*/) {}
  void Reveal();
  void Hide();
  void Idle();
  eng::AudioSource* Audio() const { return object()->get_component<eng::AudioSource>(); }

 private:
  void Apply(const MemorySubClip& clip, float c, bool move);
  float Progress(const MemorySubClip& clip) const;
};

class FalconMemoryController : public MemoryClipAnimator {
  ENG_COMPONENT(FalconMemoryController, MemoryClipAnimator)
 public:
  struct SubClip : MemorySubClip {};
  eng::Handle<eng::VectorAnimationPlayer> falconReference;
  SubClip revealClip, hideClip, idleClip;

  void describe(eng::FieldBinder& b) override;
  void PlayRevealAnimation() { Reveal(); }
  void PlayHideAnimation() { Hide(); }
  void PlayIdleAnimation() { Idle(); }
  static void reflect(eng::ClassBuilder<FalconMemoryController>& b);

 protected:
  eng::VectorAnimationPlayer* ClipObject() const override { return falconReference.get(); }
  const MemorySubClip& RevealClip() const override { return revealClip; }
  const MemorySubClip& HideClip() const override { return hideClip; }
  const MemorySubClip& IdleClip() const override { return idleClip; }
};

class ButterflyMemoryController : public MemoryClipAnimator {
  ENG_COMPONENT(ButterflyMemoryController, MemoryClipAnimator)
 public:
  struct SubClip : MemorySubClip {};
  eng::Handle<eng::VectorAnimationPlayer> butterflyReference;
  eng::Handle<eng::Transform> flowerReference;
  float scaleYOnAction = 0.8f;
  float rotationOnAction = 0.0f;
  std::shared_ptr<eng::AudioClip> wingFlagSfx;
  SubClip revealClip, hideClip, idleClip;

  void describe(eng::FieldBinder& b) override;
  void PlayRevealAnimation() { Reveal(); }
  void PlayHideAnimation() { Hide(); }
  void PlayIdleAnimation() { Idle(); }
  static void reflect(eng::ClassBuilder<ButterflyMemoryController>& b);

 protected:
  eng::VectorAnimationPlayer* ClipObject() const override { return butterflyReference.get(); }
  const MemorySubClip& RevealClip() const override { return revealClip; }
  const MemorySubClip& HideClip() const override { return hideClip; }
  const MemorySubClip& IdleClip() const override { return idleClip; }
  void OnRevealStart() override;
  void OnStep(bool revealing, float c) override;
};

class ChickenMemoryController : public MemoryClipAnimator {
  ENG_COMPONENT(ChickenMemoryController, MemoryClipAnimator)
 public:
  struct SubClip : MemorySubClip {};
  eng::Handle<eng::VectorAnimationPlayer> chickenReference;
  std::vector<std::shared_ptr<eng::AudioClip>> chickenSounds;
  SubClip standClip, sitClip, idleClip;

  void describe(eng::FieldBinder& b) override;
  void PlayStandUpAnimation() { Reveal(); }
  void PlaySitDownAnimation() { Hide(); }
  void PlayIdleAnimation() { Idle(); }
  static void reflect(eng::ClassBuilder<ChickenMemoryController>& b);

 protected:
  eng::VectorAnimationPlayer* ClipObject() const override { return chickenReference.get(); }
  const MemorySubClip& RevealClip() const override { return standClip; }
  const MemorySubClip& HideClip() const override { return sitClip; }
  const MemorySubClip& IdleClip() const override { return idleClip; }
  void OnRevealStart() override;
};

class HoneySpoonMemoryController : public eng::Component {
  ENG_COMPONENT(HoneySpoonMemoryController, eng::Component)
 public:
  eng::Handle<eng::ClipAnimation> animatedSpoon;

  void describe(eng::FieldBinder& b) override { b.field("animatedSpoon", animatedSpoon); }
  void PlayAnimation() {
    if (eng::ClipAnimation* a = animatedSpoon.get()) a->play();
  }
  static void reflect(eng::ClassBuilder<HoneySpoonMemoryController>& b) {
    b.method("PlayAnimation", &HoneySpoonMemoryController::PlayAnimation);
  }
};

class HoneyJarMemoryController : public eng::Component {
  ENG_COMPONENT(HoneyJarMemoryController, eng::Component)
 public:
  eng::Vec2 honeyPosition{};
  std::shared_ptr<eng::AudioClip> noteSFX;
  std::shared_ptr<eng::AudioClip> correspondingLetterSound;
  eng::Handle<HoneySpoonMemoryController> honeyController;
  eng::Handle<eng::Transform> honeySpoonReference;
  eng::Vec2 defaultHoneySpoonPosition{};

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  void PlayAction();
  void ResetHoneySpoon();
  void PlayEndAnimation() {}
  static void reflect(eng::ClassBuilder<HoneyJarMemoryController>& b);

 private:
  eng::Routine Action();
  eng::Routine FlySpoon(eng::Vec3 to);
  eng::AudioSource* Audio() const { return object()->get_component<eng::AudioSource>(); }
};
