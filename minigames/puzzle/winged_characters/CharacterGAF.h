// One winged character of the row (its clip table holds "OpenWings", "CloseWings" and
// "IdleAnimation"), and its tap answer handler.
// - CharacterGAF, first frame: the clip table's step, then Box = its box collider.
// - SelectCharacter.OnClicked: the moo stops; right: a score, a trail from the character (2.35 s),
//   "CloseWings", the correct then the letter sound, PSPop; wrong: "CloseWings", the wrong sound,
//   OnIncorrect(1) and the wrong particle at the letter point. Then the letter goes and Box
//   switches off until the next opening. No selected flag: the opening runs its course.
// Our choice: as for the cows, the letter copy is destroyed when answered or closed, and a tap ends
// the opening's remaining wing step (the letter and moo of 0.3 s).
#pragma once

#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/scene/field_binder.h"
#include "framework/bases/ClickableItem.h"
#include "framework/gaf/ThisGAF.h"

class CharacterGAF : public ThisGAF {
  ENG_COMPONENT(CharacterGAF, ThisGAF)
 public:
  eng::Handle<eng::Transform> LetterPos;
  eng::Handle<eng::Object> CurrentLetter;
  eng::Handle<eng::Collider> Box;
  bool IsCowHaveTrueAnswer = false;
  // Set by a tap on this opening.
  bool answered = false;

  eng::Object* _CurrentLetter() const { return CurrentLetter.get(); }
  bool _IsGAFHaveTrueAnswer() const { return IsCowHaveTrueAnswer; }

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void PlayGAF(const std::string& name) override { ThisGAF::PlayGAF(name); }
  void EnableEagleCollider2D(bool flag);
  void DropLetter();
  static void reflect(eng::ClassBuilder<CharacterGAF>& b);
};

class SelectCharacter : public ClickableItem {
  ENG_COMPONENT(SelectCharacter, ClickableItem)
 public:
  eng::Handle<CharacterGAF> ThisCharacter;
  eng::Handle<eng::ParticleSystem> PSPop;
  void describe(eng::FieldBinder& b) override { b.field("PSPop", PSPop); }
  void on_first_frame() override;
  void OnClicked() override;
};
