/*
 * Runs the main menu from scene start to the start of a lesson. The first frame picks either the
 * intro clip and tour or the saved island, and the saved island leads to the map or straight to
 * the letter view. Travels are handed to MainMenuCamera::MoveToIsland, which calls back here on
 * arrival. The methods share currentIsland, an index into the islands list that must be set before
 * the arrows are refreshed or an island is opened. Routines and callbacks hold handles and look
 * objects up again after a wait, since these may be gone by then.
 */
#include "lessons/menu/LetterMenuManager.h"

#include "engine/anim/vector_player.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/screens/LessonHost.h"
#include "framework/screens/SpokenInstruction.h"
#include "framework/PermanentPrefsController.h"
#include "framework/utils/CameraUtils.h"
#include "framework/utils/RandomUtils.h"
#include "lessons/menu/FloatingMonster.h"
#include "lessons/menu/IslandClick.h"
#include "lessons/menu/Letter.h"
#include "lessons/menu/LetterIsland.h"
#include "lessons/menu/MainMenuCamera.h"
#include "lessons/menu/MainMenuSkyElements.h"

using PT = PermanentPrefsController::ProgressTracker;
using AT = PermanentPrefsController::AppTracker;
using Vennrit::Utils::CameraUtils;
using Vennrit::Utils::RandomUtils;

namespace {
// Frame of the island clip at which the letter view stands.
constexpr int kLetterViewFrame = 77;
constexpr float kClipFps = 30.0f;
// Passed to StartTalking in the place where the floating tutorial passes an island id.
constexpr int kTourInstruction = 5;
}  // namespace

void LetterMenuManager::describe(eng::FieldBinder& b) {
  b.field("introIslandClip", introIslandClip);
  b.field("introIslandClip_p2", introIslandClip_p2);
  b.field("islands", islands);
  b.field("skyElements", skyElements);
  b.field("menuCamera", menuCamera);
  b.field("tutorial", tutorial);
  b.field("currentIsland", currentIsland);
  b.field("transitionInProgress", transitionInProgress);
}

void LetterMenuManager::reflect(eng::ClassBuilder<LetterMenuManager>& b) {
  b.method("ToNextIsland", &LetterMenuManager::ToNextIsland)
      .method("ToPrevIsland", &LetterMenuManager::ToPrevIsland)
      .method("OnInstructionCompleted", &LetterMenuManager::OnInstructionCompleted)
      .method("OnInnerIslandInstructionCompleted", &LetterMenuManager::OnInnerIslandInstructionCompleted)
      .method("SetIslandNavigationButtons", &LetterMenuManager::SetIslandNavigationButtons)
      .method("TurnOffNavigationButtons", &LetterMenuManager::TurnOffNavigationButtons);
  // Scene events carry a plain object, so the Letter is looked up on it here before the typed
  // method is called.
  b.method_fn("OnLetterSelected", eng::ArgKind::Object, [](LetterMenuManager* m, const eng::MethodArg& a) {
    eng::Object* o = a.obj.get();
    Letter* l = o ? o->get_component<Letter>() : nullptr;
    if (l) m->OnLetterSelected(l);
    else eng::log_warning_once("menu-letter:" + m->path(), "Letter selection ignored: the argument carries no Letter", m->path());
  });
}

void LetterMenuManager::on_create() {
  FixScreenRatio();
  // A camera bound in the scene wins; the search runs only when the field is empty.
  if (!menuCamera.get()) menuCamera = eng::Handle<MainMenuCamera>(eng::world().find_first<MainMenuCamera>(true));
  audioSource = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
}

void LetterMenuManager::FixScreenRatio() {
  eng::Camera* c = eng::Camera::main();
  if (!c) return;
  // The first matching test wins, so a screen that passes the first two gets 4.6. When none
  // matches, the camera keeps its own size.
  if (CameraUtils::IsWidestScreen()) c->set_orthographic_size(4.6f);
  else if (CameraUtils::IsWideWidthScreen()) c->set_orthographic_size(4.7f);
  else if (CameraUtils::IsNarrowWidthTablet_2()) c->set_orthographic_size(5.5f);
}

