/*
 * Carries one popcorn piece through two phases split by finishshoot: a timed flight, then a
 * physics fall. MoveToEndPos has to come first, since it sets the control point and keeps the full
 * scale that Pop restores. While the flight lasts, update advances it and then calls Pop, which
 * flips the flag; afterwards update only nudges a stalled piece and removes it below the view. The
 * tap side leaves the answer to the kit.
 */
#include "minigames/puzzle/popcorn/FallingCorn.h"

#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/effects/Effects.h"

// ---- flight, pop and fall ----

void FallingCorn::MoveToEndPos(eng::Transform* ToPos1, const std::vector<eng::Handle<eng::Transform>>& ToPos2) {
  FirstPoint = eng::Handle<eng::Transform>(ToPos1);
  targetPoint = ToPos2;
  // While IsStartMove is set, another call changes only the targets; a second pass would store the
  // reduced scale as the original and shrink the piece to 4/9.
  if (IsStartMove) return;
  const eng::Vec2 from = transform().position().xy();
  const eng::Vec2 to = ToPos1 ? ToPos1->position().xy() : from;
  const eng::Vec2 mid = (from + to) * 0.5f;
  midPos = {mid.x, mid.y + 4, 0};
  OrigenalScale = transform().local_scale();
  transform().set_local_scale(OrigenalScale / 1.5f);
  IsStartMove = true;
}

void FallingCorn::update() {
  eng::RigidBody* rb = rigidbody.get();
  if (finishshoot) {
    if (rb && rb->velocity().sqr_magnitude() < 0.0001f) rb->add_force({0, -150});
    const eng::Camera* cam = eng::Camera::main();
    // With the camera at y 0 and an orthographic size of 5, the piece goes once its y is under -8.
    if (cam && transform().position().y < cam->transform().position().y - cam->orthographic_size() - kBelowScreen)
      eng::world().destroy(object());
    return;
  }
  timer += eng::Time::dt();
  if (timer > 1) {
    Pop();
    return;
  }
  const eng::Transform* end = FirstPoint.get();
  const eng::Vec2 here = transform().position().xy();
  // The curve starts from the current position, not the launch point, so each step builds on the
  // last; if the landing point is gone, the piece's own place stands in.
  const eng::Vec2 target = Bezier2(here, midPos.xy(), end ? end->position().xy() : here, timer);
  if (rb) rb->move_position(target);
  transform().rotate({0, 0, timer * 30});
}

void FallingCorn::Pop() {
  transform().set_rotation(eng::Quat::identity());
  if (CornSeed* seed = cornSeed.get()) seed->SetPopCornImage();
  if (SoundManager* s = SoundManager::Ins.get()) s->PlayPopBubbleGameSound();
  if (ParticleManager* p = ParticleManager::Ins.get()) p->PlayParticleSelectCurrect(transform().position());
  eng::tweens().scale(transform(), OrigenalScale, 0.4f).ease(eng::Ease::InOutBack);
  start_routine(Nudge());
  finishshoot = true;
}

eng::Routine FallingCorn::Nudge() {
  thrown_letters::PushDown(rigidbody.get(), Dir);
  co_return;
}

// ---- the tap ----

void SelectCorn::OnClicked() { thrown_letters::AnswerTap(*this, true); }

void SelectCorn::DDestroy() { eng::world().destroy(object()); }
