/*
 * Acts as the hub between the minigames, the HUD, saved progress and analytics, and stays alive
 * across scene loads. on_create registers it and finds the controllers in its subtree; later calls
 * reach them through handles and skip a part that is absent. A typical screen calls EnableChest,
 * which starts its analytics session, and later ShowEndScreen, which closes the session, saves
 * completion and score, and hands over to the HUD monster or to OnGameCompleted. Progress is
 * stored by island, scene and letter, so it has to be written before the next scene is loaded.
 */
#include "framework/GlobalManager.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/trace.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/services/services.h"
#include "framework/AnalyticsController.h"
#include "framework/AudioController.h"
#include "framework/DatabaseController.h"
#include "framework/PermanentPrefsController.h"
#include "framework/RuntimePrefsController.h"
#include "framework/ScreenScoreController.h"
#include "framework/TransitionController.h"
#include "framework/panels/ForceUpdatePopUp.h"
#include "framework/panels/InfoPanel.h"
#include "framework/panels/ParentsOnlyQuestion.h"
#include "framework/panels/RegistrationPanel.h"
#include "framework/panels/RuntimePopUpsHolder.h"
#include "framework/panels/SponsorsPanel.h"
#include "framework/screens/ScreenInterfaces.h"
#include "framework/ui/ChestIconController.h"
#include "framework/ui/FadedBG.h"
#include "framework/ui/UILoadingScreen.h"
#include "framework/ui/UIMonsterController.h"
#include "framework/utils/AudioUtils.h"
#include "framework/utils/ExtensionMethods.h"

using PT = PermanentPrefsController::ProgressTracker;
using UI = PermanentPrefsController::UserInfo;

namespace {
// One "hub" trace event per minigame protocol call, so scripted runs can check the games from the
// trace. The field names are a stable interface: "call" and the call's arguments by name.
void hub_trace(const char* call, nlohmann::ordered_json args = nlohmann::ordered_json::object()) {
  eng::Trace& tr = eng::trace();
  if (!tr.enabled()) return;
  // "call" is put in first and the ordered JSON type keeps it there, followed by the arguments in
  // the order given by the caller.
  nlohmann::ordered_json fields = {{"call", call}};
  for (auto& [k, v] : args.items()) fields[k] = v;
  tr.emit("hub", fields);
}
}  // namespace

// Null when no hub is registered, and also when the registered hub is of another class, because
// the cast then fails.
GlobalManager* GlobalManager::Instance() { return dynamic_cast<GlobalManager*>(RegisteredHub()); }

RuntimePrefsController* GlobalManager::Prefs() {
  GlobalManager* g = Instance();
  return g ? g->prefsController.get() : nullptr;
}

void GlobalManager::reflect(eng::ClassBuilder<GlobalManager>& b) {
  b.method("OnScreenChange", &GlobalManager::OnScreenChange)
      .method("OnHomeBtnClicked", &GlobalManager::OnHomeBtnClicked)
      .method("HomeButtonClickedFromRewardScreen", &GlobalManager::HomeButtonClickedFromRewardScreen)
      .method("OnChestClicked", &GlobalManager::OnChestClicked)
      .method("OnInfoButtonClicked", &GlobalManager::OnInfoButtonClicked)
      .method("OnNextIslandClicked", &GlobalManager::OnNextIslandClicked)
      .method("OnPrevIslandClicked", &GlobalManager::OnPrevIslandClicked)
      .method("OnCreateAccountClicked", &GlobalManager::OnCreateAccountClicked)
      .method("OnPassedParentalGate", &GlobalManager::OnPassedParentalGate)
      .method("OpenSponsorsPopUp", &GlobalManager::OpenSponsorsPopUp)
      .method("SkipTutorial", &GlobalManager::SkipTutorial)
      .method("CheckIslandCompletion", &GlobalManager::CheckIslandCompletion);
}

