/*
 * Takes a parent through two pages, the details and then the SMS code, and ends in one sign-in
 * handler. Select checks the number and starts Verify, whose answers either sign in at once or
 * store a verification id, which OnCodeRecieved joins with the typed code. Both ways meet in
 * OnSignInResult, where the registration is recorded only after every refusal has returned.
 * Failures come back to the code page through ShowRetry. Apart from that, update and late_update
 * move the panel and its close button to suit the keyboard. With HMS set, no phone verification
 * runs here.
 */
#include "framework/panels/RegistrationPanel.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/text/arabic_shaper.h"
#include "engine/ui/canvas.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/services/services.h"
#include "framework/AnalyticsController.h"
#include "framework/DatabaseController.h"
#include "framework/PermanentPrefsController.h"
#include "framework/panels/PanelSupport.h"
#include "framework/screens/FrameworkHost.h"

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
bool Focused(const eng::Handle<eng::InputField>& f) {
  return f.get() && f.get()->is_focused() && f.get()->object()->active_in_hierarchy();
}

// An element's rectangle on the screen, in pixels with y up: lowest and highest y.
std::optional<std::pair<float, float>> ScreenSpanY(eng::Object& o) {
  eng::Vec2 q[4];
  if (!eng::screen_corners(o, q)) return std::nullopt;
  float lo = q[0].y, hi = q[0].y;
  for (const eng::Vec2& p : q) {
    lo = std::min(lo, p.y);
    hi = std::max(hi, p.y);
  }
  return std::pair{lo, hi};
}

// Screen pixels one unit of `t`'s local y moves it up (0 when it is not on a canvas).
float PixelsPerLocalY(eng::Transform& t) {
  eng::Canvas* c = eng::canvas_of(*t.object());
  eng::Transform* parent = t.parent();
  if (!c || !parent) return 0;
  const eng::Vec3 lp = t.local_position();
  // Projecting two points one local unit apart takes in the scale of the parents and the canvas:
  // if they land at 300 and 301.5, the answer is 1.5.
  const eng::Vec2 a = c->world_to_screen(parent->transform_point(lp));
  const eng::Vec2 b = c->world_to_screen(parent->transform_point({lp.x, lp.y + 1, lp.z}));
  return b.y - a.y;
}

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
  b.field("phoneError", phoneError);
  b.field("closeButton", closeButton);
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
  if (AnalyticsController* a = FrameworkHost().GetAnalyticsController()) HMS = HMS || a->HMS;
  // Read here because HandlePhoneField later turns this colour transparent, and DefaultColor must
  // hold the visible one.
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
  // Killed first: a shrink still running from Select would go on scaling the first page to 0 and
  // then deactivate it after this reset.
  shrink_.kill();
  SetScale(codePopUpHolder, 0);
  // A page at scale 0 still has its rectangle for taps: the hidden code page is made inactive too.
  if (eng::Object* o = codePopUpHolder.get()) o->set_active(false);
  if (eng::Object* o = registerPopUpHolder.get()) o->set_active(true);
  SetScale(registerPopUpHolder, 0.9f);
  Show(feedbackMessage, false);
  Show(reSendCode, false);
  Show(phoneError, false);
  if (eng::Text* t = phoneNumberField.get()) t->set_text({});
}

