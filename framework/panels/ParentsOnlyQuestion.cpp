/*
 * Guards the parents' side with an addition sum, judged by which button is pressed rather than by
 * reading its label. Enabling the panel draws a question; NewQuestion fills the labels and binds
 * each button to OnIncorrect, then turns one of them over to OnCorrect. A right press tells the
 * hub half a second later; Close leaves without telling it.
 */
#include "framework/panels/ParentsOnlyQuestion.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/text/arabic_shaper.h"
#include "engine/ui/selectable.h"
#include "framework/panels/PanelSupport.h"
#include "framework/screens/FrameworkHost.h"

namespace {

std::string Shaped(const std::string& raw) { return eng::shape_arabic(raw, true, true); }

// The button a label belongs to: on the label's parent.
eng::Button* ButtonOf(eng::Text* label) {
  if (!label) return nullptr;
  eng::Transform* parent = label->transform().parent();
  return parent ? parent->object()->get_component<eng::Button>() : nullptr;
}

}  // namespace

void ParentsOnlyQuestion::describe(eng::FieldBinder& b) {
  b.field("TextQuestion", TextQuestion);
  b.field("TextAnswers", TextAnswers);
  b.field("InourrectSound", InourrectSound);
  b.field("NewQuestionSound", NewQuestionSound);
  b.field("FirstTime", FirstTime);
}

void ParentsOnlyQuestion::reflect(eng::ClassBuilder<ParentsOnlyQuestion>& b) {
  b.method("Close", &ParentsOnlyQuestion::Close).method("OnCorrectSelected", &ParentsOnlyQuestion::OnCorrectSelected);
}

void ParentsOnlyQuestion::on_create() {
  UISAnimation = eng::Handle<Vennrit::UIScreenAnimator>(object()->get_component<Vennrit::UIScreenAnimator>());
  AS = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
}

void ParentsOnlyQuestion::on_enable() {
  panels::FadeIn(0.4f);
  NewQuestion();
  if (Vennrit::UIScreenAnimator* a = UISAnimation.get()) a->OpenScreen({});
}

void ParentsOnlyQuestion::on_disable() {
  if (eng::Text* t = TextQuestion.get()) t->set_text({});
}

std::string ParentsOnlyQuestion::QuestionLine(int a, int b) {
  std::string line = kPhrase;
  // The mark is found as a byte offset, which insert takes directly; for 3 and 5 the text 3+5 goes
  // in there, or at the end if the phrase has no mark.
  const size_t mark = line.rfind(kQuestionMark);
  line.insert(mark == std::string::npos ? line.size() : mark, std::to_string(a) + "+" + std::to_string(b));
  return Shaped(line);
}

void ParentsOnlyQuestion::NewQuestion() {
  const int a = eng::random().range_int(1, 9);
  const int b = eng::random().range_int(1, 9);
  Answer = a + b;
  IncorrectAnswerCount = 0;
  if (eng::Text* t = TextQuestion.get()) t->set_text(QuestionLine(a, b));
  FirstTime = false;

  const eng::Handle<ParentsOnlyQuestion> self(this);
  int previous = 0;
  for (const eng::Handle<eng::Text>& h : TextAnswers) {
    int v = 0;
    // The upper bound is exclusive, so a sum of 9 gives 6 to 12. At most three of those seven
    // values are refused, so the loop ends. As 0 is refused anyway, starting previous at 0 bars
    // nothing more.
    do {
      v = Answer + eng::random().range_int(-3, 4);
    } while (v == previous || v == 0 || v == Answer);
    previous = v;
    eng::Text* label = h.get();
    eng::Button* button = ButtonOf(label);
    // Without this, handlers of earlier questions would stay, and an old right button would still
    // open the gate.
    if (button) button->remove_all_listeners();
    if (label) label->set_text(Shaped(std::to_string(v)));
    if (button)
      button->on_click.add_listener([self] {
        if (ParentsOnlyQuestion* p = self.get()) p->OnIncorrect();
      });
  }
  if (TextAnswers.empty()) return;
  const int right = eng::random().range_int(0, static_cast<int>(TextAnswers.size()));
  eng::Text* label = TextAnswers[static_cast<size_t>(right)].get();
  if (label) label->set_text(Shaped(std::to_string(Answer)));
  if (eng::Button* button = ButtonOf(label)) {
    // The loop above gave this button OnIncorrect, which must go or a right press would count as
    // wrong too.
    button->remove_all_listeners();
    button->on_click.add_listener([self] {
      if (ParentsOnlyQuestion* p = self.get()) p->OnCorrect();
    });
  }
}

void ParentsOnlyQuestion::OnIncorrect() {
  eng::log_info("Incorrect Answer");
  ++IncorrectAnswerCount;
  // Presses one and two shake the panel and keep the sum; the third falls through to a new one.
  if (IncorrectAnswerCount < kWrongPressesPerQuestion) {
    if (eng::AudioSource* s = AS.get()) s->play_one_shot(InourrectSound);
    shake_.kill(true);
    shake_ = eng::tweens().shake_position(transform(), 1.2f, eng::Vec3{30, 0, 0}, 10, 90, false, true);
    return;
  }
  eng::tweens().punch_scale(transform(), eng::Vec3{0.1f, 0, 0}, 0.4f, 10, 1.0f);
  if (eng::AudioSource* s = AS.get()) s->play_one_shot(NewQuestionSound);
  NewQuestion();
}

void ParentsOnlyQuestion::OnCorrect() {
  if (Vennrit::UIScreenAnimator* a = UISAnimation.get()) a->CloseScreen({});
  invoke("OnCorrectSelected", 0.5f);
}

void ParentsOnlyQuestion::OnCorrectSelected() {
  FrameworkHost().OnPassedParentalGate();
  DisableItem();
}

void ParentsOnlyQuestion::Close() {
  panels::FadeOut(0.4f);
  panels::SetPopUpActive(false);
  if (Vennrit::UIScreenAnimator* a = UISAnimation.get())
    a->CloseScreen([self = eng::Handle<ParentsOnlyQuestion>(this)](bool) {
      // Outside the check, so the flag clears even if the panel is gone by then.
      panels::SetPopUpActive(false);
      if (ParentsOnlyQuestion* p = self.get()) p->DisableItem();
    });
}
