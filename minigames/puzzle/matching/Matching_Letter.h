// One target slot of the matching game: it shows one of six letter pictures (by letter index) on
// its colour, plays that picture's clip, and swells when solved.
// - Configure(Index, animated): an animated call while the slot animates is ignored; the tables are
//   read at Index, an index outside any table skips that table with one log line.
// - SetAsSolved guards with the shown letterIndex (it reads solvedLetterSprites at that index).
// - A trigger contact with a "MatchingItem" collider while the finger is down marks the item over
//   this slot; the mark is cleared when the slot's last such contact ends, and only while it is this
//   slot's (a collider rebuilt while the item grows reports its new contact before the old one
//   ends, and an item can touch two slots).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

class Matching_Letter : public eng::Component {
  ENG_COMPONENT(Matching_Letter, eng::Component)
 public:
  eng::Handle<eng::SpriteRenderer> backgroundSpriteRenderer;
  eng::Handle<eng::SpriteRenderer> letterSpriteRenderer;
  std::vector<std::shared_ptr<eng::Sprite>> unsolvedLetterSprites;
  std::vector<std::shared_ptr<eng::Sprite>> solvedLetterSprites;
  std::vector<std::shared_ptr<eng::AudioClip>> letterCorrespondingAudio;
  std::vector<eng::Color> backgroundColors;
  eng::AnimationCurve lerpCurve = eng::AnimationCurve::linear(0, 0, 1, 1);
  float animationDuration = 0.5f;
  eng::Vec2 visibleScale{1, 1};
  bool animating = false;
  int correspondingIndex = -1;
  int letterIndex = 0;
  std::shared_ptr<eng::AudioClip> correspondingAudio;
  eng::Color letterColor = eng::Color::white();
  bool solved = false;

  void describe(eng::FieldBinder& b) override;
  void on_trigger_enter(const eng::ContactInfo& other) override;
  void on_trigger_exit(const eng::ContactInfo& other) override;

  void Configure(int Index, bool animated);
  void SetAsSolved(bool animated);
  void AnimateSolved(bool reverse);
  void AnimateLetter();
  eng::Routine IEAnimateLetter();
  eng::Routine IEAnimateSolved(bool reverse);

  static void reflect(eng::ClassBuilder<Matching_Letter>& b) {
    b.method("AnimateLetter", &Matching_Letter::AnimateLetter);
  }

 private:
  void SetScale(eng::Vec2 s);
  int itemsInside_ = 0;
};
