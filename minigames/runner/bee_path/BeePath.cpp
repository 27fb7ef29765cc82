/*
 * Runs a scrolling path game in which the player steers a bee sideways through bubbles. The
 * controller moves the segments down, and when a segment's end trigger reaches the switch trigger,
 * that segment sends its successor back to the top with its bubbles restored. The bee reports
 * touched bubbles to the controller, which counts the correct ones and ends the game at fifteen;
 * touching a segment's own collider slides the bee back to the nearest waypoint. The controller's
 * flags gate scrolling and steering, and the instruction must finish before either starts on a
 * first run.
 */
#include "minigames/runner/bee_path/BeePath.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "framework/Enums.h"
#include "framework/screens/MinigameHost.h"
#include "framework/screens/SpokenInstruction.h"
#include "framework/utils/AudioUtils.h"
#include "framework/utils/CameraUtils.h"

namespace {
// A component of type T on the collider's own object.
template <class T>
T* On(const eng::ContactInfo& c) {
  // Null for a contact without a collider or without that component, so callers can use the result
  // as a type test.
  return c.collider ? c.collider->object()->get_component<T>() : nullptr;
}
}  // namespace

// ---- BeeItem ----

void BeeItem::describe(eng::FieldBinder& b) {
  b.field("correct", correct);
  b.field("letterAudio", letterAudio);
}

void BeeItem::on_create() { audioSource = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>()); }

void BeeItem::Show(bool on) {
  // Sprite and collider switch together, so a hidden bubble cannot be touched while its object
  // stays active.
  if (auto* s = object()->get_component<eng::SpriteRenderer>()) s->set_enabled(on);
  if (auto* c = object()->get_component<eng::Collider>()) c->set_enabled(on);
}

void BeeItem::EnableItem() {
  Show(true);
  object()->set_active(true);
}

void BeeItem::DisableItem() { start_routine(HideItem()); }

eng::Routine BeeItem::HideItem() {
  // The bubble disappears first, but its object stays active until the letter has been heard: a
  // 0.7 s clip gives a wait of 0.8 s, no clip 0.1 s.
  Show(false);
  float wait = 0.1f;
  if (eng::AudioSource* a = audioSource.get(); a && letterAudio) {
    a->play_one_shot(letterAudio);
    wait += letterAudio->length();
  }
  co_await eng::Seconds{wait};
  object()->set_active(false);
}

// ---- waypoints, segments, triggers ----

void BeeWaypoint::on_create() { pathSegment = eng::handle_of(object()->get_component_in_parent<BeePathSegment>(true)); }

// The angle is rewritten each frame, so a turn must be made through rotationVal; one set on the
// transform would be lost.
void BeeWaypoint::update() { transform().set_euler_angles({0, 0, -rotationVal}); }

void BeeSegmentEndTrigger::on_create() { pathSegment = eng::handle_of(object()->get_component_in_parent<BeePathSegment>(true)); }

void BeeSwitchTrigger::on_trigger_enter(const eng::ContactInfo& c) {
  BeeSegmentEndTrigger* end = On<BeeSegmentEndTrigger>(c);
  if (!end) return;
  // An end trigger with no segment above it passes null here, which the controller ignores.
  if (BeeGame2Controller* g = BeeGame2Controller::Instance()) g->RecycleSegment(end->pathSegment.get());
}

void BeePathSegment::describe(eng::FieldBinder& b) {
  b.field("bubbles", bubbles);
  b.field("id", id);
  b.field("beeWaypoints", beeWaypoints);
  b.field("enteredScreen", enteredScreen);
  b.field("nextSegment", nextSegment);
}

void BeePathSegment::on_create() {
  beePoints.clear();
  for (const auto& h : beeWaypoints)
    if (BeeWaypoint* w = h.get()) beePoints.insert(w);
  if (beeWaypoints.size() > 1 && bubbles.size() < 2)
    eng::log_warning_once("BeePathSegment.bubbles " + object()->path(),
                          object()->path() + ": BeePathSegment: fewer than two bubble templates; only the first is used");
  bubblesPool.clear();
  for (size_t i = 0; i < beeWaypoints.size(); ++i) {
    BeeWaypoint* w = beeWaypoints[i].get();
    if (!w || bubbles.empty()) continue;
    // Template 0 is kept for the first waypoint when there are others to draw from; with a single
    // template the random draw is skipped, as its range would start past the list.
    const size_t pick = (i == 0 || bubbles.size() < 2)
                            ? 0
                            : static_cast<size_t>(eng::random().range_int(1, static_cast<int>(bubbles.size())));
    eng::Object* tmpl = bubbles[pick].get();
    if (!tmpl) continue;
    // As a child of its waypoint the bubble scrolls with the segment. It stays inactive until
    // ActivateSegment, which reuses this pool and does not draw templates again.
    eng::Object* o = eng::world().instantiate(*tmpl, eng::InstantiateOptions::under(&w->transform()));
    o->transform().set_local_position({0, 0, 0});
    o->set_active(false);
    // The entry is empty when the template carries no BeeItem, which is why ActivateSegment checks
    // each one.
    bubblesPool.emplace_back(o->get_component<BeeItem>());
  }
}

