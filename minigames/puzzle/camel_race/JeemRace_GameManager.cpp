/*
 * Runs a camel race in which a ball is pushed into letter holes. A drag gathers push in the ball
 * controller's update, the physics step turns it into force, and a hole that holds the whole ball
 * passes its value through ForceBallInsideHole to LetterCollected. The right hole gives the
 * player's camel a burst, a wrong one is reported as a mistake, and the two rivals burst on their
 * own routines. The manager and the ball controller find each other by get_component, so they must
 * sit on the same object. The canvas mirror follows the world objects late in the frame.
 */
#include "minigames/puzzle/camel_race/JeemRace_GameManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/hooks/FirstVisitOpening.h"

// race_ is given the addresses of the manager's fields, so it works on their current values and
// the manager must stay where it is in memory while race_ is in use. Lanes 0 and 1 are the rivals
// and lane 2 is the player, the same numbers that BeginRace and LetterCollected pass on.
JeemRace_GameManager::JeemRace_GameManager()
    : race_(race_track::Lanes{.owner = this,
                              .runner = {&otherCamel1, &otherCamel2, &myCamel},
                              .gaf = {&otherCamel1GAF, &otherCamel2GAF, &myCamelGAF},
                              .idle = {&idleClip, &idleClip, &idleClipWithMonster},
                              .run = {&runClip, &runClip, &runClipWithMonster},
                              .boost = currentBoostSpeedForCamel,
                              .stopped = {&stopOtherCamel1, &stopOtherCamel2},
                              .events = {&otherCamel1Events, &otherCamel2Events},
                              .pastLine = {0, 0},
                              .runningSpeed = &runningSpeed,
                              .boostSpeed = &boostSpeed,
                              .winPositionX = &winPositionX,
                              .footSteps = &camelFootSteps,
                              .stopGame = &stopGame,
                              .initiated = &initiated,
                              .dealLetters = [this] { SpawnNewLetter(); }}) {}

void JeemRace_GameManager::describe(eng::FieldBinder& b) {
  b.field("myCamel", myCamel);
  b.field("myCamelGAF", myCamelGAF);
  b.field("otherCamel1", otherCamel1);
  b.field("otherCamel1GAF", otherCamel1GAF);
  b.field("otherCamel2", otherCamel2);
  b.field("otherCamel2GAF", otherCamel2GAF);
  b.field("holes", holes);
  b.field("runningSpeed", runningSpeed);
  b.field("boostSpeed", boostSpeed);
  b.field("winPositionX", winPositionX);
  b.field("camelFootSteps", camelFootSteps);
  b.field("correctLetterSound", correctLetterSound);
  b.field("wrongBuzz", wrongBuzz);
  b.field("tutorialAudio", tutorialAudio);
  b.field("otherLetters", otherLetters);
  b.field("jeemLetter", jeemLetter);
  b.field("idleClipWithMonster", idleClipWithMonster);
  b.field("runClipWithMonster", runClipWithMonster);
  b.field("idleClip", idleClip);
  b.field("runClip", runClip);
}

void JeemRace_GameManager::reflect(eng::ClassBuilder<JeemRace_GameManager>& b) {
  b.method("LetterCollected", &JeemRace_GameManager::LetterCollected)
      .method("SpawnNewLetter", &JeemRace_GameManager::SpawnNewLetter)
      .method("BeginRace", &JeemRace_GameManager::BeginRace)
      .method("Instance_OnTutorialSkipped", &JeemRace_GameManager::Instance_OnTutorialSkipped);
}

void JeemRace_GameManager::on_first_frame() {
  // preventInput and stopGame belong to the class, not to one instance, so they keep their values
  // from an earlier visit; without this reset a new race could start already stopped.
  preventInput = false;
  stopGame = false;
  initiated = false;
  SpawnNewLetter();
  race_.StandAll();
  // Joined before the instructions start, so that a skip during the clip is heard.
  skip_.join(this, [this] { Instance_OnTutorialSkipped(); });
  if (MinigameHost().IsFirstRun(ActiveLetter::geem)) {
    start_routine(ShowInstructions());
    preventInput = true;
  }
}

void JeemRace_GameManager::on_disable() { skip_.leave(); }

void JeemRace_GameManager::update() { race_.Step(); }

