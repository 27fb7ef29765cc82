// The saved progress: every key is "PrefsHashingKey_7_15" + "_" + a tracker's group key + "_" + its
// sub-keys and numbers. Nothing is cached; every read goes to the store and never writes.
// The key spellings, number order and defaults are binding: stored data must stay readable.
#pragma once

#include <string>

// Names and reaches everything the game remembers between runs, split by concern into nested
// classes whose members are all static, so no instance is needed. A caller picks a tracker and
// calls its setter or getter; the store behind them is the shared state, so what one controller
// writes is what another reads next. Key joins its parts in the order given: Key("G", 2, 5) yields
// "PrefsHashingKey_7_15_G_2_5". A setter and its getter must therefore pass the same parts in the
// same order, or the value is written under one name and looked up under another.
class PermanentPrefsController {
 public:
  // Stands in front of every saved name. With a changed text, earlier progress would stay under
  // names that are no longer looked up, and each read would fall back to its default.
  static inline const std::string PrefsHashingKey = "PrefsHashingKey_7_15";

  class ProgressTracker {
   public:
    static inline const std::string ProgressTrackerKey = "ProgressTrackerKey";
    static inline const std::string IslandProgress = "IslandProgress";
    static inline const std::string IslandUnlockKey = "IslandUnlockKey";
    static inline const std::string IslandUnlockAnimationKey = "IslandUnlockAnimationKey";
    static inline const std::string LetterCompletedKey = "LetterCompletedKey";
    static inline const std::string LetterCompletedCounterKey = "LetterCompletedCounterKey";
    static inline const std::string LetterProgress = "LetterProgress";
    static inline const std::string ComicbookProgress = "ComicbookProgress";
    static inline const std::string FlashCardsProgress = "FlashCardsProgress";
    static inline const std::string TracingProgress = "TracingProgress";
    static inline const std::string Game1Progress = "Game1Progress";
    static inline const std::string Game2Progress = "Game2Progress";
    // AppTracker has a constant with the same text. Only the group key in front keeps the two
    // names apart, so the groups must not share one.
    static inline const std::string ScreenIdKey = "ScreenIdKey";
    static inline const std::string FlashCardsScreenIdKey = "FlashCardsScreenIdKey";
    static inline const std::string ScreenCompletedKey = "ScreenCompletedKey";
    static inline const std::string MainMenuSeen = "MainMenuSeen";
    static inline const std::string FloatingMenuSeen = "FloatingMenuSeen";
    static inline const std::string ScreenProgressKey = "ScreenProgressKey";

    static void SetIslandProgress(int islandId);
    // Callers use the result as the island id when they save scores and resume screens.
    // TransitionController derives a game scene from it for the values 0 to 4 and takes
    // Island1_Game1 for anything else.
    static int GetIslandProgress();
    static void SetIslandUnlocked(int islandId);
    static int IsIslandUnlocked(int islandId);
    static void SetIslandUnlockAnimation(int islandId, int state);
    static bool GetIslandUnlockAnimationState(int islandId);
    static void SetLetterCompleted(int letterId, int islandId);
    static bool IsLetterCompleted(int letterId, int islandId);
    static void ResetCompletedLetter(int letterId, int islandId);
    // The counter is a single number for the whole save: neither this method nor its getter or
    // reset takes a letter or an island.
    static void IncrementCompletedLetters();
    static int CompletedLettersCounter();
    static void ResetCompletedLetters();
    // The letter is text in the score methods but a number in the completion and screen methods.
    // ScreenScoreController passes the enumerator name of ActiveLetter, so renaming an enumerator
    // would cut off the scores saved under the old name.
    static void SetFlashCardsScore(int score, const std::string& letterId, int islandId);
    static int GetFlashCardsScore(const std::string& letterId, int islandId);
    static void SetComicbookScore(int score, const std::string& letterId, int islandId);
    static int GetComicbookScore(const std::string& letterId, int islandId);
    static void SetTracingScore(int score, const std::string& letterId, int islandId);
    static int GetTracingScore(const std::string& letterId, int islandId);
    static void SetGame1Score(int score, const std::string& letterId, int islandId);
    static int GetGame1Score(const std::string& letterId, int islandId);
    static void SetGame2Score(int score, const std::string& letterId, int islandId);
    static int GetGame2Score(const std::string& letterId, int islandId);
    static void SetMainMenuSeen();
    static bool IsMainMenuSeen();
    static void SetFloatingMenuSeen(int islandId);
    static bool IsFloatingMenuSeen(int islandId);
    // The order is island, screen, letter. All three are plain ints, so swapped arguments compile
    // and silently address another entry.
    static void SetScreenTutorialSeen(int islandId, int screenId, int letterId);
    static bool IsScreenTutorialSeen(int islandId, int screenId, int letterId);
    static void ResetScreenTutorial(int islandId, int screenId, int letterId);
    static void SetFlashCardsTutorialSeen();
    static bool IsFlashCardsTutorialSeen();
    static void SetScreenCompleted(int islandId, int screenId, int letterId);
    static bool IsScreenCompleted(int islandId, int screenId, int letterId);
    static void SetCurrentScreenId(int islandId, int screenId, int letterId);
    // The letter comes second here but third in the setter. LoadNextScene takes a result of 0 or
    // more as the screen to resume and ignores a negative one.
    static int GetCurrentScreenId(int islandId, int letterId);
  };

