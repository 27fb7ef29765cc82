/*
 * Spawns the flying letters, flowers and obstacles of the tap-to-fly games on a repeating timer.
 * Begin collects the child points, starts the timer and subscribes the stop handler; each tick
 * then runs LetterSpawn, which asks TickPoint for a place, copies a template with Make and tweens
 * the copy away. SpawnLetters and SpawnFlowers choose by chance in PickLetter and count in
 * Advance, while SpawnletterGame2 walks its list with countEggs as the index. The timer and the
 * delayed hide are started by method name, so those strings must stay equal to the names of the
 * methods.
 */
#include "minigames/kits/tapflight/SpawnLetters.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/screens/MinigameHost.h"
#include "framework/utils/CollectionsUtils.h"
#include "minigames/kits/effects/AnswerType.h"
#include "minigames/kits/effects/SpawnDraws.h"
#include "minigames/kits/tapflight/Game1ManagerFaa.h"

namespace {
// Seconds per flight, not a speed: an item with a longer way to go moves faster.
constexpr float kFlight = 20.0f;
constexpr float kObstacleRise = 2.3f;
}  // namespace

namespace kits {

void LetterStream::describe(eng::FieldBinder& b) {
  b.field("SpawnPoints", SpawnPoints);
  b.field("Letters", Letters);
  b.field("endPos", endPos);
  b.field("endPos2", endPos2);
  b.field("SpawnRate", SpawnRate);
  b.field("countEggs", countEggs);
  b.field("tempPointPos", tempPointPos);
  b.field("IsallowSpawnRate", IsallowSpawnRate);
}

// SpawnPoints is rebuilt from the children, so entries bound from scene data do not survive. The
// manager is looked up only here; if none is registered at this moment, the spawner never hears
// the stop.
void LetterStream::Begin(float firstDelay, std::function<void(int)> onStop) {
  SpawnPoints.clear();
  for (eng::Transform* c : transform().children()) SpawnPoints.emplace_back(c);
  invoke_repeating("LetterSpawn", firstDelay, SpawnRate);
  if (Game1ManagerFaa* m = Game1ManagerFaa::Instance.get()) m->OnStopGame.add(this, std::move(onStop));
}

// A null result means that this tick is skipped. The callers return before they touch countEggs,
// so a skipped tick does not bring the second stage or the next list entry closer.
eng::Transform* LetterStream::TickPoint() {
  if (MinigameHost().IsTutorialPlaying() || SpawnPoints.empty()) return nullptr;
  tempPointPos = draw_spawn_index(static_cast<int>(SpawnPoints.size()), tempPointPos);
  return SpawnPoints[static_cast<size_t>(tempPointPos)].get();
}

eng::Object* LetterStream::PickLetter() {
  const int n = static_cast<int>(Letters.size());
  if (n < 6)
    eng::log_warning_once("few-Letters:" + path(),
                          std::string(class_info().name) + ": fewer than six Letters; wrong letters come from the entries before the last",
                          path());
  // Must come before the next line, which calls back() on the list.
  if (n == 0) return nullptr;
  // value() + 0.1 > 0.5 holds for draws above 0.4, which gives the 60 %.
  if (countEggs < 2 || eng::random().value() + 0.1f > 0.5f || n == 1) return Letters.back().get();
  // The upper bound is exclusive. With 6 entries the draw is 0 to 4 and entry 5 is the right
  // letter; with 3 it is 0 to 1. With 8, entries 5 and 6 are never drawn as wrong letters.
  return Letters[static_cast<size_t>(eng::random().range_int(0, std::min(5, n - 1)))].get();
}

// A null template gives null, which the callers and FlyTo accept. The copy is activated
// explicitly, so a template kept inactive in the scene still works.
eng::Object* LetterStream::Make(eng::Object* tmpl, eng::Vec3 at) {
  if (!tmpl) return nullptr;
  eng::Object* o = eng::world().instantiate(*tmpl, eng::InstantiateOptions::at({at.x, at.y, 0.0f}));
  o->set_active(true);
  return o;
}

void LetterStream::Advance(float restartDelay) {
  // The test runs before the increment: counting from 0, the seventh call is the first to see 6.
  // IsallowSpawnRate then blocks any further restart.
  if (countEggs > 5 && IsallowSpawnRate) {
    SpawnRate = 1;
    // The old repetition has to go first, or both would call LetterSpawn side by side.
    cancel_invoke("LetterSpawn");
    invoke_repeating("LetterSpawn", restartDelay, SpawnRate);
    IsallowSpawnRate = false;
  }
  countEggs += 1;
}

void LetterStream::MoveToEndPos(eng::Transform* GO, eng::Transform* to) { MoveToEndPos(GO, to, kFlight); }

// Despite its name, speed is handed to the tween as the duration, so a larger value makes a slower
// flight. Without a target the item stays where it was made.
void LetterStream::MoveToEndPos(eng::Transform* GO, eng::Transform* to, float speed) {
  if (!GO || !to) return;
  const eng::Vec3 p = to->position();
  eng::tweens().move(*GO, {p.x, p.y, 0.0f}, speed);
}

void LetterStream::MoveToEndPos(eng::Transform*, const std::vector<eng::Handle<eng::Transform>>&) {}

// Destroys the objects rather than hiding them, and searches the whole world, so answers made by
// other spawners go as well.
void LetterStream::HideAllLetter() {
  for (AnswerType* a : eng::world().find_all<AnswerType>()) eng::world().destroy(a->object());
}

// The caller has to dispose of the marker. FlyTo does so through DropMarker; any other caller must
// destroy it itself.
eng::Transform* LetterStream::CreateEndPosetion(eng::Vec2 spawnPosition, eng::Vec2 Endposition) {
  eng::Object* marker = eng::world().create_object("EndPosetion");
  marker->transform().set_position({Endposition.x, spawnPosition.y, 0.0f});
  return &marker->transform();
}

void LetterStream::FlyTo(eng::Object* item, eng::Vec2 spawnPosition, eng::Vec2 Endposition, float seconds) {
  // Checked before the marker is made, so a missing item leaves no marker behind.
  if (!item) return;
  eng::Transform* marker = CreateEndPosetion(spawnPosition, Endposition);
  const eng::Vec3 p = marker->position();
  eng::Tween flight = eng::tweens().move(item->transform(), {p.x, p.y, 0.0f}, seconds);
  start_routine(DropMarker(flight, eng::Handle<eng::Object>(marker->object())));
}

eng::Routine LetterStream::DropMarker(eng::Tween flight, eng::Handle<eng::Object> marker) {
  co_await flight;
  // The marker is held by handle and looked up again after the wait, because it may have been
  // destroyed during the flight.
  if (eng::Object* m = marker.get()) eng::world().destroy(m);
}

}  // namespace kits

