// The sign-up panel and the record upload, with the recording phone auth and database.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/services/rest_database.h"
#include "engine/services/services.h"
#include "engine/store/kv_store.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui_module.h"
#include "framework/AnalyticsController.h"
#include "framework/DatabaseController.h"
#include "framework/GlobalManager.h"
#include "framework/PermanentPrefsController.h"
#include "framework/panels/RegistrationPanel.h"
#include "framework/ui/FadedBG.h"
#include "game/game_registry.h"
#include "support/loopback_http.h"
#include "support/screen_box.h"
#include "support/test_app.h"

using namespace eng;
using UI = PermanentPrefsController::UserInfo;

namespace {

// In the accepted form, a plus and twelve digits. Tests use the same constant for the number
// typed, the number signed in and the expected key of the record, which have to agree.
constexpr const char* kNumber = "+966512345678";

// Opens the sign-up panel through the manager, as the game does, and gives it half a second to
// come up. The tests then queue the answers of the phone auth, fill in the form, and read the
// results from the panel, the prefs, the log and the service record.
struct SignUp {
  TestApp t;
  GlobalManager* g = nullptr;
  RegistrationPanel* p = nullptr;
  explicit SignUp(bool hms = false, int w = 1920, int h = 1080)
      : t({.screen_w = w, .screen_h = h, .types = {register_game_types}}) {
    EXPECT_TRUE(t.load("SplashScreen").ok);
    g = GlobalManager::Instance();
    // Set before the panel is opened; the HMS test then expects to find the flag on the panel as
    // well.
    if (hms) g->GetAnalyticsController()->HMS = true;
    t.step(2);
    g->OnCreateAccountClicked();
    p = g->GetRegistrationPanelReference();
    EXPECT_TRUE(p);
    t.run_seconds(0.5);
  }
  // Answers are scripted here before the press that asks for them. One script_verify call serves
  // one request, so two calls in a row answer the first request and the resend.
  RecordingPhoneAuth& auth() { return *services().recording_auth(); }
  // Only the number varies. The fixed N and E come back in the user properties and in the JSON
  // expected of the record.
  void Fill(const std::string& phone) {
    p->Name.get()->set_text("N");
    p->Email.get()->set_text("E");
    p->PhoneNum.get()->set_text(phone);
  }
  // Enters the code and calls the panel's handler directly. The two frames after it let the
  // sign-in answer come through before the test looks.
  void Code(const std::string& code) {
    p->codeField.get()->set_text(code);
    p->OnCodeRecieved();
    t.step(2);
  }
  // Reads the object's own flag and not its parents', so something on a hidden page still counts
  // as shown. Checks that need real visibility use active_in_hierarchy instead.
  bool Shown(const Handle<Text>& h) { return h.get()->object()->active_self(); }
  bool Shown(const Handle<Button>& h) { return h.get()->object()->active_self(); }
  // Returns copies in the order of the calls, so a list taken earlier does not grow when further
  // calls are recorded. Take it again after the step that should add one.
  std::vector<ServiceCall> Calls(const std::string& service, const std::string& call) {
    std::vector<ServiceCall> out;
    for (const ServiceCall& c : services().record().calls(service))
      if (c.call == call) out.push_back(c);
    return out;
  }
  // The number is a parameter because the panel compares it with the one entered; passing a
  // different one makes a completed sign-in that must still be turned down.
  static SignInResult Completed(std::string phone) {
    SignInResult r;
    r.status = SignInStatus::Completed;
    r.user.user_id = "U1";
    r.user.phone_number = std::move(phone);
    return r;
  }
};

}  // namespace