void RegistrationPanel::Select() {
  ArabicText* at = AT.get();
  if (at) at->arabic = true;
  eng::InputField* phone = PhoneNum.get();
  if (!phone) return;
  // Checked in ASCII form but remembered as typed when refused: HandlePhoneField compares
  // refusedNumber_ with the field's own text to tell when it has been edited.
  const std::string number = eng::ascii_digits(phone->text());
  if (!DatabaseController::IsAcceptedPhoneNumber(number)) {
    // The digits stay; the error and the expected form show beside the field.
    refusedNumber_ = phone->text();
    Show(phoneError, true);
    return;
  }
  Show(phoneError, false);
  // Copied now, so what OnSignInResult records is what was entered at this press, whatever the
  // fields hold by then.
  phoneNumber = number;
  userName = TextOf(Name);
  email = TextOf(Email);
  if (eng::Object* first = registerPopUpHolder.get()) {
    // The first page shrinks for 0.4 s and only then goes inactive, while the code page below
    // shows at once.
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
    // No resend token on a first request; OnResendClicked passes the last one.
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
  // The number is copied for the callback, so the stored id is paired with the number it was
  // requested for even if Select has taken another one meanwhile.
  const std::string number = phoneNumber;
  h.code_sent = [this, number](const std::string& id, eng::ResendToken token) {
    phoneAuthVerificationId = id;
    resendToken_ = token;
    UI::SetPhoneVerificationId(id);
    UI::SetPhoneVerificationNumber(number);
    eng::log_info("Phone Auth, code sent");
  };
  // Only the automatic reading has ended: the id is kept, so a typed code can still go through,
  // and no failure message is shown.
  h.auto_retrieval_timed_out = [this](const std::string&) {
    eng::log_info("Phone Auth, auto-verification timed out");
    Show(reSendCode, true);
  };
  eng::services().auth().verify_phone_number(this, phoneNumber, phoneAuthTimeoutMs, resend, std::move(h));
}

void RegistrationPanel::OnCodeRecieved() {
  if (HMS) return;
  const std::string code = TextOf(codeField);
  // Any length but 6, an empty field included, asks for a retry without calling the service.
  if (!codeField.get() || codeField.get()->length() != 6) {
    ShowRetry();
    return;
  }
  Show(feedbackMessage, false);
  std::string id = phoneAuthVerificationId;
  // Select empties the id in memory, so until code_sent answers, or after a restart, the stored id
  // serves, provided it belongs to this number.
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
  // An answer without a number is accepted; a different number stops here, before anything is
  // recorded.
  if (!r.user.phone_number.empty() && r.user.phone_number != phoneNumber) {
    eng::log_info("Phone Auth, signed-in number differs from the number entered");
    ShowRetry();
    return;
  }
  // The device record comes first and needs no controller; analytics and the database are each
  // told only if the hub has them.
  UI::RegisterUser();
  IFrameworkHost& hub = FrameworkHost();
  if (AnalyticsController* a = hub.GetAnalyticsController()) {
    a->UserSignedUp();
    a->CreateUser(userName, email, phoneNumber);
  }
  if (DatabaseController* d = hub.GetDatabaseController()) d->CreateUser(userName, email, phoneNumber);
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
  // Same means no user before and none now, or the same id both times. The map lookup creates an
  // empty entry, so a first event with nobody signed in counts as same and logs nothing.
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
  // 60 s equals phoneAuthTimeoutMs, so the button returns about when the new attempt times out; a
  // failure brings it back sooner through ShowRetry.
  invoke("ShowResendAgain", 60.0f);
  if (!HMS && DatabaseController::IsAcceptedPhoneNumber(phoneNumber)) Verify(resendToken_);
}

void RegistrationPanel::ShowResendAgain() {
  // The delayed call may come after the panel was closed.
  if (object()->active_in_hierarchy()) Show(reSendCode, true);
}

void RegistrationPanel::Close() {
  panels::FadeOut(0.4f);
  // A completed sign-in goes straight to CloseAndDeactivate and so never makes this call.
  UI::OnSkipRegisteration();
  CloseAndDeactivate();
}

void RegistrationPanel::HandlePhoneField() {
  eng::InputField* f = PhoneNum.get();
  if (!f || !f->is_focused()) return;
  ArabicText* at = AT.get();
  if (at) at->arabic = false;
  // The error stays while the refused number is being looked at, and goes with its first edit.
  if (f->text() != refusedNumber_) Show(phoneError, false);
  if (at)
    if (eng::Text* d = at->fakeDisplay.get()) {
      d->font_size = 54;
      d->color = DefaultColor;
    }
  // Alpha 0 hides the field's own text without changing it, so Select still reads what was typed.
  if (eng::Text* own = f->text_component.get()) own->color = eng::Color{0, 0, 0, 0};
  f->select();
  f->pointer_click();
}

eng::InputField* RegistrationPanel::EditedField() const {
  for (const auto* f : {&Name, &PhoneNum, &Email, &codeField})
    if (Focused(*f)) return f->get();
  return nullptr;
}

float RegistrationPanel::LiftFor(eng::Object& field) {
  const float k = PixelsPerLocalY(transform());
  const auto span = ScreenSpanY(field);
  if (k <= 0 || !span) return 0;
  // Where the field stands with the panel at rest.
  const float offset = transform().local_position().y * k;
  // The panel's present lift is taken off first. Otherwise a panel raised by 120 pixels would find
  // its field already clear of the keyboard, the target would fall to 0, and the panel would move
  // up and down.
  const float bottom = span->first - offset, top = span->second - offset;
  const float h = static_cast<float>(eng::Screen::height());
  const float margin = kMarginOfScreen * h;
  const float band = eng::Input::get().keyboard_height() + margin;
  // For a screen 1000 high and a keyboard of 400, the margin is 20 and the band 420; a field with
  // its bottom at 300 needs a lift of 120.
  float lift = std::max(0.0f, band - bottom);
  // The cap is the room above the field: with its top at 900 only 80 pixels are left under the
  // upper margin. A field already past that margin gets no lift at all.
  lift = std::min(lift, std::max(0.0f, h - margin - top));
  return lift / k;
}

void RegistrationPanel::Follow() {
  eng::InputField* f = EditedField();
  const float y = f ? LiftFor(*f->object()) : 0.0f;
  // One follow at a time: a running one toward (about) the same target is kept (a tween restarted
  // every frame would never advance); a new target kills it first.
  if (follow_.alive() && std::abs(followTarget_ - y) < 1.0f) return;
  follow_.kill();
  followTarget_ = y;
  // Already in place: without this a finished follow would start a new tween every frame.
  if (std::abs(transform().local_position().y - y) < 1e-3f) return;
  follow_ = eng::tweens().move_local_y(transform(), y, 0.4f);
}

void RegistrationPanel::KeepCloseButtonOnScreen() {
  eng::Button* b = closeButton.get();
  if (!b) return;
  eng::RectTransform rt(*b->object());
  const eng::Vec2 now = rt.anchored_position();
  // Kept from the first call, before the button has been shifted here; later readings would
  // include the shift.
  if (!closeHome_) closeHome_ = now;
  const float k = PixelsPerLocalY(b->transform());
  const auto span = ScreenSpanY(*b->object());
  if (k <= 0 || !span) return;
  // How far its top would stand past the screen's top at its own place.
  const float h = static_cast<float>(eng::Screen::height());
  // The button's own shift is added back, or it would undo itself in the next frame. With k 2, a
  // height of 1000 and the top at 1030, over is 50 and the button goes down 25 units; the next
  // frame reads 980, adds the 50 back and gets 50 again.
  const float over = span->second - (now.y - closeHome_->y) * k - (h - kMarginOfScreen * h);
  const eng::Vec2 want{closeHome_->x, closeHome_->y - std::max(0.0f, over) / k};
  if (std::abs(want.y - now.y) > 1e-3f || std::abs(want.x - now.x) > 1e-3f) rt.set_anchored_position(want);
}

void RegistrationPanel::update() {
  HandlePhoneField();
  Follow();
}

// Worked out after update, in which Follow sets the panel's move.
void RegistrationPanel::late_update() { KeepCloseButtonOnScreen(); }
