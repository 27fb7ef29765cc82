/*
 * Runs the round from its first frame to the win: it opens play after the instruction, feeds
 * letters on a repeating timer and counts right catches. OnTutorialCompleted sets gameStarted, the
 * flag that lets FrogController act. The frog reports back through ForgetItem and OnCollect, while
 * OnItemDisappear keeps one letter that FeedLevel can enable again in place of a new copy. The
 * instruction and the feeding run side by side, so letters already appear while the voice speaks.
 */
#include "minigames/puzzle/frog_tongue/FrogGameController.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/screens/MinigameHost.h"
#include "framework/screens/SpokenInstruction.h"
#include "framework/utils/CameraUtils.h"
#include "minigames/kits/fish/FishSpawnDirection.h"
#include "minigames/kits/hooks/SkipIsFor.h"
#include "minigames/puzzle/frog_tongue/FrogController.h"
#include "minigames/puzzle/frog_tongue/FrogItem.h"

using Vennrit::Utils::CameraUtils;

namespace {
constexpr int kRightCatchesToWin = 10;
}  // namespace

FrogGameController* FrogGameController::Instance() {
  if (FrogGameController* c = _instance.get()) return c;
  _instance = eng::Handle<FrogGameController>(eng::world().find_first<FrogGameController>());
  return _instance.get();
}

void FrogGameController::describe(eng::FieldBinder& b) {
  b.field("tutorial", tutorial);
  b.field("frogCroacks", frogCroacks);
  b.field("wrongEffect", wrongEffect);
  b.field("spawnPosition", spawnPosition);
  b.field("frogItemPrefab", frogItemPrefab);
  b.field("instantiationSpeed", instantiationSpeed);
  b.field("gameStarted", gameStarted);
  b.field("gameCompleted", gameCompleted);
  b.field("tutorialItem", tutorialItem);
}

void FrogGameController::on_create() {
  gameCamera = eng::Handle<eng::Camera>(eng::Camera::main());
  FixScreenRatio();
  audioSource = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
}

void FrogGameController::FixScreenRatio() {
  eng::Camera* cam = gameCamera.get();
  if (!cam) return;
  // The widest test comes first, so a screen that passes both gets 4. Other screens keep the
  // authored size.
  if (CameraUtils::IsWidestScreen()) cam->set_orthographic_size(4.0f);
  else if (CameraUtils::IsWideWidthScreen()) cam->set_orthographic_size(4.5f);
}

void FrogGameController::on_first_frame() {
  if (wrongEffect)
    if (eng::Object* fx = eng::world().instantiate(*wrongEffect, eng::InstantiateOptions::at({0, 0, 0}))) {
      fx->set_active(false);
      wrongEffectObj = eng::Handle<eng::Object>(fx);
    }
  // The edges are read after on_create has fitted the camera, since its size decides where they
  // fall in the world. With edges at -8 and 8 the spawn points go to -10.5 and 10.5.
  const float left = CameraUtils::GetWorldPosition(CameraUtils::GetLeftScreenBound()).x;
  const float right = CameraUtils::GetWorldPosition(CameraUtils::GetRightScreenBound()).x;
  for (const auto& h : spawnPosition)
    if (FishSpawnDirection* p = h.get()) {
      const eng::Vec3 at = p->transform().position();
      p->transform().set_position({p->IsRight ? right + 2.5f : left - 2.5f, at.y, 0.0f});
    }
  MinigameHost().EnableChest(eng::Camera::main(), 100, 155);
  // Joined before the instruction check, so a skip is already heard when the voice starts.
  skip_.join(this, [this] { Instance_OnTutorialSkipped(); });
  CheckGameTutorial();
  const float r = eng::random().range_float(1.0f, 2.0f);
  // With instantiationSpeed 2 and r 1.5 the interval falls between 2 and 3.5 s. The timer names
  // its method by text, so the string has to match the name given in reflect.
  invoke_repeating("FeedLevel", 0.2f, eng::random().range_float(instantiationSpeed, instantiationSpeed + r));
}

void FrogGameController::on_destroy() { skip_.leave(); }

void FrogGameController::CheckGameTutorial() {
  IMinigameHost& g = MinigameHost();
  if (g.IsFirstRun(g.GetActiveLetter())) PlayGameTutorial();
  else OnTutorialCompleted();
}

void FrogGameController::PlayGameTutorial() {
  if (!audioSource.get()) {
    OnTutorialCompleted();  // nothing to speak with: play opens at once
    return;
  }
  start_routine(GameTutorial());
}

eng::Routine FrogGameController::GameTutorial() {
  MonsterInstruction spoken{.voice = audioSource, .clip = tutorial, .voiceDelay = 0.5f, .skip = skip_.signal()};
  co_await SpokenInstruction(*this, std::move(spoken));
  OnTutorialCompleted();
}

void FrogGameController::OnTutorialCompleted() {
  gameStarted = true;
  // The screen is marked at the end of the instruction, so leaving halfway does not count as
  // having seen it.
  MinigameHost().SetScreenSeen(MinigameHost().GetActiveLetter());
}

void FrogGameController::Instance_OnTutorialSkipped() {
  if (!kits::skip_is_for(true, ActiveLetter::dadd)) return;
  if (eng::AudioSource* a = audioSource.get()) a->stop();
  // The skip does not open play itself: it raises the signal GameTutorial handed to
  // SpokenInstruction and leaves OnTutorialCompleted to that routine.
  skip_.raise();
}

