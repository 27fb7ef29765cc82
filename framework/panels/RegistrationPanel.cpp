#include "framework/panels/RegistrationPanel.h"

#include "engine/core/log.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/services/services.h"
#include "framework/AnalyticsController.h"
#include "framework/DatabaseController.h"
#include "framework/GlobalManager.h"
#include "framework/PermanentPrefsController.h"
#include "framework/panels/PanelSupport.h"

using UI = PermanentPrefsController::UserInfo;

namespace {

constexpr const char* kOperation = "Sign-in";

void Show(const eng::Handle<eng::Text>& t, bool on) {
  if (eng::Text* x = t.get()) x->object()->set_active(on);
}
void Show(const eng::Handle<eng::Button>& b, bool on) {
  if (eng::Button* x = b.get()) x->object()->set_active(on);
}
void SetScale(const eng::Handle<eng::Object>& o, float s) {
  if (eng::Object* x = o.get()) x->transform().set_local_scale({s, s, s});
}
std::string TextOf(const eng::Handle<eng::InputField>& f) { return f.get() ? f.get()->text() : std::string(); }
bool Focused(const eng::Handle<eng::InputField>& f) { return f.get() && f.get()->is_focused(); }

}  // namespace

void RegistrationPanel::describe(eng::FieldBinder& b) {
  b.field("registerPopUpHolder", registerPopUpHolder);
  b.field("Name", Name);
  b.field("PhoneNum", PhoneNum);
  b.field("Email", Email);
  b.field("select", select);
  b.field("AT", AT);
  b.field("codePopUpHolder", codePopUpHolder);
  b.field("codeField", codeField);
  b.field("phoneNumberField", phoneNumberField);
  b.field("feedbackMessage", feedbackMessage);
  b.field("reSendCode", reSendCode);
  b.field("HMS", HMS);
}

void RegistrationPanel::reflect(eng::ClassBuilder<RegistrationPanel>& b) {
  b.method("Select", &RegistrationPanel::Select)
      .method("OnCodeRecieved", &RegistrationPanel::OnCodeRecieved)
      .method("OnResendClicked", &RegistrationPanel::OnResendClicked)
      .method("Close", &RegistrationPanel::Close)
      .method("ShowResendAgain", &RegistrationPanel::ShowResendAgain);
}

void RegistrationPanel::on_create() {
  if (GlobalManager* g = GlobalManager::Instance())
    if (AnalyticsController* a = g->GetAnalyticsController()) HMS = HMS || a->HMS;
  if (eng::InputField* f = PhoneNum.get())
    if (eng::Text* t = f->text_component.get()) DefaultColor = t->color;
  UISAnimation = eng::Handle<Vennrit::UIScreenAnimator>(object()->get_component<Vennrit::UIScreenAnimator>());
  if (eng::Button* b = select.get())
    b->on_click.add_listener([self = eng::Handle<RegistrationPanel>(this)] {
      if (RegistrationPanel* p = self.get()) p->Select();
    });
  if (eng::InputField* c = codeField.get())
    c->on_end_edit_event.add(this, [this](const std::string&) { OnCodeRecieved(); });
}

void RegistrationPanel::on_enable() {
  panels::FadeIn(0.4f);
  if (!HMS && !subscribed_) {
    eng::PhoneAuth& auth = eng::services().auth();
    stateToken_ = auth.state_changed().add(this, [this] { OnAuthStateChanged(); });
    tokenToken_ = auth.token_changed().add(this, [this] { OnTokenChanged(); });
    subscribed_ = true;
  }
  ResetPages();
}

void RegistrationPanel::on_disable() {
  if (subscribed_) {
    eng::PhoneAuth& auth = eng::services().auth();
    auth.state_changed().remove(stateToken_);
    auth.token_changed().remove(tokenToken_);
    subscribed_ = false;
  }
  follow_.kill();
}

void RegistrationPanel::EnableItem() {
  object()->set_active(true);
  panels::FadeIn(0.3f);
  if (Vennrit::UIScreenAnimator* a = UISAnimation.get()) a->OpenScreen({});
  ResetPages();
}