void LetterMenuManager::on_first_frame() {
  ILessonHost& g = LessonHost();
  g.SetScreenId("All Islands Menu", "Floating Menu");
  g.StartSession("All Islands Menu");
  IntroDecision();
  skip_.join(this, [this] { Instance_OnTutorialSkipped(); });
}

void LetterMenuManager::on_disable() {
  // Ends the subscription made in on_first_frame, whose callback captures this object.
  skip_.leave();
}

// ---- lookups ----

LetterIsland* LetterMenuManager::IslandAt(int index) const {
  // Gives null both for an index outside the list and for an empty handle, so callers need only
  // one test.
  return (index >= 0 && index < static_cast<int>(islands.size())) ? islands[index].get() : nullptr;
}

FloatingMonster* LetterMenuManager::Monster() const {
  MainMenuCamera* cam = menuCamera.get();
  eng::Object* m = cam ? cam->Monsterfloating.get() : nullptr;
  // The monster is reached through the camera; without either one the callers go on without
  // speech.
  return m ? m->get_component_in_children<FloatingMonster>(true) : nullptr;
}

IslandClick* LetterMenuManager::ClickOf(LetterIsland* island) const {
  return island ? island->object()->get_component_in_children<IslandClick>(true) : nullptr;
}

// ---- scene start ----

void LetterMenuManager::IntroDecision() {
  // The stored progress is an island's islandId, written by MoveToIsland, yet it is used as an
  // index here. The islands list must therefore be ordered so that each island sits at the index
  // equal to its islandId.
  int k = PT::GetIslandProgress();
  if (!IslandAt(k)) {
    eng::log_warning_once("menu-progress:" + path(), "Stored island progress has no island: showing island 1", path());
    k = 0;
  }
  LetterIsland* saved = IslandAt(k);
  if (!saved) {
    eng::log_warning_once("menu-islands:" + path(), "Main menu has no islands", path());
    return;
  }
  // The intro needs both progress 0 and an unset flag: progress 2 goes to the saved island even if
  // the intro was never played.
  if (k != 0 || AT::GetIntroVideoState() != 0) {
    LoadSavedIsland(saved);
    return;
  }
  // The flag is stored first, so an interrupted intro never plays again.
  AT::SetIntroVideoPlayed();
  LessonHost().SetIntroVideoPlayed(true);
  start_routine(PlayIntro());
}

eng::Routine LetterMenuManager::PlayIntro() {
  eng::VectorAnimationPlayer* clip = introIslandClip.get();
  float d = 0.0f;
  if (clip) {
    clip->object()->set_active(true);
    // Frames become seconds: a clip from frame 0 to frame 300 is shown for 10 s. Without a clip
    // the wait is zero and the tour follows directly.
    d = static_cast<float>(clip->last_frame() - clip->first_frame()) / kClipFps;
    clip->play();
  }
  co_await eng::Seconds{d};
  if (eng::VectorAnimationPlayer* c = introIslandClip.get()) c->object()->set_active(false);
  start_routine(StartIslandsTour(IslandAt(PT::GetIslandProgress()), 0.0f));
}

// Set currentIsland before calling: the last step sets both arrows from it, whatever arrowIslandId
// did to the previous one.
void LetterMenuManager::ShowOnMap(LetterIsland* focus, int arrowIslandId) {
  ILessonHost& g = LessonHost();
  MainMenuCamera* cam = menuCamera.get();
  if (cam) {
    cam->FadeInCamera(true);
    cam->SetFloatingMonsterSate(true);
  }
  g.SetIslandNavigationButton(true);
  if (arrowIslandId == 0) g.SetPrevIslandButton(false);
  if (cam) cam->start_routine(cam->FocusOnSavedIsland(0.0f, focus));
  SetIslandNavigationButtons();
}

void LetterMenuManager::LoadSavedIsland(LetterIsland* island) {
  if (!island) return;
  currentIsland = island->islandId;
  ShowOnMap(island, island->islandId);
  // A selected island means one was opened from the map before this scene loaded, so its letter
  // view is restored without the opening animation.
  if (LessonHost().GetSelectedIsland() >= 0) {
    LoadIslandDetailsSilently(ClickOf(IslandAt(currentIsland)));
    return;
  }
  MapDecision(island);
}