TEST(SignUp, OnlyAPlusAndTwelveDigitsReachTheCodePage) {
  struct Row {
    const char* phone;
    bool accepted;
  } rows[] = {{kNumber, true}, {"+96651234567", false}, {"+96651234567a", false}, {"+96651234/678", false},
              {"9665123456780", false},
              // Arabic-Indic, mixed and full-width digits are read as ASCII; the ASCII number goes on.
              {"+٩٦٦٥١٢٣٤٥٦٧٨", true},
              {"+96651234567٨", true},
              {"＋９６６５１２３４５６７８", true},
              {"+٩٦٦٥١٢٣٤٥٦٧", false}};
  // A new SignUp for each row, so neither the error nor the recorded calls of one number carry
  // over to the next.
  for (const Row& row : rows) {
    SignUp s;
    s.Fill(row.phone);
    s.p->Select();
    s.t.run_seconds(0.5);
    const auto verifies = s.Calls("auth", "verify_phone_number");
    Text* error = s.p->phoneError.get();
    ASSERT_TRUE(error);
    if (row.accepted) {
      ASSERT_EQ(verifies.size(), 1u) << row.phone;
      // The number goes out in ASCII digits whichever script it was typed in. The last argument is
      // null because no resend token has been received yet; the resend test finds its token in
      // that place.
      EXPECT_EQ(verifies[0].args.dump(), R"(["+966512345678",60000,null])");
      EXPECT_FALSE(s.p->registerPopUpHolder.get()->active_self());
      EXPECT_TRUE(s.p->codePopUpHolder.get()->active_self());
      // The code page comes to rest at a scale of 0.9, not 1, and the half second above has to
      // cover its opening.
      EXPECT_FLOAT_EQ(s.p->codePopUpHolder.get()->transform().local_scale().x, 0.9f);
      EXPECT_EQ(s.p->phoneNumberField.get()->text, kNumber);
      EXPECT_FALSE(error->object()->active_in_hierarchy());
      continue;
    }
    EXPECT_TRUE(verifies.empty()) << row.phone;
    EXPECT_TRUE(s.p->registerPopUpHolder.get()->active_self());
    // The digits stay; beside the field, the error with the expected form: a plus sign and twelve.
    EXPECT_EQ(s.p->PhoneNum.get()->text(), row.phone);
    EXPECT_TRUE(error->object()->active_in_hierarchy()) << row.phone;
    EXPECT_NE(error->text.find("+"), std::string::npos) << error->text;
    // Twelve is looked for in Arabic-Indic digits, so a message with an ASCII 12 would not pass.
    EXPECT_NE(error->text.find("١٢"), std::string::npos) << error->text;
    // Looking at the refused number keeps the error; its first edit takes it away.
    s.p->PhoneNum.get()->select();
    s.t.step(2);
    EXPECT_EQ(s.p->PhoneNum.get()->text(), row.phone);
    EXPECT_TRUE(error->object()->active_in_hierarchy());
    // The edit goes through the keyboard and not through set_text, so it needs the focus given by
    // select() above. The key is held for one frame and then released, each followed by a frame so
    // that the input is seen.
    s.t.key("backspace", true);
    s.t.step(1);
    s.t.key("backspace", false);
    s.t.step(1);
    EXPECT_FALSE(error->object()->active_in_hierarchy()) << row.phone;
  }
}