void JeemRace_GameManager::SpawnNewLetter() {
  // The upper bound is exclusive, so the right letter goes to hole 0, 1 or 2.
  correctValue = eng::random().range_int(0, 3);
  otherBoltsIndexes = race_track::OtherPlaces(correctValue);
  auto hole = [this](int i) { return race_track::Place(holes, i, *this, "holes"); };
  if (eng::ClipAnimation* l = jeemLetter.get()) {
    // LetterCollected switches a taken letter off, so a deal switches it on again before its
    // pop-up clip plays.
    l->object()->set_active(true);
    if (eng::Transform* h = hole(correctValue)) l->transform().set_local_position(h->local_position());
    l->play("LetterPopUp");
  }
  for (size_t j = 0; j < 2 && j < otherLetters.size() && j < otherBoltsIndexes.size(); ++j) {
    eng::ClipAnimation* l = otherLetters[j].get();
    if (!l) continue;
    l->object()->set_active(true);
    // Remembers which hole this wrong letter covers, so that LetterCollected can tell from the
    // hole's value which letter to hide.
    letterCorrespondingBoltIndex[j] = otherBoltsIndexes[j];
    if (eng::Transform* h = hole(otherBoltsIndexes[j])) {
      const eng::Vec3 p = h->local_position();
      l->transform().set_local_position({p.x, p.y, 0});
    }
    l->play("LetterPopUp");
  }
}

// The rivals get different start delays, 2 and 3. Their routine handles go into the two fields
// whose addresses race_ was given at construction.
void JeemRace_GameManager::BeginRace() {
  race_.Begin();
  otherCamel1Events = start_routine(RandomCamelEvent(0, runClip, 2));
  otherCamel2Events = start_routine(RandomCamelEvent(1, runClip, 3));
}

eng::Routine JeemRace_GameManager::RandomCamelEvent(int index, SubClip, float startDelay) {
  return race_.RandomBursts(index, startDelay);
}

eng::Routine JeemRace_GameManager::CamelRunEvent(int index, SubClip, bool spawnNewLetter) {
  return race_.Burst(index, spawnNewLetter);
}

void JeemRace_GameManager::LetterCollected(int value) {
  // Comes before the answer is compared, so the first ball to land starts the race whether it is
  // right or wrong.
  if (!initiated) BeginRace();
  eng::AudioSource* a = object()->get_component<eng::AudioSource>();
  if (value == correctValue) {
    // The trail starts from the letter's canvas copy, and that position is read before the world
    // letter is switched off.
    JeemRacing_BoardMirrorCanvas* mirror = eng::world().find_first<JeemRacing_BoardMirrorCanvas>();
    eng::Object* from = mirror ? mirror->canvasGeemLetter.get() : nullptr;
    if (from) MinigameHost().CollectToChest(eng::RectTransform(*from).position().xy(), 1.5f);
    if (eng::ClipAnimation* l = jeemLetter.get()) l->object()->set_active(false);
    // Lane 2 is the player, and true asks for new letters with this burst. The wrong branch deals
    // none, so the right letter stays on the board for another try.
    start_routine(CamelRunEvent(2, runClipWithMonster, true));
    if (a && correctLetterSound) a->play_one_shot(correctLetterSound);
    return;
  }
  // Hides only the letter recorded at this hole: with places 0 and 2 stored, value 2 hides the
  // second letter.
  for (size_t j = 0; j < 2 && j < otherLetters.size(); ++j)
    if (letterCorrespondingBoltIndex[j] == value)
      if (eng::ClipAnimation* l = otherLetters[j].get()) l->object()->set_active(false);
  if (a && wrongBuzz) a->play_one_shot(wrongBuzz);
  MinigameHost().OnIncorrect(1);
}

eng::Routine JeemRace_GameManager::ShowInstructions() {
  // The screen counts as seen only once the clip is over, skipped or not.
  kits::Opening opening{.speak = {.letter = ActiveLetter::geem, .clip = tutorialAudio, .seen = kits::Instruction::Seen::AtEnd},
                        .skip = skip_.signal()};
  co_await kits::FirstVisitOpening(*this, std::move(opening));
  // A clip heard to its end is followed by a short pause, while a skip goes straight to the throw.
  // The ball is thrown towards the right hole as a demonstration, and dragging is allowed only
  // after that impulse has been given.
  if (!skip_.signal().raised()) co_await eng::Seconds{0.45};
  if (auto* ball = object()->get_component<JeemRace_BallController>()) ball->InitiateFirstThrow(correctValue);
  preventInput = false;
}