// ---- SpawnLetters ----

void SpawnLetters::reflect(eng::ClassBuilder<SpawnLetters>& b) {
  b.method("LetterSpawn", &SpawnLetters::LetterSpawn)
      .method("StartSpawn", &SpawnLetters::StartSpawn)
      .method("StopSpawn", &SpawnLetters::StopSpawn)
      .method("HideAllLetter", &SpawnLetters::HideAllLetter)
      .method("HandleOnStopGameChanged", &SpawnLetters::HandleOnStopGameChanged);
}

void SpawnLetters::on_first_frame() {
  Begin(2.0f, [this](int v) { HandleOnStopGameChanged(v); });
}

void SpawnLetters::LetterSpawn() {
  eng::Transform* point = TickPoint();
  if (!point) return;
  // Advance below runs even when nothing was made, so an empty template still counts as a spawn.
  if (eng::Object* o = Make(PickLetter(), point->position())) MoveToEndPos(&o->transform(), endPos.get());
  Advance(2.0f);
}

void SpawnLetters::HandleOnStopGameChanged(int) {
  // StopSpawn cancels only "LetterSpawn", so this delayed call stays pending and still runs.
  invoke("HideAllLetter", 0.5f);
  StopSpawn();
}

// ---- SpawnletterGame2 ----

void SpawnletterGame2::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("Obastacles", Obastacles);
}

void SpawnletterGame2::reflect(eng::ClassBuilder<SpawnletterGame2>& b) {
  b.method("LetterSpawn", &SpawnletterGame2::LetterSpawn)
      .method("HandleOnStopGameChanged", &SpawnletterGame2::HandleOnStopGameChanged);
}

