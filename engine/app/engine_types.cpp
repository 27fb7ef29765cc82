/*
 * Fills a registry with the engine's built-in components, from cameras and sprites to UI, physics,
 * tweens, audio and animation, through one explicit list of add calls made in a single function.
 */
#include "engine/app/engine_types.h"

#include "engine/anim/animator.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/vector_player.h"
#include "engine/audio/audio.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/scene/registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"

namespace eng {

// Works only on the registry passed in and keeps no state of its own. The calls run in the order
// written, so Renderer goes in before SpriteRenderer, Graphic before Image, Selectable before
// Button, and Collider before its box, circle, capsule and edge kinds. Probe components have a
// function of their own, register_diagnostic_types, and stay out of this list.
void register_engine_types(Registry& r) {
  // One line per engine component, grouped by module.
  r.add<Camera>();
  r.add<Renderer>();
  r.add<SpriteRenderer>();
  r.add<SpriteMask>();
  r.add<SortingGroup>();
  r.add<LineRenderer>();
  r.add<ParticleSystem>();
  // UI.
  r.add<Canvas>();
  r.add<CanvasScaler>();
  r.add<Graphic>();
  r.add<Image>();
  r.add<Text>();
  r.add<Selectable>();
  r.add<Button>();
  r.add<InputField>();
  r.add<EventTrigger>();
  r.add<WorldPointerBlocker>();
  r.add<ScrollView>();
  r.add<LayoutGroup>();
  r.add<HorizontalLayoutGroup>();
  r.add<VerticalLayoutGroup>();
  r.add<ContentSizeFitter>();
  // Physics.
  r.add<RigidBody>();
  r.add<Collider>();
  r.add<BoxCollider>();
  r.add<CircleCollider>();
  r.add<CapsuleCollider>();
  r.add<EdgeCollider>();
  r.add<HingeJoint>();
  r.add<ConstantForce>();
  // Tweens.
  r.add<TweenPath>();
  // Audio.
  r.add<AudioSource>();
  r.add<AudioListener>();
  // Animation.
  r.add<Animator>();
  r.add<ClipAnimation>();
  r.add<VectorAnimationPlayer>();
  r.add<SkeletonAnimation>();
  r.add<SkeletonGraphic>();
  r.add<BoneFollower>();
}

}  // namespace eng
