/*
 * Keeps the player's lasting progress, rewards, costume, app and sign-in state as single values in
 * the key-value store. Nothing is cached here: each getter reads the store and each setter writes
 * to it, so the key is the only link between the two. A setter and its getter must therefore pass
 * the same parts in the same order to P::Key. Getters supply a default for a key not yet written,
 * and callers tell "not set" from a real value by that default. Flags are stored as integers,
 * mostly 1 for set.
 */
#include "framework/PermanentPrefsController.h"

#include "engine/store/kv_store.h"

using eng::store;
using P = PermanentPrefsController;
using PT = PermanentPrefsController::ProgressTracker;
using RT = PermanentPrefsController::RewardTracker;
using MC = PermanentPrefsController::MonsterCostumes;
using AT = PermanentPrefsController::AppTracker;
using UI = PermanentPrefsController::UserInfo;

namespace {
// Puts the progress prefix in front of the given parts, so progress entries stay apart from the
// reward entries made by rk.
template <class... Parts>
std::string pk(const Parts&... parts) { return P::Key(PT::ProgressTrackerKey, parts...); }
template <class... Parts>
std::string rk(const Parts&... parts) { return P::Key(RT::rewardTrackerProgress, parts...); }
// The default is the value counted from, not the first value stored: with 0 the first call writes
// 1, with -1 it writes 0. The read and the write are two separate store calls.
void increment(const std::string& key, int def) { store().set_int(key, store().get_int(key, def) + 1); }
}  // namespace

