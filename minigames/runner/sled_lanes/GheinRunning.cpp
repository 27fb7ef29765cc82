/*
 * Runs the sled game's rules: letters and obstacles are launched into three lanes (-1, 0, 1),
 * compared with the player's lane once as they arrive, and counted or punished. The spawner
 * instantiates a copy, gives it a lane and starts its motion clip; the copy watches its own clip
 * time and calls the manager at the collision moment. The manager's currentSide and the spawner's
 * stopSpawning are static and link these parts with the sled controller. Spawning opens at the
 * start, or after the instructions on a first run, and closes when enough letters are collected.
 */
#include "minigames/runner/sled_lanes/GheinRunning.h"

#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/effects/Shared_LetterVanish.h"
#include "minigames/kits/hooks/FirstVisitOpening.h"
#include "minigames/runner/sled_lanes/ForwardMotion.h"

// ---- GheinRunning_Manager ----

void GheinRunning_Manager::describe(eng::FieldBinder& b) {
  b.field("lettersToCollect", lettersToCollect);
  b.field("correspondingLetter", correspondingLetter);
  b.field("tutorialAudio", tutorialAudio);
  b.field("sledShakeParent", sledShakeParent);
  b.field("collisionSFX", collisionSFX);
  b.field("popSound", popSound);
  b.field("lettersCollected", lettersCollected);
  b.field("skipped", skipped);
}

void GheinRunning_Manager::reflect(eng::ClassBuilder<GheinRunning_Manager>& b) {
  b.method("EndGame", &GheinRunning_Manager::EndGame)
      .method("Instance_OnTutorialSkipped", &GheinRunning_Manager::Instance_OnTutorialSkipped);
}

void GheinRunning_Manager::on_first_frame() {
  // The lane is static and would otherwise carry over from an earlier round.
  currentSide = 0;
  IMinigameHost& g = MinigameHost();
  g.EnableChest(eng::Camera::main(), 100, 10);
  skip_.join(this, [this] { Instance_OnTutorialSkipped(); });
  if (g.IsFirstRun(correspondingLetter)) start_routine(ShowInstructions());
  else GheinRunning_LetterSpawner::stopSpawning = false;
}

// The joined callback captures this object, so it has to be withdrawn when the component is
// disabled.
void GheinRunning_Manager::on_disable() { skip_.leave(); }

void GheinRunning_Manager::OneShot(const std::shared_ptr<eng::AudioClip>& clip) {
  eng::AudioSource* a = object()->get_component<eng::AudioSource>();
  if (a && clip) a->play_one_shot(clip);
}

eng::Routine GheinRunning_Manager::ShowInstructions() {
  kits::Opening opening{.speak = {.letter = correspondingLetter, .clip = tutorialAudio, .play = kits::Instruction::Play::OneShot, .silentTalk = 0.5f},
                        .rest = [this] { return SwipeDemonstration(); },
                        .skip = skip_.signal()};
  co_await kits::FirstVisitOpening(*this, std::move(opening));
  // Reached only once the opening has finished, so no letter is launched from here while the
  // instructions still run.
  GheinRunning_LetterSpawner::stopSpawning = false;
}

// Shows right, left, left, right, which takes the lane through 1, 0, -1 and back to 0. The four
// waits fill half the clip and the last wait the other half: for 8 s of speech the swipes come at
// 1, 2, 3 and 4 s. Each wait must outlast a slide, because the sled controller refuses a swipe
// during one.
eng::Routine GheinRunning_Manager::SwipeDemonstration() {
  const float L = tutorialAudio ? tutorialAudio->length() : 0.0f;
  eng::Handle<ForwardMotion_SledController> sled(eng::world().find_first<ForwardMotion_SledController>());
  const bool rights[] = {true, false, false, true};
  for (bool right : rights) {
    co_await eng::Seconds{L / 8};
    if (ForwardMotion_SledController* s = sled.get()) right ? s->RightSwipe() : s->LeftSwipe();
  }
  co_await eng::Seconds{L / 2};
}

// Stops the speech and then raises the signal that ShowInstructions handed to the opening as its
// skip.
void GheinRunning_Manager::Instance_OnTutorialSkipped() {
  if (eng::AudioSource* a = object()->get_component<eng::AudioSource>()) a->stop();
  skipped = true;
  skip_.raise();
}

void GheinRunning_Manager::CheckCollisionOfLetter(GheinRunning_Letter* letter) {
  if (letter->letterSide != currentSide) {
    // A missed letter stays for another second so that it can finish moving past the player.
    eng::world().destroy(letter->object(), 1.0f);
    return;
  }
  OneShot(popSound);
  OneShot(letter->correspondingSFX);
  // The position is read before the letter is destroyed, as the chest effect starts from there.
  const eng::Vec3 p = letter->transform().position();
  MinigameHost().CollectToChest({p.x, p.y}, 1.5f);
  eng::world().destroy(letter->object());
  lettersCollected += 1;
  // The equality makes the end fire on one exact count. The count is raised first, so
  // lettersToCollect must be at least 1.
  if (lettersCollected == lettersToCollect) EndGame();
}