// Runs before any screen can use the hub: it registers itself, asks the world to keep its object
// across loads, and then fills the handles that the other methods test on each use.
void GlobalManager::on_create() {
  RegisterHub(*this, *this);
  eng::world().keep_across_loads(object());
  eng::services().device().set_screen_sleep_never();
  audioController = eng::Handle<AudioController>(object()->get_component_in_children<AudioController>(true));
  transitionController = eng::Handle<TransitionController>(object()->get_component_in_children<TransitionController>(true));
  prefsController = eng::Handle<RuntimePrefsController>(object()->get_component_in_children<RuntimePrefsController>(true));
  uIMonsterController_ = eng::Handle<UIMonsterController>(object()->get_component_in_children<UIMonsterController>(true));
  runtimePopHolder = eng::Handle<RuntimePopUpsHolder>(object()->get_component_in_children<RuntimePopUpsHolder>(true));
  // Unlike the controllers above, the chest is searched for in the whole world, so it may sit
  // outside this object's subtree. It is hidden at once and stays so until EnableChest shows it.
  chestController_ = eng::Handle<ChestIconController>(eng::world().find_first<ChestIconController>(true));
  if (ChestIconController* c = GetChestController()) c->DisableItem();
  eng::services().device().set_target_frame_rate(60);
  // Islands 0 to 4, which is all five, are marked unlocked at each start, so the unlocking in
  // CompleteIslandProcess finds its island already marked.
  for (int i = 0; i <= 4; ++i) PT::SetIslandUnlocked(i);
}

// ---- helpers ----

ActiveLetter GlobalManager::GetActiveLetter() {
  RuntimePrefsController* p = prefsController.get();
  return p ? p->GetActiveLetter() : FallbackLetter();
}

// With a prefs controller the answer is true whatever letter it holds. Without one, it depends on
// whether SettingLetter supplies a letter.
bool GlobalManager::HasActiveLetter() { return prefsController.get() || SettingLetter().has_value(); }

ActiveLetter GlobalManager::CurrentLetter() { return GetActiveLetter(); }

void GlobalManager::SetActiveLetter(ActiveLetter l) {
  if (RuntimePrefsController* p = prefsController.get()) p->SetActiveLetter(l);
}

int GlobalManager::GetSelectedIsland() {
  RuntimePrefsController* p = prefsController.get();
  // -1 stands for no selected island, the same value that is stored when an island is finished or
  // home is pressed in the main menu.
  return p ? p->SelectedIsland : -1;
}

void GlobalManager::SetSelectedIsland(int islandId) {
  if (RuntimePrefsController* p = prefsController.get()) p->SelectedIsland = islandId;
}

bool GlobalManager::GetHatchEgg() {
  RuntimePrefsController* p = prefsController.get();
  return p && p->HatchEgg();
}

void GlobalManager::SetHatchEgg(bool state) {
  if (RuntimePrefsController* p = prefsController.get()) p->SetHatchEgg(state);
}

void GlobalManager::SetIntroVideoPlayed(bool state) {
  if (RuntimePrefsController* p = prefsController.get()) p->SetIntroVideoPlayed(state);
}

// This is the saved progress, not SelectedIsland. The progress calls below use it as the island
// part of their key, so the two must not be swapped.
int GlobalManager::CurrentIsland() { return PT::GetIslandProgress(); }

SceneName GlobalManager::GetActiveScene() {
  TransitionController* t = transitionController.get();
  // The transition controller's index is read directly as a SceneName, so both have to keep the
  // same order: 2 is ComicBook, 4 is Game1. Without the controller the answer is SplashScreen.
  return t ? static_cast<SceneName>(t->currentSceneIndex) : SceneName::SplashScreen;
}

void GlobalManager::SetActiveScene(SceneName screen) {
  if (TransitionController* t = transitionController.get()) t->currentSceneIndex = static_cast<int>(screen);
}

// Joins letter and scene, so ba in Game1 gives "Ba_Game1".
std::string GlobalManager::LetterScreenId(ActiveLetter letter) {
  return Vennrit::Utils::ExtensionMethods::FirstCharToUpper(eng::Enum<ActiveLetter>::name(letter)) + "_" +
         eng::Enum<SceneName>::name(GetActiveScene());
}

void GlobalManager::HideHudMonsterNow() {
  if (UIMonsterController* m = GetMonsterController()) m->ForceHidingMonster();
}

// ---- screen protocol ----

bool GlobalManager::IsFirstRun(ActiveLetter l) {
  // The key is island, scene and letter: ba in Game1 on island 0 is looked up as (0, 4, 1).
  // SetScreenSeen writes the same key, so it has to be called while that scene is still the active
  // one.
  return !PT::IsScreenTutorialSeen(CurrentIsland(), static_cast<int>(GetActiveScene()), static_cast<int>(l));
}

