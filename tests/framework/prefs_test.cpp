/*
 * Pins down how the static preference trackers use the key-value store: the exact key and value
 * behind a setter, the answers on a fresh install, and what resets remove. Each test installs its
 * own in-memory store as the global one, and the trackers reach it from there without being handed
 * it. Results are read back through the getters and also straight from the store by literal key,
 * so a changed key fails here even when setter and getter still agree with each other. The last
 * test also opens the trace, to check that a stored secret keeps its value out of it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/trace.h"
#include "engine/store/kv_store.h"
#include "framework/PermanentPrefsController.h"

using PT = PermanentPrefsController::ProgressTracker;
using RT = PermanentPrefsController::RewardTracker;
using AT = PermanentPrefsController::AppTracker;
using UI = PermanentPrefsController::UserInfo;

namespace {
// Must be alive before the first tracker call of a test. The destructor body runs before the
// member s is destroyed, so the global pointer is cleared while the store still exists.
struct MemStore {
  eng::KeyValueStore s{":memory:"};
  MemStore() { eng::set_store(&s); }
  ~MemStore() { eng::set_store(nullptr); }
};
}  // namespace

TEST(PermanentPrefs, FreshInstallDefaultsAndReadsNeverWrite) {
  MemStore m;
  EXPECT_EQ(PT::GetIslandProgress(), 0);
  EXPECT_EQ(PT::CompletedLettersCounter(), 0);
  // The scores default to -1, which keeps "never played" apart from a real score of 0.
  EXPECT_EQ(PT::GetComicbookScore("ba", 0), -1);
  EXPECT_EQ(PT::GetFlashCardsScore("ba", 2), -1);
  EXPECT_EQ(PT::GetGame2Score("ba", 0), -1);
  EXPECT_EQ(PT::GetCurrentScreenId(0, 1), -1);
  EXPECT_EQ(RT::IsHatUnlocked(3), -1);
  EXPECT_EQ(RT::GetActiveEggScore(0), 0.0f);
  EXPECT_EQ(AT::GetBundleVersionCode(), 5);
  EXPECT_EQ(UI::SkippedRegistrationCounter(), -1);
  // The default is the four-letter text "Null", not an empty string or a null pointer.
  EXPECT_EQ(UI::GetPhoneVerificationId(), "Null");
  EXPECT_FALSE(PT::IsLetterCompleted(9, 1));
  // The getters above have already run, so a missing key proves that reading a default does not
  // store it.
  EXPECT_FALSE(m.s.has("PrefsHashingKey_7_15_ProgressTrackerKey_IslandProgress"));
  EXPECT_FALSE(m.s.has("PrefsHashingKey_7_15_UserInfoKey"));
}

TEST(PermanentPrefs, KeysAsStored) {
  MemStore m;
  struct Row {
    // A plain function pointer is enough because the lambdas capture nothing; they reach the store
    // through the global one.
    void (*write)();
    const char* key;
    int value;
  } rows[] = {
      {[] { PT::SetScreenTutorialSeen(1, 4, 9); }, "PrefsHashingKey_7_15_ProgressTrackerKey_ScreenIdKey_1_4_9", 1},
      {[] { PT::SetScreenCompleted(2, 3, 27); }, "PrefsHashingKey_7_15_ProgressTrackerKey_ScreenIdKey_ScreenCompletedKey_2_3_27", 1},
      {[] { PT::SetCurrentScreenId(4, 6, 0); }, "PrefsHashingKey_7_15_ProgressTrackerKey_ScreenProgressKey_4_0", 6},
      {[] { PT::SetFlashCardsScore(7, "ba", 3); }, "PrefsHashingKey_7_15_ProgressTrackerKey_LetterProgress_3_FlashCardsProgress", 7},
      {[] { PT::SetTracingScore(25, "ba", 3); }, "PrefsHashingKey_7_15_ProgressTrackerKey_LetterProgress_TracingProgress", 25},
      {[] { PT::SetIslandUnlocked(2); }, "PrefsHashingKey_7_15_ProgressTrackerKey_IslandUnlockKey_2", 1},
      {[] { PT::SetFloatingMenuSeen(0); }, "PrefsHashingKey_7_15_ProgressTrackerKey_FloatingMenuSeen_0", 1},
      {[] { PT::SetFlashCardsTutorialSeen(); }, "PrefsHashingKey_7_15_ProgressTrackerKey_ScreenIdKey_FlashCardsScreenIdKey", 1},
      {[] { RT::UnlockHat(-1); }, "PrefsHashingKey_7_15_rewardTrackerProgress_rewardTracker_Hats_-1", -1},
      {[] { RT::UnlockMouth(4); }, "PrefsHashingKey_7_15_rewardTrackerProgress_rewardTracker_Mouth_4", 4},
      {[] { RT::HatchCompleted(); }, "PrefsHashingKey_7_15_rewardTrackerProgress_FirstHatch", 1},
      {[] { RT::UpdateTotalRewardProgress(); }, "PrefsHashingKey_7_15_rewardTrackerProgress", 1},
      {[] { AT::SetBundleVersionCode(9); }, "PrefsHashingKey_7_15_AppTrackerKey_5", 9},
      {[] { AT::SetIntroVideoPlayed(); }, "PrefsHashingKey_7_15_AppTrackerKey_IntroVideoKey", 1},
      {[] { UI::OnSkipRegisteration(); }, "PrefsHashingKey_7_15_UserInfoKey_userSkippedRegisterationKey", 0},
      {[] { UI::RegisterUser(); }, "PrefsHashingKey_7_15_UserInfoKey_userRegisteredKey", 1},
  };
  // The arguments do not all end up in the key. SetCurrentScreenId(4, 6, 0) stores 6 under a key
  // ending in 4_0, and SetFlashCardsScore(7, "ba", 3) keeps the 3 but drops "ba". All rows share
  // one store, so two rows must not rely on the same key being absent.
  for (const Row& r : rows) {
    r.write();
    EXPECT_TRUE(m.s.has(r.key)) << r.key;
    // The fallback -99 is not expected by any row, so a missing key cannot pass as a stored value.
    EXPECT_EQ(m.s.get_int(r.key, -99), r.value) << r.key;
  }
  RT::LockHat(3);
  // Locking writes -1 rather than removing the key; the fallback of 0 shows that the -1 comes from
  // the store. It is the same answer a fresh install gives for a hat.
  EXPECT_EQ(m.s.get_int("PrefsHashingKey_7_15_rewardTrackerProgress_rewardTracker_Hats_3", 0), -1);
  UI::SetPhoneVerificationId("V1");
  EXPECT_EQ(m.s.get_string("PrefsHashingKey_7_15_UserInfoKey", ""), "V1");
}

TEST(PermanentPrefs, LetterCountsScoresAndEggs) {
  MemStore m;
  PT::SetLetterCompleted(1, 0);
  PT::SetLetterCompleted(4, 0);
  EXPECT_EQ(PT::CompletedLettersCounter(), 2);
  EXPECT_TRUE(PT::IsLetterCompleted(1, 0));
  PT::ResetCompletedLetter(1, 0);
  PT::ResetCompletedLetter(7, 0);  // never written: nothing changes
  EXPECT_FALSE(PT::IsLetterCompleted(1, 0));
  // Resetting a letter removes its key instead of storing 0. The key holds the arguments in
  // reverse: letter call (1, 0) ends in 0_1.
  EXPECT_FALSE(m.s.has("PrefsHashingKey_7_15_ProgressTrackerKey_LetterCompletedKey_0_1"));
  PT::ResetCompletedLetters();
  EXPECT_EQ(PT::CompletedLettersCounter(), 0);
  // A score key holds the last value whichever letter wrote it.
  PT::SetGame1Score(10, "ba", 0);
  // Written with another letter and another index, yet the read for "ba" and 0 returns this 12
  // instead of 10.
  PT::SetGame1Score(12, "dal", 3);
  EXPECT_EQ(PT::GetGame1Score("ba", 0), 12);
  RT::SetActiveEggScore(2, 0.9f);
  // Lower than the 0.9 before it and still kept: the last egg score wins, not the best one.
  RT::SetActiveEggScore(2, 0.45f);
  EXPECT_EQ(RT::GetActiveEggScore(2), 0.45f);
  EXPECT_TRUE(RT::IsFirstHatch());
  RT::HatchCompleted();
  EXPECT_FALSE(RT::IsFirstHatch());
}

TEST(PermanentPrefs, TheVerificationIdIsKeptButNeverTraced) {
  MemStore m;
  // The process id in the name keeps test processes running at the same time from sharing one
  // trace file.
  const auto path = std::filesystem::temp_directory_path() / ("prefs-trace-" + std::to_string(::getpid()) + ".jsonl");
  ASSERT_TRUE(eng::trace().open(path.string()));
  UI::SetPhoneVerificationId("verification-id-42");
  // Closed before the file is read, so that everything traced has reached it.
  eng::trace().close();
  EXPECT_EQ(UI::GetPhoneVerificationId(), "verification-id-42");
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  std::filesystem::remove(path);
  // Without this check an empty trace would pass the next one; the key must appear, only its value
  // may not.
  EXPECT_NE(ss.str().find("PrefsHashingKey_7_15_UserInfoKey"), std::string::npos) << ss.str();
  EXPECT_EQ(ss.str().find("verification-id-42"), std::string::npos) << ss.str();
}
