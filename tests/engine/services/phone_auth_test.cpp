#include "engine/services/phone_auth.h"

#include <gtest/gtest.h>

#include "engine/core/trace.h"
#include "service_test_util.h"

using eng::Phase;
using eng::VerifyAnswer;

namespace {

struct Panel : eng::Trackable {
  std::vector<std::string> seen;  // "<frame>:<phase>:<what>"
  test::Frames* frames = nullptr;
  void note(const std::string& what) {
    seen.push_back(std::to_string(frames->frame_number()) + ":" + std::to_string(static_cast<int>(frames->phase)) +
                   ":" + what);
  }
  eng::VerifyHandlers handlers() {
    return {
        [this](const eng::PhoneCredential& c) { note("completed " + c.verification_id); },
        [this](const std::string& m) { note("failed " + m); },
        [this](const std::string& id, eng::ResendToken) { note("code sent " + id); },
        [this](const std::string& id) { note("timed out " + id); },
    };
  }
};

std::string at(int64_t frame, const std::string& what) {
  return std::to_string(frame) + ":" + std::to_string(static_cast<int>(Phase::MainThreadQueue)) + ":" + what;
}

}  // namespace

TEST(PhoneAuth, ScriptedCodeSentReachesTheHandlerInF14OfTheNextFrame) {
  test::Frames frames;
  Panel panel;
  panel.frames = &frames;
  eng::services().recording_auth()->script_verify(
      {VerifyAnswer::code_sent("V1"), VerifyAnswer::timed_out("V1")});
  int64_t asked = 0;
  frames.frame([&] {
    asked = frames.frame_number();
    eng::services().auth().verify_phone_number(&panel, "+966500000000", eng::PhoneAuth::kDefaultTimeoutMs,
                                               std::nullopt, panel.handlers());
  });
  EXPECT_TRUE(panel.seen.empty());  // not in the frame that asked
  frames.frame();
  EXPECT_EQ(panel.seen, (std::vector<std::string>{at(asked + 1, "code sent V1"), at(asked + 1, "timed out V1")}));
  const auto calls = eng::services().record().calls("auth");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args.dump(), R"(["+966500000000",60000,null])");
}

TEST(PhoneAuth, SignInResultsArriveAsScriptedAndCompletedSignsTheUserIn) {
  test::Frames frames;
  auto* rec = eng::services().recording_auth();
  auto& auth = eng::services().auth();
  eng::SignInResult faulted;
  faulted.status = eng::SignInStatus::Faulted;
  faulted.errors = {{"InvalidVerificationCode", "wrong code"}, {"", "not the service's own"}};
  eng::SignInResult completed;
  completed.status = eng::SignInStatus::Completed;
  completed.user = {"uid-1", 1000, 2000, "Ali", "phone"};
  completed.has_metadata = completed.has_user_info = true;
  rec->script_sign_in(faulted);
  rec->script_sign_in(completed);

  std::vector<std::string> seen;
  int state_events = 0;
  auth.state_changed().add([&] {
    ++state_events;
    seen.push_back("state " + (auth.current_user() ? auth.current_user()->user_id : std::string("none")));
  });
  auto on_result = [&](const eng::SignInResult& r) {
    std::string s = eng::sign_in_status_name(r.status);
    for (const auto& e : r.errors) s += " [" + e.code + "|" + e.message + "]";
    if (r.status == eng::SignInStatus::Completed) s += " " + r.user.user_id + " " + r.user.provider_id;
    seen.push_back(s);
  };
  frames.frame([&] { auth.sign_in(nullptr, eng::PhoneAuth::credential("V1", "123456"), on_result); });
  frames.frame([&] { auth.sign_in(nullptr, eng::PhoneAuth::credential("V1", "654321"), on_result); });
  frames.frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"faulted [InvalidVerificationCode|wrong code] [|not the service's own]",
                                            "completed uid-1 phone", "state uid-1"}));
  EXPECT_EQ(state_events, 1);
  ASSERT_EQ(rec->credentials_seen().size(), 2u);
  EXPECT_EQ(rec->credentials_seen()[1].code, "654321");

  std::optional<std::string> token;
  rec->script_token("tok");
  frames.frame([&] { auth.user_token(nullptr, false, [&](std::optional<std::string> t) { token = t; }); });
  frames.frame();
  EXPECT_EQ(token, "tok");
}

