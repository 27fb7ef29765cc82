/*
 * Runs a timed spawner: update waits for nextSpawnTime, picks a right letter, a wrong one or an
 * ender, and hands the template and its motion values to Spawn, which builds the copy. gameStarted
 * gates the whole tick, and the manager's static finishedCollectingLetters turns it from letters
 * to enders. StartGame resets neither nextSpawnTime nor spawnCount; as the time begins at 0, the
 * first tick of a fresh streamer spawns at once. Copies are not kept in a list: hiding and speed
 * changes find them by scene-wide component searches.
 */
#include "minigames/kits/letter_stream/Shared_LetterStreamer.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/sprite.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "minigames/kits/effects/Shared_FloatMotion.h"
#include "minigames/kits/effects/Shared_LetterVanish.h"
#include "minigames/kits/effects/Shared_PickableItem.h"
#include "minigames/kits/letter_stream/Shared_LetterSequenceGameManager.h"

void Shared_LetterStreamer::describe(eng::FieldBinder& b) {
  b.field("spawnPosition", spawnPosition);
  b.field("spawnDelayRange", spawnDelayRange);
  b.field("gameEnderPrefab", gameEnderPrefab);
  b.field("correctLetterPrefabs", correctLetterPrefabs);
  b.field("wrongLetterPrefabs", wrongLetterPrefabs);
  b.field("addFloatMotion", addFloatMotion);
  b.field("motionCurve", motionCurve);
  b.field("verticalSpeed", verticalSpeed);
  b.field("horizontalSpeed", horizontalSpeed);
  b.field("verticalRange", verticalRange);
  b.field("randomizeCurveStartPoint", randomizeCurveStartPoint);
  b.field("randomAdditionalHeight", randomAdditionalHeight);
  b.field("useRandomHorizontalSpeed", useRandomHorizontalSpeed);
  b.field("randomHorizontalSpeedRange", randomHorizontalSpeedRange);
  b.field("forceFirstSequenceCorrect", forceFirstSequenceCorrect);
  b.field("sequenceLength", sequenceLength);
  b.field("spriteLayer", spriteLayer);
  b.field("vanishSpawnedItemsOnEnd", vanishSpawnedItemsOnEnd);
  b.field("useDifferentFloatRangeForWrongItems", useDifferentFloatRangeForWrongItems);
  b.field("wrongItemsVerticalFloatRange", wrongItemsVerticalFloatRange);
  b.field("wrongItemsVerticalSpeed", wrongItemsVerticalSpeed);
}

void Shared_LetterStreamer::reflect(eng::ClassBuilder<Shared_LetterStreamer>& b) {
  b.method("ChangeHorizontalSpeed", &Shared_LetterStreamer::ChangeHorizontalSpeed)
      .method("HideAllSpawnedItems", &Shared_LetterStreamer::HideAllSpawnedItems)
      .method("StartGame", &Shared_LetterStreamer::StartGame)
      .method("EndGame", &Shared_LetterStreamer::EndGame)
      .method("SpawnGameEnderItem", &Shared_LetterStreamer::SpawnGameEnderItem);
}

void Shared_LetterStreamer::on_create() {
  manager = eng::Handle<Shared_LetterSequenceGameManager>(eng::world().find_first<Shared_LetterSequenceGameManager>(true));
  if (correctLetterPrefabs.empty()) eng::log_error("CorrectLetterPrefabs array shouldn't be empty!", object()->path());
}

void Shared_LetterStreamer::on_first_frame() {
  // The bag deals indexes for the size the list has now, so the list must keep that size
  // afterwards. An empty list leaves the bag unfilled, which is fine because SpawnLetter then
  // never draws from it.
  if (!correctLetterPrefabs.empty()) remainingIndexes.Refill(static_cast<int>(correctLetterPrefabs.size()));
}

float Shared_LetterStreamer::DrawDelay() const { return eng::random().range_float(spawnDelayRange.x, spawnDelayRange.y); }

// The result is a world position; without a spawnPosition the streamer's own place serves.
eng::Vec3 Shared_LetterStreamer::SpawnPoint() const {
  const eng::Transform* s = spawnPosition.get();
  return s ? s->position() : transform().position();
}

void Shared_LetterStreamer::update() {
  if (!gameStarted || eng::Time::now() < nextSpawnTime) return;
  if (Shared_LetterSequenceGameManager::finishedCollectingLetters) {
    SpawnGameEnderItem();
    return;
  }
  // The tests run left to right, so forced letters use up no random number. With
  // forceFirstSequenceCorrect and sequenceLength 3, spawnCount 0, 1 and 2 give right letters and
  // the fourth spawn is the first to be rolled.
  const bool correct = (forceFirstSequenceCorrect && spawnCount < sequenceLength) ||
                       eng::random().value() > 0.45f || wrongLetterPrefabs.empty();
  SpawnLetter(correct);
}

