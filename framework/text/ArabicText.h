// Arabic in UI texts: a fixed label is shaped once; a text-input field gets a shaped display of what
// is typed (the field's own text is hidden), with a phone-number mode for the sign-up panel.
//
// Mended behaviour: the phone mode reads Arabic-Indic, extended Arabic-Indic and full-width digits
// (and the full-width plus) as ASCII before it parses the number, since the panel shows digits in
// their Arabic-Indic form and a parent's keyboard may type them; the display shows ASCII digits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/ui/graphics.h"
#include "engine/ui/selectable.h"

class FixArabicText : public eng::Component {
  ENG_COMPONENT(FixArabicText, eng::Component)
 public:
  bool tashkeel = true;
  bool hinduNumbers = true;
  eng::Handle<eng::Text> UItext;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
};

class ArabicText : public eng::Component {
  ENG_COMPONENT(ArabicText, eng::Component)
 public:
  eng::Handle<eng::InputField> textfield;
  eng::Handle<eng::Text> fakeDisplay;
  bool arabicPlaceholder = true;
  bool arabic = true;
  bool CheckPhonNum = false;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void FixText(eng::Color c);

  // A phone number as typed: an optional leading "+" and then digits only, within 64 bits.
  static std::optional<int64_t> ParsePhoneNumber(const std::string& t);

 private:
  void Redraw(const std::string& t);
  void HideFieldText();
};