// Follows the whole path once: the code-sent answer stores the id together with its number, the
// code signs in with that id, and the completed sign-in registers the user, reports to analytics
// and writes the record.
TEST(SignUp, CodeSentThenTheRightCodeRegistersAndWritesTheRecord) {
  SignUp s;
  // Both answers have to be queued before the presses that use them. The token is given here too,
  // though only a resend would send it back.
  s.auth().script_verify({VerifyAnswer::code_sent("V1", ResendToken{7})});
  s.auth().script_sign_in(SignUp::Completed(kNumber));
  s.Fill(kNumber);
  s.p->Select();
  s.t.step(2);
  EXPECT_EQ(UI::GetPhoneVerificationId(), "V1");
  EXPECT_EQ(UI::GetPhoneVerificationNumber(), kNumber);
  EXPECT_EQ(s.t.log().count("Phone Auth, code sent"), 1);
  s.Code("123456");
  ASSERT_EQ(s.Calls("auth", "sign_in").size(), 1u);
  EXPECT_EQ(s.auth().credentials_seen().back().verification_id, "V1");
  EXPECT_EQ(s.t.log().count("Sign-in completed"), 1);
  EXPECT_TRUE(UI::IsUserRegistered());
  EXPECT_EQ(s.Calls("analytics", "log_sign_up").size(), 1u);
  const auto props = s.Calls("analytics", "set_user_property");
  // The properties of the sign-up are the last four, and earlier ones may come before them, so
  // they are indexed from the end. With six recorded, the name is at 2 and the number at 4. The
  // assertion comes first because size() is unsigned and size() - 4 would wrap on a shorter list.
  ASSERT_GE(props.size(), 4u);
  EXPECT_EQ(props[props.size() - 4].args.dump(), R"(["Name","N"])");
  EXPECT_EQ(props[props.size() - 2].args.dump(), R"(["Phone_number","+966512345678"])");
  const auto writes = s.Calls("database", "set_raw_json");
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].args[0], "Users/+966512345678");
  // Compared as text, so the order of the keys and the lack of spaces are part of what is
  // expected. The device id is taken from the running service because it is not fixed by the test.
  EXPECT_EQ(writes[0].args[1],
            std::string(R"({"deviceId":")") + services().device().device_id() +
                R"(","name":"N","email":"E","phoneNumber":"+966512345678"})");
  // The flag is already down while the panel is still closing; the object is switched off within
  // the next half second.
  EXPECT_FALSE(s.g->popUpActiveInScreen);
  s.t.run_seconds(0.5);
  EXPECT_FALSE(s.p->object()->active_self());
}

// Whatever goes wrong, the panel must end in the same state: message and resend button shown,
// nobody registered, nothing written, and the panel still open for another try.
TEST(SignUp, FailuresShowTheFeedbackAndResend) {
  struct Row {
    const char* name;
    std::function<void(SignUp&)> script;
    const char* code;
    const char* log;
  };
  // Two errors, one with a code and one without. The expected log line is that of the first, which
  // puts the code in front of the message.
  SignInResult faulted;
  faulted.status = SignInStatus::Faulted;
  faulted.errors = {{"InvalidCode", "bad code"}, {"", "plain"}};
  // A null code means the row ends before a code is entered, since the verification itself has
  // failed. A null log means no log line is checked, as for the short code.
  const Row rows[] = {
      {"failed verification", [](SignUp& s) { s.auth().script_verify({VerifyAnswer::failed("service unavailable")}); },
       nullptr, "Phone Auth, verification failed: service unavailable"},
      {"short code", [](SignUp& s) { s.auth().script_verify({VerifyAnswer::code_sent("V1")}); }, "12345", nullptr},
      {"cancelled", [](SignUp& s) {
         s.auth().script_verify({VerifyAnswer::code_sent("V1")});
         // A default-built result is what a cancelled sign-in looks like.
         s.auth().script_sign_in(SignInResult{});
       }, "123456", "Sign-in canceled."},
      {"faulted", [&](SignUp& s) {
         s.auth().script_verify({VerifyAnswer::code_sent("V1")});
         s.auth().script_sign_in(faulted);
       }, "123456", "AuthError.InvalidCode: bad code"},
      {"other number signed in", [](SignUp& s) {
         s.auth().script_verify({VerifyAnswer::code_sent("V1")});
         // The sign-in itself succeeds, but for another number than the one entered, so it must
         // not register the user.
         s.auth().script_sign_in(SignUp::Completed("+966599999999"));
       }, "123456", "Phone Auth, signed-in number differs from the number entered"},
  };
  for (const Row& row : rows) {
    SignUp s;
    row.script(s);
    s.Fill(kNumber);
    s.p->Select();
    s.t.step(2);
    if (row.code) s.Code(row.code);
    EXPECT_TRUE(s.Shown(s.p->feedbackMessage)) << row.name;
    EXPECT_TRUE(s.Shown(s.p->reSendCode)) << row.name;
    if (row.log) {
      EXPECT_EQ(s.t.log().count(row.log), 1) << row.name;
    }
    EXPECT_FALSE(UI::IsUserRegistered()) << row.name;
    EXPECT_TRUE(s.Calls("database", "set_raw_json").empty()) << row.name;
    EXPECT_TRUE(s.p->object()->active_self()) << row.name;
  }
}

