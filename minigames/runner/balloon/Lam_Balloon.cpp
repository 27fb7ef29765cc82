/*
 * Moves the balloons, spawns them in columns and releases pairs of birds. Each balloon drives its
 * own height in update from speed and a few flags, which the spawner and the game manager set from
 * outside. On a jump the manager calls ProceedStage, which clears the column, sends the old
 * balloon off and sinks the new one; on the win it calls FocusOnBalloon, and the spawner's update
 * then plays the centring. Column choice reads the manager's static OccupiedSide, so that must be
 * up to date before ProceedStage runs.
 */
#include "minigames/runner/balloon/Lam_Balloon.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "minigames/kits/effects/Shared_FloatMotion.h"
#include "minigames/runner/balloon/Lam_BalloonGameManager.h"

// ---- Lam_Balloon ----

void Lam_Balloon::describe(eng::FieldBinder& b) {
  b.field("letterSprite", letterSprite);
  b.field("balloonSprite", balloonSprite);
  b.field("balloonSprites", balloonSprites);
  b.field("wrongBalloonSprite", wrongBalloonSprite);
  b.field("letterSprites", letterSprites);
  b.field("wrongLetterSprites", wrongLetterSprites);
  b.field("letterCorrespondingSFX", letterCorrespondingSFX);
  b.field("wrongSFX", wrongSFX);
  b.field("effectsColorPerSprite", effectsColorPerSprite);
  b.field("autoSetup", autoSetup);
  b.field("correct", correct);
  b.field("fallCurve", fallCurve);
}

void Lam_Balloon::reflect(eng::ClassBuilder<Lam_Balloon>& b) {
  b.method("OnClickAction", &Lam_Balloon::OnClickAction)
      .method("LevelBalloon", &Lam_Balloon::LevelBalloon)
      .method("PopBalloon", &Lam_Balloon::PopBalloon)
      .method("SetSpeed", &Lam_Balloon::SetSpeed);
}

void Lam_Balloon::ReportShortArrays(const Lam_Balloon& b, const std::string& where) {
  if (!b.SetupIsSound())
    eng::log_error("Lam_Balloon: letterSprites and letterCorrespondingSFX, balloonSprites and effectsColorPerSprite "
                   "must be non-empty pairs of equal length; its letter balloons keep their look",
                   where);
}

void Lam_Balloon::on_first_frame() {
  if (!autoSetup) return;
  // Only the letter look draws on the paired arrays, so a wrong balloon has nothing to report.
  if (correct) ReportShortArrays(*this, object()->path());
  SetupBalloon(correct);
}

void Lam_Balloon::OnClickAction() {
  if (Lam_BalloonGameManager* m = eng::world().find_first<Lam_BalloonGameManager>()) m->jumpToBalloon(&transform());
}

// Each pair is read with one shared index, so three letters with two clips would let index 2 run
// past the clips. Empty pairs fail too, because there would be nothing to draw from.
bool Lam_Balloon::SetupIsSound() const {
  return letterSprites.size() == letterCorrespondingSFX.size() && balloonSprites.size() == effectsColorPerSprite.size() &&
         !letterSprites.empty() && !balloonSprites.empty();
}

namespace {
template <class T>
const T& Pick(const std::vector<T>& v) {
  // The size is passed as the upper bound, so this relies on range_int leaving that bound out. The
  // list must not be empty.
  return v[static_cast<size_t>(eng::random().range_int(0, static_cast<int>(v.size())))];
}
}  // namespace

void Lam_Balloon::SetupBalloon(bool isCorrect) {
  // Written before the array check, so a balloon whose look is skipped still counts as correct
  // when landed on.
  correct = isCorrect;
  if (isCorrect) {
    if (!SetupIsSound()) return;  // named once where the balloon comes from
    // One draw picks the letter and its clip together: a 2 takes letterSprites[2] and
    // letterCorrespondingSFX[2]. The colour has its own draw, so any letter can come on any
    // colour.
    const size_t i = static_cast<size_t>(eng::random().range_int(0, static_cast<int>(letterSprites.size())));
    SetLetterSprite(letterSprites[i]);
    correspondingSFX = letterCorrespondingSFX[i];
    const size_t j = static_cast<size_t>(eng::random().range_int(0, static_cast<int>(balloonSprites.size())));
    SetBalloonSprite(balloonSprites[j]);
    effectColor = effectsColorPerSprite[j];
    return;
  }
  // Without wrong letters the current letter sprite stays, while the wrong balloon sprite and
  // sound are still applied. effectColor is left as it was.
  if (!wrongLetterSprites.empty()) SetLetterSprite(Pick(wrongLetterSprites));
  SetBalloonSprite(wrongBalloonSprite);
  correspondingSFX = wrongSFX;
}