void GlobalManager::SetScreenSeen(ActiveLetter l) {
  hub_trace("SetScreenSeen", {{"letter", eng::Enum<ActiveLetter>::name(l)}});
  PT::SetScreenTutorialSeen(CurrentIsland(), static_cast<int>(GetActiveScene()), static_cast<int>(l));
}

void GlobalManager::PlayMonsterInstruction(float popInSpeed, float talkingDuration, float popOutSpeed,
                                           std::function<void()> callback) {
  hub_trace("PlayMonsterInstruction",
            {{"popInSpeed", popInSpeed}, {"talkingDuration", talkingDuration}, {"popOutSpeed", popOutSpeed}});
  // OnChestClicked refuses clicks while this is set. The flag is still set when this method
  // returns, since the monster's talk goes on after it.
  tutorialPlaying = true;
  if (TransitionController* t = transitionController.get()) {
    t->SetNextButton(false);
    t->SetHomeButton(false);
  }
  if (UIMonsterController* m = GetMonsterController()) m->PopInTalking(popInSpeed, talkingDuration, popOutSpeed, std::move(callback));
}

// The variant for talk that is not a tutorial: it switches off the same two buttons, but leaves
// tutorialPlaying alone and takes no callback.
void GlobalManager::ShowMonsterTalking(float popInSpeed, float talkingDuration, float popOutSpeed) {
  if (TransitionController* t = transitionController.get()) {
    t->SetNextButton(false);
    t->SetHomeButton(false);
  }
  if (UIMonsterController* m = GetMonsterController()) m->PopInTalking(popInSpeed, talkingDuration, popOutSpeed, nullptr);
}

void GlobalManager::SkipTutorial() {
  if (OnTutorialSkipped.count() > 0) OnTutorialSkipped.raise();
}

// Shows the chest and, outside the main menu, opens the screen's analytics session. A null camera
// is accepted: the chest is shown and keeps the rendering camera it had.
void GlobalManager::EnableChest(eng::Camera* camera, float distanceFromCamera, int orderInLayer) {
  hub_trace("EnableChest", {{"camera", camera ? nlohmann::ordered_json(camera->path()) : nlohmann::ordered_json()},
                            {"distanceFromCamera", distanceFromCamera},
                            {"orderInLayer", orderInLayer}});
  if (ChestIconController* c = GetChestController()) {
    c->EnableItem();
    if (camera) c->SetRenderingCamera(camera, distanceFromCamera, orderInLayer);
  }
  // One screen, one analytics session: a second call on the same screen load (two managers, or a
  // manager and the camera fitter) only shows the chest, so the session keeps its start.
  const int64_t load = eng::world().load_count();
  // The load count changes with the scene load, so the same scene entered again counts as a new
  // screen and gets a session of its own.
  if (GetActiveScene() != SceneName::MainMenu && sessionScreenLoad_ != load) {
    sessionScreenLoad_ = load;
    SetScreenId(CurrentLetter());
    StartSession();
  }
}

void GlobalManager::DisableChest() {
  if (ChestIconController* c = GetChestController()) {
    c->DisableItem();
    // The navigation handlers call only DisableItem; this extra step belongs to an explicit
    // DisableChest.
    c->OnLetterIconCalled(false);
  }
}

void GlobalManager::SetChestDoor(bool state) {
  if (ChestIconController* c = GetChestController()) c->SetChestDoor(state);
}

void GlobalManager::CollectToChest(eng::Vec2 startPos, float duration) {
  hub_trace("CollectToChest", {{"x", startPos.x}, {"y", startPos.y}, {"duration", duration}});
  if (ChestIconController* c = GetChestController()) c->OnCollect(startPos, duration);
}

