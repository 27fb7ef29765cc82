#include "minigames/puzzle/popcorn/FallingCorn.h"

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/effects/AnswerType.h"
#include "minigames/kits/effects/Effects.h"
#include "minigames/puzzle/popcorn/RaaGameManager.h"

// ---- flight, pop and fall ----

namespace popcorn {

void SeedFlight::describe(eng::FieldBinder& b) {
  b.field("IsStartMove", IsStartMove);
  b.field("Dir", Dir);
  b.field("timer", timer);
  b.field("finishshoot", finishshoot);
}

void SeedFlight::on_first_frame() {
  rigidbody = eng::Handle<eng::RigidBody>(object()->get_component<eng::RigidBody>());
  cornSeed = eng::Handle<CornSeed>(object()->get_component<CornSeed>());
}

eng::Vec2 SeedFlight::Bezier2(eng::Vec2 s, eng::Vec2 p, eng::Vec2 e, float t) {
  const float u = 1 - t;
  return s * (u * u) + p * (2 * u * t) + e * (t * t);
}

}  // namespace popcorn

void FallingCorn::MoveToEndPos(eng::Transform* ToPos1, const std::vector<eng::Handle<eng::Transform>>& ToPos2) {
  FirstPoint = eng::Handle<eng::Transform>(ToPos1);
  targetPoint = ToPos2;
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
  popcorn::PushDown(rigidbody.get(), Dir);
  co_return;
}

// ---- the popped picture ----

void CornSeed::on_first_frame() {
  eng::SpriteRenderer* r = object()->get_component<eng::SpriteRenderer>();
  spriteRenderer = eng::Handle<eng::SpriteRenderer>(r);
  if (r) PopCornImage = r->sprite;
  if (kits::RaaGameManager* m = RaaGameManager::Ins.get()) {
    stopToken_ = m->OnStopGame.add(this, [this](int v) { HandleOnStopGameChanged(v); });
    subscribed_ = true;
  }
}

void CornSeed::on_disable() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (kits::RaaGameManager* m = RaaGameManager::Ins.get()) m->OnStopGame.remove(stopToken_);
}

void CornSeed::SetPopCornImage() {
  if (eng::SpriteRenderer* r = spriteRenderer.get()) r->sprite = PopCornImage;
}

void CornSeed::HandleOnStopGameChanged(int) { object()->set_active(false); }

// ---- the tap ----

namespace popcorn {

void PushDown(eng::RigidBody* body, eng::Vec2 dir) {
  if (!body) return;
  const eng::Vec2 u = eng::random().inside_unit_circle();
  body->add_force(eng::Vec2{u.x * 100 / 5, -175} + dir);
}

void AnswerTap(ClickableItem& item, bool rightParticle) {
  SoundManager* sound = SoundManager::Ins.get();
  if (sound) sound->PlayPopBubbleGameSound();
  AnswerType* answer = item.object()->get_component<AnswerType>();
  const bool right = answer && answer->GetAnswerType() == TypeAnswer::True;
  if (answer) answer->PlayParticleAnswer();
  IMinigameHost& g = MinigameHost();
  ParticleManager* particles = ParticleManager::Ins.get();
  const eng::Vec3 at = item.transform().position();
  if (!right) {
    if (particles) particles->PlayParticleSelectIncurrect(at);
    g.OnIncorrect(1);
    if (sound) sound->PlayincorrectSFX();
  } else {
    if (rightParticle && particles) particles->PlayParticleSelectCurrect(at);
    g.CollectToChest(at.xy(), 2.44f);
    if (RaaGameManager* m = RaaGameManager::Registered()) m->AddScore();
    if (sound) {
      sound->PlayLetterSound();
      sound->PlayCrrectSFX();
    }
  }
  if (eng::Collider* c = item.object()->get_component<eng::Collider>()) c->set_enabled(false);
  if (eng::SpriteRenderer* r = item.object()->get_component<eng::SpriteRenderer>()) r->set_enabled(false);
  item.invoke("DDestroy", 1.0f);
}

}  // namespace popcorn

void SelectCorn::OnClicked() { popcorn::AnswerTap(*this, true); }

void SelectCorn::DDestroy() { eng::world().destroy(object()); }