void BeePathSegment::on_first_frame() { ActivateSegment(); }

void BeePathSegment::ActivateSegment() {
  for (size_t i = 0; i < bubblesPool.size(); ++i) {
    BeeItem* item = bubblesPool[i].get();
    if (!item) continue;
    item->EnableItem();
    // The last bubble in the pool keeps its place on the waypoint; the others get a new sideways
    // offset on every activation.
    if (i + 1 < bubblesPool.size()) item->transform().set_local_position({eng::random().range_float(-1.8f, 2.0f), 0, 0});
  }
}

void BeePathSegment::RecycleSegment() {
  // It is the successor, not this segment, that moves to the top. Without one, nothing moves and
  // currentSegment stays as it was.
  BeePathSegment* next = nextSegment.get();
  if (!next) return;
  next->object()->set_active(false);
  next->transform().set_local_position({0, 32.6f, 0});
  next->object()->set_active(true);
  // The bee looks for its nearest waypoint in currentSegment, so this changes where a later slide
  // back to the path ends.
  if (BeeGame2Controller* g = BeeGame2Controller::Instance()) g->currentSegment = eng::Handle<BeePathSegment>(next);
  next->ActivateSegment();
}

BeeWaypoint* BeePathSegment::GetClosestPoint(eng::Vec3 playerPos) {
  BeeWaypoint* best = nullptr;
  float bestD = 0.0f;
  for (const auto& h : beeWaypoints) {
    BeeWaypoint* w = h.get();
    if (!w) continue;
    const eng::Vec3 d = w->transform().position() - playerPos;
    const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
    // Squared distances rank the same as real ones, so no root is needed. On a tie the earlier
    // waypoint wins, and null comes back when there are none.
    if (!best || d2 < bestD) best = w, bestD = d2;
  }
  return best;
}

void BeePathSegment::AddNewWaypoint(BeeWaypoint* w) {
  if (!w) return;
  // The list and the set are kept in step, but no bubble is made here, since the pool is filled in
  // on_create.
  beeWaypoints.emplace_back(w);
  beePoints.insert(w);
}

int BeePathSegment::GetWaypointId(BeeWaypoint* w) const {
  for (size_t i = 0; i < beeWaypoints.size(); ++i)
    if (beeWaypoints[i].get() == w) return static_cast<int>(i);
  // Callers must check for -1 before using the result as an index.
  return -1;
}

// ---- the bee ----

void BeeController::describe(eng::FieldBinder& b) {
  b.field("movementSpeed", movementSpeed);
  b.field("canMove", canMove);
  b.field("starsOverHead", starsOverHead);
}

eng::Vec3 BeeController::FingerWorld() const {
  const eng::Vec2 px = eng::Input::get().position();
  return Vennrit::Utils::CameraUtils::GetWorldPositionFromScreenPos({px.x, px.y, 0});
}

void BeeController::update() {
  BeeGame2Controller* g = BeeGame2Controller::Instance();
  if (!g || !g->gameStarted || g->gameCompleted || !g->playerCanMove) return;
  eng::Input& in = eng::Input::get();
  // Keeping the gap from the moment of the press stops the bee from jumping to the finger: with
  // the bee at 1 and the finger at 3 the offset is -2, so a finger moved to 4 leads the bee to 2.
  if (in.pressed()) mouseOffSet = transform().position() - FingerWorld();
  if (in.pointer_down() && canMove) MoveCharacter();
  // Runs without a finger down too, so the tilt returns to 0 once the bee stands still.
  RotateCharacter();
}

void BeeController::MoveCharacter() {
  const eng::Vec3 p = transform().position();
  const float target = FingerWorld().x + mouseOffSet.x;
  // The share of the remaining gap covered this frame: speed 10 at 0.02 s gives 0.2. The clamp
  // keeps a long frame from carrying the bee past the target.
  const float k = eng::clamp01(movementSpeed * eng::Time::dt());
  transform().set_position({eng::lerp(p.x, target, k), p.y, 0.0f});
  if (k >= 1.0f) eng::log_debug("Reached Target");
}

