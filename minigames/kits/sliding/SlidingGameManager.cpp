/*
 * Lays a course of segments toward -x and carries the character along it from the first push to
 * the end screen. Creation places the opening segments and the character; the first frame then
 * starts play through callBack, directly or after the instruction. From there a segment's Pass
 * calls PassPlatform, which refills NeededItems and lays a segment ahead; that segment draws from
 * the list through GetItem, and a collected letter reports back through CollectItem. Reaching the
 * goal is announced only by the static finishedCollecting, which segments and items poll, so it
 * has to be cleared before a new course is activated.
 */
#include "minigames/kits/sliding/SlidingGameManager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/audio/MusicLoopManager.h"
#include "minigames/kits/hooks/FirstVisitOpening.h"
#include "minigames/kits/hooks/SkipIsFor.h"
#include "minigames/kits/sliding/SlidingCameraConroller.h"
#include "minigames/kits/sliding/SlidingItems.h"
#include "minigames/kits/sliding/SlidingPlatformController.h"
#include "minigames/kits/sliding/SlidingPlayer.h"

// The counters lettersCollected, rollAllowance and count are not bound, so a manager starts them
// from the header's defaults. A bound canPlay is overwritten by on_create, and MakeNewGame sets
// CurrentNo back to 0.
void SlidingGameManager::describe(eng::FieldBinder& b) {
  b.field("playerPrefab", playerPrefab);
  b.field("instantiateContainer", instantiateContainer);
  b.field("Items", Items);
  b.field("platforms", platforms);
  b.field("MonsterInstructionAudio", MonsterInstructionAudio);
  b.field("activeLetter", activeLetter);
  b.field("ShowMons", ShowMons);
  b.field("playerStartPos", playerStartPos);
  b.field("lettersToCollect", lettersToCollect);
  b.field("AS", AS);
  b.field("Winning", Winning);
  b.field("Loosing", Loosing);
  b.field("YouLoseVO", YouLoseVO);
  b.field("btnClick", btnClick);
  b.field("CurrentNo", CurrentNo);
  b.field("canPlay", canPlay);
  b.field("cameraSize", cameraSize);
}

// invoke finds methods by these strings: PlayEndingAudio asks for "ShowEndScreenn", so a rename
// has to change both places.
void SlidingGameManager::reflect(eng::ClassBuilder<SlidingGameManager>& b) {
  b.method("MakeNewGame", &SlidingGameManager::MakeNewGame)
      .method("PassPlatform", &SlidingGameManager::PassPlatform)
      .method("HitByObstacle", &SlidingGameManager::HitByObstacle)
      .method("Retry", &SlidingGameManager::Retry)
      .method("gameFinished", &SlidingGameManager::gameFinished)
      .method("PlayEndingAudio", &SlidingGameManager::PlayEndingAudio)
      .method("ShowEndScreenn", &SlidingGameManager::ShowEndScreenn)
      .method("callBack", &SlidingGameManager::callBack);
}

void SlidingGameManager::on_create() {
  // Statics outlive a scene load, so they are cleared here, and before MakeNewGame: Place
  // activates segments, and a segment enabled while finishedCollecting is still true stops the
  // music.
  SlidingPlatformController::passedLastPlatform = false;
  finishedCollecting = false;
  forcePlayerStop = false;
  cam = eng::Handle<eng::Camera>(object()->get_component<eng::Camera>());
  canPlay = true;
  MakeNewGame();
}

// PassPlatform asks this again at every pass, hence the once-only warning keyed by path. For Items
// only emptiness is tested; a null entry passes and later makes GetItem return null.
bool SlidingGameManager::HasCourse() {
  bool ok = platforms.size() >= 3 && !Items.empty();
  for (size_t i = 0; ok && i < platforms.size(); ++i) ok = platforms[i].get() != nullptr;
  if (!ok)
    eng::log_warning_once("SlidingGameManager.course:" + path(),
                          path() + ": SlidingGameManager needs at least three platforms and one of Items; no course is laid");
  return ok;
}

