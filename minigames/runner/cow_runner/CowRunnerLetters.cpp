/*
 * Drops letters from drawn spawn points, judges the ones that are touched and clears them away
 * when the game stops. LetterSpawn copies the templates in turn into Container and tweens each
 * copy down to the height of endPos. A touched letter reads its own AnswerType, reports the
 * result, hides and is destroyed later. The manager's stop signal ties the classes together: it
 * ends the spawning, blanks the letter sprites and hides Container shortly after.
 */
#include "minigames/runner/cow_runner/CowRunnerLetters.h"

#include <string>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "framework/screens/MinigameHost.h"
#include "framework/utils/CollectionsUtils.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/effects/AnswerType.h"
#include "minigames/kits/effects/Effects.h"
#include "minigames/kits/effects/SpawnDraws.h"
#include "minigames/runner/cow_runner/GameManagerBaaGame2.h"


namespace {
constexpr float kFall = 20.0f;
}  // namespace

// ---- SpawnLetterBaaGame2 ----

void SpawnLetterBaaGame2::reflect(eng::ClassBuilder<SpawnLetterBaaGame2>& b) {
  b.method("LetterSpawn", &SpawnLetterBaaGame2::LetterSpawn)
      .method("HideAllLetter", &SpawnLetterBaaGame2::HideAllLetter)
      .method("HandleOnStopGameChanged", &SpawnLetterBaaGame2::HandleOnStopGameChanged);
}

void SpawnLetterBaaGame2::on_first_frame() {
  // Without a child named Container the letters still fall, but unparented, and HideAllLetter has
  // nothing to hide.
  Container = eng::Handle<eng::Transform>(transform().find_child("Container"));
  // Empty lists are reported once here, because LetterSpawn checks Ready on each call and returns
  // without a message.
  if (Letters.empty()) eng::log_error(path() + ": SpawnLetterBaaGame2.Letters is empty; no letter falls", path());
  if (SpawnPoints.empty()) eng::log_error(path() + ": SpawnLetterBaaGame2.SpawnPoints is empty; no letter falls", path());
  StartSpawn();
  GameManagerBaaGame2::JoinStop(this, [this](int v) { HandleOnStopGameChanged(v); });
}

bool SpawnLetterBaaGame2::Ready() const { return !Letters.empty() && !SpawnPoints.empty(); }

void SpawnLetterBaaGame2::LetterSpawn() {
  // Returning here leaves countEggs alone, so a call during the tutorial does not use up a letter.
  if (GameManagerBaaGame2::TutorialPlays() || !Ready()) return;
  // The last index goes into the draw, and the result is kept for the next one.
  tempPointPos = kits::draw_spawn_index(static_cast<int>(SpawnPoints.size()), tempPointPos);
  eng::Transform* point = SpawnPoints[static_cast<size_t>(tempPointPos)].get();
  // Brings an index outside the list back to the start: 5 with three letters becomes 0.
  if (countEggs < 0 || countEggs >= static_cast<int>(Letters.size())) countEggs = 0;
  eng::Object* tmpl = Letters[static_cast<size_t>(countEggs)].get();
  if (point && tmpl) {
    const eng::Vec3 at = point->position();
    eng::Object* o = eng::world().instantiate(*tmpl, eng::InstantiateOptions::at({at.x, at.y, 0.0f}));
    if (o) {
      if (eng::Transform* c = Container.get()) o->transform().set_parent(c, true);
      o->set_active(true);
      // Without endPos the target is the spawn height itself, so the letter stays where it
      // appeared.
      const float endY = endPos.get() ? endPos.get()->position().y : at.y;
      eng::tweens().move(o->transform(), {at.x, endY, 0.0f}, kFall);
    }
  }
  // With four letters the index runs 0, 1, 2, 3, then the list is shuffled and starts over, so
  // each entry gets one turn per round. The last of one round may still come first in the next.
  // The index also moves on when a point or template is missing, so an empty entry cannot stall
  // the spawning.
  if (countEggs >= static_cast<int>(Letters.size()) - 1) {
    countEggs = 0;
    IListExtensions::Shuffle(Letters);
  } else {
    countEggs += 1;
  }
}

