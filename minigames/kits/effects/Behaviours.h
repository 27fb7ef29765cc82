// Single-purpose behaviours that scenes attach to objects; each is configured by its fields alone.
// - ChangeChildrenSpriteRenderer.chagneLayer: every sprite renderer of the object and its children
//   (inactive ones too) gets `sortingOrder`.
// - PositionAtAlpha: local position = lerp(alpha0Position, alpha1Position, a), a the alpha of
//   `optionalReference` (0 while its object is inactive) when one is set, else of the own sprite.
// - PositionFollow: the world position takes the target's x, y, z except the ignored axes.
// - OnTriggerEnterEvent / OnTriggerEnterInvoke: a collider entering the trigger invokes `action`
//   / calls `method` with the relay's own object, when checkForPlayerTag is clear or the collider
//   is tagged "Player". Without a method OnTriggerEnterInvoke ignores every collider.
// - Shared_AnimatorEvents.Action1 invokes `action`.
// - Shared_AudioOnImpact: a collision plays `clip` once on the object's audio source, with
//   velocityBasedVolume at clamp(relative speed / 45, 0.1, 1), else at full volume.
// - Shared_CorrespondingAudio, Shared_EffectColor: data holders.
// - Shared_DestroyOutOfBounds: after all updates, destroys the object past an active bound.
// - DestroyAfterSpawn: destroyed lifeInSeconds (20) after its first frame. DestroyObject: calls
//   "DestroyObj" `delay` (6) s after its first frame.
// - RandomSprite: the own sprite becomes a random entry of `sprites` on the first frame; an empty
//   list is bad scene data, logged once with the object's path.
// - ConstraintsOnTransform: Rot.z = -(world z angle), then the object turns by Rot about its own
//   axes, so it stays upright when its parent turns (Rot x and y add every frame).
// - AlphaColorLink: the own colour keeps its rgb; alpha = clamp(source alpha, minAlpha, maxAlpha)
//   while the source's object is active, 0 otherwise (and when no source is set).
// - UnParent: detached on the first frame, keeping its world position.
// - correctspritePos, first frame (OffsetPostion): with m the world maximum corner of the own
//   renderer's bounds, y = bottom screen edge + Offset - m.y / 2 (toButtomScreenBound), else
//   x = right (toRightScreenBound) or left screen edge + Offset - m.x / 2. Half the maximum
//   coordinate, not half the size, on purpose. The edges are the viewport points (0, 0) and (1, 0)
//   at the screen-bounds depth.
// - RiduMovementController.StartMoving(delay): after delay s, tweens the local position to
//   (targetDirection, 0) over movementDuration with the default easing. Our choice: the scene binds
//   the form without an argument (method tables hold one form per name); the delay form is for code.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/event_list.h"
#include "engine/scene/field_binder.h"

class ChangeChildrenSpriteRenderer : public eng::Component {
  ENG_COMPONENT(ChangeChildrenSpriteRenderer, eng::Component)
 public:
  int sortingOrder = 0;
  void describe(eng::FieldBinder& b) override { b.field("sortingOrder", sortingOrder); }
  void chagneLayer();
  static void reflect(eng::ClassBuilder<ChangeChildrenSpriteRenderer>& b) {
    b.method("chagneLayer", &ChangeChildrenSpriteRenderer::chagneLayer);
  }
};

class PositionAtAlpha : public eng::Component {
  ENG_COMPONENT(PositionAtAlpha, eng::Component)
 public:
  eng::Vec3 alpha0Position{};
  eng::Vec3 alpha1Position{};
  eng::Handle<eng::SpriteRenderer> optionalReference;
  bool useReference = false;
  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override { useReference = static_cast<bool>(optionalReference); }
  void update() override;
};

class PositionFollow : public eng::Component {
  ENG_COMPONENT(PositionFollow, eng::Component)
 public:
  eng::Handle<eng::Transform> target;
  bool ignoreX = false, ignoreY = false, ignoreZ = false;
  void describe(eng::FieldBinder& b) override;
  void update() override;
};

class OnTriggerEnterEvent : public eng::Component {
  ENG_COMPONENT(OnTriggerEnterEvent, eng::Component)
 public:
  eng::EventList action;
  bool checkForPlayerTag = false;
  void describe(eng::FieldBinder& b) override {
    b.field("action", action);
    b.field("checkForPlayerTag", checkForPlayerTag);
  }
  void on_trigger_enter(const eng::ContactInfo& c) override;
};

class OnTriggerEnterInvoke : public eng::Component {
  ENG_COMPONENT(OnTriggerEnterInvoke, eng::Component)
 public:
  std::function<void(eng::Object*)> method;  // set by code
  bool checkForPlayerTag = false;
  void describe(eng::FieldBinder& b) override { b.field("checkForPlayerTag", checkForPlayerTag); }
  void on_trigger_enter(const eng::ContactInfo& c) override;
};

class Shared_AnimatorEvents : public eng::Component {
  ENG_COMPONENT(Shared_AnimatorEvents, eng::Component)
 public:
  eng::EventList action;
  void describe(eng::FieldBinder& b) override { b.field("action", action); }
  void Action1() { action.invoke(); }
  static void reflect(eng::ClassBuilder<Shared_AnimatorEvents>& b) {
    b.method("Action1", &Shared_AnimatorEvents::Action1);
  }
};

