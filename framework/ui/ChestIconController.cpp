/*
 * Runs the chest icon: its placement, its clicks, and the trail that flies to it when something is
 * collected. A collect starts a routine that spawns the trail, hands it this chest as its target,
 * then opens and shuts the door on a timer; the trail steers itself in ChestParticle::update.
 * SetRenderingCamera stores the camera and sorting order that later collects use. A separate
 * component lines another element up beside the chest.
 */
#include "framework/ui/ChestIconController.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "framework/screens/FrameworkHost.h"
#include "framework/ui/UIButtonAnimator.h"

void ChestIconController::describe(eng::FieldBinder& b) {
  b.field("chestOpened", chestOpened);
  b.field("chestClosed", chestClosed);
  b.field("fillingParticles", fillingParticles);
  b.field("letterIcon", letterIcon);
  b.field("openSfx", openSfx);
  b.field("offset", offset);
  b.field("particlePath", particlePath);
}

void ChestIconController::reflect(eng::ClassBuilder<ChestIconController>& b) {
  b.method("OnChestClicked", &ChestIconController::OnChestClicked);
}

void ChestIconController::on_first_frame() {
  audioSource = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
  if (eng::AudioSource* s = audioSource.get()) s->set_clip(openSfx);
}

void ChestIconController::EnableItem() {
  object()->set_active(true);
  SetChestDoor(false);
  // Viewport (1, 1) is the top right corner of the view; z is flattened so that offset alone
  // decides the depth. Without a main camera the chest stays where it was.
  if (eng::Camera* cam = eng::Camera::main()) {
    eng::Vec3 corner = cam->viewport_to_world({1, 1, 0});
    corner.z = 0;
    transform().set_position(corner + offset);
  }
}

void ChestIconController::OnClicked() {
  IFrameworkHost& g = FrameworkHost();
  if (g.IsAnyPopUpActiveInScreen() || g.IsTutorialPlaying() || g.GetActiveScene() != SceneName::MainMenu) return;
  // With a button animator the click goes to it instead of straight to the host; OnChestClicked is
  // registered in reflect so that it can be called by name.
  if (auto* anim = object()->get_component<Vennrit::UIButtonAnimator>()) anim->OnClick();
  else OnChestClicked();
}

void ChestIconController::SetRenderingCamera(eng::Camera* camera, float distanceFromCamera, int order) {
  if (eng::Canvas* canvas = object()->get_component_in_parent<eng::Canvas>(true)) {
    eng::Canvas* root = canvas->root_canvas();
    root->render_mode = eng::CanvasMode::Camera;
    root->camera = eng::Handle<eng::Camera>(camera);
    root->plane_distance = distanceFromCamera;
    root->sorting_order = order;
  }
  // Kept for CollectEffect, which spawns the trail under this camera and sorts it one above this
  // order.
  trailCamera = eng::Handle<eng::Camera>(camera);
  orderInLayer = order;
  eng::RectTransform rt(*object());
  rt.set_anchors({1, 1}, {1, 1});
  rt.set_anchored_position({offset.x, offset.y});
  rt.set_pivot({0.5f, 0.5f});
  eng::Vec3 p = rt.position();
  p.z = 0;
  rt.set_position(p);
  originalPos = transform().local_position().xy();
  transform().set_local_position({originalPos.x, originalPos.y, 0});
}

void ChestIconController::SetChestDoor(bool state) {
  if (eng::Object* f = fillingParticles.get()) f->set_active(state);
  if (auto* img = object()->get_component<eng::Image>()) img->sprite = state ? chestOpened : chestClosed;
  // Only opening makes a sound, and a sound still playing is not restarted.
  if (state)
    if (eng::AudioSource* s = audioSource.get())
      if (!s->is_playing()) s->play();
}

void ChestIconController::OnLetterIconCalled(bool state) {
  if (eng::Object* i = letterIcon.get()) i->set_active(state);
}

void ChestIconController::OnChestClicked() {
  FrameworkHost().OnChestClicked();
}

void ChestIconController::OnCollect(eng::Vec2 startPos, float speed) {
  // An inactive chest is skipped silently here, while OnCollectUnchecked logs a warning for it.
  if (!object()->active_in_hierarchy()) return;
  OnCollectUnchecked(startPos, speed);
}

