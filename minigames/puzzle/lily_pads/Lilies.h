// The lily pads game: a frog sits at a fixed spot of the pond; the child taps a pad, the frog hops
// in place, the pad glides under it and the whole pond shifts with it; two new pads appear, one of
// them with a letter. The catch kit's GameManager keeps the score.
// - AllLilies (the pad registry), first frame: the game is not finished and the tap lock closes;
//   every pad of the scene joins the set. A first visit opens the lock "AllowMove" after the
//   instruction clip's length less 0.3 s (at once when that is not positive or there is no hub),
//   a repeat visit at once; a skip the catch kit's GameManager answers (its OnInstructionSkipped,
//   joined at that first frame) opens it at once (CancelAllowMove). Pads created later join when
//   enabled.
// - Selectliliess.OnClicked, only while the lock is open: the lock closes, the frog's JumpDirection
//   is frog - pad, SoundManager.PlaySound3, the frog hops, the pad moves to the frog; "LiliBounceing"
//   0.5 s and "AllowMoveTO" (reopens unless finished) 1 s later. LiliBounceing bobs the registry's
//   SelectedMoveLilie (position shake 2 s, (0, 0.5, 0), vibrato 3, randomness 0; rotation shake
//   3 s, (0, 0, 10), vibrato 8, randomness 90; both fading, out-sine).
// - The win (GameManager.OnStopGame), on every pad: finished, lock closed, "HideAllletter" 1.1 s
//   (every pad's letter deactivated) and "Resetgame" 5 s (open, not finished) later.
// - MoveLilie, every frame: local scale = OffsetScale x OriganelScale x Remap(world y) on all axes;
//   at y >= from2 its children from the second to the second-to-last, then the pad, deactivate.
//   MoveToFrog: own collider off, the letter's collider offset (0, 0.3), a 0.5 s move to
//   (0, -1.45, 0), the frog's SpawnPointpos to (x + 1.5 r1, y + 1.5 r2, 0) (x, y: where the pad
//   was), two new pads, then every other pad of the set shifts by the opposite of the move
//   (ShifteLilie, 0.5 s).
// - SpawnLilies.SpawnLiliess, only once play has started: one pad template drawn for both spawn
//   points, one of the two new pads drawn for a letter (Spawn: a drawn letter template 1.5 above
//   the pad, SoundManager.PlaySound1, made the pad's child keeping its world place).
// Our choices (mends):
// - The registry clears the finished flag at its first frame, so leaving within 5 s of a win does
//   not lock the next visit; AllLilies.ins is the registry's own (cleared when it is disabled) and
//   the spawner never touches it; every use tests it.
// - A pad's bob is completed (back to where it started) when the pad is shifted: the bob shakes
//   around the place it started from and would otherwise pull the shifted pad back to the frog.
// - The new pads' mark is measured from the tapped pad on both axes. Measured on y from the pond's
//   origin, each new pair would lie as far above the frog as the tapped pad lay below it, and
//   the heights would swing wider tap after tap until new pads appear beyond the top, already
//   hidden, or below the screen; measured from the pad, the pond's shift brings every new pair to
//   the same band ahead of the frog.
// - Short lists: with one spawn point one pad is made (it gets the letter), without spawn points
//   or pad templates nothing, without letter templates the pads come bare; each logged once.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "engine/tween/tween.h"
#include "framework/Enums.h"
#include "framework/bases/ClickableItem.h"

class FrogControllerr;
class MoveLilie;

class AllLilies : public eng::Component {
  ENG_COMPONENT(AllLilies, eng::Component)
 public:
  // The first registry created, cleared when it is disabled (a registry of a scene left behind
  // never answers for the next) or by AllowMove once the game is finished.
  static inline eng::Handle<AllLilies> ins;
  std::vector<eng::Handle<MoveLilie>> selectliliesses;
  eng::Handle<MoveLilie> SelectedMoveLilie;
  ActiveLetter activeLetter = ActiveLetter::dal;
  std::shared_ptr<eng::AudioClip> audioClip;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_disable() override;
  void on_first_frame() override;
  void ADD(MoveLilie* selectliliess);
  const std::vector<eng::Handle<MoveLilie>>& GetList() const { return selectliliesses; }
  // The delayed grant of input after a first visit's instruction: the lock opens unless the game
  // is finished (then the registry lets go of ins).
  void AllowMove();
  // Cancels the pending "AllowMove" and grants it at once: the registered registry does so when
  // the collect-twelve manager answers a skip (joined at its first frame).
  void CancelAllowMove();
  static void reflect(eng::ClassBuilder<AllLilies>& b);
};

class Selectliliess : public ClickableItem {
  ENG_COMPONENT(Selectliliess, ClickableItem)
 public:
  // The pads' input switches, shared by every pad and kept across scenes.
  static inline bool AllowMove = true;
  static inline bool FinishedGame = false;
  eng::Handle<FrogControllerr> frogController;
  eng::Handle<MoveLilie> moveLilie;

  void on_create() override;
  void on_first_frame() override;
  void OnClicked() override;
  void AllowMoveTO();
  void LiliBounceing();
  void HideAllletter();
  void Resetgame();
  void HandleOnStopGameChanged(int);
  void DDestroy();
  static void reflect(eng::ClassBuilder<Selectliliess>& b);
};

class MoveLilie : public eng::Component {
  ENG_COMPONENT(MoveLilie, eng::Component)
 public:
  static constexpr eng::Vec3 kFrogSpot{0.0f, -1.45f, 0.0f};
  float from1 = -6.38f;
  float from2 = 1.66f;
  float OffsetScale = 1.0f;
  float OriganelScale = 1.0f;
  eng::Handle<FrogControllerr> frogController;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_enable() override;
  void update() override;
  void MoveToFrog();
  void ShifteLilie(eng::Vec3 Shifting);
  float Remap(float value) const { return 1.0f - (value - from1) / (from2 - from1); }
  // The bob of a tapped pad (see the header).
  void Bounce();

 private:
  eng::Tween bob_;
};

class SpawnLilies : public eng::Component {
  ENG_COMPONENT(SpawnLilies, eng::Component)
 public:
  static inline eng::Handle<SpawnLilies> _Ins;
  std::vector<eng::Handle<eng::Object>> Lilies;
  std::vector<eng::Handle<eng::Object>> Letter;
  std::vector<eng::Handle<eng::Transform>> SpawnPoints;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void SpawnLiliess();
  void Spawn(eng::Transform* ttransform);
  static void reflect(eng::ClassBuilder<SpawnLilies>& b) { b.method("SpawnLiliess", &SpawnLilies::SpawnLiliess); }
};