// An id left in the prefs may be used when no new one arrives, but only if it was stored for the
// number now entered. The text Null and an empty id both count as no id, even with the right
// number beside them.
TEST(SignUp, AStoredIdIsUsedOnlyForItsOwnNumber) {
  struct Row {
    const char* stored_id;
    const char* stored_for;
    bool sent;
  } rows[] = {{"OLD", kNumber, true}, {"OLD", "+966500000000", false}, {"Null", kNumber, false}, {"", kNumber, false}};
  for (const Row& row : rows) {
    SignUp s;
    // Stored after the panel has opened and before Select, so the id in the prefs at the time the
    // code is entered is this one.
    UI::SetPhoneVerificationId(row.stored_id);
    UI::SetPhoneVerificationNumber(row.stored_for);
    s.Fill(kNumber);
    s.p->Select();  // the code-sent answer never comes
    s.t.step(2);
    s.Code("123456");
    const auto sign_ins = s.Calls("auth", "sign_in");
    // An assertion on the count covers both outcomes: one sign-in with the stored id, or none and
    // then the log line and the message below.
    ASSERT_EQ(sign_ins.size(), row.sent ? 1u : 0u) << row.stored_for;
    if (row.sent) continue;
    EXPECT_EQ(s.t.log().count("Phone Auth, no verification id for this number"), 1);
    EXPECT_TRUE(s.Shown(s.p->feedbackMessage));
  }
}

// Covers two ways the resend button returns: the time-out answer brings it back early, and without
// an answer the cool-down does so after 60 seconds.
TEST(SignUp, ResendAsksAgainWithTheTokenAndShowsItselfAfterTheCoolDown) {
  SignUp s;
  // The first answer belongs to Select and the second to the first resend. The second resend
  // further down finds no answer left, so nothing but the cool-down can show the button again.
  s.auth().script_verify({VerifyAnswer::code_sent("V1", ResendToken{7})});
  s.auth().script_verify({VerifyAnswer::timed_out("V1")});
  s.Fill(kNumber);
  s.p->Select();
  s.t.step(2);
  s.p->OnResendClicked();
  // Checked without a frame in between: the button, the message and the shown number have to be
  // cleared by the click itself.
  EXPECT_FALSE(s.Shown(s.p->reSendCode));
  EXPECT_FALSE(s.Shown(s.p->feedbackMessage));
  EXPECT_EQ(s.p->phoneNumberField.get()->text, "");
  const auto verifies = s.Calls("auth", "verify_phone_number");
  ASSERT_EQ(verifies.size(), 2u);
  // The 7 is the token that came with the first code-sent answer, in the place where the first
  // request had null.
  EXPECT_EQ(verifies[1].args.dump(), R"(["+966512345678",60000,7])");
  s.t.step(2);
  EXPECT_EQ(s.t.log().count("Phone Auth, auto-verification timed out"), 1);
  EXPECT_TRUE(s.Shown(s.p->reSendCode));  // the time-out shows it
  s.p->OnResendClicked();
  // After 59 s the button must still be hidden and after 60.1 s it must be back, which pins the
  // cool-down to about a minute.
  s.t.run_seconds(59);
  EXPECT_FALSE(s.Shown(s.p->reSendCode));
  s.t.run_seconds(1.1);
  EXPECT_TRUE(s.Shown(s.p->reSendCode));
}