// Ends a minigame screen: it closes the session as completed, stores completion and score, then
// lets the monster react. Only the first call in each scene load has an effect.
void GlobalManager::ShowEndScreen(bool playEndingSfx, bool playSpeedEnding, bool playSadReaction, bool showMonster) {
  hub_trace("ShowEndScreen", {{"playEndingSfx", playEndingSfx},
                              {"playSpeedEnding", playSpeedEnding},
                              {"playSadReaction", playSadReaction},
                              {"showMonster", showMonster}});
  // Several minigames can end twice; one screen ends once and moves on once.
  const int64_t load = eng::world().load_count();
  if (endedScreenLoad_ == load) {
    eng::log_warning("ShowEndScreen ignored: this screen has already ended", path());
    return;
  }
  endedScreenLoad_ = load;
  TransitionController* t = transitionController.get();
  if (t) {
    t->CheckSceneBeforeNavigation(eng::world().active_scene_name());
    // Both buttons go off before the ending plays, so the player cannot start a second navigation
    // during it. OnGameCompleted switches them on again.
    t->SetNextButton(false);
    t->SetHomeButton(false);
  }
  EndSession(true);
  // The key is built from the active scene and letter, so this has to come before anything that
  // loads the next scene.
  SetGameCompleted(CurrentLetter());
  UpdateScoreOnComplete();
  if (UIMonsterController* m = GetMonsterController()) {
    m->PopIn(playEndingSfx, playSpeedEnding, playSadReaction, showMonster);
  } else {
    // With no monster there is no ending to wait for, so the hub moves on at once.
    OnGameCompleted(true, false);
  }
}

void GlobalManager::SetGameCompleted(ActiveLetter l) {
  PT::SetScreenCompleted(CurrentIsland(), static_cast<int>(GetActiveScene()), static_cast<int>(l));
}

bool GlobalManager::IsGameCompleted(ActiveLetter l) {
  return PT::IsScreenCompleted(CurrentIsland(), static_cast<int>(GetActiveScene()), static_cast<int>(l));
}

void GlobalManager::UpdateScoreOnComplete() {
  if (ScreenScoreController* s = GetScoreController()) s->SaveScore();
}

void GlobalManager::OnGameCompleted(bool isNext, bool onLetterSelected) {
  UIMonsterController* m = GetMonsterController();
  // While the end screen is active, a plain request to go on is ignored; only one made by
  // selecting a letter passes. This comes before the screen counter, so ignored requests are not
  // counted.
  if (m && m->endScreenActive && !onLetterSelected) return;
  if (AnalyticsController* a = GetAnalyticsController()) a->screenVisitedCounter += 1;
  HideHudMonsterNow();
  // A request to go back is counted and hides the monster, but loads nothing.
  if (!isNext) {
    eng::log_error("Load Previous Scene is not allowed on the latest update", path());
    return;
  }
  TransitionController* t = transitionController.get();
  if (t) {
    // Undoes the switching off done by ShowEndScreen, before the load begins.
    t->SetNextButton(true);
    t->SetHomeButton(true);
    t->LoadNextScene(true, onLetterSelected);
  }
  if (ChestIconController* c = GetChestController()) c->DisableItem();
}

// Closes the clouds now and opens them again later without loading a scene.
void GlobalManager::PlayCloudAnimationManual(float delay) {
  TransitionController* t = transitionController.get();
  if (!t) return;
  t->PlayTransitionAnimation(false);
  struct Reopen {
    static eng::Routine Run(eng::Handle<TransitionController> tc, float d) {
      // One second is always added to the delay, so a delay of 0.5 opens the clouds after 1.5
      // seconds.
      co_await eng::Seconds{1.0 + d};
      // The routine holds a handle and not a pointer, because the controller may be destroyed
      // during the wait; the handle is then empty and nothing is opened.
      if (TransitionController* x = tc.get()) x->PlayTransitionAnimation(true);
    }
  };
  start_routine(Reopen::Run(eng::Handle<TransitionController>(t), delay));
}

void GlobalManager::FadeOutReferenceAudioSource(eng::AudioSource* s, float speed, std::function<void()> callback) {
  Vennrit::Utils::AudioUtils::FadeOutAudio(s, speed, std::move(callback));
}

// ---- HUD handlers ----

bool GlobalManager::ShouldSkipStory(bool isNext) {
  // The comic has two parts, story and song. Going on during the story jumps to the song and
  // returns true, which tells the caller to stay on the screen. During the song the audio is faded
  // and navigation goes ahead, and going back from the story is allowed too.
  if (GetActiveScene() != SceneName::ComicBook) return false;
  IComicSong* c = eng::world().find_first<IComicSong>();
  if (!c) return false;
  if (c->IsSongActive()) {
    Vennrit::Utils::AudioUtils::FadeOutAudio(c->GetSongAudioSource(), 1.0f, nullptr);
    return false;
  }
  if (isNext) {
    c->JumpToSongClip();
    return true;
  }
  return false;
}