void Lam_Balloon::SetLetterSprite(std::shared_ptr<eng::Sprite> s) {
  if (eng::SpriteRenderer* r = letterSprite.get()) r->sprite = std::move(s);
}

void Lam_Balloon::SetBalloonSprite(std::shared_ptr<eng::Sprite> s) {
  if (eng::SpriteRenderer* r = balloonSprite.get()) r->sprite = std::move(s);
}

void Lam_Balloon::LevelBalloon() {
  // Stops the upward motion, which would otherwise be added on top of the sink in the same update.
  speed = 0.0f;
  startPos = transform().position();
  startTime = eng::Time::now();
  levelBalloon = true;
  // The signed height above the sink's end at y -3.5: a start at y 2 gives 5.5. It is static, so
  // the latest balloon to sink overwrites it for all readers.
  yDifference = startPos.y + 3.5f;
}

// Hides the two renderers' objects and records where and when the fall starts; update then does
// the falling.
void Lam_Balloon::PopBalloon() {
  popped = true;
  if (eng::SpriteRenderer* r = letterSprite.get()) r->object()->set_active(false);
  if (eng::SpriteRenderer* r = balloonSprite.get()) r->object()->set_active(false);
  fallStartPos = transform().local_position();
  fallStartTime = eng::Time::now();
}

void Lam_Balloon::update() {
  const float now = eng::Time::now();
  const float dt = eng::Time::dt();
  eng::Transform& t = transform();
  if (levelBalloon) {
    const float k = (now - startTime) / 0.75f;
    skyMoveTime = k;
    const eng::Vec3 at = t.position();
    t.set_position(eng::lerp(startPos, eng::Vec3{at.x, -3.5f, at.z}, k));
    // The flag is cleared before adjusting copies it, so both go false in the frame that completes
    // the sink.
    if (k >= 1.0f) levelBalloon = false;
    adjusting = levelBalloon;
  } else if (std::fabs(speed) < 0.1f && !reachedLimit) {
    const eng::Vec3 at = t.position();
    t.set_position({at.x, at.y + eng::clamp(-1.0f - at.y, -0.5f * dt, 0.5f * dt), at.z});
    if (t.position().y >= -1.0f) reachedLimit = true;
  }
  // The speed test spares a balloon that is standing still or being carried, however high it is.
  if (speed > 0.0f && t.position().y > 35.0f) {
    eng::world().destroy(object());
    return;
  }
  if (popped) {
    const eng::Vec3 lp = t.local_position();
    // The factor 0.25 stretches curve time 0 to 1 over four seconds.
    t.set_local_position(eng::lerp(fallStartPos, eng::Vec3{lp.x, -75.0f, lp.z}, fallCurve.evaluate((now - fallStartTime) * 0.25f)));
  } else {
    const eng::Vec3 at = t.position();
    // Height changes by speed alone here, and z is set to 0 whatever the branches above kept.
    t.set_position({at.x, at.y + speed * dt, 0.0f});
  }
}

// ---- Lam_BalloonSpawner ----

void Lam_BalloonSpawner::describe(eng::FieldBinder& b) {
  b.field("startingBalloon", startingBalloon);
  b.field("balloonPrefab", balloonPrefab);
  b.field("upComingContainer", upComingContainer);
  b.field("currentContainer", currentContainer);
  b.field("toBeDeletedContainer", toBeDeletedContainer);
  b.field("balloonPositions", balloonPositions);
  b.field("movementCurve", movementCurve);
  b.field("moveableSkyReference", moveableSkyReference);
  b.field("containerOutOfScreenPos", containerOutOfScreenPos);
  b.field("nextSpawn", nextSpawn);
}