// With HMS set the pages still follow one another, but neither the number nor the code leads to an
// auth call, and closing afterwards writes no record.
TEST(SignUp, HmsMakesNoAuthCallAndCloseCountsASkip) {
  SignUp s(true);
  EXPECT_TRUE(s.p->HMS);
  s.Fill(kNumber);
  s.p->Select();
  s.t.run_seconds(0.5);
  EXPECT_TRUE(s.p->codePopUpHolder.get()->active_self());
  s.Code("123456");
  EXPECT_TRUE(services().record().calls("auth").empty());
  // The counter lives in the prefs, so the test compares with its value just before the close
  // instead of expecting a fixed number.
  const int skips = UI::SkippedRegistrationCounter();
  s.p->Close();
  EXPECT_EQ(UI::SkippedRegistrationCounter(), skips + 1);
  EXPECT_FALSE(s.g->popUpActiveInScreen);
  s.t.run_seconds(0.5);
  EXPECT_FALSE(s.p->object()->active_self());
  EXPECT_TRUE(services().record().calls("database").empty());
}

TEST(SignUp, TheEditedFieldAndTheCloseButtonStayOnTheScreen) {
  // At 4:3, 16:9 and 21:9, with no keyboard and with one covering 45% of the screen: the edited
  // field stands above the keyboard's band, the close button inside the screen, each within it.
  struct Screen {
    int w, h;
  } screens[] = {{1024, 768}, {1920, 1080}, {2560, 1080}};
  for (const Screen sc : screens)
    for (float keyboard : {0.0f, 0.45f}) {
      SignUp s(false, sc.w, sc.h);
      // The height is given in pixels: 0.45 on a screen 1080 high is 486.
      Input::get().set_keyboard_height(keyboard * sc.h);
      // Taken before any field is selected, because the panel moves to follow the edited field and
      // has to come back to this height.
      const float rest = s.p->transform().local_position().y;
      for (const Handle<InputField>* f : {&s.p->Name, &s.p->PhoneNum, &s.p->Email}) {
        const std::string what = std::to_string(sc.w) + "x" + std::to_string(sc.h) + " keyboard " +
                                 std::to_string(keyboard) + " " + f->get()->object()->name();
        f->get()->select();
        s.t.run_seconds(1.0);
        Vec2 q[4];
        ASSERT_TRUE(screen_corners(*f->get()->object(), q));
        // Corners 0 and 2 lie opposite each other, so their smaller and larger y are the lower and
        // upper edges. The y axis points up from the bottom of the screen, which is why the
        // keyboard's height is the lower bound.
        EXPECT_GE(std::min(q[0].y, q[2].y), keyboard * sc.h) << what;
        EXPECT_LE(std::max(q[0].y, q[2].y), sc.h) << what;
        ASSERT_TRUE(screen_corners(*s.p->closeButton.get()->object(), q));
        EXPECT_GE(std::min(q[0].y, q[2].y), keyboard * sc.h) << what;
        EXPECT_LE(std::max(q[0].y, q[2].y), sc.h) << what;
        EXPECT_GE(std::min(q[0].x, q[2].x), 0) << what;
        EXPECT_LE(std::max(q[0].x, q[2].x), sc.w) << what;
        // kill_target ends the panel's tween as well as counting it, so it has to stand after the
        // position checks. A count of 2 would mean that selecting the next field started a follow
        // without ending the one before.
        EXPECT_LE(tweens().kill_target(&s.p->transform()), 1) << what;  // one follow at a time
        s.t.step(1);
        // Without a keyboard nothing needs to move.
        if (keyboard == 0) {
          EXPECT_NEAR(s.p->transform().local_position().y, rest, 1.0f) << what;
        }
      }
      // With no field selected the panel must go back to its resting height, also when the
      // keyboard had pushed it away.
      set_selected_element(nullptr);
      s.t.run_seconds(1.0);
      EXPECT_NEAR(s.p->transform().local_position().y, rest, 1.0f);
    }
}