  class RewardTracker {
   public:
    static inline const std::string rewardTrackerProgress = "rewardTrackerProgress";
    static inline const std::string rewardTracker_Hats = "rewardTracker_Hats";
    static inline const std::string rewardTracker_Eyes = "rewardTracker_Eyes";
    static inline const std::string rewardTracker_Mouth = "rewardTracker_Mouth";
    static inline const std::string rewardTracker_Chest = "rewardTracker_Chest";
    static inline const std::string rewardTracker_EggScore = "rewardTracker_EggScore";
    // The stored text differs from the constant's name. Keep the text if the constant is ever
    // renamed, as existing saves are found by it.
    static inline const std::string HatchCounter = "FirstHatch";
    static inline const std::string unlockedItem = "unlockedItem";

    static int GetTotalRewardProgress();
    static void UpdateTotalRewardProgress();
    static void UnlockHat(int hatId);
    static void LockHat(int hatId);
    static int IsHatUnlocked(int hatId);
    static void UnlockEyes(int eyeId);
    static void LockEyes(int eyeId);
    static int IsEyeUnlocked(int eyeId);
    static void UnlockMouth(int mouthId);
    static void LockMouth(int mouthId);
    static int IsMouthUnlocked(int mouthId);
    static void UnlockChest(int chestId);
    static void LockChest(int chestId);
    static int IsChestUnlocked(int chestId);
    static void SetActiveEggScore(int eggId, float score);
    static float GetActiveEggScore(int eggId);
    static void HatchCompleted();
    static int GetHatchCounter();
    static bool IsFirstHatch();
  };

  class MonsterCostumes {
   public:
    static inline const std::string MonsterCostumesKey = "MonsterCostumesKey";
    static inline const std::string MonsterCostumeGlasses = "MonsterCostumeGlasses";
    static inline const std::string MonsterCostumeHat = "MonsterCostumeHat";
    static void SetCostumeHat(int id);
    static int GetCostumeHat();
    static void SetCostumeGlasses();
    static int GetCostumeGlasses();
  };

  class AppTracker {
   public:
    static inline const std::string AppTrackerKey = "AppTrackerKey";
    static inline const std::string IntroVideoKey = "IntroVideoKey";
    static inline const std::string ScreenIdKey = "ScreenIdKey";
    // This is text and separate from the int of the same name in RemoteConfigController, which is
    // the one compared with the stored code and written by SetBundleVersionCode.
    static inline const std::string BundleVersionCode = "5";
    static void SetIntroVideoPlayed();
    static int GetIntroVideoState();
    static void SetBundleVersionCode(int BVC);
    static int GetBundleVersionCode();
  };

  class UserInfo {
   public:
    static inline const std::string UserInfoKey = "UserInfoKey";
    static inline const std::string userRegisteredKey = "userRegisteredKey";
    // The spelling of the text is part of the stored name, so correcting it would lose the value
    // already saved under it.
    static inline const std::string userSkippedRegisterationKey = "userSkippedRegisterationKey";
    // The id and the phone number it belongs to are stored by separate calls. Store both together,
    // or the number read back may describe an earlier id.
    static void SetPhoneVerificationId(const std::string& verificationId);
    static std::string GetPhoneVerificationId();
    // The number the stored verification id was issued for ("" before any).
    static inline const std::string phoneVerificationNumberKey = "phoneVerificationNumberKey";
    static void SetPhoneVerificationNumber(const std::string& phoneNumber);
    static std::string GetPhoneVerificationNumber();
    static void RegisterUser();
    static bool IsUserRegistered();
    static void OnSkipRegisteration();
    static int SkippedRegistrationCounter();
    static void ResetSkipRegistrationCounter();
  };

  // Joins the prefix, a group key and the parts with "_".
  template <class... Parts>
  static std::string Key(const std::string& group, const Parts&... parts);
};

#include "framework/PermanentPrefsController.inl"