void Shared_LetterStreamer::SpawnLetter(bool correct) {
  // No right template to draw from: a wrong letter comes instead, or nothing at all.
  if (correct && correctLetterPrefabs.empty()) correct = false;
  // This return comes before nextSpawnTime moves, so update simply tries again on the next frame.
  if (!correct && wrongLetterPrefabs.empty()) return;
  // Count and timer advance before the template is looked up: a handle that no longer resolves
  // costs one interval and one place in the forced start, not a retry every frame.
  spawnCount += 1;
  nextSpawnTime = eng::Time::now() + DrawDelay();
  const float speed = useRandomHorizontalSpeed
                          ? eng::random().range_float(randomHorizontalSpeedRange.x, randomHorizontalSpeedRange.y)
                          : horizontalSpeed;
  const float extra = eng::random().value() > 0.5f ? randomAdditionalHeight : 0.0f;
  const eng::Object* tmpl = nullptr;
  if (correct) {
    const int i = remainingIndexes.Draw();
    tmpl = correctLetterPrefabs[static_cast<size_t>(i)].get();
  } else {
    // Wrong letters are drawn independently and may repeat at once, unlike the bag's. The upper
    // bound has to be exclusive for the index to stay inside the list.
    tmpl = wrongLetterPrefabs[static_cast<size_t>(eng::random().range_int(0, static_cast<int>(wrongLetterPrefabs.size())))]
               .get();
  }
  if (!tmpl) return;
  // Only the vertical motion has a separate setting for wrong letters; the horizontal speed is
  // chosen the same way for both kinds.
  const bool different = !correct && useDifferentFloatRangeForWrongItems;
  const eng::Vec3 p = SpawnPoint();
  Spawn(*tmpl, {p.x, p.y + extra, p.z}, correct, false, speed, different ? wrongItemsVerticalSpeed : verticalSpeed,
        different ? wrongItemsVerticalFloatRange : verticalRange);
}

void Shared_LetterStreamer::SpawnGameEnderItem() {
  // Hiding comes before the spawn: when this is called while the stream is stopped, enders are not
  // spared, and the new one would vanish with the rest.
  HideAllSpawnedItems();
  // With the default range of 3 to 5 s the next ender comes after 4.5 to 7.5 s. The timer moves
  // even without an ender template.
  nextSpawnTime = eng::Time::now() + DrawDelay() * 1.5f;
  if (const eng::Object* tmpl = gameEnderPrefab.get())
    Spawn(*tmpl, SpawnPoint(), true, true, horizontalSpeed, verticalSpeed, verticalRange);
}

eng::Object* Shared_LetterStreamer::Spawn(const eng::Object& tmpl, eng::Vec3 at, bool correct, bool ender, float speed,
                                          float vSpeed, float vRange) {
  eng::Object* o = eng::world().instantiate(tmpl, eng::InstantiateOptions::under(&transform()));
  // The copy is a child of the streamer, so the place is set in world space to keep the parent's
  // own offset out of it.
  o->transform().set_position(at);
  o->set_active(true);
  Shared_PickableItem* pick = o->get_component<Shared_PickableItem>();
  if (!pick) pick = o->add_component<Shared_PickableItem>();
  pick->correct = correct;
  pick->isEnder = ender;
  if (addFloatMotion) {
    Shared_FloatMotion* f = o->add_component<Shared_FloatMotion>();
    f->horizontalSpeed = speed;
    f->motionCurve = motionCurve;
    f->speed = vSpeed;
    f->yRange = vRange;
    // A separate random offset for each copy keeps letters from all starting at the same point of
    // the curve.
    f->offset = randomizeCurveStartPoint ? eng::random().value() : 0.0f;
  }
  // This component is also what HideAllSpawnedItems searches for, so a copy without it cannot be
  // hidden there.
  if (vanishSpawnedItemsOnEnd) o->add_component<Shared_LetterVanish>();
  if (eng::SpriteRenderer* r = o->get_component_in_children<eng::SpriteRenderer>()) r->set_sorting_order(spriteLayer);
  eng::world().destroy(o, 25.0f);
  return o;
}

void Shared_LetterStreamer::HideAllSpawnedItems() {
  if (!vanishSpawnedItemsOnEnd) return;
  for (Shared_LetterVanish* v : eng::world().find_all<Shared_LetterVanish>()) {
    const Shared_PickableItem* pick = v->object()->get_component<Shared_PickableItem>();
    if (!pick && !missingPickLogged_) {
      missingPickLogged_ = true;
      eng::log_warning("Shared_LetterStreamer: a vanishing object without Shared_PickableItem", v->object()->path());
    }
    // Enders are spared only while gameStarted is set. Calling EndGame first makes them vanish
    // too, so the order of the two calls decides their fate.
    if (gameStarted && pick && pick->isEnder) continue;
    v->Vanish();
  }
}

void Shared_LetterStreamer::ChangeHorizontalSpeed(float speed) {
  // An unchanged speed ends here, which saves the scene search when the caller repeats a value and
  // lets letters keep a randomly drawn speed. A real change overwrites those random speeds as
  // well, unless the motion ignores global changes.
  if (speed == horizontalSpeed) return;
  horizontalSpeed = speed;
  for (Shared_FloatMotion* f : eng::world().find_all_cached<Shared_FloatMotion>())
    if (!f->ignoreGlobalSpeedChange) f->horizontalSpeed = speed;
}
