// One phonics question: checks an answer, plays the puffs and the correct sound, and tells its
// manager when it is answered.
//
// Our choice: every puff copy is destroyed 3 s after it is made.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/resources.h"
#include "engine/routine/routine.h"
#include "framework/bases/ObjectBase.h"

class PhonicsManager;
class PhonicsDraggable;
class PhonicsDroppable;
class PhonicsClickable;

class PhonicsInstance : public Vennrit::ObjectBase {
  ENG_COMPONENT(PhonicsInstance, Vennrit::ObjectBase)
 public:
  static constexpr float kEffectLifetime = 3.0f;

  std::string correctParticlePath = "Prefabs/PhonicsGame/StarPoof";
  std::string inCorrectParticlePath = "Prefabs/PhonicsGame/Poof";
  std::string correctSfxPath = "Prefabs/CommonSfx/correctSfx_0";
  std::string inCorrectSfxPath = "Prefabs/CommonSfx/inCorrectSfx_0";
  std::shared_ptr<eng::Prefab> correctParticleObject, inCorrectParticleObject;
  std::shared_ptr<eng::AudioClip> correctSfxObject, inCorrectSfxObject;
  eng::Handle<eng::AudioSource> audioSource;
  eng::Handle<eng::Object> particle;  // the last effect made
  std::shared_ptr<eng::AudioClip> clip;  // the last sound played
  eng::Handle<PhonicsManager> phonicsManager;
  eng::Handle<PhonicsDraggable> draggable;
  eng::Handle<PhonicsDroppable> droppable;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;

  void CheckAnswer(PhonicsDroppable* droppable, PhonicsDraggable* draggable);
  void CheckAnswer(PhonicsClickable* clickable);
  void OnDragStarted();
  void OnDragEnded();
  void PlayParticleEffect(eng::Vec3 target, bool isCorrect);
  void PlaySfx(bool isCorrect);
  std::shared_ptr<eng::Prefab> LoadParticle(bool isCorrect) const { return isCorrect ? correctParticleObject : inCorrectParticleObject; }
  std::shared_ptr<eng::AudioClip> LoadClip(const std::shared_ptr<eng::AudioClip>& clipObject) const { return clipObject; }
  eng::Routine OnCorrect(PhonicsDroppable* droppable);
  eng::Routine OnCorrect(PhonicsClickable* clickable);
  void OnIncorrect(eng::Vec3 target) { PlayParticleEffect(target, false); }
  void InstanceCompleted();

 private:
  void FadeHighlight(float alpha);
};
