/*
 * Feeds the running sheep game with items, walks them along waypoints and judges the ones that are
 * touched. LetterSpawn copies the next template, and MoveTo hands the path to the copy's own
 * MoveItemsOnwayPoints, whose tweens chain leg after leg until the object is deactivated. Apart
 * from that movement, SellectLetterKhaaSheepGame2 answers a contact, reports it to the host and,
 * for a right letter, adds to the manager's score. The manager's stop event comes back to the
 * spawner, which cancels further spawns and hides the container.
 */
#include "minigames/puzzle/running_sheep/SpawnLetterKhaaGame2.h"

#include <string>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "framework/screens/MinigameHost.h"
#include "framework/utils/CollectionsUtils.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/effects/AnswerType.h"
#include "minigames/kits/effects/Effects.h"
#include "minigames/kits/effects/SpawnDraws.h"
#include "minigames/puzzle/running_sheep/GameManagerKhaaShepGame2.h"

// ---- SpawnLetterKhaaGame2 ----

void SpawnLetterKhaaGame2::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("Container", Container);
  b.field("WayPoints1", WayPoints1);
  b.field("WayPoints2", WayPoints2);
  b.field("Spwnobjects", Spwnobjects);
  b.field("count", count);
}

void SpawnLetterKhaaGame2::reflect(eng::ClassBuilder<SpawnLetterKhaaGame2>& b) {
  b.method("LetterSpawn", &SpawnLetterKhaaGame2::LetterSpawn)
      .method("StartSpawn", &SpawnLetterKhaaGame2::StartSpawn)
      .method("StopSpawns", &SpawnLetterKhaaGame2::StopSpawns)
      .method("HideAllLetters", &SpawnLetterKhaaGame2::HideAllLetters);
}

void SpawnLetterKhaaGame2::on_first_frame() {
  // Items are parented under this child, which lets HideAllLetters hide them all with one call;
  // without it they still spawn but stay outside that hiding.
  Container = eng::Handle<eng::Transform>(transform().find_child("Container"));
  invoke("StartSpawn", 3.0f);
  if (GameManagerKhaaShepGame2* m = GameManagerKhaaShepGame2::Instance.get())
    m->OnStopGame.add(this, [this](int v) { HandleOnStopGameChanged(v); });
}

void SpawnLetterKhaaGame2::LetterSpawn() {
  if (SpawnPoints.empty() || Letters.empty()) {
    eng::log_warning_once("empty-stream:" + path(), "SpawnLetterKhaaGame2: no SpawnPoints or no Letters; nothing spawns",
                          path());
    return;
  }
  // tempPointPos remembers the last point for the redraw. With three points, a repeat drops from a
  // chance of 1/3 to 1/9 but stays possible.
  const int a = kits::draw_spawn_index(static_cast<int>(SpawnPoints.size()), tempPointPos);
  tempPointPos = a;
  // Brings the index back into range if Letters has become shorter since the last spawn.
  if (countEggs < 0 || countEggs >= static_cast<int>(Letters.size())) countEggs = 0;
  eng::Transform* point = SpawnPoints[static_cast<size_t>(a)].get();
  eng::Object* tmpl = Letters[static_cast<size_t>(countEggs)].get();
  // With four templates, the fourth spawn raises countEggs to 4, which resets it to 0 and
  // shuffles. The template was already taken above, so the shuffle cannot change the item being
  // made.
  if (++countEggs >= static_cast<int>(Letters.size())) {
    countEggs = 0;
    IListExtensions::Shuffle(Letters);
  }
  // The index has already moved on, so an empty template entry costs one tick instead of holding
  // up the stream.
  if (!point || !tmpl) return;
  const eng::Vec3 at = point->position();
  eng::Object* o = eng::world().instantiate(*tmpl, eng::InstantiateOptions::at({at.x, at.y, 0.0f}));
  if (!o) return;
  o->set_active(true);
  Spwnobjects.emplace_back(&o->transform());
  MoveTo(Spwnobjects.back().get(), a != 0 ? WayPoints2 : WayPoints1);
  count += 1;
  // Keeping the world place means an offset container does not shift the item off its spawn point.
  if (eng::Transform* c = Container.get()) o->transform().set_parent(c, true);
}

void SpawnLetterKhaaGame2::MoveTo(eng::Transform* t, const std::vector<eng::Handle<eng::Transform>>& wayPoints) {
  if (!t) return;
  // An item without the mover component stays where it was spawned.
  if (MoveItemsOnwayPoints* m = t->object()->get_component<MoveItemsOnwayPoints>()) m->Move(wayPoints, kFirstLeg);
}

void SpawnLetterKhaaGame2::HandleOnStopGameChanged(int) {
  eng::log_info("in");
  // Items already on their way stay visible for this second, because StopSpawns only prevents new
  // ones.
  invoke("HideAllLetters", 1.0f);
  StopSpawns();
}