SlidingPlatformController* SlidingGameManager::Place(size_t k, float x) {
  SlidingPlatformController* tmpl = k < platforms.size() ? platforms[k].get() : nullptr;
  if (!tmpl) return nullptr;
  SlidingPlatformController* p = eng::world().instantiate(*tmpl, eng::InstantiateOptions::under(instantiateContainer.get()));
  if (!p) return nullptr;
  p->transform().set_position({x, 0.0f, 0.0f});
  p->transform().set_rotation(eng::Quat::identity());
  // Without this handle the segment could neither report its pass nor draw a letter.
  p->mngr = eng::Handle<SlidingGameManager>(this);
  p->object()->set_active(true);  // templates wait inactive in the scene
  return p;
}

// Leaves lastXPos at -19, the x of the third segment, so the first PassPlatform lays its segment
// at -38. Esta is not called on these three, which keeps the opening stretch free of letters and
// obstacles.
void SlidingGameManager::MakeNewGame() {
  if (!HasCourse()) return;
  lastXPos = 19.0f;
  NeededItems.clear();
  CurrentNo = 0;
  SetQuestion(0);
  // The opening draws are from [0, 1), so always the first template.
  const int first = eng::random().range_int(0, 1);
  if (SlidingPlatformController* p = Place(static_cast<size_t>(first), lastXPos)) currentPlatforms.emplace_back(p);
  lastXPos -= 19.0f;
  if (SlidingPlatformController* p = Place(2, 0.0f)) currentPlatforms.emplace_back(p);
  lastXPos -= 19.0f;
  const int third = eng::random().range_int(0, 1);
  if (SlidingPlatformController* p = Place(static_cast<size_t>(third), -19.0f)) currentPlatforms.emplace_back(p);
  if (SlidingPlayer* tmpl = playerPrefab.get()) {
    SlidingPlayer* pl = eng::world().instantiate(*tmpl, eng::InstantiateOptions::under(instantiateContainer.get()));
    if (pl) {
      pl->transform().set_position(playerStartPos);
      pl->object()->set_active(true);
      player = eng::Handle<SlidingPlayer>(pl);
      if (SlidingCameraConroller* f = object()->get_component<SlidingCameraConroller>())
        f->Target = eng::Handle<eng::Transform>(&pl->transform());
    }
  }
}

void SlidingGameManager::on_first_frame() {
  eng::Handle<SlidingGameManager> self(this);
  // The callback holds a handle instead of this, so a skip that arrives after the manager is gone
  // does nothing.
  skip_.join(this, [self] {
    if (SlidingGameManager* m = self.get()) m->Instance_OnTutorialSkipped();
  });
  IMinigameHost& g = MinigameHost();
  g.EnableChest(eng::Camera::main(), 1, 10);
  if (!g.IsFirstRun(activeLetter)) {
    callBack();
    return;
  }
  start_routine(Instruction());
}

eng::Routine SlidingGameManager::Instruction() {
  co_await kits::VoicedInstruction(*this, MonsterInstructionAudio, skip_.signal(), 1.0f);
  callBack();
}

void SlidingGameManager::on_disable() { skip_.leave(); }

// Only ends the wait: the raised signal is the one handed to VoicedInstruction, and Instruction
// then goes on to callBack. Calling callBack here as well would push the character twice.
void SlidingGameManager::Instance_OnTutorialSkipped() {
  if (!kits::skip_is_for(false, activeLetter)) return;
  if (eng::AudioSource* voice = MonsterInstructionAudio.get()) voice->stop();
  skip_.raise();
}

// The screen is marked as seen even when there is no character to start. The body turns dynamic
// before the push because a force moves only dynamic bodies; the negative x points down the
// course.
void SlidingGameManager::callBack() {
  MinigameHost().SetScreenSeen(activeLetter);
  SlidingPlayer* p = player.get();
  eng::RigidBody* body = p ? p->rb.get() : nullptr;
  if (!body) return;
  body->set_body_type(eng::BodyType::Dynamic);
  body->add_force({-70.0f, 0.0f});
}

