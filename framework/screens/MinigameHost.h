// What a minigame, a kit or a lesson uses of the hub: the first-visit instruction and its skip, the
// chest, the wrong-answer and obstacle hooks, the end of the screen, the Next button, the current
// screen and the session's letter. The hub (GlobalManager) implements it; screens reach it through
// MinigameHost() and never include the hub's own header.
//
// Rules:
// - MinigameHost() is the hub when one is loaded (it registers itself when it is created,
//   FrameworkHost.h), else a stand-in (a screen under test, a scene started on its own with
//   --scene). Callers never test for it.
// - The stand-in is quiet: it shows nothing, plays nothing and moves nowhere. Each action is
//   recorded as a call of service "hub" (eng::ServiceCall: the call's name, its arguments in order)
//   in the services' record with the recording backends, and written to the trace as every service
//   call is; queries are answered, not recorded.
// - The stand-in answers as the hub of a fresh run would, except that it has no monster to speak:
//   no instruction is due (IsFirstRun false), none plays (IsTutorialPlaying false) and it never
//   calls an instruction's callback. Its current screen is the SceneName of the engine's active
//   scene ("Game1" and "Game2" for the island game scenes "IslandN_GameM"), else SplashScreen.
// - The session's letter: the hub's RuntimePrefsController. Without one it is the setting "letter"
//   when that names a letter (--set letter=raa), else alf, the letter a fresh run starts with; a
//   setting that names no letter is reported once. HasActiveLetter() tells that last case (nothing
//   names a letter) from the others, for a screen that falls back to a letter of its own.
// - The skip event is raised by the hub when the child double-taps the talking monster; handlers
//   that name an owner are dropped when the owner is destroyed.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "framework/Enums.h"
#include "framework/screens/SkipSubscription.h"

namespace eng {
class AudioSource;
class Camera;
}  // namespace eng

class IMinigameHost {
 public:
  virtual ~IMinigameHost() = default;

  // Raised when the child skips the instruction (no arguments).
  eng::Event<> OnTutorialSkipped;

  // The instruction of (current island, current screen, activeLetter) has not been marked seen.
  virtual bool IsFirstRun(ActiveLetter activeLetter) = 0;
  virtual void SetScreenSeen(ActiveLetter activeLetter) = 0;
  // The HUD monster pops in, talks for talkingDuration seconds and pops out; callback (may be
  // empty) runs when it has popped out, also after a skip.
  virtual void PlayMonsterInstruction(float popInSpeed, float talkingDuration, float popOutSpeed,
                                      std::function<void()> callback) = 0;
  // An instruction is being spoken; many games hold play meanwhile.
  virtual bool IsTutorialPlaying() = 0;
  virtual void EnableChest(eng::Camera* camera, float distanceFromCamera, int orderInLayer) = 0;
  // A collect trail from the world point startPos to the chest.
  virtual void CollectToChest(eng::Vec2 startPos, float duration) = 0;
  virtual void OnIncorrect(float damage) = 0;
  virtual void OnHitObstacle(float damage) = 0;
  // Ends the screen and moves on to the next one; a second call on the same screen is ignored.
  virtual void ShowEndScreen(bool playEndingSfx, bool playSpeedEnding, bool playSadReaction, bool showMonster) = 0;
  virtual void SetNextButton(bool state) = 0;
  // The current screen of the letter path (not the engine's scene).
  virtual SceneName GetActiveScene() = 0;
  // Fades the source to silence in `speed` seconds, linearly, then runs callback (may be empty).
  virtual void FadeOutReferenceAudioSource(eng::AudioSource* audioSource, float speed, std::function<void()> callback) = 0;
  // The session's letter (see the rules above).
  virtual ActiveLetter GetActiveLetter() = 0;
  // Some letter is named: the hub's session state, or the setting "letter".
  virtual bool HasActiveLetter() = 0;
};

// The hub, or the stand-in where there is none.
IMinigameHost& MinigameHost();

// The letter of a session without the hub's session state (see the rules above).
ActiveLetter FallbackLetter();
// The letter the setting "letter" names, if it names one.
std::optional<ActiveLetter> SettingLetter();