// ---- ProgressTracker ----
void PT::SetIslandProgress(int islandId) { store().set_int(pk(IslandProgress), islandId); }
int PT::GetIslandProgress() { return store().get_int(pk(IslandProgress), 0); }
void PT::SetIslandUnlocked(int islandId) { store().set_int(pk(IslandUnlockKey, islandId), 1); }
// Gives the stored number, 1 once unlocked and 0 before, where most other flags here are turned
// into a bool.
int PT::IsIslandUnlocked(int islandId) { return store().get_int(pk(IslandUnlockKey, islandId), 0); }
void PT::SetIslandUnlockAnimation(int islandId, int state) { store().set_int(pk(IslandUnlockAnimationKey, islandId), state); }
// Only a state above 0 counts as true, so storing 0 or a negative state reads the same as never
// having stored one.
bool PT::GetIslandUnlockAnimationState(int islandId) { return store().get_int(pk(IslandUnlockAnimationKey, islandId), 0) > 0; }
// The flag's key takes the island before the letter, the reverse of the parameter order; the check
// and the reset below build it the same way.
void PT::SetLetterCompleted(int letterId, int islandId) {
  store().set_int(pk(LetterCompletedKey, islandId, letterId), 1);
  // The counter follows calls, not distinct letters: completing the same letter twice leaves one
  // flag but adds 2.
  IncrementCompletedLetters();
}
bool PT::IsLetterCompleted(int letterId, int islandId) { return store().get_int(pk(LetterCompletedKey, islandId, letterId), 0) > 0; }
// Removing the key makes the check fall back to its default of 0, hence false. The
// completed-letters counter is left as it was and has its own reset.
void PT::ResetCompletedLetter(int letterId, int islandId) { store().remove(pk(LetterCompletedKey, islandId, letterId)); }
void PT::IncrementCompletedLetters() { increment(pk(LetterCompletedCounterKey), 0); }
int PT::CompletedLettersCounter() { return store().get_int(pk(LetterCompletedCounterKey), 0); }
void PT::ResetCompletedLetters() { store().set_int(pk(LetterCompletedCounterKey), 0); }
// The letter takes no part in the score keys; only the flash-cards score keeps one value per island.
void PT::SetFlashCardsScore(int score, const std::string&, int islandId) {
  store().set_int(pk(LetterProgress, islandId, FlashCardsProgress), score);
}
// -1 means no score has been stored for this island, which keeps a real score of 0 distinct. The
// other score getters use the same default.
int PT::GetFlashCardsScore(const std::string&, int islandId) { return store().get_int(pk(LetterProgress, islandId, FlashCardsProgress), -1); }
void PT::SetComicbookScore(int score, const std::string&, int) { store().set_int(pk(LetterProgress, ComicbookProgress), score); }
int PT::GetComicbookScore(const std::string&, int) { return store().get_int(pk(LetterProgress, ComicbookProgress), -1); }
void PT::SetTracingScore(int score, const std::string&, int) { store().set_int(pk(LetterProgress, TracingProgress), score); }
int PT::GetTracingScore(const std::string&, int) { return store().get_int(pk(LetterProgress, TracingProgress), -1); }
void PT::SetGame1Score(int score, const std::string&, int) { store().set_int(pk(LetterProgress, Game1Progress), score); }
int PT::GetGame1Score(const std::string&, int) { return store().get_int(pk(LetterProgress, Game1Progress), -1); }
void PT::SetGame2Score(int score, const std::string&, int) { store().set_int(pk(LetterProgress, Game2Progress), score); }
int PT::GetGame2Score(const std::string&, int) { return store().get_int(pk(LetterProgress, Game2Progress), -1); }
void PT::SetMainMenuSeen() { store().set_int(pk(MainMenuSeen), 1); }
bool PT::IsMainMenuSeen() { return store().get_int(pk(MainMenuSeen), 0) > 0; }
void PT::SetFloatingMenuSeen(int islandId) { store().set_int(pk(FloatingMenuSeen, islandId), 1); }
bool PT::IsFloatingMenuSeen(int islandId) { return store().get_int(pk(FloatingMenuSeen, islandId), 0) > 0; }
void PT::SetScreenTutorialSeen(int i, int s, int l) { store().set_int(pk(ScreenIdKey, i, s, l), 1); }
bool PT::IsScreenTutorialSeen(int i, int s, int l) { return store().get_int(pk(ScreenIdKey, i, s, l), 0) > 0; }
// Writes 0 instead of removing the keys; the seen checks test for above 0, so both read as not
// seen.
void PT::ResetScreenTutorial(int i, int s, int l) {
  store().set_int(pk(ScreenIdKey, i, s, l), 0);
  // The flash-cards tutorial has one flag for the whole app, so resetting any one screen also
  // makes that tutorial count as unseen.
  store().set_int(pk(ScreenIdKey, FlashCardsScreenIdKey), 0);
}
void PT::SetFlashCardsTutorialSeen() { store().set_int(pk(ScreenIdKey, FlashCardsScreenIdKey), 1); }
bool PT::IsFlashCardsTutorialSeen() { return store().get_int(pk(ScreenIdKey, FlashCardsScreenIdKey), 0) > 0; }
// The extra key part separates completion from the tutorial-seen flag, which uses the same three
// numbers under ScreenIdKey.
void PT::SetScreenCompleted(int i, int s, int l) { store().set_int(pk(ScreenIdKey, ScreenCompletedKey, i, s, l), 1); }
bool PT::IsScreenCompleted(int i, int s, int l) { return store().get_int(pk(ScreenIdKey, ScreenCompletedKey, i, s, l), 0) > 0; }
// Here s is the stored value and not part of the key, so there is one current screen per pair of i
// and l, and a later call replaces the earlier one. The getter gives -1 when none was stored.
void PT::SetCurrentScreenId(int i, int s, int l) { store().set_int(pk(ScreenProgressKey, i, l), s); }
int PT::GetCurrentScreenId(int i, int l) { return store().get_int(pk(ScreenProgressKey, i, l), -1); }