void BeeController::RotateCharacter() {
  const eng::Vec3 p = transform().position();
  calculatedVelocity = prevPosition - eng::Vec2{p.x, p.y};
  // The tilt follows the distance moved since the last call, not a speed per second: 0.1 to the
  // right gives -27 degrees, and 0.2 would give -54 but is held at -40.
  transform().set_local_euler_angles({0, 0, eng::clamp(calculatedVelocity.x * 3.0f * 90.0f, -40.0f, 40.0f)});
  prevPosition = {p.x, p.y};
}

void BeeController::on_trigger_enter(const eng::ContactInfo& c) {
  eng::Object* stars = starsOverHead.get();
  // While the stars show, touching the segment again does nothing; without a stars object, each
  // touch restarts the slide.
  if (On<BeePathSegment>(c) && !(stars && stars->active_self())) {
    if (stars) stars->set_active(true);
    stop_routine(animateBeeBack);
    animateBeeBack = start_routine(AnimateBeeBackToCenter(transform().position().x));
  }
  if (BeeItem* item = On<BeeItem>(c))
    if (BeeGame2Controller* g = BeeGame2Controller::Instance()) g->OnItemClicked(item);
}

eng::Routine BeeController::AnimateBeeBackToCenter(float) {
  // Steering and the collider are off during the slide, so the finger does not fight the tween and
  // no new contact interrupts it.
  canMove = false;
  eng::Collider* col = object()->get_component<eng::Collider>();
  if (col) col->set_enabled(false);
  BeeGame2Controller* g = BeeGame2Controller::Instance();
  BeePathSegment* seg = g ? g->currentSegment.get() : nullptr;
  if (BeeWaypoint* w = seg ? seg->GetClosestPoint(transform().position()) : nullptr) {
    const eng::Vec3 p = transform().position();
    eng::tweens().move(transform(), {w->transform().position().x, p.y, p.z}, 0.3f);
  }
  // Matches the tween's 0.3 s. The wait and the lock apply even when no waypoint was found and the
  // bee stays put.
  co_await eng::Seconds{0.3};
  if (col) col->set_enabled(true);
  canMove = true;
}

// ---- the manager ----

BeeGame2Controller* BeeGame2Controller::Instance() {
  // An empty handle leads to a new search of the world, so callers may get null and must check for
  // it.
  if (BeeGame2Controller* g = _instance.get()) return g;
  BeeGame2Controller* found = eng::world().find_first<BeeGame2Controller>();
  _instance = eng::Handle<BeeGame2Controller>(found);
  return found;
}

void BeeGame2Controller::describe(eng::FieldBinder& b) {
  b.field("tutorial", tutorial);
  b.field("yMovementSpeed", yMovementSpeed);
  b.field("canScroll", canScroll);
  b.field("gameStarted", gameStarted);
  b.field("playerCanMove", playerCanMove);
  b.field("gameCompleted", gameCompleted);
  b.field("wrongEffect", wrongEffect);
  b.field("Segments", Segments);
  b.field("correctCounter", correctCounter);
}

void BeeGame2Controller::on_create() {
  // Must come before FixScreenRatio, which does nothing without a camera.
  gameCamera = eng::Handle<eng::Camera>(eng::Camera::main());
  FixScreenRatio();
  audioSource = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
}

void BeeGame2Controller::FixScreenRatio() {
  eng::Camera* cam = gameCamera.get();
  if (!cam) return;
  using Vennrit::Utils::CameraUtils;
  // The widest check comes first and wins if both hold; other screens keep the size set in the
  // scene.
  if (CameraUtils::IsWidestScreen()) cam->set_orthographic_size(4.0f);
  else if (CameraUtils::IsWideWidthScreen()) cam->set_orthographic_size(4.5f);
}

void BeeGame2Controller::on_first_frame() {
  currentSegment = Segments.empty() ? eng::Handle<BeePathSegment>() : Segments[0];
  wrongEffectObj = eng::Handle<eng::Object>(InstantiateWrongEffect());
  MinigameHost().EnableChest(eng::Camera::main(), 100, 155);
  // Joined before the tutorial can start, so a skip during the instruction reaches the handler.
  skip_.join(this, [this] { Instance_OnTutorialSkipped(); });
  CheckGameTutorial();
}