// Silences the clip, then raises the signal that the opening was given and that ShowInstructions
// tests for its pause.
void JeemRace_GameManager::Instance_OnTutorialSkipped() {
  if (eng::AudioSource* a = object()->get_component<eng::AudioSource>()) a->stop();
  skip_.raise();
}

// ---- the ball ----

void JeemRace_BallController::describe(eng::FieldBinder& b) {
  b.field("holes", holes);
  b.field("ball", ball);
  b.field("ballShakeChild", ballShakeChild);
  b.field("ballStartPos", ballStartPos);
  b.field("lerpCurve", lerpCurve);
  b.field("fallCurve", fallCurve);
  b.field("ballFallInHoleSound", ballFallInHoleSound);
}

void JeemRace_BallController::reflect(eng::ClassBuilder<JeemRace_BallController>& b) {
  b.method("ForceBallInsideHole", &JeemRace_BallController::ForceBallInsideHole)
      .method("InitiateFirstThrow", &JeemRace_BallController::InitiateFirstThrow)
      .method("SingleShake", &JeemRace_BallController::SingleShake);
}

eng::RigidBody* JeemRace_BallController::Body() const {
  eng::Transform* t = ball.get();
  return t ? t->object()->get_component<eng::RigidBody>() : nullptr;
}

// Sends a lost ball home and collects the drag. Off the board the ball returns at once; elsewhere
// it returns after kStraySeconds without being held, even if it is still rolling. An awaySince_ of
// -1 means the wait is not running, and holding or resting within 0.05 of the start resets it.
// This part also runs while input is prevented, so a demonstration throw that misses comes back
// too. During MoveBall it is left out, because that routine brings the ball home itself.
void JeemRace_BallController::update() {
  const eng::Input& in = eng::Input::get();
  const bool held = !JeemRace_GameManager::preventInput && in.held();
  if (eng::Transform* t = ball.get(); t && !movingBall) {
    const eng::Vec2 p = t->local_position().xy();
    const eng::Vec2 half = JeemRacing_BoardMirrorCanvas::kSpace.board;
    if (std::abs(p.x) > half.x || std::abs(p.y) > half.y) {
      ReturnBall();
    } else if (held || eng::distance(p, ballStartPos) < 0.05f) {
      awaySince_ = -1;
    } else if (awaySince_ < 0) {
      awaySince_ = eng::Time::now();
    } else if (eng::Time::now() - awaySince_ > kStraySeconds) {
      ReturnBall();
    }
  }
  if (JeemRace_GameManager::preventInput) return;
  // Starts the drag at the press, so the first difference does not include the jump from where the
  // last drag ended.
  if (in.pressed()) lastMousePos = in.press_position();
  if (!in.held()) return;
  const eng::Vec2 now = in.position();
  // Adds up, because several frames can pass between two physics steps: moves of 10 and 6 leave a
  // push of 20 for the next step.
  push_ += (now - lastMousePos) * 1.25f;
  lastMousePos = now;
}

void JeemRace_BallController::on_physics_step() {
  const eng::Vec2 push = push_;
  // Emptied even when there is no body to push, so old drags cannot pile up and act later in one
  // jolt.
  push_ = {};
  eng::RigidBody* rb = Body();
  if (!rb || (push.x == 0 && push.y == 0)) return;
  // The change of velocity this step's force would make, held so that the push leaves the ball no
  // faster than kMaxPushSpeed (or than it already was).
  const float step = eng::Time::step_time();
  const float mass = rb->mass() > 0 ? rb->mass() : 1.0f;
  const eng::Vec2 v = rb->velocity();
  const eng::Vec2 want = v + push * (step / mass);
  const eng::Vec2 held = eng::clamp_magnitude(want, std::max(kMaxPushSpeed, v.magnitude()));
  // Turns the allowed change of velocity back into a force. When the limit does not bite this is
  // the push itself: mass 2, step 0.02 and push 50 give a change of 0.5, and 0.5 x 2 / 0.02 is 50
  // again.
  rb->add_force((held - v) * (mass / step));
}