void ChestIconController::OnCollectUnchecked(eng::Vec2 startPos, float speed) {
  if (!object()->active_in_hierarchy()) {
    eng::log_warning("Chest collect skipped: the chest is not active", path());
    return;
  }
  start_routine(CollectEffect(startPos, speed));
}

eng::Routine ChestIconController::CollectEffect(eng::Vec2 startPos, float speed) {
  // The trail camera may belong to a scene that was unloaded since: use the current main camera then.
  eng::Camera* cam = trailCamera.get();
  if (!cam) cam = eng::Camera::main();
  auto prefab = eng::resources().load<eng::Prefab>(particlePath);
  // If only the prefab is missing, the door still opens and shuts without a trail; without a
  // camera the routine ends before touching the door.
  if (cam && prefab) {
    eng::Object* trail = eng::world().instantiate(*prefab, eng::InstantiateOptions::under(&cam->transform(), false));
    if (trail) {
      // Kept inactive while it is scaled and placed, so that it becomes active at startPos and not
      // at the prefab's own position.
      trail->set_active(false);
      trail->transform().set_local_scale({2, 2, 2});
      trail->transform().set_position({startPos.x, startPos.y, 0});
      trail->set_active(true);
      if (auto* ps = trail->get_component_in_children<eng::ParticleSystem>()) ps->set_sorting_order(orderInLayer + 1);
      if (auto* cp = trail->get_component_in_children<ChestParticle>()) {
        cp->target = eng::Handle<ChestIconController>(this);
        cp->canMove = true;
        cp->speed = speed;
      }
    }
  } else if (!cam) {
    eng::log_warning("Chest collect: no camera for the trail", path());
    co_return;
  }
  // The door follows the clock, not the trail's arrival: with speed 3 it opens after 1 s and shuts
  // 1 s later.
  co_await eng::Seconds{speed - 2.0f};
  SetChestDoor(true);
  co_await eng::Seconds{0.8};
  co_await eng::Seconds{0.2};
  SetChestDoor(false);
}

void ChestParticle::describe(eng::FieldBinder& b) {
  b.field("canMove", canMove);
  b.field("speed", speed);
  b.field("factor", factor);
}

void ChestParticle::update() {
  if (!canMove) return;
  ChestIconController* chest = target.get();
  if (!chest) return;
  const eng::Vec3 me = transform().position();
  const eng::Vec3 to = chest->transform().position();
  // Each frame covers a fraction of the distance left, so the trail slows as it nears the chest.
  // With dt 0.02, speed 5 and factor 1 the fraction is 0.1: from 10 units away it moves 1.
  const float f = eng::Time::dt() * speed * factor;
  const eng::Vec2 p = eng::lerp(me.xy(), to.xy(), f);
  transform().set_position({p.x, p.y, 0});
  // Easing by fractions may never land exactly on the target, so coming within 0.5 units counts as
  // arrival.
  if (eng::distance(eng::Vec2{p.x, p.y}, to.xy()) <= 0.5f) {
    canMove = false;
    eng::world().destroy(object());
  }
}

// Sets the same three fields that CollectEffect fills in directly. The point passed in is not
// used: the flight begins wherever the object stands.
void ChestParticle::StartMoving(eng::Vec2, ChestIconController* chestIcon, float s) {
  speed = s;
  target = eng::Handle<ChestIconController>(chestIcon);
  canMove = true;
}

void AlightReferenceToChest::describe(eng::FieldBinder& b) { b.field("DistanceFromChest", DistanceFromChest); }

void AlightReferenceToChest::fixPosition() {
  ChestIconController* chest = eng::world().find_first<ChestIconController>();
  if (!chest) return;
  eng::RectTransform mine(*object());
  eng::RectTransform theirs(*chest->object());
  const eng::Vec2 size = mine.size_delta();
  const eng::Vec3 sc = transform().local_scale();
  // Half of the element's own scaled size is added on both axes. For a 100 by 40 element at scale
  // 1 and distance 20, a chest at (-80, -60) gives (-10, -40). Anchored positions are relative to
  // anchors, so the two elements line up only if theirs match.
  mine.set_anchored_position(theirs.anchored_position() + eng::Vec2{DistanceFromChest, 0} +
                             eng::Vec2{size.x * 0.5f * sc.x, size.y * 0.5f * sc.y});
}