void LetterMenuManager::MapDecision(LetterIsland* island) {
  if (!island) return;
  ILessonHost& g = LessonHost();
  const int id = island->islandId;
  // The cases are tried in order and the first match ends the decision. The tutorial marks the
  // island as seen, so the next visit falls through to the unlock travel or the idle map.
  if (!g.IsFloatingMenuSeen(id) && (island->IsUnlocked() || id == 0)) {
    PlayFloatingIslandTutorial(island);
    island->OnIslandFirstLoaded();
    return;
  }
  // With id 2, a pending unlock animation for island 3 starts a travel there. Ids above 4 never
  // look for a following island.
  if (id <= 4 && g.GetIslandUnlockAnimationState(id + 1)) {
    PlayFloatToNextIslandAnimation(island);
    return;
  }
  island->OnIslandFirstLoaded();
  SetIslandNavigationButtons();
  // Each check runs only if the one before it returned false, so at most one of them gets to act.
  if (!g.CheckUserRegistration())
    if (!g.CheckForceUpdatePopup()) g.CheckCachedPushNotifications();
}

void LetterMenuManager::PlayFloatingIslandTutorial(LetterIsland* island) {
  if (!island) return;
  island->OnIslandFirstLoaded();
  // Marked as seen when the speech starts, not when it ends, so an interrupted speech is not
  // repeated on the next visit.
  LessonHost().SetFloatingMenuSeen(island->islandId);
  // The speech may end after this manager is gone; the handle then resolves to null and the
  // callback does nothing.
  eng::Handle<LetterMenuManager> self(this);
  if (FloatingMonster* m = Monster())
    m->StartTalking(island->islandId, [self] {
      if (LetterMenuManager* s = self.get()) s->OnInstructionCompleted();
    });
}

void LetterMenuManager::PlayFloatToNextIslandAnimation(LetterIsland* island) {
  if (!island) return;
  ILessonHost& g = LessonHost();
  g.SetIslandNavigationButton(false);
  // The pending state is cleared before leaving; otherwise the next map decision on this island
  // would travel again. ToNextIsland starts from currentIsland, which the callers have already set
  // to this island's id.
  g.SetIslandUnlockAnimation(island->islandId + 1, 0);
  ToNextIsland();
}

void LetterMenuManager::OnInstructionCompleted() {
  // Letter taps are ignored until this flag is cleared.
  transitionInProgress = false;
  if (LetterIsland* i = IslandAt(currentIsland)) i->OnIslandFirstLoaded();
}

// ---- the first-run tour ----

eng::Routine LetterMenuManager::StartIslandsTour(LetterIsland* island, float delay) {
  // With an island, the tour first shows the last island while the monster speaks, then flies to
  // island 0. With null it only makes the flight. That choice is noted before the wait, so an
  // island destroyed meanwhile does not change it.
  const eng::Handle<LetterIsland> given(island);
  const bool hasIsland = island != nullptr;
  if (delay > 0) co_await eng::Seconds{delay};
  transitionInProgress = true;
  if (hasIsland) {
    currentIsland = static_cast<int>(islands.size()) - 1;
    LetterIsland* g = given.get();
    ShowOnMap(IslandAt(currentIsland), g ? g->islandId : -1);
    eng::Handle<LetterMenuManager> self(this);
    if (FloatingMonster* m = Monster())
      m->StartTalking(kTourInstruction, [self] {
        if (LetterMenuManager* s = self.get()) s->OnInstructionCompleted();
      });
  }
  co_await eng::Seconds{1.0};
  currentIsland = 0;
  if (MainMenuCamera* cam = menuCamera.get()) {
    // The tour does its own zoom to 10, so MoveToIsland is called with external set to true and
    // leaves the size alone. FirstIslandArrival brings the size back. The 12 s glide reports
    // arrival half-way, about 7.4 s after the travel begins.
    cam->SetCameraOrthoSize(10.0f, 1.2f);
    eng::Handle<LetterMenuManager> self(this);
    cam->start_routine(cam->MoveToIsland(
        IslandAt(0), [self](LetterIsland* i) { if (LetterMenuManager* s = self.get()) s->OnFirstIslandReached(i); },
        -1, 12.0f, true));
  }
  TurnOffNavigationButtons();
}