void JeemRace_BallController::ReturnBall() {
  awaySince_ = -1;
  // A drag gathered before the return would otherwise move the ball off its start at the next
  // physics step.
  push_ = {};
  eng::Transform* t = ball.get();
  if (!t) return;
  // Dynamic first: switching the body type takes the body's pose, so the move home comes after.
  if (eng::RigidBody* rb = Body()) {
    rb->set_body_type(eng::BodyType::Dynamic);
    rb->set_velocity({0, 0});
  }
  // MoveBall shrinks the ball as it drops into a hole, so its full size is restored here.
  t->set_local_scale({1, 1, 1});
  t->set_local_position({ballStartPos.x, ballStartPos.y, 0});
}

void JeemRace_BallController::ForceBallInsideHole(int value) {
  eng::Transform* t = ball.get();
  eng::RigidBody* rb = t ? t->object()->get_component<eng::RigidBody>() : nullptr;
  eng::Transform* hole = race_track::Place(holes, value, *this, "holes");
  if (!rb || !hole) return;
  const eng::Vec2 v = rb->velocity();
  // A hole calls this repeatedly while the ball lies in it, and movingBall lets only the first
  // accepted call through. A ball faster than 20 rolls on over the hole, and after the stop no
  // letter is taken.
  if (movingBall || v.magnitude() > 20 || JeemRace_GameManager::stopGame) return;
  movingBall = true;
  // Kinematic keeps forces from pulling against the scripted move. The velocity was read
  // beforehand, because MoveBall needs the speed of arrival for its duration and the next line
  // clears it.
  rb->set_body_type(eng::BodyType::Kinematic);
  rb->set_velocity({0, 0});
  start_routine(MoveBall(t, hole->local_position().xy(), v, lerpCurve, fallCurve));
  // The answer counts as soon as the ball is caught, not when its fall has finished.
  if (auto* m = object()->get_component<JeemRace_GameManager>()) m->LetterCollected(value);
}

float JeemRace_BallController::MoveDuration(eng::Vec2 p0, eng::Vec2 target, eng::Vec2 velocity) {
  const eng::Vec2 d = p0 - target;
  const float q = std::hypot(d.x / velocity.x, d.y / velocity.y);
  if (!std::isfinite(q)) return 0.6f;
  return std::clamp(q, 0.25f, 0.6f);
}

eng::Routine JeemRace_BallController::MoveBall(eng::Transform* tr, eng::Vec2 toPosition, eng::Vec2 velocity,
                                               eng::AnimationCurve c, eng::AnimationCurve land) {
  // The ball may be destroyed while the routine waits for a frame, so it is looked up again
  // through the handle after each wait. The curves are taken by value, so the routine keeps its
  // own copies over those frames.
  eng::Handle<eng::Transform> h(tr);
  if (eng::AudioSource* a = object()->get_component<eng::AudioSource>(); a && ballFallInHoleSound)
    a->play_one_shot(ballFallInHoleSound);
  const eng::Vec2 p0 = tr->local_position().xy();
  const float duration = MoveDuration(p0, toPosition, velocity);
  for (float elapsed = 0; elapsed / duration <= 1;) {
    SingleShake();
    const float a = c.evaluate(elapsed / duration);
    eng::Transform* t = h.get();
    if (!t) co_return;
    t->set_local_position(eng::slerp(eng::Vec3{p0.x, p0.y, 0}, eng::Vec3{toPosition.x, toPosition.y, 0}, eng::clamp01(a)));
    elapsed += eng::Time::dt();
    co_await eng::NextFrame{};
  }
  // The loop ends on the first frame past the duration without placing the ball for it, so the
  // exact target is set here.
  if (eng::Transform* t = h.get()) t->set_local_position({toPosition.x, toPosition.y, 0});
  for (float tf = 0; tf <= 1; tf += eng::Time::dt()) {
    SingleShake();
    // The curve is read at twice the elapsed time: 0.25 s into the drop it is read at 0.5, and a
    // value of 0.4 there gives a scale of 0.6.
    const float s = 1 - land.evaluate(2 * tf);
    if (eng::Transform* t = h.get()) t->set_local_scale({s, s, 1});
    co_await eng::NextFrame{};
  }
  if (h.get()) ReturnBall();
  if (eng::Transform* s = ballShakeChild.get()) s->set_local_position({0, 0, 0});
  // Cleared last, so neither a hole nor the stray check in update acts on the ball before it is
  // home.
  movingBall = false;
}