// Compares the whole text, so a fault met again on each timer tick is logged once, while faults of
// two different templates are logged separately.
void FrogGameController::ReportOnce(const std::string& what) {
  if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return;
  reported_.push_back(what);
  eng::log_warning("FrogGameController: " + what, path());
}

FrogItem* FrogGameController::Spawn(size_t k) {
  // Dead handles are left out before drawing, so each live point has the same chance and the index
  // below stays within the list.
  std::vector<FishSpawnDirection*> points;
  for (const auto& h : spawnPosition)
    if (FishSpawnDirection* p = h.get()) points.push_back(p);
  if (points.empty()) {
    ReportOnce("no spawn point; nothing spawned");
    return nullptr;
  }
  if (k >= frogItemPrefab.size() || !frogItemPrefab[k]) {
    ReportOnce("no letter template " + std::to_string(k) + "; nothing spawned");
    return nullptr;
  }
  FishSpawnDirection* at = points[static_cast<size_t>(eng::random().range_int(0, static_cast<int>(points.size())))];
  eng::Object* copy = eng::world().instantiate(*frogItemPrefab[k], eng::InstantiateOptions::under(&at->transform()));
  if (!copy) return nullptr;
  FrogItem* item = copy->get_component<FrogItem>();
  if (!item) {
    ReportOnce("letter template " + std::to_string(k) + " has no FrogItem; nothing spawned");
    // The copy is already in the scene by now, so it has to be removed when it cannot serve as a
    // letter.
    eng::world().destroy(copy);
    return nullptr;
  }
  item->EnableItem();
  return item;
}

void FrogGameController::FeedLevel() {
  // Dropping dead handles first means a non-empty list has a live letter at its front.
  std::erase_if(checkedFrogItems, [](const eng::Handle<FrogItem>& h) { return !h.get(); });
  // Calls that find the counter at 0, 1 and 2 give regular letters; the fourth finds 3, resets it
  // and gives another letter. The counter also rises when a spawn was skipped, so the rhythm
  // holds.
  if (itemCounter >= 3) {
    itemCounter = 0;
    size_t k = 0;
    // The upper bound is exclusive: with four templates this draws 1, 2 or 3 and leaves template 0
    // to the regular spawns.
    if (frogItemPrefab.size() >= 2) k = static_cast<size_t>(eng::random().range_int(1, static_cast<int>(frogItemPrefab.size())));
    else ReportOnce("fewer than two letter templates; template 0 serves the other-letter spawns");
    Spawn(k);
    if (instantiationSpeed > 1.6f) instantiationSpeed -= 0.05f;
    return;
  }
  FrogItem* reuse = checkedFrogItems.empty() ? nullptr : checkedFrogItems.front().get();
  // A listed letter that is still active is in use again, so a new copy is made instead.
  if (reuse && !reuse->object()->active_self()) reuse->EnableItem();
  else Spawn(0);
  itemCounter += 1;
}

void FrogGameController::OnItemDisappear(FrogItem* item) {
  if (!item) return;
  std::erase_if(checkedFrogItems, [](const eng::Handle<FrogItem>& h) { return !h.get(); });
  for (const auto& h : checkedFrogItems)
    if (h.get() == item) return;
  if (checkedFrogItems.empty()) checkedFrogItems.emplace_back(item);
  else eng::world().destroy(item->object());  // only the first letter that left is ever reused
}

void FrogGameController::ForgetItem(FrogItem* item) {
  // Once this empties the list, the next letter to leave takes the reuse place.
  std::erase_if(checkedFrogItems, [item](const eng::Handle<FrogItem>& h) { return !h.get() || h.get() == item; });
}

FrogController* FrogGameController::GetFrogController() {
  if (FrogController* f = frog_.get()) return f;
  frog_ = eng::Handle<FrogController>(eng::world().find_first<FrogController>());
  return frog_.get();
}

void FrogGameController::OnCollect(bool iscorrect) {
  if (!iscorrect) return;
  correctCounter += 1;
  // The ninth right catch returns here and the tenth goes on. The gameCompleted test keeps a later
  // catch from ending the game twice.
  if (correctCounter < kRightCatchesToWin || gameCompleted) return;
  gameCompleted = true;
  gameStarted = false;
  if (FrogController* f = GetFrogController()) f->OnGameCompleted();
  IMinigameHost& g = MinigameHost();
  end_.End({.playEndingSfx = true, .showMonster = true, .music = kits::EndOnce::Music::Keep});
  if (eng::Camera* cam = gameCamera.get())
    if (eng::AudioSource* music = cam->object()->get_component<eng::AudioSource>())
      g.FadeOutReferenceAudioSource(music, 0.4f, nullptr);
}

eng::Routine FrogGameController::PlayAutoAction() {
  MinigameHost().SetScreenSeen(MinigameHost().GetActiveLetter());
  co_await eng::Seconds{0.2};
  // Both are fetched after the wait, since either may have gone meanwhile. Setting itemClicked
  // before the shot lets the returning tongue catch the letter as if it had been tapped.
  FrogController* f = GetFrogController();
  FrogItem* item = tutorialItem.get();
  if (!f || !item) co_return;
  f->itemClicked = eng::Handle<FrogItem>(item);
  f->SetTongueEndValue(item->transform().position());
}

eng::Routine FrogGameController::ActivateAutoTongueAnimation() {
  co_await eng::Seconds{3};
  if (FrogItem* item = tutorialItem.get()) item->pauseItem = true;
  playTutorial = true;
}