void LetterMenuManager::OnFirstIslandReached(LetterIsland* island) { start_routine(FirstIslandArrival(island)); }

eng::Routine LetterMenuManager::FirstIslandArrival(LetterIsland* island) {
  // The pointer may be stale after the two-second wait, so the island is looked up again through
  // the handle.
  const eng::Handle<LetterIsland> reached(island);
  co_await eng::Seconds{2.0};
  LetterIsland* i = reached.get();
  if (!i) co_return;
  currentIsland = 0;
  if (MainMenuCamera* cam = menuCamera.get()) cam->SetCameraOrthoSize(cam->originalOrthoSize, 1.2f);
  ShowOnMap(i, i->islandId);
  // The same choice as in LoadSavedIsland: an island already selected reopens its letter view,
  // otherwise the map decision runs.
  if (LessonHost().GetSelectedIsland() >= 0) LoadIslandDetailsSilently(ClickOf(IslandAt(currentIsland)));
  else MapDecision(i);
}

void LetterMenuManager::OnIslandReached_Tour(LetterIsland* target) {
  // A target with islandId 0 or below gets the short flight to island 0. Any other target, null
  // included, continues the tour without the opening speech.
  if (target && target->islandId <= 0) start_routine(LoadFirstIsland(target, 1.0f));
  else start_routine(StartIslandsTour(nullptr, 1.0f));
}

// The island argument is unused; the flight goes to index 0. Unlike the tour, it glides for 1.5 s
// and lets the camera do its own zooming.
eng::Routine LetterMenuManager::LoadFirstIsland(LetterIsland*, float delay) {
  co_await eng::Seconds{delay};
  transitionInProgress = true;
  currentIsland = 0;
  if (MainMenuCamera* cam = menuCamera.get()) {
    eng::Handle<LetterMenuManager> self(this);
    cam->start_routine(cam->MoveToIsland(
        IslandAt(0), [self](LetterIsland* i) { if (LetterMenuManager* s = self.get()) s->OnFirstIslandReached(i); },
        -1, 1.5f, false));
  }
  TurnOffNavigationButtons();
}

// ---- island arrows ----

void LetterMenuManager::ToNextIsland() { Travel(+1); }
void LetterMenuManager::ToPrevIsland() { Travel(-1); }

void LetterMenuManager::Travel(int direction) {
  // A target outside the list is dropped before anything changes: from island 0, the previous
  // arrow gives -1 and nothing happens. Locked islands can be visited; the lock is only looked at
  // on arrival.
  const int target = currentIsland + direction;
  if (!IslandAt(target)) return;
  if (FloatingMonster* m = Monster()) m->StopTalking();
  transitionInProgress = true;
  // The index changes at departure, not on arrival, so whatever reads it during the flight already
  // sees the destination.
  currentIsland = target;
  if (MainMenuCamera* cam = menuCamera.get()) {
    eng::Handle<LetterMenuManager> self(this);
    cam->start_routine(cam->MoveToIsland(
        IslandAt(currentIsland), [self](LetterIsland* i) { if (LetterMenuManager* s = self.get()) s->OnIslandReached(i); },
        direction, 1.5f, false));
  }
  TurnOffNavigationButtons();
}

void LetterMenuManager::OnIslandReached(LetterIsland* reached) {
  if (!reached) return;
  reached->OnIslandFirstLoaded();
  transitionInProgress = false;
  SetIslandNavigationButtons();
  // The tutorial on arrival is for unlocked islands with ids up to 4 that have not spoken yet. Its
  // own callback then finishes the arrival.
  if (!LessonHost().IsFloatingMenuSeen(reached->islandId) && reached->IsUnlocked() && reached->islandId <= 4) {
    PlayFloatingIslandTutorial(reached);
    return;
  }
  transitionInProgress = false;
  SetIslandNavigationButtons();
  if (IslandClick* c = ClickOf(reached)) c->SetClickState(true);
}

