/*
 * Supplies what a thrown item needs besides its motion: cached component handles, a curve point, a
 * random push, a picture that can be put back, and the answer to a tap. The handles are filled at
 * the first frame, so they are empty before it. A tap is judged through the item's AnswerType,
 * then reported to the host and the score keeper, and last the item is disarmed while it waits for
 * its removal.
 */
#include "minigames/kits/thrown_letters/SeedFlight.h"

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "framework/bases/ClickableItem.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/effects/AnswerType.h"
#include "minigames/kits/effects/Effects.h"
#include "minigames/kits/thrown_letters/RaaGameManager.h"

namespace thrown_letters {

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

// The three weights sum to 1, and t is not clamped, so a value outside 0 to 1 runs past the ends.
// For s (0,0), p (1,2), e (2,0) and t 0.5 the weights are 0.25, 0.5 and 0.25, which gives (1,1):
// the curve bends towards p without reaching it.
eng::Vec2 SeedFlight::Bezier2(eng::Vec2 s, eng::Vec2 p, eng::Vec2 e, float t) {
  const float u = 1 - t;
  return s * (u * u) + p * (2 * u * t) + e * (t * t);
}

}  // namespace thrown_letters

// ---- the popped picture ----

void CornSeed::on_first_frame() {
  eng::SpriteRenderer* r = object()->get_component<eng::SpriteRenderer>();
  spriteRenderer = eng::Handle<eng::SpriteRenderer>(r);
  if (r) PopCornImage = r->sprite;
  // Without a manager subscribed_ stays false, and on_disable then has no token to give back.
  if (RaaGameManager* m = RaaGameManager::Ins.get()) {
    stopToken_ = m->OnStopGame.add(this, [this](int v) { HandleOnStopGameChanged(v); });
    subscribed_ = true;
  }
}

void CornSeed::on_disable() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (RaaGameManager* m = RaaGameManager::Ins.get()) m->OnStopGame.remove(stopToken_);
}

void CornSeed::SetPopCornImage() {
  if (eng::SpriteRenderer* r = spriteRenderer.get()) r->sprite = PopCornImage;
}

void CornSeed::HandleOnStopGameChanged(int) { object()->set_active(false); }

// ---- the tap ----

namespace thrown_letters {

// Only u.x is used, so the sideways part lies between -20 and 20 (u.x 0.5 gives 10) and the
// downward part is fixed before dir is added.
void PushDown(eng::RigidBody* body, eng::Vec2 dir) {
  if (!body) return;
  const eng::Vec2 u = eng::random().inside_unit_circle();
  body->add_force(eng::Vec2{u.x * 100 / 5, -175} + dir);
}

void AnswerTap(ClickableItem& item, bool rightParticle) {
  SoundManager* sound = SoundManager::Ins.get();
  if (sound) sound->PlayPopBubbleGameSound();
  AnswerType* answer = item.object()->get_component<AnswerType>();
  // An item without an AnswerType counts as wrong.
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
    if (RaaGameManager* m = RaaGameManager::Ins.get()) m->AddScore();
    if (sound) {
      sound->PlayLetterSound();
      sound->PlayCrrectSFX();
    }
  }
  // The item lives on for a second, so it is hidden and taken out of collision at once. The
  // removal is called by name, which is why an item class has to reflect a DDestroy method, as
  // SelectBubble does.
  if (eng::Collider* c = item.object()->get_component<eng::Collider>()) c->set_enabled(false);
  if (eng::SpriteRenderer* r = item.object()->get_component<eng::SpriteRenderer>()) r->set_enabled(false);
  item.invoke("DDestroy", 1.0f);
}

}  // namespace thrown_letters
