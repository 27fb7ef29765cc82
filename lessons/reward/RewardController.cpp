/*
 * Runs the reward screen from its opening to the way home. The first frame turns the stored total
 * into the active egg, then either leaves the screen open for browsing or starts the fill, with a
 * spoken introduction before it on the first hatch. The fill sends stars along the paths and hands
 * the letter's score to FillingEgg. MonsterAvatar calls back in to hide or return the shelf items,
 * which are looked up by slot and id. unlockInProgress is shared with the avatar and the
 * draggables and blocks their input; this class sets it at a hatch and clears it when the
 * first-hatch tutorial ends.
 */
#include "lessons/reward/RewardController.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/text.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/selectable.h"
#include "framework/screens/LessonHost.h"
#include "framework/PermanentPrefsController.h"
#include "framework/splines/SplineWalker.h"
#include "framework/ui/ChestIconController.h"
#include "lessons/reward/FillingEgg.h"
#include "lessons/reward/ResetReward.h"
#include "lessons/reward/RewardDraggable.h"
#include "lessons/reward/RewardDroppable.h"
#include "lessons/reward/RewardEgg.h"

namespace {
using RT = PermanentPrefsController::RewardTracker;
using PT = PermanentPrefsController::ProgressTracker;
}  // namespace

void RewardController::describe(eng::FieldBinder& b) {
  b.field("eggs", eggs);
  b.field("fillingEgg", fillingEgg);
  b.field("halfEgg", halfEgg);
  b.field("rewardEgg", rewardEgg);
  b.field("pathWaypoint", pathWaypoint);
  b.field("scrollable", scrollable);
  b.field("unlockInProgress", unlockInProgress);
  b.field("draggables", draggables);
  b.field("particlePath", particlePath);
  b.field("rewardEggPath", rewardEggPath);
  b.field("activeEggId", activeEggId);
  b.field("numberOfParticles", numberOfParticles);
  b.field("resetReward", resetReward);
  b.field("starTrailSfx", starTrailSfx);
  b.field("tutorial", tutorial);
  b.field("dragRewardTutorial", dragRewardTutorial);
  b.field("monsterAvatar", monsterAvatar);
  b.field("autoClose", autoClose);
  b.field("fillingInProgress", fillingInProgress);
  b.field("tutorialActive", tutorialActive);
}

void RewardController::reflect(eng::ClassBuilder<RewardController>& b) {
  b.method("StartFilling", &RewardController::StartFilling)
      .method("PlayIntroTutorial", &RewardController::PlayIntroTutorial)
      .method("SkipIntroTutorial", &RewardController::SkipIntroTutorial)
      .method("IntrruptIntroTutorial", &RewardController::IntrruptIntroTutorial)
      .method("OnEggCompleted", &RewardController::OnEggCompleted)
      .method("HideFillingEgg", &RewardController::HideFillingEgg)
      .method("SetScroll", &RewardController::SetScroll)
      .method("ResetRewards", &RewardController::ResetRewards)
      .method("CheckForIdle", &RewardController::CheckForIdle)
      .method("OnScreenAction", &RewardController::OnScreenAction);
}

// Each caller passes its own handle, and the world is searched again only while that handle is
// empty. The result is null when there is no current world or no controller in it, so callers must
// test it.
RewardController* RewardController::Find(eng::Handle<RewardController>& cache) {
  if (!cache.get())
    if (eng::World* w = eng::World::current())
      if (auto* c = w->find_first<RewardController>(true)) cache = eng::Handle<RewardController>(c);
  return cache.get();
}

// The filling egg starts hidden, and on_first_frame shows it again only for a hatch.
void RewardController::on_create() {
  if (FillingEgg* f = fillingEgg.get()) f->object()->set_active(false);
  FillDraggables();
  audioSource = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
  if (eng::AudioSource* s = audioSource.get()) s->set_clip(starTrailSfx);
}

// The list keeps one entry per egg in the same order, with an empty handle where the egg or its
// item is missing. Readers must test each entry.
void RewardController::FillDraggables() {
  draggables.clear();
  for (auto& e : eggs)
    draggables.emplace_back(e.get() ? e.get()->object()->get_component_in_children<RewardDraggable>(true) : nullptr);
}