void LetterMenuManager::SetIslandNavigationButtons() {
  ILessonHost& g = LessonHost();
  g.SetPrevIslandButton(currentIsland > 0);
  // With six islands, index 5 shows only the previous arrow and index 0 only the next one.
  g.SetNextIslandButton(currentIsland < static_cast<int>(islands.size()) - 1);
}

void LetterMenuManager::TurnOffNavigationButtons() {
  LessonHost().SetIslandNavigationButton(false);
}

// ---- opening an island ----

void LetterMenuManager::EnterIslandSession() {
  ILessonHost& g = LessonHost();
  // The name counts from one, so index 0 is reported as "Island 1 Menu".
  const std::string name = "Island " + std::to_string(currentIsland + 1) + " Menu";
  g.EndSession(true);
  g.StartSession(name);
  g.SetScreenId(name, "Letters Menu");
}

void LetterMenuManager::OnIslandSelected(IslandClick* islandButton) {
  ILessonHost& g = LessonHost();
  // Stored before the opening starts: LoadSavedIsland uses it to return to this letter view, and
  // the end of the instruction enables no letters while it is -1.
  g.SetSelectedIsland(currentIsland);
  if (islandButton) islandButton->SetClickState(false);
  TurnOffNavigationButtons();
  if (MainMenuCamera* cam = menuCamera.get()) cam->MoveMonster({-2.0f, 1.5f, 0.0f}, 0.8f, eng::Ease::Linear);
  // Until the main menu has been seen, the letters stay blocked during the opening and
  // PlayIslandInstruction frees them. Later openings do not block them.
  if (!g.IsMainMenuSeen())
    if (LetterIsland* i = IslandAt(currentIsland)) i->SetLetterClickState(false);
  EnterIslandSession();
  g.SetCloudState(false);
  start_routine(OpenIsland());
}

eng::Routine LetterMenuManager::OpenIsland() {
  // MoveMonster has just started a 1 s zoom and a 1 s cover fade. Waiting 2 s lets both finish, so
  // the swap below is not visible.
  co_await eng::Seconds{2.0};
  // Behind the clouds: the map look goes, the island clip comes.
  LetterIsland* island = IslandAt(currentIsland);
  MainMenuCamera* cam = menuCamera.get();
  if (cam) cam->SetFloatingMonsterSate(false);
  if (island) island->HideIslandBG();
  if (MainMenuSkyElements* s = skyElements.get()) {
    s->SetCloudsState(false);
    s->SetFogState(false);
  }
  if (cam) {
    cam->FadeInCamera(false);
    // MoveMonster zoomed the camera to 3, so the size is put back at once, without a tween, for
    // the letter view.
    if (eng::Camera* c = cam->cameraRef.get()) c->set_orthographic_size(cam->originalOrthoSize);
  }
  LessonHost().SetCloudState(true);
  if (eng::VectorAnimationPlayer* clip = introIslandClip_p2.get()) clip->object()->set_active(true);
  co_await eng::Seconds{0.6};
  float wait = 0.0f;
  if (eng::VectorAnimationPlayer* clip = introIslandClip_p2.get()) {
    clip->play();
    // Two seconds are held back for the preload step below. A clip starting at frame 0 reaches
    // frame 77 after about 2.57 s, so this wait is 0.57 s and the letters pop up as that frame is
    // reached.
    wait = static_cast<float>(kLetterViewFrame - clip->first_frame()) / kClipFps - 2.0f;
  }
  co_await eng::Seconds{wait};
  // The preload items come on two seconds before the letters. The island is looked up again
  // because time has passed.
  if ((island = IslandAt(currentIsland))) island->SetIslandPreloadItems(true);
  co_await eng::Seconds{2.0};
  if ((island = IslandAt(currentIsland))) island->LoadIslandDetails(true);
  ILessonHost& g = LessonHost();
  g.ShowHomeButtonInFloatingMenu(true);
  g.EnableChest(eng::Camera::main(), 100.0f, 10);
  g.SetInfoButton(true);
  co_await eng::Seconds{0.5};
  PlayIslandInstruction();
}