namespace {

using Box = support::ScreenBox;
using support::screen_box;
using support::under;

// Looked up by name below the HUD object; the test asserts each one, so a renamed button fails
// there and is not passed over.
const char* const kHudButtons[] = {"NextButton", "BackButton", "HomeButton", "InfoButton", "NextIslandButton",
                                   "PrevIslandButton"};

// Accepts a null parent and answers null, so lookups can be nested and checked once at the end.
Object* Child(Object* o, const char* name) {
  Transform* t = o ? o->transform().find_child(name) : nullptr;
  return t ? t->object() : nullptr;
}

Object* CloseMark(SignUp& s) { return Child(s.p->closeButton.get()->object(), "CloseMark"); }

}  // namespace

TEST(SignUp, TheCloseMarkBesideTheWordIsAsLargeAsTheHudsButtons) {
  // 4:3, 16:9 and 21:9: the panel and the HUD scale alike, so the sizes compare on the screen.
  struct Screen {
    int w, h;
  } screens[] = {{1440, 1080}, {1920, 1080}, {2520, 1080}};
  for (const Screen sc : screens) {
    // The panel is opened anew for each size, because the screen's size is fixed when the app is
    // built.
    SignUp s(false, sc.w, sc.h);
    const std::string at = std::to_string(sc.w) + "x" + std::to_string(sc.h);
    Object* mark_obj = CloseMark(s);
    ASSERT_TRUE(mark_obj) << at;
    const Box button = screen_box(*s.p->closeButton.get()->object());
    const Box mark = screen_box(*mark_obj);
    Text* word = s.p->closeButton.get()->object()->get_component_in_children<Text>(true);
    ASSERT_TRUE(word);
    const Box label = screen_box(*word->object());
    Object* hud = Child(s.g->object(), "HUD");
    ASSERT_TRUE(hud);
    for (const char* name : kHudButtons) {
      Object* b = Child(hud, name);
      ASSERT_TRUE(b) << name;
      const Box h = screen_box(*b);
      // The shorter side is the measure: for a button of 120 by 100 the mark has to reach 100 both
      // ways, less the half pixel allowed for rounding.
      const float side = std::min(h.w(), h.h());
      // The tap area is each HUD button's and more; the mark alone is as large as the buttons' side.
      EXPECT_GE(button.w(), h.w()) << at << " " << name;
      EXPECT_GE(button.h(), h.h()) << at << " " << name;
      EXPECT_GE(mark.w() + 0.5f, side) << at << " " << name;
      EXPECT_GE(mark.h() + 0.5f, side) << at << " " << name;
    }
    // The mark at the panel's outer side, the word beside it, both on the button and on the screen.
    EXPECT_GE(mark.x0 + 0.5f, label.x1) << at;
    // Level with each other: the centres may differ by a pixel at most.
    EXPECT_NEAR(mark.centre().y, label.centre().y, 1.0f) << at;
    for (const Box& b : {mark, label}) {
      EXPECT_TRUE(b.x0 >= button.x0 - 0.5f && b.x1 <= button.x1 + 0.5f && b.y0 >= button.y0 - 0.5f &&
                  b.y1 <= button.y1 + 0.5f)
          << at;
    }
    EXPECT_TRUE(button.x0 >= 0 && button.x1 <= sc.w && button.y0 >= 0 && button.y1 <= sc.h) << at;
    // The mark takes its own taps: a press on it is the button's.
    EXPECT_TRUE(under(ui_raycast(mark.centre()), s.p->closeButton.get()->object())) << at;
  }
}