// Builds a pool of up to three entries: the asked item plus two draws with replacement, so the
// same letter can appear more than once. With five Items and item 0, a GetItem call on the fresh
// pool returns letter 0 with chance 1/3 + 2/3 x 1/5 = 7/15. An index out of range leaves just the
// two random entries.
void SlidingGameManager::SetQuestion(int item) {
  NeededItems.clear();
  if (Items.empty()) return;
  if (item >= 0 && static_cast<size_t>(item) < Items.size()) NeededItems.push_back(Items[static_cast<size_t>(item)]);
  const int n = static_cast<int>(Items.size());
  for (int i = 0; i < 2; ++i) NeededItems.push_back(Items[static_cast<size_t>(eng::random().range_int(0, n))]);
}

SlidingCollectableItem* SlidingGameManager::GetItem() {
  if (NeededItems.empty()) return nullptr;
  const size_t k = static_cast<size_t>(eng::random().range_int(0, static_cast<int>(NeededItems.size())));
  SlidingCollectableItem* item = NeededItems[k].get();
  NeededItems.erase(NeededItems.begin() + static_cast<std::ptrdiff_t>(k));
  return item;
}

// Called by a segment the first time it is passed. The question is refilled before Esta, so the
// new segment's delayed draw finds a full pool; entries left from the previous question are
// dropped.
void SlidingGameManager::PassPlatform() {
  if (!HasCourse()) return;
  SetQuestion(CurrentNo);
  lastXPos -= 19.0f;
  size_t k = 0;
  // Pass n lays its segment at -19 - 19n, so the fifth pass is the first beyond -100, at -114,
  // with rollAllowance at 4. A special template is laid there and the allowance restarts, which
  // puts the next one at the tenth pass, at -209. With three templates the special draw gives 1 or
  // 2.
  if (lastXPos <= -100.0f && rollAllowance > 3) {
    k = static_cast<size_t>(eng::random().range_int(1, static_cast<int>(platforms.size())));
    rollAllowance = 0;
  } else {
    k = static_cast<size_t>(eng::random().range_int(0, 2));
    rollAllowance += 1;
  }
  if (SlidingPlatformController* p = Place(k, lastXPos)) {
    p->Esta();
    currentPlatforms.emplace_back(p);
  }
  // The first pass removes nothing and only sets count to 1; each later pass destroys the front
  // segment. Three opening segments thus grow to four and stay at four, provided the new one could
  // be placed.
  if (count >= 1) {
    count = 0;
    if (!currentPlatforms.empty()) {
      if (SlidingPlatformController* old = currentPlatforms.front().get()) eng::world().destroy(old->object());
      currentPlatforms.erase(currentPlatforms.begin());
    }
  }
  count += 1;
}

// The letter itself is not looked at; any call counts. lettersToCollect must be at least 1, since
// at 0 the guard returns before the goal flag can be set.
void SlidingGameManager::CollectItem(const std::string& /*str*/) {
  if (lettersCollected >= lettersToCollect) return;
  eng::log_info("Letter PickedUp");
  lettersCollected += 1;
  if (lettersCollected < lettersToCollect) return;
  finishedCollecting = true;
  if (eng::AudioSource* a = AS.get(); a && Winning) a->play_one_shot(Winning);
}

// Searches from the newest segment backward, so the first one marked passed is the one entered
// last. If that segment has no enabled solid collider the result is false; older segments are not
// tried.
bool SlidingGameManager::BackLimit(float& x) const {
  for (auto it = currentPlatforms.rbegin(); it != currentPlatforms.rend(); ++it) {
    SlidingPlatformController* seg = it->get();
    if (!seg || !seg->passed) continue;
    bool any = false;
    for (eng::Collider* c : seg->object()->get_components_in_children<eng::Collider>()) {
      if (c->is_trigger() || !c->enabled()) continue;
      // The first collider replaces x instead of being compared with it. The caller passes 0, and
      // for ground ending at -40 and -42 a plain maximum would give 0 where -40 is wanted.
      x = any ? std::max(x, c->bounds().max.x) : c->bounds().max.x;
      any = true;
    }
    return any;
  }
  return false;
}

