// The cow runner's letters: the spawner that drops them down the track, the answer on each letter,
// and the stop step that hides them.
// - SpawnLetterBaaGame2 (a kit SpawnLetters; slots: the first frame, LetterSpawn). First frame:
//   Container = its child "Container", the repeating "LetterSpawn" (first after 2 s, then every
//   SpawnRate s) and the stop handler. A tick while an instruction plays is lost. Each letter: a
//   spawn point drawn from SpawnPoints (one redraw when it equals the last, the redraw stands),
//   Letters[countEggs] copied there (z 0, unrotated) under Container keeping its place, and tweened
//   in 20 s (default ease) to (the point's x, endPos y). After the last entry the list is shuffled
//   and starts again, so the first pass keeps the scene order. The stop cancels the spawning and
//   "HideAllLetter" deactivates Container and every letter under it 0.24 s later.
// - SellectLetterBaaGame2, on any trigger contact: right (its AnswerType says True) sends a chest
//   trail of 2 s from its place, logs "True", plays the answer and pick sounds and scores; wrong plays
//   the wrong sound and particle, calls OnIncorrect(1) and logs "False". Then its collider goes off,
//   its own sprite and the first sprite below it hide, and it is destroyed 6 s later ("DDestroy").
//   It also joins the stop with an empty handler.
// - DestroyobjectsOfComponent: at the stop, the sprite of every SellectLetterBaaGame2 object hides.
// Our choice: empty Letters or SpawnPoints are reported once (an error naming the list) at the first
// frame, and every tick is then skipped.
#pragma once

#include "engine/scene/component.h"
#include "minigames/kits/tapflight/SpawnLetters.h"

class SpawnLetterBaaGame2 : public SpawnLetters {
  ENG_COMPONENT(SpawnLetterBaaGame2, SpawnLetters)
 public:
  eng::Handle<eng::Transform> Container;

  void on_first_frame() override;
  void LetterSpawn() override;
  void HandleOnStopGameChanged(int);
  void HideAllLetter();
  static void reflect(eng::ClassBuilder<SpawnLetterBaaGame2>& b);

 private:
  bool Ready() const;
};

class SellectLetterBaaGame2 : public eng::Component {
  ENG_COMPONENT(SellectLetterBaaGame2, eng::Component)
 public:
  void on_first_frame() override;
  void on_trigger_enter(const eng::ContactInfo& c) override;
  void HandleOnStopGameChanged(int) {}
  void DDestroy();
  static void reflect(eng::ClassBuilder<SellectLetterBaaGame2>& b);
};

class DestroyobjectsOfComponent : public eng::Component {
  ENG_COMPONENT(DestroyobjectsOfComponent, eng::Component)
 public:
  void on_first_frame() override;
  void HandleOnStopGameChanged(int);
  static void reflect(eng::ClassBuilder<DestroyobjectsOfComponent>& b);
};