// Taps the mark, the word and the dimmed background in turn, first asking the raycast who would
// take the press and then sending a real one. The first two must close the panel and count a skip;
// the third must change nothing.
TEST(SignUp, ATapOnTheMarkClosesAsTheWordDoesAndTheDimmedBackgroundTakesNone) {
  struct Row {
    const char* where;
    bool closes;
  } rows[] = {{"mark", true}, {"word", true}, {"dimmed background", false}};
  for (const Row& r : rows) {
    SignUp s;
    s.t.run_seconds(0.5);  // the dim has faded in and blocks
    FadedBG* dim = s.g->GetFadedBG();
    ASSERT_TRUE(dim);
    Object* button = s.p->closeButton.get()->object();
    const std::string where = r.where;
    // The point for the background is the corner of the screen, which the panel does not cover.
    const Vec2 at = where == "mark"   ? screen_box(*CloseMark(s)).centre()
                    : where == "word" ? screen_box(*button->get_component_in_children<Text>(true)->object()).centre()
                                      : Vec2{6, 6};
    Object* hit = ui_raycast(at);
    EXPECT_TRUE(under(hit, r.closes ? button : dim->object())) << where << ": " << (hit ? hit->path() : "nothing");
    const int skips = UI::SkippedRegistrationCounter();
    s.t.pointer_down(at);
    s.t.step(2);
    s.t.pointer_up();
    s.t.step(1);
    // The count and the flag change with the release itself, so one frame is enough. The panel's
    // closing and the fade take longer and are checked after the full second below.
    EXPECT_EQ(UI::SkippedRegistrationCounter(), skips + (r.closes ? 1 : 0)) << where;
    EXPECT_EQ(s.g->popUpActiveInScreen, !r.closes) << where;
    s.t.run_seconds(1.0);
    EXPECT_EQ(s.p->object()->active_self(), !r.closes) << where;
    // The dim fades back to 0 when the panel closes and otherwise stays at its full value.
    EXPECT_NEAR(dim->fadedbackground.get()->color.a, r.closes ? 0.0f : dim->fadeInEndValue, 1e-3f) << where;
    // Closed, the dim lets taps through again; open, it still takes them.
    EXPECT_EQ(dim->fadedbackground.get()->raycast_target, !r.closes) << where;
  }
}

// Three rounds of closing and reopening make four openings in all. If an opening added its
// handlers without the old ones being removed, the one change of user below would be logged up to
// four times.
TEST(SignUp, ReopeningNeverStacksTheAuthHandlers) {
  SignUp s;
  for (int i = 0; i < 3; ++i) {
    s.p->Close();
    s.t.run_seconds(0.5);
    s.g->OnCreateAccountClicked();
    s.t.run_seconds(0.5);
  }
  s.auth().script_user_change(AuthUser{.user_id = "U9"});
  s.t.step(2);
  EXPECT_EQ(s.t.log().count("AuthStateChanged Signed in U9"), 1);
  // An empty user means signed out. The answer carries no id, so the U9 in the log line has to be
  // remembered from the sign-in before.
  s.auth().script_user_change(std::nullopt);
  s.t.step(2);
  EXPECT_EQ(s.t.log().count("Signed out U9"), 1);
}

TEST(RecordUpload, RefusesUncheckedNumbersAndWritesEscapedJson) {
  SignUp s;
  DatabaseController* d = s.g->GetDatabaseController();
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->databaseInitialized);
  // The number becomes the last part of the path the record is written to, so one digit too few, a
  // slash, a dot or an empty text each has to be refused before a call is made.
  for (const char* bad : {"+96651234567", "+966512345/78", "../../x", "+96651234567.", ""}) {
    d->WriteNewUser(User("D", "N", "E", bad));
  }
  EXPECT_EQ(s.t.log().count("Phone number refused; nothing written"), 5);
  EXPECT_TRUE(s.Calls("database", "set_raw_json").empty());
  d->WriteNewUser(User("D", "a \"quoted\"\\ name", "e@x", kNumber));
  // The same number a second time is not refused; it makes a second write to the same path.
  d->WriteNewUser(User("D", "later", "e@x", kNumber));
  const auto writes = s.Calls("database", "set_raw_json");
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].args[1], R"({"deviceId":"D","name":"a \"quoted\"\\ name","email":"e@x","phoneNumber":"+966512345678"})");
  // Two separate reasons not to write: first the database is not ready, which is logged, then HMS
  // is set while the database is ready. The count of writes stays at 2 through both.
  d->databaseInitialized = false;
  d->CreateUser("N", "E", kNumber);
  EXPECT_EQ(s.t.log().count("Database is not initialized"), 1);
  d->HMS = true;
  d->databaseInitialized = true;
  d->CreateUser("N", "E", kNumber);
  EXPECT_EQ(s.Calls("database", "set_raw_json").size(), 2u);
}