void RegistrationPanel::ResetPages() {
  shrink_.kill();
  SetScale(codePopUpHolder, 0);
  // A page at scale 0 still has its rectangle for taps: the hidden code page is made inactive too.
  if (eng::Object* o = codePopUpHolder.get()) o->set_active(false);
  if (eng::Object* o = registerPopUpHolder.get()) o->set_active(true);
  SetScale(registerPopUpHolder, 0.9f);
  Show(feedbackMessage, false);
  Show(reSendCode, false);
  if (eng::Text* t = phoneNumberField.get()) t->set_text({});
}

void RegistrationPanel::Select() {
  ArabicText* at = AT.get();
  if (at) at->arabic = true;
  eng::InputField* phone = PhoneNum.get();
  if (!phone) return;
  if (!DatabaseController::IsAcceptedPhoneNumber(phone->text())) {
    phone->set_text(kWrongNumber);
    if (at) {
      at->FixText(eng::Color::red());
      if (eng::Text* d = at->fakeDisplay.get()) d->font_size = 54;
    }
    return;
  }
  phoneNumber = phone->text();
  userName = TextOf(Name);
  email = TextOf(Email);
  if (eng::Object* first = registerPopUpHolder.get()) {
    shrink_ = eng::tweens().scale(first->transform(), 0.0f, 0.4f).ease(eng::Ease::InBack).on_complete(
        [h = eng::Handle<eng::Object>(first)] {
          if (eng::Object* o = h.get()) o->set_active(false);
        });
  }
  if (eng::Text* t = phoneNumberField.get()) t->set_text(phoneNumber);
  if (eng::Object* code = codePopUpHolder.get()) code->set_active(true);
  SetScale(codePopUpHolder, 0.9f);
  if (!HMS) {
    phoneAuthVerificationId.clear();
    resendToken_.reset();
    Verify(std::nullopt);
  }
}

void RegistrationPanel::Verify(std::optional<eng::ResendToken> resend) {
  eng::VerifyHandlers h;
  h.completed = [this](const eng::PhoneCredential& c) {
    eng::log_info("Phone Auth, auto-verification completed");
    SignIn(c);
  };
  h.failed = [this](const std::string& message) {
    eng::log_info("Phone Auth, verification failed: " + message);
    ShowRetry();
  };
  const std::string number = phoneNumber;
  h.code_sent = [this, number](const std::string& id, eng::ResendToken token) {
    phoneAuthVerificationId = id;
    resendToken_ = token;
    UI::SetPhoneVerificationId(id);
    UI::SetPhoneVerificationNumber(number);
    eng::log_info("Phone Auth, code sent");
  };
  h.auto_retrieval_timed_out = [this](const std::string&) {
    eng::log_info("Phone Auth, auto-verification timed out");
    Show(reSendCode, true);
  };
  eng::services().auth().verify_phone_number(this, phoneNumber, phoneAuthTimeoutMs, resend, std::move(h));
}

void RegistrationPanel::OnCodeRecieved() {
  if (HMS) return;
  const std::string code = TextOf(codeField);
  if (!codeField.get() || codeField.get()->length() != 6) {
    ShowRetry();
    return;
  }
  Show(feedbackMessage, false);
  std::string id = phoneAuthVerificationId;
  if (id.empty() && UI::GetPhoneVerificationNumber() == phoneNumber) id = UI::GetPhoneVerificationId();
  if (id.empty() || id == "Null") {
    eng::log_info("Phone Auth, no verification id for this number");
    ShowRetry();
    return;
  }
  receivedCode = code;
  SignIn(eng::PhoneAuth::credential(id, receivedCode));
}

void RegistrationPanel::SignIn(const eng::PhoneCredential& credential) {
  eng::services().auth().sign_in(this, credential, [this](const eng::SignInResult& r) { OnSignInResult(r); });
}

void RegistrationPanel::ShowRetry() {
  Show(feedbackMessage, true);
  Show(reSendCode, true);
}