TEST(PhoneAuth, AnswersForADestroyedOwnerAreDroppedButTheServiceStateStillChanges) {
  test::Frames frames;
  auto* rec = eng::services().recording_auth();
  eng::SignInResult completed;
  completed.status = eng::SignInStatus::Completed;
  completed.user.user_id = "uid-2";
  rec->script_sign_in(completed);
  rec->script_verify({VerifyAnswer::code_sent("V9")});
  int handler_runs = 0;
  auto panel = std::make_unique<Panel>();
  panel->frames = &frames;
  frames.frame([&] {
    eng::services().auth().sign_in(panel.get(), eng::PhoneAuth::credential("V", "111111"),
                                   [&](const eng::SignInResult&) { ++handler_runs; });
    eng::services().auth().verify_phone_number(panel.get(), "+966500000000", 60000, std::nullopt,
                                               {nullptr, nullptr, [&](const std::string&, eng::ResendToken) {
                                                  ++handler_runs;
                                                }, nullptr});
  });
  panel.reset();
  frames.frame();
  EXPECT_EQ(handler_runs, 0);
  ASSERT_TRUE(eng::services().auth().current_user());
  EXPECT_EQ(eng::services().auth().current_user()->user_id, "uid-2");
}

TEST(PhoneAuth, UnscriptedCallsAreNeverAnswered) {
  test::Frames frames;
  Panel panel;
  panel.frames = &frames;
  bool answered = false;
  frames.frame([&] {
    eng::services().auth().verify_phone_number(&panel, "+966500000000", 60000, std::nullopt, panel.handlers());
    eng::services().auth().sign_in(&panel, eng::PhoneAuth::credential("V", "1"),
                                   [&](const eng::SignInResult&) { answered = true; });
  });
  for (int i = 0; i < 3; ++i) frames.frame();
  EXPECT_TRUE(panel.seen.empty());
  EXPECT_FALSE(answered);
}

TEST(PhoneAuth, LocalBackendFailsVerificationAndSignInNextFrame) {
  eng::ServicesSetup setup;
  setup.backend = "local";
  test::Frames frames(setup);
  Panel panel;
  panel.frames = &frames;
  std::string sign_in;
  std::optional<std::string> token = "unset";
  int64_t asked = 0;
  frames.frame([&] {
    asked = frames.frame_number();
    auto& auth = eng::services().auth();
    auth.verify_phone_number(&panel, "+966500000000", 60000, std::nullopt, panel.handlers());
    auth.sign_in(&panel, eng::PhoneAuth::credential("V", "123456"), [&](const eng::SignInResult& r) {
      sign_in = std::string(eng::sign_in_status_name(r.status)) + " " + r.errors.at(0).code + ": " + r.errors.at(0).message;
    });
    auth.user_token(&panel, false, [&](std::optional<std::string> t) { token = t; });
  });
  EXPECT_TRUE(panel.seen.empty());
  frames.frame();
  EXPECT_EQ(panel.seen, std::vector<std::string>{at(asked + 1, "failed service unavailable")});
  EXPECT_EQ(sign_in, "faulted ServiceUnavailable: service unavailable");
  EXPECT_EQ(token, std::nullopt);
  EXPECT_FALSE(eng::services().auth().current_user());
  EXPECT_EQ(eng::services().auth().app_name(), "[DEFAULT]");
}

TEST(PhoneAuth, TheSmsCodeVerificationIdAndTokensNeverReachTheRecordOrTheTrace) {
  test::TempDir dir;
  test::Frames frames;
  auto* rec = eng::services().recording_auth();
  rec->script_user_change(eng::AuthUser{"uid-3", 0, 0, "", "phone"});
  rec->script_token("secret-token-value");
  ASSERT_TRUE(eng::trace().open(dir.file("trace.jsonl")));
  frames.frame([&] {
    eng::services().auth().sign_in(nullptr, eng::PhoneAuth::credential("verification-id-V1", "987654"), nullptr);
    eng::services().auth().user_token(nullptr, true, [](std::optional<std::string>) {});
  });
  frames.frame();
  eng::trace().close();
  const std::string trace = test::read_file(dir.file("trace.jsonl"));
  EXPECT_NE(trace.find("\"sign_in\""), std::string::npos);
  for (const char* secret : {"987654", "verification-id-V1", "secret-token-value"})
    EXPECT_EQ(trace.find(secret), std::string::npos) << secret;
  const auto calls = eng::services().record().calls("auth");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].args.dump(), R"(["***","***"])");
  EXPECT_EQ(calls[1].args.dump(), "[true]");
  EXPECT_EQ(rec->credentials_seen().back().verification_id, "verification-id-V1");
}
