// The parents' gate: an addition question with four answer buttons. A right answer opens the
// information panel; three wrong presses bring a new question.
//
// Every question line is built from the raw phrase and the raw "a+b" and shaped once, with
// Arabic-Indic digits, so the first question reads like every later one; each label is shaped
// once. The question's text element carries no FixArabicText.
//
// Mended behaviour: the sum is set into the phrase just before its closing question mark, not
// after the mark, so the line reads from the right: the phrase, the sum, then the mark at its end
// (appended, the sum stood between the phrase and the mark). The stored phrase and the answer rule
// are unchanged.
//
// Our choice: IncorrectAnswerCount restarts at 0 with every new question, the one set when the
// gate opens included (the count belongs to the current question).
// Our choice: a shake still running when the next wrong press comes is finished first, so the
// panel always comes back to where it stood.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphics.h"
#include "framework/bases/ObjectBase.h"
#include "framework/ui/UIScreenAnimator.h"

class ParentsOnlyQuestion : public Vennrit::ObjectBase {
  ENG_COMPONENT(ParentsOnlyQuestion, Vennrit::ObjectBase)
 public:
  static constexpr const char* kPhrase = " ما هو ناتج ؟";
  static constexpr const char* kQuestionMark = "؟";
  static constexpr int kWrongPressesPerQuestion = 3;

  eng::Handle<eng::Text> TextQuestion;
  std::vector<eng::Handle<eng::Text>> TextAnswers;
  std::shared_ptr<eng::AudioClip> InourrectSound;
  std::shared_ptr<eng::AudioClip> NewQuestionSound;
  int Answer = 0;
  bool FirstTime = true;
  eng::Handle<Vennrit::UIScreenAnimator> UISAnimation;
  eng::Handle<eng::AudioSource> AS;
  int IncorrectAnswerCount = 0;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_enable() override;
  void on_disable() override;

  void Close();
  void OnCorrectSelected();

  // The shaped question line of a + b.
  static std::string QuestionLine(int a, int b);

  static void reflect(eng::ClassBuilder<ParentsOnlyQuestion>& b);

 private:
  void NewQuestion();
  void OnIncorrect();
  void OnCorrect();
  eng::Tween shake_;
};