void RegistrationPanel::OnSignInResult(const eng::SignInResult& r) {
  const std::string op = kOperation;
  if (r.status == eng::SignInStatus::Cancelled) {
    eng::log_info(op + " canceled.");
    ShowRetry();
    return;
  }
  if (r.status == eng::SignInStatus::Faulted) {
    eng::log_info(op + " encounted an error.");
    for (const eng::AuthError& e : r.errors)
      eng::log_info((e.code.empty() ? std::string() : "AuthError." + e.code + ": ") + e.message);
    ShowRetry();
    return;
  }
  eng::log_info(op + " completed");
  const std::string indent = "  ";
  if (r.has_metadata) {
    eng::log_info(indent + "Created: " + std::to_string(r.user.creation_timestamp));
    eng::log_info(indent + "Last Sign-in: " + std::to_string(r.user.last_sign_in_timestamp));
  }
  if (r.has_user_info) {
    eng::log_info(indent + "Additional User Info:");
    eng::log_info(indent + "  User Name: " + r.user.user_name);
    eng::log_info(indent + "  Provider ID: " + r.user.provider_id);
  }
  if (!r.user.phone_number.empty() && r.user.phone_number != phoneNumber) {
    eng::log_info("Phone Auth, signed-in number differs from the number entered");
    ShowRetry();
    return;
  }
  UI::RegisterUser();
  GlobalManager* g = GlobalManager::Instance();
  if (AnalyticsController* a = g ? g->GetAnalyticsController() : nullptr) {
    a->UserSignedUp();
    a->CreateUser(userName, email, phoneNumber);
  }
  if (DatabaseController* d = g ? g->GetDatabaseController() : nullptr) d->CreateUser(userName, email, phoneNumber);
  panels::FadeOut(0.4f);
  CloseAndDeactivate();
}

void RegistrationPanel::CloseAndDeactivate() {
  panels::SetPopUpActive(false);
  panels::CloseWith(this, UISAnimation, [](RegistrationPanel& p) {
    panels::SetPopUpActive(false);
    p.DisableItem();
  });
}

void RegistrationPanel::OnAuthStateChanged() {
  eng::PhoneAuth& auth = eng::services().auth();
  const std::optional<eng::AuthUser>& now = auth.current_user();
  std::optional<eng::AuthUser>& last = userByAuth[auth.app_name()];
  const bool same = now.has_value() == last.has_value() && (!now || now->user_id == last->user_id);
  if (same) return;
  if (!now && last) eng::log_info("Signed out " + last->user_id);
  if (now) eng::log_info("AuthStateChanged Signed in " + now->user_id);
  last = now;
}

void RegistrationPanel::OnTokenChanged() {
  eng::PhoneAuth& auth = eng::services().auth();
  if (!auth.current_user()) return;
  // The token is neither logged, nor shown, nor kept.
  auth.user_token(this, false, [](std::optional<std::string>) {});
}

void RegistrationPanel::OnResendClicked() {
  Show(reSendCode, false);
  Show(feedbackMessage, false);
  if (eng::Text* t = phoneNumberField.get()) t->set_text({});
  invoke("ShowResendAgain", 60.0f);
  if (!HMS && DatabaseController::IsAcceptedPhoneNumber(phoneNumber)) Verify(resendToken_);
}

void RegistrationPanel::ShowResendAgain() {
  if (object()->active_in_hierarchy()) Show(reSendCode, true);
}

void RegistrationPanel::Close() {
  panels::FadeOut(0.4f);
  UI::OnSkipRegisteration();
  CloseAndDeactivate();
}

void RegistrationPanel::HandlePhoneField() {
  eng::InputField* f = PhoneNum.get();
  if (!f || !f->is_focused()) return;
  ArabicText* at = AT.get();
  if (at) at->arabic = false;
  if (f->text().find("صحيح") != std::string::npos) {
    f->set_text({});
    if (at) at->FixText(DefaultColor);
  }
  if (at)
    if (eng::Text* d = at->fakeDisplay.get()) {
      d->font_size = 54;
      d->color = DefaultColor;
    }
  if (eng::Text* own = f->text_component.get()) own->color = eng::Color{0, 0, 0, 0};
  f->select();
  f->pointer_click();
}

void RegistrationPanel::Follow() {
  float y = 0;
  if (Focused(Name)) y = kNameY;
  else if (Focused(PhoneNum)) y = kPhoneY;
  else if (Focused(Email)) y = kEmailY;
  // One follow at a time: a running one toward the same target is kept (a tween restarted every
  // frame would never advance); a new target kills it first.
  if (follow_.alive() && followTarget_ == y) return;
  follow_.kill();
  followTarget_ = y;
  if (transform().local_position().y == y) return;
  follow_ = eng::tweens().move_local_y(transform(), y, 0.4f);
}

void RegistrationPanel::update() {
  HandlePhoneField();
  Follow();
}