void RewardController::on_first_frame() {
  ILessonHost& gm = LessonHost();
  const bool hatch = gm.GetHatchEgg();
  // The number of hatched eggs serves as a zero-based index: with 2 hatched, the active egg is
  // eggs[2], the third one.
  activeEggId = RT::GetTotalRewardProgress();
  RewardEgg* egg = GetActiveEgg();
  if (!egg) {
    // No egg left to fill: a browse screen, but the letter is still recorded.
    if (hatch) {
      gm.CheckIslandCompletion();
      gm.SetHatchEgg(false);
    }
    gm.SetHomeButton(true);
    if (FillingEgg* f = fillingEgg.get()) f->object()->set_active(false);
    return;
  }
  egg->transform().set_sibling_index(2);
  // The stored score is shown on both eggs before the hatch test, so a browse screen also shows
  // how full the active egg is.
  const float stored = RT::GetActiveEggScore(activeEggId);
  if (FillingEgg* f = fillingEgg.get()) f->SetEggScore(stored);
  egg->SetFillAmount(stored);
  if (!hatch) return;
  gm.CheckIslandCompletion();
  gm.EnableChest(eng::Camera::main(), 100, 10);
  if (FillingEgg* f = fillingEgg.get()) f->object()->set_active(true);
  InstantiateRewardEgg();
  SetScroll(false);
  unlockInProgress = true;
  // The flag was copied into hatch above, so clearing it does not disturb this opening. Unless it
  // is set again, the next opening stops at the browse screen.
  gm.SetHatchEgg(false);
  // The introduction starts the fill itself when it ends, so only one of the two is queued.
  if (RT::IsFirstHatch()) invoke("PlayIntroTutorial", 0.4f);
  else invoke("StartFilling", 1.5f);
}

// The egg is created inactive and kept in rewardEgg for later use. A missing prefab is logged and
// the opening carries on without it.
void RewardController::InstantiateRewardEgg() {
  auto prefab = eng::resources().load<eng::Prefab>(rewardEggPath);
  eng::World* w = eng::World::current();
  if (!prefab || !w) {
    eng::log_error("Reward egg not created: no prefab " + rewardEggPath, path());
    return;
  }
  eng::Object* o = w->instantiate(*prefab, eng::InstantiateOptions::at({0, 0, 0}));
  if (o) o->set_active(false);
  rewardEgg = eng::Handle<eng::Object>(o);
}

// Null means the index is past the shelf or the handle is empty. With 10 eggs and a total of 10,
// this is how the screen learns that nothing is left to fill.
RewardEgg* RewardController::GetActiveEgg() {
  if (activeEggId < 0 || activeEggId >= static_cast<int>(eggs.size())) return nullptr;
  return eggs[activeEggId].get();
}

// The timer and the end, skip or interruption of the introduction can all lead here. The first
// call wins, and this class never sets the flag back, so later calls do nothing.
void RewardController::StartFilling() {
  if (fillingInProgress) return;
  fillingInProgress = true;
  start_routine(FillingProcess());
}

void RewardController::PlayIntroTutorial() {
  // An introduction already running is stopped first, so two copies cannot drive the voice and the
  // avatar at once.
  stop_routine(introTutorial);
  LessonHost().SetHomeButton(false);
  introTutorial = start_routine(PlayIntroTutorialProcess());
}

eng::Routine RewardController::PlayIntroTutorialProcess() {
  if (eng::AudioSource* s = audioSource.get()) {
    s->set_clip(tutorial);
    s->play();
  }
  tutorialActive = true;
  if (MonsterAvatar* a = monsterAvatar.get()) a->PlayInstructionAnimation();
  co_await eng::Seconds{9.5};
  LessonHost().SetChestDoor(true);
  // Waits out the rest of the clip after the chest door opens: a 14 s clip leaves 4.5 s.
  co_await eng::Seconds{(tutorial ? tutorial->length() : 0.0f) - 9.5f};
  if (MonsterAvatar* a = monsterAvatar.get()) a->PlayIdleAnimation();
  StartFilling();
}

// The voice is not stopped here; it gives way when FillingProcess sets the star clip on the same
// audio source. The home button was hidden by PlayIntroTutorial, so it has to be shown again.
void RewardController::SkipIntroTutorial() {
  stop_routine(introTutorial);
  tutorialActive = false;
  if (MonsterAvatar* a = monsterAvatar.get()) a->PlayIdleAnimation();
  StartFilling();
  LessonHost().SetHomeButton(true);
}

// Unlike SkipIntroTutorial, this leaves the avatar's animation, tutorialActive and the home button
// as they are.
void RewardController::IntrruptIntroTutorial() {
  stop_routine(introTutorial);
  StartFilling();
}

// The star hangs under the main camera, 10 units along its local z axis, and stays inactive until
// MoveTo starts it. FillingProcess moves it to the chest when there is one.
eng::Object* RewardController::InstantiateParticles() {
  auto prefab = eng::resources().load<eng::Prefab>(particlePath);
  eng::World* w = eng::World::current();
  eng::Camera* cam = eng::Camera::main();
  if (!prefab || !w) return nullptr;
  eng::Object* o = w->instantiate(*prefab, eng::InstantiateOptions::under(cam ? &cam->transform() : nullptr));
  if (!o) return nullptr;
  o->set_active(false);
  o->transform().set_local_position({0, 0, 10});
  o->transform().set_local_scale({1, 1, 1});
  return o;
}