void SpawnLetterKhaaGame2::HideAllLetters() {
  eng::log_info("HideAllLetters");
  if (eng::Transform* c = Container.get()) c->object()->set_active(false);
}

// ---- MoveItemsOnwayPoints ----

void MoveItemsOnwayPoints::Move(const std::vector<eng::Handle<eng::Transform>>& wayPoints, float duration) {
  // With count at 0, an empty path returns here, before wayPoints[0] is read.
  if (count >= static_cast<int>(wayPoints.size())) return;
  eng::Transform* to = wayPoints[0].get();
  if (!to) return;
  // The tween may finish after this component is gone, so the callback goes through a handle and
  // checks it. It also holds its own copy of the path, independent of the spawner's list.
  eng::Handle<MoveItemsOnwayPoints> self(this);
  eng::tweens()
      .move(transform(), to->position(), duration)
      .ease(eng::Ease::Linear)
      .on_complete([self, wayPoints, duration] {
        MoveItemsOnwayPoints* m = self.get();
        if (!m) return;
        // count doubles as the index of the next waypoint: it is 1 after the first leg, which is
        // the entry NewDirection reads.
        m->count += 1;
        if (eng::SpriteRenderer* r = m->s.get()) r->set_sorting_order(4);
        m->NewDirection(wayPoints, duration);
      });
}

void MoveItemsOnwayPoints::NewDirection(const std::vector<eng::Handle<eng::Transform>>& wayPoints, float duration) {
  eng::Transform* to = count < static_cast<int>(wayPoints.size()) ? wayPoints[static_cast<size_t>(count)].get() : nullptr;
  // A path that has run out and a waypoint that no longer exists end the same way, with the object
  // hidden.
  if (!to) {
    object()->set_active(false);
    return;
  }
  // The shortened time is what gets passed on, so a first leg of 2.5 s is followed by legs of 2.2,
  // 1.9 and 1.6 s.
  const float leg = duration - kShorter;
  eng::Handle<MoveItemsOnwayPoints> self(this);
  eng::tweens()
      .move(transform(), to->position(), leg)
      .ease(eng::Ease::Linear)
      .on_complete([self, wayPoints, leg] {
        MoveItemsOnwayPoints* m = self.get();
        if (!m) return;
        m->count += 1;
        if (m->count < static_cast<int>(wayPoints.size())) m->NewDirection(wayPoints, leg);
        else m->object()->set_active(false);
      });
}

// ---- SellectLetterKhaaSheepGame2 ----

void SellectLetterKhaaSheepGame2::on_first_frame() {
  if (GameManagerKhaaShepGame2* m = GameManagerKhaaShepGame2::Instance.get())
    m->OnStopGame.add(this, [this](int v) { HandleOnStopGameChanged(v); });
}

void SellectLetterKhaaSheepGame2::on_trigger_enter(const eng::ContactInfo&) {
  // The other collider is not examined, so whatever touches the item counts; an item without an
  // AnswerType ignores the contact and keeps its collider.
  AnswerType* answer = object()->get_component<AnswerType>();
  if (!answer) return;
  IMinigameHost& g = MinigameHost();
  SoundManagerFaaGame1* sound = SoundManagerFaaGame1::Ins.get();
  const eng::Vec3 at = transform().position();
  // Every answer type other than True takes the wrong branch.
  if (answer->GetAnswerType() != TypeAnswer::True) {
    if (sound) sound->PlayincorrectSFX();
    if (ParticleManager* p = ParticleManager::Ins.get()) p->PlayParticleSelectIncurrect(at);
    g.OnIncorrect(1);
    eng::log_info("False");
  } else {
    g.CollectToChest({at.x, at.y}, 2.0f);
    eng::log_info("True");
    answer->PlaySoundAnswer();
    if (sound) sound->PlayCorrectSFX();
    if (GameManagerKhaaShepGame2* m = GameManagerKhaaShepGame2::Instance.get()) m->AddScore();
    if (eng::ParticleSystem* ps = ExplodePs.get()) ps->play();
  }
  // With the collider off, a second contact cannot score the same letter again while it waits to
  // be destroyed.
  if (eng::Collider* c = object()->get_component<eng::Collider>()) c->set_enabled(false);
  const std::vector<eng::SpriteRenderer*> sprites = object()->get_components_in_children<eng::SpriteRenderer>();
  // The size check lets an item with one sprite renderer, or none, pass; renderers after the
  // second stay visible.
  for (size_t k = 0; k < sprites.size() && k < 2; ++k) sprites[k]->set_enabled(false);
  // Destroying the object at once would cut off any sound or particles that live on it.
  invoke("DDestroy", 6.0f);
}

void SellectLetterKhaaSheepGame2::DDestroy() { eng::world().destroy(object()); }