// Handles the HUD's next and previous buttons. Session and score are dealt with before the load
// starts, and the score is saved only when going forward.
void GlobalManager::OnScreenChange(bool isNext) {
  if (ShouldSkipStory(isNext)) {
    eng::log_error("Prevented Double Navigation", path());
    return;
  }
  HideHudMonsterNow();
  if (AnalyticsController* a = GetAnalyticsController()) a->screenVisitedCounter += 1;
  TransitionController* t = transitionController.get();
  if (isNext) {
    // Leaving by the next button counts as completed only for the comic. A game left this way is
    // logged as not completed, whereas one that reaches ShowEndScreen is logged as completed.
    EndSession(GetActiveScene() == SceneName::ComicBook);
    UpdateScoreOnComplete();
    if (t) t->LoadNextScene(true, false);
  } else {
    EndSession(false);
    if (t) t->LoadPreviousScene(true);
  }
  if (ChestIconController* c = GetChestController()) c->DisableItem();
}

void GlobalManager::OnHomeBtnClicked() {
  TransitionController* t = transitionController.get();
  if (t) t->ClearHomeButtonAnimation();
  if (GetActiveScene() == SceneName::ComicBook) {
    // A song still playing is faded here because this path does not go through ShouldSkipStory.
    if (IComicSong* c = eng::world().find_first<IComicSong>())
      if (c->IsSongActive()) Vennrit::Utils::AudioUtils::FadeOutAudio(c->GetSongAudioSource(), 1.0f, nullptr);
  }
  bool completed = false;
  if (GetActiveScene() == SceneName::MainMenu) {
    if (RuntimePrefsController* p = prefsController.get()) p->SelectedIsland = -1;
    // Home pressed in the main menu drops the island selection and closes the session as
    // completed; from other scenes the session is logged as not completed.
    completed = true;
  }
  EndSession(completed);
  HideHudMonsterNow();
  if (ChestIconController* c = GetChestController()) c->DisableItem();
  if (t) {
    t->SetInfoButton(false);
    t->LoadHomeScene();
  }
}

// Differs from OnHomeBtnClicked in that the session is always closed as completed, with no song to
// fade and no change to the selected island.
void GlobalManager::HomeButtonClickedFromRewardScreen() {
  TransitionController* t = transitionController.get();
  if (t) t->ClearHomeButtonAnimation();
  EndSession(true);
  HideHudMonsterNow();
  if (ChestIconController* c = GetChestController()) c->DisableItem();
  if (t) {
    t->SetInfoButton(false);
    t->LoadHomeScene();
  }
}

void GlobalManager::OnChestClicked() {
  // The chest opens the reward screen only from the main menu, and not while a pop-up or a
  // tutorial is active.
  if (GetActiveScene() != SceneName::MainMenu || popUpActiveInScreen || tutorialPlaying) return;
  HideHudMonsterNow();
  if (ChestIconController* c = GetChestController()) c->DisableItem();
  if (TransitionController* t = transitionController.get()) t->LoadSceneByName(SceneName::RewardScreen, true);
}

void GlobalManager::OnInfoButtonClicked() {
  // The info button leads to the parents' question first; the info panel itself is opened by
  // OnPassedParentalGate.
  if (ParentsOnlyQuestion* p = GetParentsPanelReference()) p->EnableItem();
  popUpActiveInScreen = true;
}

void GlobalManager::OnNextIslandClicked() {
  // The island map belongs to the loaded scene, so it is looked up on each click; in a scene
  // without one the click does nothing.
  if (IIslandNavigation* m = eng::world().find_first<IIslandNavigation>()) m->ToNextIsland();
}

void GlobalManager::OnPrevIslandClicked() {
  if (IIslandNavigation* m = eng::world().find_first<IIslandNavigation>()) m->ToPrevIsland();
}

// ---- HUD forwards ----