eng::Routine RewardController::FillingProcess() {
  SetScroll(false);
  LessonHost().SetChestDoor(true);
  if (eng::AudioSource* s = audioSource.get()) {
    s->set_clip(starTrailSfx);
    s->play();
  }
  size_t j = 0;
  // Stars share the paths in turn: three stars on two paths take paths 0, 1 and 0. Their delays
  // are 0, 0.35 and 0.7 s, and their durations 1.0, 1.1 and 1.2. The test for an empty list also
  // protects the modulo below from a zero divisor.
  for (int i = 0; i < numberOfParticles && !pathWaypoint.empty(); ++i) {
    eng::Object* star = InstantiateParticles();
    if (!star) break;
    if (ChestIconController* chest = LessonHost().GetChestController())
      star->transform().set_position(chest->transform().position());
    SplineWalker* walker = star->add_component<SplineWalker>();
    walker->spline = pathWaypoint[j];
    walker->duration = 1.0f + 0.1f * static_cast<float>(i);
    walker->LookForward = true;
    walker->mode = SplineWalkerMode::Once;
    j = (j + 1) % pathWaypoint.size();
    start_routine(MoveTo(0.35f * static_cast<float>(i), eng::Handle<eng::Object>(star)));
  }
  co_await eng::Seconds{1};
  float amount = FetchLetterScore() / 100.0f;
  // A fill of 0.8 or more counts as full: a score of 85 gives 0.85, which becomes 1 and passes
  // true, while 60 gives 0.6 and passes false.
  if (amount >= 0.8f) amount = 1.0f;
  if (FillingEgg* f = fillingEgg.get()) f->FillEgg(amount, amount >= 1.0f);
  co_await eng::Seconds{3};
  LessonHost().SetChestDoor(false);
}

// The star is held by handle and looked up again after each wait, since it may be destroyed in
// between. The 2.1 s before removal must outlast the walker's duration, which grows by 0.1 with
// each star.
eng::Routine RewardController::MoveTo(float startDelay, eng::Handle<eng::Object> particle) {
  co_await eng::Seconds{startDelay};
  eng::Object* star = particle.get();
  if (!star) co_return;
  star->set_active(true);
  if (auto* walker = star->get_component<SplineWalker>()) walker->canFollow = true;
  co_await eng::Seconds{2.1};
  if (eng::Object* s = particle.get())
    if (eng::World* w = eng::World::current()) w->destroy(s);
}

// Adds the five activity scores of the active letter and divides by the active egg's index, so
// later eggs fill more slowly. Scores of 80, -1, 60, 100 and 0 add up to 240, since negative ones
// count as 0; with index 4 the result is 60. A sum below 1 becomes 0.3, so the result is never
// zero. The clamp keeps index 0 from dividing by zero and limits the divisor to 10.
float RewardController::FetchLetterScore() {
  const std::string letter = eng::Enum<ActiveLetter>::name(LessonHost().GetActiveLetter());
  const int island = PT::GetIslandProgress();
  const int scores[] = {PT::GetComicbookScore(letter, island), PT::GetFlashCardsScore(letter, island),
                        PT::GetTracingScore(letter, island), PT::GetGame1Score(letter, island),
                        PT::GetGame2Score(letter, island)};
  float sum = 0;
  for (int s : scores) sum += static_cast<float>(std::max(s, 0));
  if (sum < 1) sum = 0.3f;
  const float result = sum / static_cast<float>(std::clamp(activeEggId, 1, 10));
  eng::log_info("finalScore " + eng::to_text(result), path());
  return result;
}

// Only the stored total is updated. activeEggId keeps its value, so GetActiveEgg still returns the
// egg just filled, from which PlayFirstHatchTutorial takes its costume.
void RewardController::OnEggCompleted() { RT::UpdateTotalRewardProgress(); }

void RewardController::HideFillingEgg() {
  if (FillingEgg* f = fillingEgg.get()) f->object()->set_active(false);
  LessonHost().SetHomeButton(true);
}

void RewardController::SetScroll(bool state) {
  if (eng::ScrollView* s = scrollable.get()) s->set_enabled(state);
}

// Switches the colliders of the take-off controls and resets nothing itself. RewardDraggable turns
// them off on a press and on again at release, so they cannot be tapped during a drag.
void RewardController::ResetRewards(bool state) {
  for (auto& r : resetReward)
    if (ResetReward* x = r.get())
      if (auto* c = x->object()->get_component<eng::Collider>()) c->set_enabled(state);
}

// Ids count from 0 in each slot, so a hat and a mouth can share an id and both values must match.
// The list is filled here if it is still empty.
RewardDraggable* RewardController::FindDraggable(MonsterAvatar::CostumeType costumeType, int id) {
  if (draggables.empty()) FillDraggables();
  for (auto& h : draggables)
    if (RewardDraggable* d = h.get())
      if (d->itemId == id && d->costumeType == costumeType) return d;
  return nullptr;
}

