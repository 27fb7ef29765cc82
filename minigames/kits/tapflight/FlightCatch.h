// What the flyer touches in the tap-to-fly family.
// - SelectLetter, when any collider enters the letter's trigger: a wrong letter (AnswerType not 0)
//   plays the family's wrong sound and wrong particle, calls OnIncorrect(1) and logs "False"; a right
//   one sends a 2.5 s chest trail, logs "True", plays its own answer sound and the family's correct
//   sound, scores on Game1ManagerFaa and shows the correct particle. Then its collider and sprite go
//   off (with HaveChilds also the second sprite of its hierarchy) and it is destroyed 1 s later
//   ("DDestroy").
//   Our choice: a letter answers once; contacts after the first are ignored.
// - HitObstacle, when a collider carrying a TapContrroller (or a derived flyer) enters: OnHitObstacle(1),
//   the flyer's HitAnimation, AS, P1 and P2 played, the object of SR hidden, its own collider off.
// - SelectFlower: any collider entering its trigger makes the Shake on its parent wobble (Shakee:
//   0.3 s scale shake (0, 0.2, 0) and rotation shake (-50, 0, 0), 10 vibrations, randomness 0,
//   fading out).
#pragma once

#include "engine/audio/audio.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

class ParticleManager;

class SelectLetter : public eng::Component {
  ENG_COMPONENT(SelectLetter, eng::Component)
 public:
  eng::Handle<ParticleManager> PM;
  bool HaveChilds = true;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void on_trigger_enter(const eng::ContactInfo& other) override;
  void DDestroy();
  void PlayParticleGameSound();
  static void reflect(eng::ClassBuilder<SelectLetter>& b) {
    b.method("DDestroy", &SelectLetter::DDestroy).method("PlayParticleGameSound", &SelectLetter::PlayParticleGameSound);
  }

 private:
  bool answered_ = false;
};

class HitObstacle : public eng::Component {
  ENG_COMPONENT(HitObstacle, eng::Component)
 public:
  eng::Handle<eng::AudioSource> AS;
  eng::Handle<eng::ParticleSystem> P1;
  eng::Handle<eng::ParticleSystem> P2;
  eng::Handle<eng::SpriteRenderer> SR;

  void describe(eng::FieldBinder& b) override;
  void on_trigger_enter(const eng::ContactInfo& other) override;
};

class Shake : public eng::Component {
  ENG_COMPONENT(Shake, eng::Component)
 public:
  float x = 0.0f;

  void describe(eng::FieldBinder& b) override { b.field("x", x); }
  void on_create() override { x = transform().position().x; }
  void Shakee();
  static void reflect(eng::ClassBuilder<Shake>& b) { b.method("Shakee", &Shake::Shakee); }
};

class SelectFlower : public eng::Component {
  ENG_COMPONENT(SelectFlower, eng::Component)
 public:
  void on_trigger_enter(const eng::ContactInfo& other) override;
};