// The same offset on both axes shakes along a diagonal, at most 0.05 each way and just under five
// times a second. It goes to the shake child, so the path that MoveBall sets on the ball is not
// disturbed.
void JeemRace_BallController::SingleShake() {
  const float w = 0.05f * std::sin(30 * eng::Time::now());
  if (eng::Transform* s = ballShakeChild.get()) s->set_local_position({w, w, 0});
}

// Takes a hole index: 0 throws up and to the left with (-0.88, 3.12), 1 straight up, 2 up and to
// the right; another value throws nothing. These are impulses, so the resulting speed depends on
// the ball's mass.
void JeemRace_BallController::InitiateFirstThrow(int direction) {
  eng::Transform* t = ball.get();
  eng::RigidBody* rb = t ? t->object()->get_component<eng::RigidBody>() : nullptr;
  if (!rb) return;
  if (direction == 0) rb->add_force(eng::Vec2{-0.22f, 0.78f} * 4, eng::ForceMode::Impulse);
  else if (direction == 1) rb->add_force({0, 3}, eng::ForceMode::Impulse);
  else if (direction == 2) rb->add_force(eng::Vec2{0.22f, 0.78f} * 4, eng::ForceMode::Impulse);
}

// ---- a hole ----

void JeemRace_Hole::describe(eng::FieldBinder& b) { b.field("value", value); }

void JeemRace_Hole::on_trigger_stay(const eng::ContactInfo& other) {
  auto* mine = dynamic_cast<eng::CircleCollider*>(other.own_collider);
  auto* theirs = dynamic_cast<eng::CircleCollider*>(other.collider);
  if (!mine || !theirs) return;  // only a circle can be said to lie inside the hole
  b1 = mine->bounds();
  b2 = theirs->bounds();
  const eng::Vec2 C = b1.center().xy(), B = b2.center().xy();
  // Passes only when the ball's circle lies wholly inside the hole, which means the centres are no
  // further apart than the difference of the radii. With radii 1 and 0.4 the limit is 0.6: at a
  // distance of 0.5 the clamp changes nothing and the result is B, at 0.8 it falls 0.2 short of B
  // and the contact is ignored.
  if (C - eng::clamp_magnitude(C - B, mine->radius() - theirs->radius()) != B) return;
  // Contact is reported for as long as it lasts, so a ball that was too fast at first can still be
  // caught once it slows down inside the hole.
  if (auto* ball = eng::world().find_first<JeemRace_BallController>()) ball->ForceBallInsideHole(value);
}

// ---- the mirror ----

void JeemRacing_BoardMirrorCanvas::describe(eng::FieldBinder& b) {
  b.field("worldGeemLetter", worldGeemLetter);
  b.field("worldBall", worldBall);
  b.field("worldShakeBall", worldShakeBall);
  b.field("otherLettersWorld", otherLettersWorld);
  b.field("canvasGeemLetter", canvasGeemLetter);
  b.field("canvasBall", canvasBall);
  b.field("canvasShakeBall", canvasShakeBall);
  b.field("otherLettersCanvas", otherLettersCanvas);
}

// Runs after the frame's updates, so the canvas copies show the positions set in this frame. The
// letter lists are paired by index, and the shorter one sets the end.
void JeemRacing_BoardMirrorCanvas::late_update() {
  race_track::Mirror(worldBall.get(), canvasBall.get(), kSpace, true, false);
  race_track::Mirror(worldGeemLetter.get(), canvasGeemLetter.get(), kSpace, true, true);
  race_track::Mirror(worldShakeBall.get(), canvasShakeBall.get(), kSpace, false, false);
  for (size_t i = 0; i < otherLettersWorld.size() && i < otherLettersCanvas.size(); ++i)
    race_track::Mirror(otherLettersWorld[i].get(), otherLettersCanvas[i].get(), kSpace, true, true);
}