void Lam_BalloonSpawner::on_first_frame() {
  // This flag is static and outlives a scene load, so a centring cut short earlier must not carry
  // on here.
  centerBalloon = false;
  // Makes the starting balloon the one that the first ProceedStage sends up.
  prevBalloon = startingBalloon;
  if (eng::Object* t = balloonPrefab.get())
    if (Lam_Balloon* b = t->get_component<Lam_Balloon>()) Lam_Balloon::ReportShortArrays(*b, t->path());
  ColumnsSound();
}

// The check runs once and its answer is kept, which also limits the error to one line; columns
// changed afterwards are not checked again. Two are needed because with one column, and that one
// occupied, no free column is left to draw.
bool Lam_BalloonSpawner::ColumnsSound() {
  if (!columnsChecked_) {
    columnsChecked_ = true;
    columnsSound_ = balloonPositions.size() >= 2;
    if (!columnsSound_)
      eng::log_error("Lam_BalloonSpawner: balloonPositions needs at least two columns; no balloon spawns or moves column",
                     object()->path());
  }
  return columnsSound_;
}

int Lam_BalloonSpawner::GetRandomAvailableSide() const {
  const int n = static_cast<int>(balloonPositions.size());
  const int occupied = Lam_BalloonGameManager::OccupiedSide;
  if (occupied < 0 || occupied >= n) return eng::random().range_int(0, n);
  // Draws from one value fewer and steps over the occupied column, so the free ones stay equally
  // likely. With three columns and 1 occupied, a draw of 0 gives 0 and a draw of 1 gives 2.
  const int k = eng::random().range_int(0, n - 1);
  return k >= occupied ? k + 1 : k;
}

void Lam_BalloonSpawner::update() {
  const float now = eng::Time::now();
  // nextSpawn stands still while spawning is held, so if its time has passed, a balloon appears on
  // the first update after release.
  if (now > nextSpawn && !stopSpawning) {
    nextSpawn = now + eng::random().range_float(4.0f, 5.0f);
    SpawnBalloon();
  }
  if (!centerBalloon) return;
  // Half the elapsed seconds, so e reaches 1 after two seconds.
  const float e = (now - startTime) * 0.5f;
  const float c = movementCurve.evaluate(e);
  if (eng::Transform* gone = toBeDeletedContainer.get()) {
    const eng::Vec3 lp = gone->local_position();
    // Sets the local height outright, not relative to where the container was: with 35 and a curve
    // value of 1 it is -70.
    gone->set_local_position({lp.x, containerOutOfScreenPos * c * -2.0f, lp.z});
  }
  if (eng::Transform* sky = moveableSkyReference.get()) sky->set_position({0.0f, c * -30.0f, sky->position().z});
  skyMoveTime = c;
  if (eng::Transform* b = balloonToCenter.get()) {
    const eng::Vec2 p = eng::lerp(startPos, eng::Vec2{0.0f, -1.5f}, c);
    b->set_position({p.x, p.y, b->position().z});
  }
  // Tested last, so the final frame's positions are applied before the motion ends.
  if (e >= 1.0f) centerBalloon = false;
}

void Lam_BalloonSpawner::SpawnBalloon() {
  eng::Object* tmpl = balloonPrefab.get();
  // The column check must pass before a side is drawn, since the result indexes balloonPositions
  // directly.
  if (!tmpl || !ColumnsSound()) return;
  eng::Object* o = eng::world().instantiate(*tmpl, eng::InstantiateOptions::under(upComingContainer.get()));
  o->set_active(true);
  const int side = GetRandomAvailableSide();
  const eng::Vec2 at = balloonPositions[static_cast<size_t>(side)];
  o->transform().set_local_position({at.x, at.y, 0.0f});
  if (Lam_Balloon* b = o->get_component<Lam_Balloon>()) {
    b->SetupBalloon(true);
    b->balloonSide = side;
    b->speed = 5.0f;
  }
}