void GheinRunning_Manager::CheckCollisionOfObstacle(GheinRunning_Obstacle* obstacle) {
  if (obstacle->obstacleSide == currentSide) {
    // An obstacle scheduled just before the end can still be launched after it, when EndGame has
    // already disabled the checks of those then present. This test keeps such a latecomer from
    // counting as a hit.
    if (GheinRunning_LetterSpawner::stopSpawning) return;
    if (eng::Transform* t = sledShakeParent.get())
      eng::tweens().shake_position(*t, 1.0f, 0.25f, 20, 90.0f, false, true);
    MinigameHost().OnHitObstacle(1);
    OneShot(collisionSFX);
  }
  eng::world().destroy(obstacle->object(), 2.0f);
}

void GheinRunning_Manager::EndGame() {
  // EndGame can also be called by name, so a repeated call must not start the ending twice.
  if (end_.ended()) return;
  GheinRunning_LetterSpawner::stopSpawning = true;
  end_.End({.playEndingSfx = true, .showMonster = true});
  for (GheinRunning_Approaching* o : eng::world().find_all<GheinRunning_Approaching>()) {
    // Objects still on their way keep moving while they vanish; without this flag they could still
    // add a letter or cause a hit after the end.
    o->disableChecks = true;
    o->Vanish();
  }
}

// ---- GheinRunning_LetterSpawner ----

void GheinRunning_LetterSpawner::describe(eng::FieldBinder& b) {
  b.field("LetterLeft", LetterLeft);
  b.field("LetterMiddle", LetterMiddle);
  b.field("LetterRight", LetterRight);
  b.field("obstaclePrefabLeft", obstaclePrefabLeft);
  b.field("obstaclePrefabMiddle", obstaclePrefabMiddle);
  b.field("obstaclePrefabRight", obstaclePrefabRight);
  b.field("nextSpawn", nextSpawn);
}

// SpawnLetter schedules SpawnObstacle by its name, so the name registered here and the string
// passed there must stay the same.
void GheinRunning_LetterSpawner::reflect(eng::ClassBuilder<GheinRunning_LetterSpawner>& b) {
  b.method("SpawnLetter", &GheinRunning_LetterSpawner::SpawnLetter)
      .method("SpawnObstacle", &GheinRunning_LetterSpawner::SpawnObstacle);
}

// The next time is not pushed back while spawning is stopped, so if it has passed by then, a
// letter comes in the first update after spawning opens.
void GheinRunning_LetterSpawner::update() {
  if (stopSpawning) return;
  const float now = eng::Time::now();
  if (now <= nextSpawn) return;
  nextSpawn = now + eng::random().range_float(3.0f, 5.0f);
  SpawnLetter();
}

// Lists the lanes other than the player's: lane 0 gives -1 and 1, lane 1 gives -1 and 0. At least
// two lanes always qualify, so the draw has something to choose from, and the n < 2 test protects
// the array should currentSide ever lie outside the three lanes.
int GheinRunning_LetterSpawner::GetRandomAvailableSide() const {
  int free[2];
  int n = 0;
  for (int side = -1; side <= 1; ++side)
    if (side != GheinRunning_Manager::currentSide && n < 2) free[n++] = side;
  return free[eng::random().range_int(0, n)];
}

// Returns null for an empty template handle, and callers then launch nothing. The copy is switched
// on explicitly, so the template itself may be kept inactive in the scene.
eng::Object* GheinRunning_LetterSpawner::Launch(eng::Object* tmpl) {
  if (!tmpl) return nullptr;
  eng::InstantiateOptions opt;
  opt.place = eng::InstantiateOptions::Place::UnderParentLocal;
  opt.parent = &transform();
  eng::Object* o = eng::world().instantiate(*tmpl, opt);
  o->set_active(true);
  return o;
}

namespace {
eng::Object* by_side(int side, const eng::Handle<eng::Object>& left, const eng::Handle<eng::Object>& middle,
                     const eng::Handle<eng::Object>& right) {
  return (side < 0 ? left : side > 0 ? right : middle).get();
}

// Places the copy at its first key straight away, so it does not depend on the routine's first
// pose to leave the template's position.
void play_from_start(eng::Object& o) {
  if (ForwardMotion_EnvironmentObject* m = o.get_component<ForwardMotion_EnvironmentObject>()) {
    o.transform().set_local_position(m->FirstPosition());
    m->PlayAnimation();
  }
}
}  // namespace

