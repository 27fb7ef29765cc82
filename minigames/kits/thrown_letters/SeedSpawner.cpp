/*
 * Decides when, where and which item is spawned, and leaves the throw itself to the derived
 * EggSpawn. A derived class takes the points, starts the repeating call and subscribes; its
 * EggSpawn checks CanSpawn, draws a point and a template, makes the copy and ends with Advance.
 * Two fields carry state between spawns: countEggs governs the sure right items and the change of
 * pace, tempPointPos the redraw.
 */
#include "minigames/kits/thrown_letters/SeedSpawner.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "minigames/kits/audio/EventStartGame.h"
#include "minigames/kits/effects/SpawnDraws.h"
#include "minigames/kits/hooks/GameStopped.h"

namespace thrown_letters {

void SeedSpawner::describe(eng::FieldBinder& b) {
  b.field("SpawnRate", SpawnRate);
  b.field("LetterEggs", LetterEggs);
  b.field("SpawnPoints", SpawnPoints);
  b.field("countEggs", countEggs);
  b.field("tempPointPos", tempPointPos);
  b.field("IsallowSpawnRate", IsallowSpawnRate);
  b.field("endPos1", endPos1);
  b.field("endPos2", endPos2);
  b.field("startplay", startplay);
}

void SeedSpawner::StartSpawn() { invoke_repeating("EggSpawn", 2.0f, SpawnRate); }
void SeedSpawner::StopSpawn() { cancel_invoke("EggSpawn"); }
void SeedSpawner::HandleOnStopGameChanged(int) { StopSpawn(); }
void SeedSpawner::HandleOnStartPlayChanged(int) { startplay = true; }
void SeedSpawner::StopAnimation() { SetMachine(false); }

void SeedSpawner::SetMachine(bool on) {
  if (eng::Animator* a = CornPlanetAnimator.get()) a->set_bool("Animation", on);
}

// Children are appended without a check for duplicates, so a second call would list them twice.
void SeedSpawner::TakePoints() {
  eng::Transform* parent = transform().parent();
  CornPlanetAnimator = eng::Handle<eng::Animator>(parent ? parent->object()->get_component<eng::Animator>() : nullptr);
  for (eng::Transform* c : transform().children()) SpawnPoints.emplace_back(c);
}

void SeedSpawner::Subscribe() {
  kits::GameStopped::Join(*this, [this](int v) { HandleOnStopGameChanged(v); });
  if (EventStartGame* s = EventStartGame::Ins.get())
    s->OnStartPlay.add(this, [this](int v) { HandleOnStartPlayChanged(v); });
}

// Missing points or held play end the call silently; only an empty list is logged, once per
// spawner path. This has to pass before a draw, because the template and landing helpers index
// their lists unchecked.
bool SeedSpawner::CanSpawn() {
  if (SpawnPoints.empty() || !startplay) return false;
  const char* empty = EmptyList();
  if (!empty) return true;
  eng::log_warning_once(std::string("seed-spawner-empty:") + path(),
                        std::string(class_info().name) + ": " + empty + " is empty; nothing spawns", path());
  return false;
}

const char* SeedSpawner::EmptyList() const {
  return LetterEggs.empty() ? "LetterEggs" : endPos1.empty() ? "endPos1" : nullptr;
}

int SeedSpawner::DrawPoint() {
  tempPointPos = kits::draw_spawn_index(static_cast<int>(SpawnPoints.size()), tempPointPos);
  return tempPointPos;
}

// Right whenever the value is above 0.45, about 55 percent of draws: 0.5 gives 0.65 and passes,
// 0.4 gives 0.55 and fails.
bool SeedSpawner::RightChance() { return eng::random().value() + 0.15f > 0.6f; }

// The upper bound is exclusive, so five templates draw from 0 to 3 and the last, the right one,
// stays out.
eng::Object* SeedSpawner::WrongTemplate() const {
  const int n = static_cast<int>(LetterEggs.size());
  return LetterEggs[static_cast<size_t>(eng::random().range_int(0, n - 1))].get();
}

eng::Transform* SeedSpawner::Landing() const {
  return endPos1[static_cast<size_t>(eng::random().range_int(0, static_cast<int>(endPos1.size())))].get();
}

// An empty point handle falls back to the spawner's own position.
eng::Vec3 SeedSpawner::PointPosition(int index) const {
  eng::Transform* p = SpawnPoints[static_cast<size_t>(index)].get();
  return p ? p->position() : transform().position();
}

eng::Object* SeedSpawner::Make(eng::Object* tmpl, eng::Vec3 at) const {
  if (!tmpl) return nullptr;
  eng::Object* o = eng::world().instantiate(*tmpl, eng::InstantiateOptions::at({at.x, at.y, 0.0f}));
  if (o) o->set_active(true);
  return o;
}

// The count rises after the test, so the seventh call is the first to see 6. The repetition has to
// be restarted for the new rate to apply, and clearing IsallowSpawnRate keeps later spawns from
// restarting it and waiting out the 2 s pause again.
void SeedSpawner::Advance(float stage2Rate) {
  if (countEggs > 5 && IsallowSpawnRate) {
    SpawnRate = stage2Rate;
    StopSpawn();
    StartSpawn();
    IsallowSpawnRate = false;
  }
  countEggs += 1;
}

}  // namespace thrown_letters