void Lam_BalloonSpawner::ProceedStage(eng::Transform* balloonLandedOn) {
  if (!balloonLandedOn) return;
  Lam_Balloon* landed = balloonLandedOn->object()->get_component<Lam_Balloon>();
  if (landed && ColumnsSound()) {
    eng::Transform* prev = prevBalloon.get();
    for (Lam_Balloon* b : eng::world().find_all<Lam_Balloon>()) {
      eng::Transform* bt = &b->transform();
      // Passes over the balloon jumped onto and the one being left, which is about to fly off.
      // Others in that column are moved to a free one, which depends on the caller having set
      // OccupiedSide to the landed balloon's side.
      if (b == landed || bt == prev || b->balloonSide != landed->balloonSide) continue;
      const int side = GetRandomAvailableSide();
      b->balloonSide = side;
      const eng::Vec3 at = bt->position();
      bt->set_position({balloonPositions[static_cast<size_t>(side)].x, at.y, at.z});
    }
  }
  if (eng::Transform* prev = prevBalloon.get())
    if (Lam_Balloon* p = prev->object()->get_component<Lam_Balloon>()) p->speed = 7.0f;
  // Follows the speed change above so that if both are the same balloon it ends with speed 0 and
  // sinks instead of leaving at 7.
  if (landed) landed->LevelBalloon();
  prevBalloon = eng::Handle<eng::Transform>(balloonLandedOn);
}

// Meant to run once per round: the sky's x scale is negated, so a second call would turn it back.
void Lam_BalloonSpawner::FocusOnBalloon(eng::Transform* balloon) {
  stopSpawning = true;
  if (eng::Transform* sky = moveableSkyReference.get()) {
    sky->set_position({0.0f, 0.0f, 0.0f});
    const eng::Vec3 s = sky->local_scale();
    sky->set_local_scale({-s.x, s.y, s.z});
  }
  eng::Transform* gone = toBeDeletedContainer.get();
  // The container is placed before it receives the balloons, because moving it afterwards would
  // shift them as its children.
  if (gone)
    if (eng::Transform* cur = currentContainer.get()) gone->set_local_position(cur->local_position());
  for (Lam_Balloon* b : eng::world().find_all<Lam_Balloon>()) {
    if (&b->transform() == balloon) continue;
    if (gone) b->transform().set_parent(gone, true);
    // With no speed of their own, the balloons go down with the container that update lowers.
    b->speed = 0.0f;
  }
  if (balloon) {
    startPos = {balloon->position().x, balloon->position().y};
    balloonToCenter = eng::Handle<eng::Transform>(balloon);
  }
  startTime = eng::Time::now();
  centerBalloon = true;
}

std::vector<eng::Transform*> Lam_BalloonSpawner::FindChildren(eng::Transform* parent) {
  return parent ? parent->children() : std::vector<eng::Transform*>{};
}

// ---- Lam_BirdSpawner ----

void Lam_BirdSpawner::describe(eng::FieldBinder& b) {
  b.field("birdContainer", birdContainer);
  b.field("birdPrefab", birdPrefab);
  b.field("nextSpawn", nextSpawn);
}

void Lam_BirdSpawner::update() {
  // Stops new batches only; birds already flying are not touched.
  if (disable) return;
  const float now = eng::Time::now();
  if (now < nextSpawn) return;
  nextSpawn = now + 8.0f;
  SpawnBatch();
}

void Lam_BirdSpawner::SpawnBatch() {
  eng::Object* tmpl = birdPrefab.get();
  if (!tmpl) return;
  for (int k = 0; k < 2; ++k) {
    const float r1 = eng::random().range_float(-1.0f, 1.0f);
    const float r2 = eng::random().range_float(-1.0f, 1.0f);
    eng::Object* o = eng::world().instantiate(*tmpl, eng::InstantiateOptions::under(birdContainer.get()));
    o->set_active(true);
    // For k = 0 the bird sits at x 0 and y between -3 and -1. For k = 1 it sits at x between -2
    // and 2 and y between 2 and 4, so the two never share a height at the start.
    o->transform().set_local_position({r2 * 2.0f * static_cast<float>(k), r1 + 5.0f * static_cast<float>(k) - 2.0f, 0.0f});
    if (Shared_FloatMotion* f = o->get_component<Shared_FloatMotion>()) f->horizontalSpeed *= eng::random().range_float(0.8f, 1.0f);
  }
}