void SlidingGameManager::on_physics_step() {
  SlidingPlayer* p = player.get();
  eng::RigidBody* body = p ? p->rb.get() : nullptr;
  float limit = 0;
  if (!body || !body->is_dynamic() || !BackLimit(limit)) return;
  const eng::Vec2 v = body->velocity();
  // Positive x is backward on this course. Only that part of the velocity is removed, so the
  // character still falls or lands normally at the limit.
  if (v.x > 0 && body->position().x > limit) body->set_velocity({0, v.y});
}

void SlidingGameManager::HitByObstacle() {
  if (SlidingPlayer* p = player.get()) p->AddForceBackward();
}

void SlidingGameManager::Retry() {
  if (eng::AudioSource* a = AS.get(); a && btnClick) a->play_one_shot(btnClick);
  eng::World& w = eng::world();
  // Reloads the running scene. The lines after it write only statics, no member of this manager,
  // which belongs to the scene being replaced.
  w.load_scene(w.active_scene_index(), eng::LoadMode::AtOnce);
  finishedCollecting = false;
  forcePlayerStop = false;
  SlidingPlatformController::passedLastPlatform = false;
}

void SlidingGameManager::PlayAnswerSFX(bool isTrue) {
  if (isTrue) return;
  if (eng::AudioSource* a = AS.get(); a && Loosing) a->play_one_shot(Loosing);
}

// Pass starts this at every trigger entry after the goal. The flag is set before the first wait,
// so a second start ends at once even while the first is still waiting.
eng::Routine SlidingGameManager::showEndScreen() {
  if (endRoutineRan_) co_return;
  endRoutineRan_ = true;
  co_await eng::Seconds{1};
  co_await eng::Seconds{1};
  if (SlidingPlayer* p = player.get())
    if (eng::RigidBody* body = p->rb.get()) body->set_simulated(false);
  forcePlayerStop = true;
  co_await eng::RealSeconds{3};
  eng::log_info("Next Scene");
}

void SlidingGameManager::PlayEndingAudio() {
  if (endScreenDue_) return;
  endScreenDue_ = true;
  if (MusicLoopManager* music = eng::world().find_first<MusicLoopManager>()) music->StopMusic();
  invoke("ShowEndScreenn", 1.0f);
}

// The music is kept as it is here because PlayEndingAudio has already stopped it a second earlier.
void SlidingGameManager::ShowEndScreenn() {
  end_.End({.playEndingSfx = true, .playSpeedEnding = true, .showMonster = ShowMons,
            .music = kits::EndOnce::Music::Keep});
}

// Speed down the course is negative: at -31 the mass is 6 and jumping is blocked, at exactly -30
// the mass is 3 and a press jumps. Without a body the speed counts as 0. The whole step, including
// switching off the effect on release, waits until the tutorial has ended.
void SlidingGameManager::late_update() {
  if (MinigameHost().IsTutorialPlaying()) return;
  SlidingPlayer* p = player.get();
  if (!p) return;
  eng::RigidBody* body = p->rb.get();
  const float vx = body ? body->velocity().x : 0.0f;
  if (body) body->set_mass(vx < -30.0f ? 6.0f : 3.0f);
  underLimitVelocity = vx >= -30.0f;
  const eng::Input& in = eng::Input::get();
  if (canPlay && underLimitVelocity && in.pressed()) p->Jump();
  if (!in.pointer_down())
    if (eng::Object* fx = p->ps.get(); fx && fx->active_self()) fx->set_active(false);
}