class Shared_AudioOnImpact : public eng::Component {
  ENG_COMPONENT(Shared_AudioOnImpact, eng::Component)
 public:
  std::shared_ptr<eng::AudioClip> clip;
  bool velocityBasedVolume = false;
  void describe(eng::FieldBinder& b) override {
    b.field("clip", clip);
    b.field("velocityBasedVolume", velocityBasedVolume);
  }
  void on_collision_enter(const eng::Collision& c) override;
  // The one-shot's volume for a collision at that relative speed.
  float VolumeFor(float relativeSpeed) const;
};

class Shared_CorrespondingAudio : public eng::Component {
  ENG_COMPONENT(Shared_CorrespondingAudio, eng::Component)
 public:
  std::shared_ptr<eng::AudioClip> correspondingAudio;
  void describe(eng::FieldBinder& b) override { b.field("correspondingAudio", correspondingAudio); }
  std::shared_ptr<eng::AudioClip> RetrieveAudioClip() const { return correspondingAudio; }
};

class Shared_EffectColor : public eng::Component {
  ENG_COMPONENT(Shared_EffectColor, eng::Component)
 public:
  eng::Color effectColor = eng::Color::white();
  void describe(eng::FieldBinder& b) override { b.field("effectColor", effectColor); }
  eng::Color RetriveColor() const { return effectColor; }
};

class Shared_DestroyOutOfBounds : public eng::Component {
  ENG_COMPONENT(Shared_DestroyOutOfBounds, eng::Component)
 public:
  float positiveX = 0, negativeX = 0, positiveY = 0, negativeY = 0;
  bool activeOnPositiveX = false, activeOnNegativeX = false, activeOnPositiveY = false, activeOnNegativeY = false;
  void describe(eng::FieldBinder& b) override;
  void late_update() override;
};

class DestroyAfterSpawn : public eng::Component {
  ENG_COMPONENT(DestroyAfterSpawn, eng::Component)
 public:
  float lifeInSeconds = 20.0f;
  bool destroyAfter = false;  // kept for scene data; not read
  void describe(eng::FieldBinder& b) override {
    b.field("lifeInSeconds", lifeInSeconds);
    b.field("destroyAfter", destroyAfter);
  }
  void on_first_frame() override;
};

class DestroyObject : public eng::Component {
  ENG_COMPONENT(DestroyObject, eng::Component)
 public:
  float delay = 6.0f;
  void describe(eng::FieldBinder& b) override { b.field("delay", delay); }
  void on_first_frame() override { invoke("DestroyObj", delay); }
  void DestroyObj();
  static void reflect(eng::ClassBuilder<DestroyObject>& b) { b.method("DestroyObj", &DestroyObject::DestroyObj); }
};

class RandomSprite : public eng::Component {
  ENG_COMPONENT(RandomSprite, eng::Component)
 public:
  std::vector<std::shared_ptr<eng::Sprite>> sprites;
  void describe(eng::FieldBinder& b) override { b.field("sprites", sprites); }
  void on_first_frame() override;
};

class ConstraintsOnTransform : public eng::Component {
  ENG_COMPONENT(ConstraintsOnTransform, eng::Component)
 public:
  eng::Vec3 Rot{};
  float ZRot = 0.0f;  // kept for scene data; not read
  void describe(eng::FieldBinder& b) override {
    b.field("Rot", Rot);
    b.field("ZRot", ZRot);
  }
  void update() override;
};

class AlphaColorLink : public eng::Component {
  ENG_COMPONENT(AlphaColorLink, eng::Component)
 public:
  eng::Handle<eng::SpriteRenderer> toLinkFrom;
  float minAlpha = 0.0f;
  float maxAlpha = 1.0f;
  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;

 private:
  eng::Handle<eng::SpriteRenderer> r_;
};

class UnParent : public eng::Component {
  ENG_COMPONENT(UnParent, eng::Component)
 public:
  void on_first_frame() override;
};

class RiduMovementController : public eng::Component {
  ENG_COMPONENT(RiduMovementController, eng::Component)
 public:
  eng::Vec2 targetDirection{};
  float movementDuration = 1.0f;
  void describe(eng::FieldBinder& b) override {
    b.field("targetDirection", targetDirection);
    b.field("movementDuration", movementDuration);
  }
  void StartMoving() { StartMoving(0.0f); }
  void StartMoving(float delay);
  static void reflect(eng::ClassBuilder<RiduMovementController>& b) {
    b.method("StartMoving", static_cast<void (RiduMovementController::*)()>(&RiduMovementController::StartMoving));
  }

 private:
  eng::Routine MoveAfter(float delay);
};

class correctspritePos : public eng::Component {
  ENG_COMPONENT(correctspritePos, eng::Component)
 public:
  bool toButtomScreenBound = false;
  bool toRightScreenBound = false;
  float Offset = 0.0f;
  bool isUpdate = false;  // set by OffsetPostion; not read
  void describe(eng::FieldBinder& b) override {
    b.field("toButtomScreenBound", toButtomScreenBound);
    b.field("toRightScreenBound", toRightScreenBound);
    b.field("Offset", Offset);
  }
  void on_first_frame() override { OffsetPostion(); }
  void OffsetPostion();
};