void SpawnletterGame2::on_first_frame() {
  // HandleOnStopGameChanged is not virtual. Subscribing from this class is what selects its own
  // 0.8 s version; the inherited first-frame step would bind the 0.5 s one.
  Begin(2.0f, [this](int v) { HandleOnStopGameChanged(v); });
}

void SpawnletterGame2::LetterSpawn() {
  eng::Transform* point = TickPoint();
  if (!point || Letters.empty()) return;
  const eng::Vec3 at = point->position();
  // Without endPos the letter's flight ends where it starts, so it stays at the spawn point.
  const float endX = endPos.get() ? endPos.get()->position().x : at.x;
  // Guards the index below against a bound value or a changed list that puts countEggs out of
  // range.
  if (countEggs < 0 || countEggs >= static_cast<int>(Letters.size())) countEggs = 0;
  FlyTo(Make(Letters[static_cast<size_t>(countEggs)].get(), at), {at.x, at.y}, {endX, at.y}, kFlight);
  const float v = eng::random().value();
  if ((v > 0.9f || v < 0.1f) && !Obastacles.empty()) {
    eng::Object* tmpl = Obastacles[static_cast<size_t>(eng::random().range_int(0, static_cast<int>(Obastacles.size())))].get();
    const eng::Vec3 up{at.x, at.y + kObstacleRise, 0.0f};
    // The factor scales the coordinate, not the distance. From x 10 with endX -10, the letter
    // covers 20 units and the obstacle, ending at -21, covers 31 in the same time, so the obstacle
    // is faster.
    FlyTo(Make(tmpl, up), {up.x, up.y}, {2.1f * endX, up.y}, kFlight);
  }
  // With 4 letters, index 2 fails the test (2 > 2) and moves on to 3; index 3 passes, so the list
  // is shuffled and restarts at 0. The cast to int keeps size - 2 from wrapping round when there
  // is one letter. A shuffle can put the letter just flown first, so it may come twice in a row.
  if (countEggs > static_cast<int>(Letters.size()) - 2) {
    countEggs = 0;
    IListExtensions::Shuffle(Letters);
  } else {
    countEggs += 1;
  }
}

void SpawnletterGame2::HandleOnStopGameChanged(int) {
  invoke("HideAllLetter", 0.8f);
  StopSpawn();
}

// ---- SpawnFlowers ----

void SpawnFlowers::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("stopFlowers", stopFlowers);
  b.field("RepeatDelay", RepeatDelay);
}

void SpawnFlowers::reflect(eng::ClassBuilder<SpawnFlowers>& b) {
  b.method("LetterSpawn", &SpawnFlowers::LetterSpawn)
      .method("StartSpawn", &SpawnFlowers::StartSpawn)
      .method("StopSpawn", &SpawnFlowers::StopSpawn)
      .method("HideAllLetter", &SpawnFlowers::HideAllLetter)
      .method("HandleOnStopGameChanged", &SpawnFlowers::HandleOnStopGameChanged);
}

void SpawnFlowers::on_first_frame() {
  Begin(RepeatDelay, [this](int v) { HandleOnStopGameChanged(v); });
}

// The scope is the whole scene, so flights of other spawners and other scene tweens pause and
// resume too, and a scene-wide pause made elsewhere is lifted on the next frame. Both numbers are
// rewritten each frame, so bound values do not last beyond the first update. The repetition itself
// is not cancelled here.
void SpawnFlowers::update() {
  if (stopFlowers) {
    eng::tweens().pause_all(eng::TweenScope::Scene);
    RepeatDelay = 100;
    SpawnRate = 5;
  } else {
    eng::tweens().resume_all(eng::TweenScope::Scene);
    RepeatDelay = 2;
    SpawnRate = 2;
  }
}

void SpawnFlowers::LetterSpawn() {
  eng::Transform* point = TickPoint();
  if (!point) return;
  if (eng::Object* o = Make(PickLetter(), point->position())) MoveToEndPos(&o->transform(), endPos.get());
  // RepeatDelay is whatever update last wrote: the fast stage starts after 2 s normally, but after
  // 100 s if it is reached while stopFlowers is set.
  Advance(RepeatDelay);
}