void BeeGame2Controller::on_disable() {
  // Clears the shared handle if it still points here, so the next Instance call searches again.
  if (_instance.get() == this) _instance = {};
  skip_.leave();
}

eng::Object* BeeGame2Controller::InstantiateWrongEffect() {
  eng::Object* tmpl = wrongEffect.get();
  if (!tmpl) return nullptr;
  eng::Object* o = eng::world().instantiate(*tmpl, eng::InstantiateOptions::at({0, 0, 0}));
  // Made once and kept hidden; OnItemClicked moves this one object to each wrong bubble.
  o->set_active(false);
  return o;
}

void BeeGame2Controller::CheckGameTutorial() {
  IMinigameHost& g = MinigameHost();
  if (g.IsFirstRun(g.GetActiveLetter())) {
    PlayGameTutorial();
  } else {
    // On a repeat visit the bee can be steered at once, so the 2 s delay started by
    // OnTutorialCompleted makes no difference there.
    playerCanMove = true;
    OnTutorialCompleted();
  }
}

void BeeGame2Controller::PlayGameTutorial() { start_routine(GameTutorial()); }

eng::Routine BeeGame2Controller::GameTutorial() {
  // The skip signal handed over here is the one Instance_OnTutorialSkipped raises.
  MonsterInstruction spoken{.voice = audioSource, .clip = tutorial, .voiceDelay = 0.5f, .skip = skip_.signal()};
  co_await SpokenInstruction(*this, std::move(spoken));
  OnTutorialCompleted();
}

void BeeGame2Controller::OnTutorialCompleted() {
  canScroll = true;
  // Opens both the scrolling and the bee's update, though the bee still waits for playerCanMove.
  gameStarted = true;
  IMinigameHost& g = MinigameHost();
  g.SetScreenSeen(g.GetActiveLetter());
  start_routine(DelayGameStartAfterTutorial());
}

eng::Routine BeeGame2Controller::DelayGameStartAfterTutorial() {
  // After a first run's instruction the path scrolls for 2 s before the bee answers the finger.
  co_await eng::Seconds{2};
  playerCanMove = true;
}

void BeeGame2Controller::Instance_OnTutorialSkipped() {
  IMinigameHost& g = MinigameHost();
  // Skips that belong to another scene or letter are ignored.
  if (g.GetActiveScene() != SceneName::Game2 || g.GetActiveLetter() != ActiveLetter::noon) return;
  if (eng::AudioSource* a = audioSource.get()) a->stop();
  skip_.raise();
}

void BeeGame2Controller::update() {
  if (!gameStarted || gameCompleted || !canScroll) return;
  // One step for all segments keeps their spacing: speed 2 at 0.02 s lowers each by 0.04.
  const float dy = yMovementSpeed * eng::Time::dt();
  for (const auto& h : Segments)
    if (BeePathSegment* s = h.get()) {
      const eng::Vec3 p = s->transform().position();
      s->transform().set_position({p.x, p.y - dy, p.z});
    }
}

void BeeGame2Controller::RecycleSegment(BeePathSegment* segment) {
  if (!segment) return;
  // A segment's first pass is only noted; from its second pass on, it sends its successor to the
  // top.
  if (!segment->enteredScreen) {
    segment->enteredScreen = true;
    return;
  }
  segment->RecycleSegment();
}

void BeeGame2Controller::OnItemClicked(BeeItem* beeItem) {
  if (gameCompleted || !beeItem) return;
  // Read up front, as both the flight to the chest and the wrong effect start from the bubble's
  // place.
  const eng::Vec3 pos = beeItem->transform().position();
  if (beeItem->correct) {
    MinigameHost().CollectToChest({pos.x, pos.y}, 1.6f);
    beeItem->DisableItem();
    correctCounter += 1;
    if (correctCounter == 15) {
      // Set before the ending starts, so scrolling and steering stop and later touches return at
      // the top; the ending therefore runs once.
      gameCompleted = true;
      end_.End({.playEndingSfx = true, .showMonster = true, .music = kits::EndOnce::Music::Keep});
      if (eng::Camera* cam = eng::Camera::main())
        Vennrit::Utils::AudioUtils::FadeOutAudio(cam->object()->get_component<eng::AudioSource>(), 0.4f, nullptr);
    }
  } else {
    if (eng::Object* fx = wrongEffectObj.get()) {
      // Moved before it is shown, so the effect does not appear at its previous spot. A wrong
      // bubble leaves the counter unchanged.
      fx->transform().set_position(pos);
      fx->set_active(true);
    }
    beeItem->DisableItem();
  }
}
