// The sign-up panel: name, phone number and e-mail, then the SMS code. A completed sign-in records
// the registration on the device, reports it to analytics and writes the parent's record.
//
// Mended behaviour:
// - Only "+" and twelve digits pass Select (the number becomes a database path segment).
// - The verification id stored for a later run is bound to the number it was issued for; it is
//   used only for that number, and "Null" or an empty id is never sent.
// - A completed sign-in whose user carries another number than the one entered records nothing.
// - Resend asks the service again (with the last resend token); a failed verification shows the
//   feedback and the resend button, so a parent is never left waiting for an SMS that cannot come.
// - The per-frame follow move never piles tweens up: one runs toward the current target, and a new
//   target kills it (through its handle) before the next starts.
// - The follow move lifts the panel only as far as keeps the edited field (name, phone, e-mail or
//   code) above the on-screen keyboard's band (Input::keyboard_height), by a margin of 2% of the
//   screen's height, and never takes the field's top past the screen's top: with no keyboard the
//   panel stays where it is. Fixed lifts sent the fields past the top of a 16:9 screen. The close
//   button, when the lift would take it past the top, slides down the panel's edge to stay on the
//   screen.
// - A wrongly formed number keeps its digits: the field is left as typed and `phoneError` (the
//   error with the expected form, a plus sign and twelve digits) shows beside it until the number
//   is edited. The rule is unchanged: "+" and twelve digits, after Arabic-Indic and full-width
//   digits are read as ASCII (the number that goes on is the ASCII one).
// - The panel's answers are bound to it as owner: nothing reaches a destroyed panel.
//
// Our choice: the code field calls OnCodeRecieved from its end-of-edit event (return or focus
// lost), not per character, so a half-typed code never flashes the feedback.
// Our choice: the sign-in state and token events are subscribed while the panel is enabled and
// unsubscribed when it is disabled, so several openings never stack handlers.
// Our choice: a new verification forgets the id of the previous one.
// Our choice: the hidden code page is inactive as well as at scale 0, so it takes no taps meant
// for the first page.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/services/phone_auth.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphics.h"
#include "engine/ui/selectable.h"
#include "framework/bases/ObjectBase.h"
#include "framework/text/ArabicText.h"
#include "framework/ui/UIScreenAnimator.h"

class RegistrationPanel : public Vennrit::ObjectBase {
  ENG_COMPONENT(RegistrationPanel, Vennrit::ObjectBase)
 public:
  static constexpr float kMarginOfScreen = 0.02f;

  eng::Handle<eng::Object> registerPopUpHolder;
  eng::Handle<eng::InputField> Name;
  eng::Handle<eng::InputField> PhoneNum;
  eng::Handle<eng::InputField> Email;
  eng::Handle<eng::Button> select;
  eng::Handle<ArabicText> AT;
  eng::Handle<eng::Object> codePopUpHolder;
  eng::Handle<eng::InputField> codeField;
  eng::Handle<eng::Text> phoneNumberField;
  eng::Handle<eng::Text> feedbackMessage;
  eng::Handle<eng::Button> reSendCode;
  eng::Handle<eng::Text> phoneError;
  eng::Handle<eng::Button> closeButton;
  eng::Handle<Vennrit::UIScreenAnimator> UISAnimation;
  eng::Color DefaultColor{};
  bool HMS = false;
  std::string phoneNumber;
  std::string userName;
  std::string email;
  std::string receivedCode;
  std::string phoneAuthVerificationId;
  std::map<std::string, std::optional<eng::AuthUser>> userByAuth;
  uint32_t phoneAuthTimeoutMs = 60000;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_enable() override;
  void on_disable() override;
  void update() override;
  void late_update() override;
  void EnableItem() override;

  void Select();
  void OnCodeRecieved();
  void OnResendClicked();
  void Close();
  void ShowResendAgain();

  static void reflect(eng::ClassBuilder<RegistrationPanel>& b);

 private:
  void ResetPages();
  void Verify(std::optional<eng::ResendToken> resend);
  void SignIn(const eng::PhoneCredential& credential);
  void OnSignInResult(const eng::SignInResult& r);
  void ShowRetry();
  void CloseAndDeactivate();
  void OnAuthStateChanged();
  void OnTokenChanged();
  void HandlePhoneField();
  eng::InputField* EditedField() const;
  void Follow();
  float LiftFor(eng::Object& field);
  void KeepCloseButtonOnScreen();

  std::optional<eng::ResendToken> resendToken_;
  eng::EventToken stateToken_{}, tokenToken_{};
  bool subscribed_ = false;
  eng::Tween follow_;
  float followTarget_ = 0;
  eng::Tween shrink_;
  std::string refusedNumber_;
  std::optional<eng::Vec2> closeHome_;  // the close button's own anchored position
};