// The letter goes to a lane the player is not in, so it takes a move to collect it. About half the
// time an obstacle follows one second later.
void GheinRunning_LetterSpawner::SpawnLetter() {
  const int side = GetRandomAvailableSide();
  if (eng::Object* o = Launch(by_side(side, LetterLeft, LetterMiddle, LetterRight))) {
    if (GheinRunning_Letter* l = o->get_component<GheinRunning_Letter>()) l->RandomSetup(side);
    play_from_start(*o);
  }
  if (eng::random().value() > 0.5f) invoke("SpawnObstacle", 1.0f);
}

void GheinRunning_LetterSpawner::SpawnObstacle() {
  // The lane is read when the obstacle launches, not when it was scheduled. A player who moved
  // from 0 to 1 for the letter within that second gets the obstacle in lane 1 and has to move
  // again.
  const int side = GheinRunning_Manager::currentSide;
  if (eng::Object* o = Launch(by_side(side, obstaclePrefabLeft, obstaclePrefabMiddle, obstaclePrefabRight))) {
    if (GheinRunning_Obstacle* ob = o->get_component<GheinRunning_Obstacle>()) ob->obstacleSide = side;
    play_from_start(*o);
  }
}

// ---- the approaching objects ----

void GheinRunning_Approaching::describe(eng::FieldBinder& b) {
  b.field("collisionTime", collisionTime);
  b.field("sortingOrderAfterCollisionCheck", sortingOrderAfterCollisionCheck);
  b.field("checkedForCollision", checkedForCollision);
  b.field("disableChecks", disableChecks);
}

void GheinRunning_Approaching::on_create() {
  motionController = eng::Handle<ForwardMotion_EnvironmentObject>(object()->get_component<ForwardMotion_EnvironmentObject>());
}

// The clip time returns to 0 when the clip ends, so collisionTime must lie before the end by more
// than one frame's advance (0.01 at 60 frames per second and timeScale 0.6), or the moment can be
// missed. From a start at 0, a collisionTime of 2.5 is reached after about 4.2 s.
void GheinRunning_Approaching::update() {
  ForwardMotion_EnvironmentObject* m = motionController.get();
  if (checkedForCollision || !m || m->motionClip.time < collisionTime) return;
  // The clip time stays above the limit in the following frames, so this mark is what keeps the
  // check to one per object.
  checkedForCollision = true;
  TriggerCollisionCheck();
}

// Changes the drawing order once the object has reached the player, so it can be layered
// differently while it moves on.
void GheinRunning_Approaching::AfterCheck() {
  if (eng::SpriteRenderer* r = object()->get_component<eng::SpriteRenderer>())
    r->set_sorting_order(sortingOrderAfterCollisionCheck);
}

void GheinRunning_Approaching::Vanish() {
  if (Shared_LetterVanish* v = object()->get_component<Shared_LetterVanish>()) v->Vanish();
}

void GheinRunning_Letter::describe(eng::FieldBinder& b) {
  b.field("letterSprites", letterSprites);
  b.field("letterCorrespondingSFX", letterCorrespondingSFX);
  b.field("correspondingSFX", correspondingSFX);
  Super::describe(b);
  b.field("letterSide", letterSide);
}

// Sprites and sounds are matched by index. A sprite without a sound gets null, which OneShot
// skips; with no sprites the template's picture and sound stay, but the lane is still set.
void GheinRunning_Letter::RandomSetup(int side) {
  if (!letterSprites.empty()) {
    const size_t i = static_cast<size_t>(eng::random().range_int(0, static_cast<int>(letterSprites.size())));
    correspondingSFX = i < letterCorrespondingSFX.size() ? letterCorrespondingSFX[i] : nullptr;
    SetLetterSprite(letterSprites[i]);
  }
  letterSide = side;
}

void GheinRunning_Letter::SetLetterSprite(std::shared_ptr<eng::Sprite> sp) {
  if (eng::SpriteRenderer* r = object()->get_component<eng::SpriteRenderer>()) r->sprite = std::move(sp);
}

void GheinRunning_Letter::TriggerCollisionCheck() {
  // With checks disabled the drawing order is left alone too, since AfterCheck is skipped.
  if (disableChecks) return;
  if (GheinRunning_Manager* m = eng::world().find_first<GheinRunning_Manager>()) m->CheckCollisionOfLetter(this);
  AfterCheck();
}

void GheinRunning_Obstacle::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("obstacleSide", obstacleSide);
}

void GheinRunning_Obstacle::TriggerCollisionCheck() {
  if (disableChecks) return;
  if (GheinRunning_Manager* m = eng::world().find_first<GheinRunning_Manager>()) m->CheckCollisionOfObstacle(this);
  AfterCheck();
}