// ---- RewardTracker ----
int RT::GetTotalRewardProgress() { return store().get_int(P::Key(rewardTrackerProgress), 0); }
// The total sits under the bare reward prefix, with no further part, while the entries built by rk
// add their own parts to it.
void RT::UpdateTotalRewardProgress() { increment(P::Key(rewardTrackerProgress), 0); }
// Stores the id itself as the unlocked mark and -1 as the locked one. Unlocking hat 0 stores 0, so
// callers must compare the result of IsHatUnlocked with -1 and not treat it as a truth value.
// Eyes, mouth and chest follow the same scheme.
void RT::UnlockHat(int id) { store().set_int(rk(rewardTracker_Hats, id), id); }
void RT::LockHat(int id) { store().set_int(rk(rewardTracker_Hats, id), -1); }
int RT::IsHatUnlocked(int id) { return store().get_int(rk(rewardTracker_Hats, id), -1); }
void RT::UnlockEyes(int id) { store().set_int(rk(rewardTracker_Eyes, id), id); }
void RT::LockEyes(int id) { store().set_int(rk(rewardTracker_Eyes, id), -1); }
int RT::IsEyeUnlocked(int id) { return store().get_int(rk(rewardTracker_Eyes, id), -1); }
void RT::UnlockMouth(int id) { store().set_int(rk(rewardTracker_Mouth, id), id); }
void RT::LockMouth(int id) { store().set_int(rk(rewardTracker_Mouth, id), -1); }
int RT::IsMouthUnlocked(int id) { return store().get_int(rk(rewardTracker_Mouth, id), -1); }
void RT::UnlockChest(int id) { store().set_int(rk(rewardTracker_Chest, id), id); }
void RT::LockChest(int id) { store().set_int(rk(rewardTracker_Chest, id), -1); }
int RT::IsChestUnlocked(int id) { return store().get_int(rk(rewardTracker_Chest, id), -1); }
void RT::SetActiveEggScore(int eggId, float score) { store().set_float(rk(rewardTracker_EggScore, eggId), score); }
float RT::GetActiveEggScore(int eggId) { return store().get_float(rk(rewardTracker_EggScore, eggId), 0.0f); }
void RT::HatchCompleted() { increment(rk(HatchCounter), 0); }
int RT::GetHatchCounter() { return store().get_int(rk(HatchCounter), 0); }
// True until HatchCompleted has run once, so a caller that needs this answer for the current hatch
// must ask before counting it.
bool RT::IsFirstHatch() { return GetHatchCounter() == 0; }

// ---- MonsterCostumes ----
void MC::SetCostumeHat(int id) { store().set_int(P::Key(MonsterCostumesKey, MonsterCostumeHat), id); }
// -1 stands for no hat chosen, which leaves 0 usable as an id.
int MC::GetCostumeHat() { return store().get_int(P::Key(MonsterCostumesKey, MonsterCostumeHat), -1); }
// Glasses have no id, just a flag: 1 once set, 0 by default.
void MC::SetCostumeGlasses() { store().set_int(P::Key(MonsterCostumesKey, MonsterCostumeGlasses), 1); }
int MC::GetCostumeGlasses() { return store().get_int(P::Key(MonsterCostumesKey, MonsterCostumeGlasses), 0); }

// ---- AppTracker ----
void AT::SetIntroVideoPlayed() { store().set_int(P::Key(AppTrackerKey, IntroVideoKey), 1); }
int AT::GetIntroVideoState() { return store().get_int(P::Key(AppTrackerKey, IntroVideoKey), 0); }
void AT::SetBundleVersionCode(int BVC) { store().set_int(P::Key(AppTrackerKey, BundleVersionCode), BVC); }
int AT::GetBundleVersionCode() { return store().get_int(P::Key(AppTrackerKey, BundleVersionCode), 5); }

// ---- UserInfo ----
// The id is a credential of the sign-in under way: never shown in the trace.
void UI::SetPhoneVerificationId(const std::string& v) { store().set_secret_string(P::Key(UserInfoKey), v); }
// Without a stored id this returns the text "Null", not an empty string, so testing for empty
// doesn't detect a missing id. The number's getter below does default to empty.
std::string UI::GetPhoneVerificationId() { return store().get_string(P::Key(UserInfoKey), "Null"); }
void UI::SetPhoneVerificationNumber(const std::string& v) {
  store().set_string(P::Key(UserInfoKey, phoneVerificationNumberKey), v);
}
std::string UI::GetPhoneVerificationNumber() { return store().get_string(P::Key(UserInfoKey, phoneVerificationNumberKey), ""); }
void UI::RegisterUser() { store().set_int(P::Key(UserInfoKey, userRegisteredKey), 1); }
bool UI::IsUserRegistered() { return store().get_int(P::Key(UserInfoKey, userRegisteredKey), 0) > 0; }
// Starts from -1, so the first skip stores 0 and the second 1.
void UI::OnSkipRegisteration() { increment(P::Key(UserInfoKey, userSkippedRegisterationKey), -1); }
int UI::SkippedRegistrationCounter() { return store().get_int(P::Key(UserInfoKey, userSkippedRegisterationKey), -1); }
// Resets to 0, not to the initial -1: the next skip then stores 1, and the counter no longer looks
// like that of a user who has never skipped.
void UI::ResetSkipRegistrationCounter() { store().set_int(P::Key(UserInfoKey, userSkippedRegisterationKey), 0); }