void GlobalManager::SetNextButton(bool s) {
  // Traced before the controller is looked up, so the call shows in the trace even when there is
  // no button to change.
  hub_trace("SetNextButton", {{"state", s}});
  if (auto* t = transitionController.get()) t->SetNextButton(s);
}
// This call and OnHitObstacle only leave a trace event; they change neither score nor progress.
void GlobalManager::OnIncorrect(float damage) { hub_trace("OnIncorrect", {{"damage", damage}}); }
void GlobalManager::OnHitObstacle(float damage) { hub_trace("OnHitObstacle", {{"damage", damage}}); }
void GlobalManager::SetHomeButton(bool s) { if (auto* t = transitionController.get()) t->SetHomeButton(s); }
void GlobalManager::SetInfoButton(bool s) { if (auto* t = transitionController.get()) t->SetInfoButton(s); }
void GlobalManager::SetIslandNavigationButton(bool s) { if (auto* t = transitionController.get()) t->SetIslandNavigationButton(s); }
// Switches one arrow's object directly, while SetIslandNavigationButton goes through the
// transition controller.
void GlobalManager::SetNextIslandButton(bool s) { if (auto* t = transitionController.get()) if (auto* o = t->nextIsland.get()) o->set_active(s); }
void GlobalManager::SetPrevIslandButton(bool s) { if (auto* t = transitionController.get()) if (auto* o = t->prevIsland.get()) o->set_active(s); }
void GlobalManager::ShowHomeButtonInFloatingMenu(bool s) { if (auto* t = transitionController.get()) t->ShowHomeButtonInFloatingMenu(s); }
void GlobalManager::FlashHomeButton() { if (auto* t = transitionController.get()) t->FlashHomeButton(); }
void GlobalManager::SetCloudState(bool open) { if (auto* t = transitionController.get()) t->PlayTransitionAnimation(open); }
void GlobalManager::HideMonster() { if (auto* t = transitionController.get()) t->HideHelpingMonster(); }
void GlobalManager::ShowMonster() { if (auto* t = transitionController.get()) t->ShowHelpingMonster(); }

// ---- menu-side progress ----

bool GlobalManager::IsMainMenuSeen() { return PT::IsMainMenuSeen(); }
void GlobalManager::SetMainMenuSeen() { PT::SetMainMenuSeen(); }
bool GlobalManager::IsFloatingMenuSeen(int i) { return PT::IsFloatingMenuSeen(i); }
void GlobalManager::SetFloatingMenuSeen(int i) { PT::SetFloatingMenuSeen(i); }
bool GlobalManager::IsFlashCardsTutorialSeen() { return PT::IsFlashCardsTutorialSeen(); }
void GlobalManager::SetFlashCardTutorialSeen() { PT::SetFlashCardsTutorialSeen(); }
bool GlobalManager::IsIslandUnlocked(int i) { return PT::IsIslandUnlocked(i) > 0; }
bool GlobalManager::GetIslandUnlockAnimationState(int i) { return PT::GetIslandUnlockAnimationState(i); }
void GlobalManager::SetIslandUnlockAnimation(int i, int s) { PT::SetIslandUnlockAnimation(i, s); }

// Records the active letter as finished and closes the island once enough letters are done. The
// island number is read once at the top, because CompleteIslandProcess may change the saved
// progress.
void GlobalManager::CheckIslandCompletion() {
  const int l = static_cast<int>(CurrentLetter());
  const int i = CurrentIsland();
  // Guards the analytics event, so that replaying a finished letter does not report the section
  // again.
  if (!PT::IsLetterCompleted(l, i)) {
    PT::SetLetterCompleted(l, i);
    TrackSectionCompleted();
  }
  // On every completion, not only the first: a replayed letter would otherwise resume at Game2
  // and skip its comic, cards, first game and tracing.
  PT::SetCurrentScreenId(i, static_cast<int>(SceneName::ComicBook), l);
  const int c = PT::CompletedLettersCounter();
  // These are the letter counts per island in kLetters: five on islands 0 and 1, six on islands 2,
  // 3 and 4, 28 in total. Moving a letter to another island means changing this line too.
  const int needed = (i == 2 || i == 3 || i == 4) ? 6 : 5;
  if (i <= 4 && c >= needed) CompleteIslandProcess(i);
}

// Clears the island's letters and the letter counter, so that counting starts from nothing for the
// next island or for a replay.
void GlobalManager::CompleteIslandProcess(int i) {
  TrackIslandCompleted(i);
  ResetIslandLetters(i);
  if (RuntimePrefsController* p = prefsController.get()) p->SelectedIsland = -1;
  PT::ResetCompletedLetters();
  // Island 4 is the last, so finishing it sets progress back to island 0. Finishing island 1
  // unlocks island 2 and flags its unlock animation; the saved progress is not moved here in that
  // case.
  if (i > 3) {
    PT::SetIslandProgress(0);
  } else {
    PT::SetIslandUnlocked(i + 1);
    PT::SetIslandUnlockAnimation(i + 1, 1);
  }
}