// Reaches the same letter view as OpenIsland in one call, with no waits, no cloud change and no
// pop-in animation. It expects currentIsland to be set and an island to be selected already.
void LetterMenuManager::LoadIslandDetailsSilently(IslandClick* islandButton) {
  ILessonHost& g = LessonHost();
  LetterIsland* island = IslandAt(currentIsland);
  MainMenuCamera* cam = menuCamera.get();
  if (islandButton) islandButton->SetClickState(false);
  TurnOffNavigationButtons();
  if (cam) cam->SetFloatingMonsterSate(false);
  if (island) island->HideIslandBG();
  if (MainMenuSkyElements* s = skyElements.get()) {
    s->SetCloudsState(false);
    s->SetFogState(false);
  }
  if (eng::VectorAnimationPlayer* clip = introIslandClip_p2.get()) {
    clip->object()->set_active(true);
    clip->play();
    // The jump comes after play, so the clip goes on from the letter view instead of from its
    // start.
    clip->set_frame(kLetterViewFrame);
  }
  if (island) island->LoadIslandDetails(false);
  g.ShowHomeButtonInFloatingMenu(true);
  g.EnableChest(eng::Camera::main(), 100.0f, 10);
  EnterIslandSession();
  g.SetInfoButton(true);
  if (g.IsMainMenuSeen()) PlayIslandInstruction();
}

void LetterMenuManager::PlayIslandInstruction() {
  ILessonHost& g = LessonHost();
  LetterIsland* island = IslandAt(currentIsland);
  // Fewer than two clips would leave no index for the draw that starts at 1, so that case ends
  // early and frees the letters.
  const int n = static_cast<int>(tutorial.size());
  if (n < 2) {
    eng::log_warning_once("menu-tutorial:" + path(), "Island instruction skipped: fewer than two tutorial clips", path());
    if (island) island->SetLetterClickState(true);
    return;
  }
  int index = 0;
  if (!g.IsMainMenuSeen()) {
    index = (island && island->islandId == 0) ? 0 : RandomUtils::GenerateRandom(1, n);
    g.SetMainMenuSeen();
  } else {
    if (island) island->SetLetterClickState(true);
    // With four clips the draw gives 1 to 5; 4 and 5 lie past the list and mean silence. The
    // letters are already free, so they do not wait for the voice.
    index = RandomUtils::GenerateRandom(1, n + 2);
    if (index >= n) return;  // two chances in N + 1 of silence
  }
  if (tutorial[index]) start_routine(IslandInstruction(tutorial[index]));
}

eng::Routine LetterMenuManager::IslandInstruction(std::shared_ptr<eng::AudioClip> clip) {
  skip_.rearm();  // each island's instruction answers a skip of its own
  // The skip signal is taken after rearm, so it belongs to this instruction. The clip is moved in,
  // which keeps it alive while it is spoken.
  MonsterInstruction spoken{.voice = audioSource, .clip = std::move(clip), .voiceDelay = 0.5f, .skip = skip_.signal()};
  co_await SpokenInstruction(*this, std::move(spoken));
  // Reached both when the voice ends and when it is skipped, so the letters are freed in one
  // place.
  OnInnerIslandInstructionCompleted();
}

void LetterMenuManager::OnInnerIslandInstructionCompleted() {
  if (LessonHost().GetSelectedIsland() == -1) return;
  if (LetterIsland* i = IslandAt(currentIsland)) i->SetLetterClickState(true);
}

void LetterMenuManager::Instance_OnTutorialSkipped() {
  if (eng::AudioSource* s = audioSource.get()) s->stop();
  // Raising the signal lets the waiting IslandInstruction finish, and that frees the letters.
  skip_.raise();
}

// ---- the letter tap ----

void LetterMenuManager::OnLetterSelected(Letter* letter) {
  if (transitionInProgress || !letter) return;
  ILessonHost& g = LessonHost();
  g.EndSession(true);
  // The host gets the letter before the completion call, so anything that call starts sees the new
  // choice.
  g.SetActiveLetter(letter->activeLetter);
  g.OnGameCompleted(true, true);
}
