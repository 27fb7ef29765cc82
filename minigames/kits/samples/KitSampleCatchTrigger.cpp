/*
 * Judges items that fall into a catcher and sends out bubbles at a fixed period. Both parts lean
 * on the shared GameManager: the catcher adds to its score, and the spawner checks that play has
 * started and listens for its stop event. Managers and effects are looked up at each use, and an
 * absent one just drops its part of the response.
 */
#include "minigames/kits/samples/KitSampleCatchTrigger.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/catch/CatchItems.h"
#include "minigames/kits/catch/GameManager.h"
#include "minigames/kits/effects/Effects.h"

// An item without a rigid body, or with a vertical velocity of exactly 0, also counts as falling.
void KitSampleCatchTrigger::on_trigger_enter(const eng::ContactInfo& other) {
  eng::Object* item = other.object();
  EggType* egg = item ? item->get_component<EggType>() : nullptr;
  if (!egg) return;
  // A thrown item passes the catcher on its way up: only a falling one is caught.
  if (const eng::RigidBody* body = other.body; body && body->velocity().y > 0) return;
  // Handles of destroyed items are dropped first, which keeps the list from growing through the
  // game.
  std::erase_if(answered_, [](const eng::Handle<eng::Object>& h) { return !h.get(); });
  if (std::any_of(answered_.begin(), answered_.end(), [item](const auto& h) { return h.get() == item; })) return;
  // Remembered before the answer is handled: a wrong item stays in the world and could enter the
  // trigger again, costing a second mistake.
  answered_.emplace_back(item);
  SoundManager* sounds = SoundManager::Ins.get();
  PoffParticels* poof = item->get_component<PoffParticels>();
  if (egg->GetEggType() == TypeE::TrueEgg) {
    if (GameManager* m = GameManager::Ins.get()) m->AddScore();
    if (sounds) sounds->PlayCrrectSFX();
    // The poof component belongs to the item, so it has to run before the item is destroyed.
    if (poof) poof->SpawnStarPoof(&transform());
    eng::world().destroy(item);
  } else {
    MinigameHost().OnIncorrect(1);
    if (sounds) sounds->PlayincorrectSFX();
    if (poof) poof->SpawnPoff();
    if (CameraShake* shake = CameraShake::Ins.get()) shake->Shake(0.12f, 0.3f);
  }
}

void KitSampleBubbleSpawner::on_first_frame() {
  if (GameManager* m = kits::catch_manager(*this)) {
    // The first bubble comes after one full period, at 3 s, not at once. The method name must stay
    // the same here, in the cancel call and in reflect.
    invoke_repeating("SpawnBubble", kPeriod, kPeriod);
    m->OnStopGame.add(this, [this](int) { cancel_invoke("SpawnBubble"); });
  }
}

void KitSampleBubbleSpawner::SpawnBubble() {
  GameManager* m = GameManager::Ins.get();
  // A tick before play has started makes nothing, but the repetition goes on, so bubbles begin at
  // the first tick after the start.
  if (!m || !m->IsStartedGamePlay || bubbles.empty()) return;
  eng::Object* tmpl = bubbles[static_cast<size_t>(eng::random().range_int(0, static_cast<int>(bubbles.size())))].get();
  if (!tmpl) return;
  eng::Object* b = eng::world().instantiate(*tmpl, eng::InstantiateOptions::at(transform().position()));
  b->set_active(true);
  if (FloatBubble* f = b->get_component<FloatBubble>()) f->MoveToEndPos(EndPoint.get(), BubbleTargets);
}