// Hides the costume item, not the egg around it. The item stays undraggable until ActivateEgg
// brings it back.
void RewardController::DeactivateEgg(MonsterAvatar::CostumeType costumeType, int id) {
  RewardDraggable* d = FindDraggable(costumeType, id);
  if (!d) return;
  d->canDrag = false;
  if (auto* c = d->object()->get_component<eng::Collider>()) c->set_enabled(false);
  d->DisableItem();
}

// The item is placed at the source before ResetDraggable starts, so that it is seen flying from
// the monster to the shelf. Clearing mouseDown and canDrag stops it from following the pointer on
// the way, and the end of the move makes it draggable again.
void RewardController::ActivateEgg(MonsterAvatar::CostumeType costumeType, int id, eng::Vec2 source) {
  RewardDraggable* d = FindDraggable(costumeType, id);
  if (!d) return;
  if (auto* c = d->object()->get_component<eng::Collider>()) c->set_enabled(false);
  d->mouseDown = false;
  d->canDrag = false;
  d->transform().set_position({source.x, source.y, 0});
  d->EnableItem();
  d->ResetDraggable();
}

eng::Routine RewardController::PlayFirstHatchTutorial() {
  if (!RT::IsFirstHatch()) co_return;
  // Recorded before the first wait, so a second call during the tutorial finds the first hatch
  // already done and ends.
  RT::HatchCompleted();
  SetScroll(false);
  unlockInProgress = true;
  LessonHost().SetHomeButton(false);
  co_await eng::Seconds{0.5};
  RewardEgg* egg = GetActiveEgg();
  eng::Handle<RewardDraggable> costume(egg ? egg->object()->get_component_in_children<RewardDraggable>(true) : nullptr);
  eng::World* w = eng::World::current();
  RewardDroppable* drop = w ? w->find_first<RewardDroppable>() : nullptr;
  if (drop && costume.get()) {
    // The target is copied before the waits, so the drop zone pointer is not used after them.
    const eng::Vec3 target = drop->transform().position();
    // While this is set, RewardDraggable::update ignores the pointer and cannot pull against the
    // tween below.
    costume.get()->isTutorialItem = true;
    if (eng::AudioSource* s = audioSource.get()) {
      s->set_clip(dragRewardTutorial);
      s->play();
    }
    if (MonsterAvatar* a = monsterAvatar.get()) a->PlayInstructionAnimation();
    co_await eng::Seconds{2};
    if (MonsterAvatar* a = monsterAvatar.get()) a->PlayIdleAnimation();
    if (RewardDraggable* c = costume.get()) {
      if (!c->sfx.empty()) c->PlaySfx(c->sfx[0]);
      // The item keeps its own z, so the move does not change its depth. The 2.5 s wait that
      // follows matches the length of the tween.
      eng::tweens().move(c->transform(), {target.x, target.y, c->transform().position().z}, 2.5f)
          .ease(eng::Ease::OutBack).target(c);
    }
    co_await eng::Seconds{2.5};
    if (RewardDraggable* c = costume.get()) c->isTutorialItem = false;
    co_await eng::Seconds{0.5};
  }
  // Without a drop zone the child still gets the way home.
  SetScroll(true);
  unlockInProgress = false;
  tutorialActive = false;
  ILessonHost& gm = LessonHost();
  gm.SetHomeButton(true);
  gm.FlashHomeButton();
  // Must be set before the call below, because CheckForIdle returns early without it.
  autoClose = true;
  CheckForIdle(0);
}

bool RewardController::OnRewardScreen() {
  return LessonHost().GetActiveScene() == SceneName::RewardScreen;
}

// Each call drops the running countdown and starts a new one. With a delay of 0 the screen closes
// after 5 s; a touch passes 3 through OnScreenAction, which gives 8 s.
void RewardController::CheckForIdle(float flashButtonDelay) {
  if (!OnRewardScreen()) return;
  stop_routine(idleRoutine);
  if (!autoClose) return;
  idleRoutine = start_routine(CheckForIdleProcess(flashButtonDelay));
}

eng::Routine RewardController::CheckForIdleProcess(float flashButtonDelay) {
  co_await eng::Seconds{flashButtonDelay};
  LessonHost().FlashHomeButton();
  co_await eng::Seconds{5};
  // The scene may have changed during the wait, and the home action must not run on another
  // screen.
  if (!OnRewardScreen()) co_return;
  ILessonHost& gm = LessonHost();
  gm.SetHomeButton(true);
  gm.HomeButtonClickedFromRewardScreen();
}

void RewardController::OnScreenAction() {
  if (OnRewardScreen()) CheckForIdle(3);
}