namespace {

// A sign-up that completes, its record going to the REST database at `url` with the token `auth`.
void SignUpOverRest(SignUp& s, const std::string& url, const std::string& auth) {
  RestOptions o;
  o.auth = auth;
  o.connect_timeout_ms = 1000;
  o.request_timeout_ms = 2000;
  // Put in place after the panel is already open, so the controller has to ask the services for
  // the database when it writes and must not keep the one from the start.
  services().set_database(std::make_unique<RestDatabase>(services().main_thread(), &services().record(), url, o));
  s.auth().script_verify({VerifyAnswer::code_sent("V1")});
  s.auth().script_sign_in(SignUp::Completed(kNumber));
  s.Fill(kNumber);
  s.p->Select();
  s.t.step(2);
  s.Code("123456");
  // The write runs away from the main thread, so the test waits for it in real time and not on the
  // headless clock. Ten seconds are more than the connect and request limits together, 1 and 2
  // seconds. The cast to a reference throws if another database is installed.
  ASSERT_TRUE(dynamic_cast<RestDatabase&>(services().database()).wait_idle(std::chrono::seconds(10)));
  s.t.step(2);  // the completion is logged through the main-thread queue
}

// Searches the log and the arguments of the recorded service calls. The arguments are searched as
// JSON text, where quotes and backslashes are escaped, so a text with such characters could be
// missed; the callers pass plain ones.
bool Leaks(SignUp& s, const std::string& secret) {
  for (const std::string& line : s.t.log().texts())
    if (line.find(secret) != std::string::npos) return true;
  for (const ServiceCall& c : services().record().calls())
    if (c.args.dump().find(secret) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(RecordUpload, ACompletedSignUpPutsOneRecordOverRest) {
  for (const std::string auth : {"", "t0k/en"}) {
    // Declared before s and therefore destroyed after it, so the server outlasts the app that
    // sends to it.
    test::LoopbackHttpServer server;
    ASSERT_TRUE(server.ok());
    SignUp s;
    SignUpOverRest(s, server.url(), auth);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "PUT");
    // The plus sign of the number and the slash of the token are percent-encoded, as %2B and %2F.
    // Without a token there is no query at all, not an empty one.
    EXPECT_EQ(requests[0].target, std::string("/Users/%2B966512345678.json") + (auth.empty() ? "" : "?auth=t0k%2Fen"));
    EXPECT_EQ(requests[0].headers.at("content-type"), "application/json");
    EXPECT_EQ(requests[0].body, std::string(R"({"deviceId":")") + services().device().device_id() +
                                    R"(","name":"N","email":"E","phoneNumber":"+966512345678"})");
    EXPECT_EQ(s.t.log().count("Database write completed"), 1);
    EXPECT_FALSE(Leaks(s, "127.0.0.1"));
    if (!auth.empty()) {
      // Only the part of the token before its slash is searched for, because it reads the same in
      // the raw and in the percent-encoded form.
      EXPECT_FALSE(Leaks(s, "t0k"));
    }
  }
}

TEST(RecordUpload, AFailedWriteIsLoggedAndTheRegistrationStays) {
  SignUp s;
  // Nothing listens on a closed port, so the connection fails and the sign-up has to finish
  // without its record.
  SignUpOverRest(s, "http://127.0.0.1:" + std::to_string(test::LoopbackHttpServer::closed_port()), "secret");
  bool failed = false;
  // Only the start of the line is compared, since the rest is the reason given by the transport
  // and can differ between platforms.
  for (const std::string& line : s.t.log().texts()) failed = failed || line.rfind("Database write failed: ", 0) == 0;
  EXPECT_TRUE(failed);
  // Registration does not depend on the upload: the user stays registered although the record was
  // not written.
  EXPECT_TRUE(UI::IsUserRegistered());
  EXPECT_FALSE(Leaks(s, "secret"));
}