void GlobalManager::ResetIslandLetters(int i) {
  // An island number outside 0 to 4 gives an empty letter list, so nothing is reset.
  for (ActiveLetter l : IslandLetters(i)) PT::ResetCompletedLetter(static_cast<int>(l), i);
}

// ---- pop-ups and checks ----

bool GlobalManager::CheckUserRegistration() {
  // Returns true only when the registration panel was asked for, which happens at a counter of -1.
  // An unregistered user with a counter of up to 2 is noted as having skipped once more; above 2
  // nothing happens.
  if (!UI::IsUserRegistered() && UI::SkippedRegistrationCounter() == -1) {
    UI::ResetSkipRegistrationCounter();
    OnCreateAccountClicked();
    return true;
  }
  if (!UI::IsUserRegistered() && UI::SkippedRegistrationCounter() <= 2) UI::OnSkipRegisteration();
  return false;
}

bool GlobalManager::CheckForceUpdatePopup() {
  RuntimePrefsController* p = prefsController.get();
  // Needs the prefs controller, which remembers that the pop-up was shown. Without it forceUpdate
  // stays set, so a later call can still show the pop-up.
  if (forceUpdate && p && !p->ShowUpdatePopupShown()) {
    forceUpdate = false;
    popUpActiveInScreen = true;
    if (ForceUpdatePopUp* f = GetForceUpdateController()) f->PopIn(0.4f);
    p->SetShowUpdatePopupShown(true);
    return true;
  }
  return false;
}

bool GlobalManager::CheckCachedPushNotifications() {
  // The flag is used up by the first call, so a cached notification is announced once. This method
  // opens nothing itself; it only marks the screen as having a pop-up.
  if (!cachedNotifications) return false;
  popUpActiveInScreen = true;
  cachedNotifications = false;
  return true;
}

void GlobalManager::OnCreateAccountClicked() {
  popUpActiveInScreen = true;
  if (RegistrationPanel* r = GetRegistrationPanelReference()) r->EnableItem();
}

void GlobalManager::OnPassedParentalGate() {
  if (InfoPanel* i = GetInfoPanelReference()) i->EnableItem();
  popUpActiveInScreen = true;
}

void GlobalManager::OpenSponsorsPopUp() {
  if (SponsorsPanel* s = GetSponsorsPanelReference()) s->EnableItem();
  popUpActiveInScreen = true;
}

// ---- analytics glue ----

void GlobalManager::SetScreenId(ActiveLetter l) {
  // Passing the letter picks the overload that derives the class name from it, so ba in Game1 is
  // reported as screen "Ba_Game1" with class "Ba".
  if (AnalyticsController* a = GetAnalyticsController()) a->SetScreenId(LetterScreenId(l), l);
}

void GlobalManager::SetScreenId(const std::string& screenId, const std::string& className) {
  if (AnalyticsController* a = GetAnalyticsController()) a->SetScreenId(screenId, className);
}

void GlobalManager::StartSession() {
  if (AnalyticsController* a = GetAnalyticsController())
    a->StartSession(LetterScreenId(CurrentLetter()), eng::Enum<SceneName>::name(GetActiveScene()));
}

void GlobalManager::StartSession(const std::string& screenName) {
  if (AnalyticsController* a = GetAnalyticsController()) a->StartSession(screenName, eng::Enum<SceneName>::name(GetActiveScene()));
}

void GlobalManager::EndSession(bool isCompleted) {
  // Measures from the latest StartSession, so a screen that is to be timed on its own has to start
  // a session first.
  if (AnalyticsController* a = GetAnalyticsController()) a->TrackSessionLength(isCompleted);
}

void GlobalManager::TrackSectionCompleted() {
  if (AnalyticsController* a = GetAnalyticsController())
    a->SetSectionCompleted(Vennrit::Utils::ExtensionMethods::FirstCharToUpper(eng::Enum<ActiveLetter>::name(CurrentLetter())));
}