void SpawnLetterBaaGame2::HandleOnStopGameChanged(int) {
  // Spawning ends before the delayed hide is set up; the signal's value plays no part.
  StopSpawn();
  invoke("HideAllLetter", 0.24f);
}

void SpawnLetterBaaGame2::HideAllLetter() {
  eng::Transform* c = Container.get();
  if (!c) return;
  c->object()->set_active(false);
  // Each letter is switched off itself as well, so turning Container on again would not bring the
  // old ones back.
  for (eng::Transform* letter : c->children()) letter->object()->set_active(false);
}

// ---- SellectLetterBaaGame2 ----

void SellectLetterBaaGame2::reflect(eng::ClassBuilder<SellectLetterBaaGame2>& b) {
  b.method("DDestroy", &SellectLetterBaaGame2::DDestroy)
      .method("HandleOnStopGameChanged", &SellectLetterBaaGame2::HandleOnStopGameChanged);
}

void SellectLetterBaaGame2::on_first_frame() {
  GameManagerBaaGame2::JoinStop(this, [this](int v) { HandleOnStopGameChanged(v); });
}

// Any contact counts as a pick, and a letter without an AnswerType is treated as a wrong one.
void SellectLetterBaaGame2::on_trigger_enter(const eng::ContactInfo&) {
  AnswerType* answer = object()->get_component<AnswerType>();
  const eng::Vec3 at = transform().position();
  if (answer && answer->GetAnswerType() == TypeAnswer::True) {
    MinigameHost().CollectToChest({at.x, at.y}, 2.0f);
    eng::log_info("True");
    answer->PlaySoundAnswer();
    answer->PlaySoundPick();
    if (GameManagerBaaGame2* m = GameManagerBaaGame2::Instance.get()) m->AddScore();
  } else {
    if (SoundManagerFaaGame1* s = SoundManagerFaaGame1::Ins.get()) s->PlayincorrectSFX();
    if (ParticleManager* p = ParticleManager::Ins.get()) p->PlayParticleSelectIncurrect(at);
    MinigameHost().OnIncorrect(1);
    eng::log_info("False");
  }
  // Turned off at the first contact, so one letter cannot score or count as wrong twice while it
  // waits 6 s, hidden, for DDestroy.
  if (eng::Collider* c = object()->get_component<eng::Collider>()) c->set_enabled(false);
  if (eng::SpriteRenderer* own = object()->get_component<eng::SpriteRenderer>()) own->set_enabled(false);
  if (eng::SpriteRenderer* second = object()->get_nth_component_in_children<eng::SpriteRenderer>(1, true))
    second->set_enabled(false);
  invoke("DDestroy", 6.0f);
}

void SellectLetterBaaGame2::DDestroy() { eng::world().destroy(object()); }

// ---- DestroyobjectsOfComponent ----

void DestroyobjectsOfComponent::reflect(eng::ClassBuilder<DestroyobjectsOfComponent>& b) {
  b.method("HandleOnStopGameChanged", &DestroyobjectsOfComponent::HandleOnStopGameChanged);
}

void DestroyobjectsOfComponent::on_first_frame() {
  GameManagerBaaGame2::JoinStop(this, [this](int v) { HandleOnStopGameChanged(v); });
}

void DestroyobjectsOfComponent::HandleOnStopGameChanged(int) {
  // Blanks only the renderer on the letter's own object, at once; art on children of letters under
  // Container goes when HideAllLetter runs 0.24 s after the stop.
  for (SellectLetterBaaGame2* letter : eng::world().find_all<SellectLetterBaaGame2>())
    if (eng::SpriteRenderer* s = letter->object()->get_component<eng::SpriteRenderer>()) s->set_enabled(false);
}