void GlobalManager::TrackIslandCompleted(int i) {
  // The number is the 0-based index, so the first island is reported as "Island_0".
  if (AnalyticsController* a = GetAnalyticsController()) a->SetIslandCompleted("Island_" + std::to_string(i));
}

// ---- accessors ----

template <class T>
static T* cached_child(eng::Handle<T>& cache, eng::Object* root, bool include_inactive) {
  // A handle whose component was destroyed comes back empty, so the search runs again. A failed
  // search is repeated on the next call too, which lets a component added later be found.
  if (T* t = cache.get()) return t;
  T* t = root->get_component_in_children<T>(include_inactive);
  cache = eng::Handle<T>(t);
  return t;
}

AudioController* GlobalManager::GetAudioController() { return audioController.get(); }
TransitionController* GlobalManager::GetTransitionController() { return transitionController.get(); }
RuntimePrefsController* GlobalManager::GetRuntimePrefsController() { return prefsController.get(); }

ScreenScoreController* GlobalManager::GetScoreController() {
  if (ScreenScoreController* s = scoreController_.get()) return s;
  // Looks only at the hub's own object, not at its children as the cached_child accessors do.
  scoreController_ = eng::Handle<ScreenScoreController>(object()->get_component<ScreenScoreController>());
  return scoreController_.get();
}

ChestIconController* GlobalManager::GetChestController() {
  // The handle filled in on_create may point outside the hub's subtree. Once that chest is gone,
  // only the subtree is searched for a replacement.
  if (ChestIconController* c = chestController_.get()) return c;
  return cached_child(chestController_, object(), true);
}

UIMonsterController* GlobalManager::GetMonsterController() { return cached_child(uIMonsterController_, object(), true); }
ForceUpdatePopUp* GlobalManager::GetForceUpdateController() { return cached_child(forceUpdatePopUp_, object(), true); }
AnalyticsController* GlobalManager::GetAnalyticsController() { return cached_child(analyticsController_, object(), true); }
DatabaseController* GlobalManager::GetDatabaseController() { return cached_child(databaseController_, object(), true); }
FadedBG* GlobalManager::GetFadedBG() { return cached_child(fadedBG_, object(), true); }

eng::AudioListener* GlobalManager::GetAudioListener() {
  if (eng::AudioListener* l = audioListener_.get()) return l;
  // Searched for in the whole world, since the listener need not be under the hub, and again after
  // the one held has been destroyed.
  audioListener_ = eng::Handle<eng::AudioListener>(eng::world().find_first<eng::AudioListener>());
  return audioListener_.get();
}

// Creates a panel the first time it is asked for and returns the same one afterwards for as long
// as it lives. Callers have to allow for null, which comes back when the prefab or the pop-up
// holder is missing.
template <class T>
T* GlobalManager::PanelFromResource(eng::Handle<T>& cache, const char* path) {
  if (T* t = cache.get()) return t;
  RuntimePopUpsHolder* holder = runtimePopHolder.get();
  auto prefab = eng::resources().load<eng::Prefab>(path);
  if (!prefab || !holder) return nullptr;
  eng::Object* o = eng::world().instantiate(*prefab, eng::InstantiateOptions::under(&holder->transform(), false));
  if (!o) return nullptr;
  // Puts the panel at the holder's origin, whatever position the prefab was saved with.
  o->transform().set_local_position({0, 0, 0});
  T* t = o->get_component_in_children<T>(true);
  if (!t) eng::log_error(std::string("Resource ") + path + " has no " + T::kTypeName, path);
  cache = eng::Handle<T>(t);
  return t;
}

// Each panel has its own cache handle and resource path, and the prefab at that path has to
// contain the panel's component somewhere in its tree.
RegistrationPanel* GlobalManager::GetRegistrationPanelReference() { return PanelFromResource(registrationPanel_, "Prefabs/UI/RegistrationPanel"); }
ParentsOnlyQuestion* GlobalManager::GetParentsPanelReference() { return PanelFromResource(parentsPanel_, "Prefabs/UI/ParentsOnlyPanel"); }
InfoPanel* GlobalManager::GetInfoPanelReference() { return PanelFromResource(infoPanel_, "Prefabs/UI/InfoPanel"); }
SponsorsPanel* GlobalManager::GetSponsorsPanelReference() { return PanelFromResource(sponsorsPanel_, "Prefabs/UI/SponsorsPanel"); }
