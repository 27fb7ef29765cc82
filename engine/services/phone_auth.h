// Phone-number authentication: the default instance (services().auth()), sign-in-state and
// token-changed events, verification of a phone number with four outcomes, a credential from a
// verification id and an SMS code, sign-in with a credential, the current user and its token.
//
// Rules:
// - Every answer (verification outcomes, sign-in result, token, state and token events) reaches
//   game code on the main thread through the main-thread queue, in the frame after the call at the
//   earliest. A handler given with an owner is dropped once the owner is destroyed; event handlers
//   added with an owner likewise (Event).
// - The SMS code, the verification id and tokens never reach the log, the trace or the record: the
//   code and the id are written as "***", a token not at all.
// - Recorded args: verify_phone_number [phone, timeout_ms, resend_token|null]; sign_in
//   ["***", "***"]; user_token [force_refresh]. RecordingPhoneAuth::credentials_seen() keeps
//   what sign_in got, for tests, in memory only.
//
// Backends:
// - LocalPhoneAuth (our choice: the desktop build has no SMS service): verification fails with
//   "service unavailable"; sign-in faults with one service error "ServiceUnavailable" ("service
//   unavailable"); no user is ever signed in; a token request answers with no token.
// - RecordingPhoneAuth records every call and answers with what the test scripted, all answers of
//   one call in the next frame, in the order scripted; an unscripted call is never answered (our
//   choice). A completed sign-in makes its user the current user and raises the state and token
//   events after the result handler.
// Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/handle.h"

namespace eng {

class MainThreadQueue;
class ServiceRecord;

struct AuthUser {
  std::string user_id;
  uint64_t creation_timestamp = 0;     // ms since the Unix epoch
  uint64_t last_sign_in_timestamp = 0;  // ms since the Unix epoch
  std::string user_name;
  std::string provider_id;
  // The verified number in E.164 form; empty when the service does not tell (our choice: the
  // local backend never tells, the recording one gives what the test scripted).
  std::string phone_number;
};

struct AuthError {
  std::string code;  // the service's error-code name; empty when the error is not the service's own
  std::string message;
};

enum class SignInStatus { Cancelled, Faulted, Completed };
const char* sign_in_status_name(SignInStatus s);

struct SignInResult {
  SignInStatus status = SignInStatus::Cancelled;
  std::vector<AuthError> errors;  // Faulted: the inner errors
  AuthUser user;                  // Completed
  bool has_metadata = false;      // creation and last sign-in times are known
  bool has_user_info = false;     // user name and provider id are known
};

struct PhoneCredential {
  std::string verification_id;
  std::string code;
};

struct ResendToken {
  uint64_t value = 0;
};

struct VerifyHandlers {
  std::function<void(const PhoneCredential&)> completed;  // verified automatically
  std::function<void(const std::string& message)> failed;
  std::function<void(const std::string& verification_id, ResendToken)> code_sent;
  std::function<void(const std::string& verification_id)> auto_retrieval_timed_out;
};

// A scripted verification outcome (recording backend).
struct VerifyAnswer {
  enum class Kind { Completed, Failed, CodeSent, TimedOut };
  Kind kind = Kind::CodeSent;
  std::string text;  // the verification id (CodeSent, TimedOut) or the message (Failed)
  PhoneCredential credential;  // Completed
  ResendToken token;           // CodeSent
  static VerifyAnswer code_sent(std::string id, ResendToken t = {}) { return {Kind::CodeSent, std::move(id), {}, t}; }
  static VerifyAnswer failed(std::string msg) { return {Kind::Failed, std::move(msg), {}, {}}; }
  static VerifyAnswer timed_out(std::string id) { return {Kind::TimedOut, std::move(id), {}, {}}; }
  static VerifyAnswer completed(PhoneCredential c) { return {Kind::Completed, {}, std::move(c), {}}; }
};

class PhoneAuth {
 public:
  static constexpr uint32_t kDefaultTimeoutMs = 60000;
  static constexpr const char* kDefaultAppName = "[DEFAULT]";

  PhoneAuth(MainThreadQueue& queue, ServiceRecord* record) : queue_(queue), record_(record) {}
  virtual ~PhoneAuth() = default;

  // The name of the app instance this authentication instance belongs to.
  const std::string& app_name() const { return app_name_; }
  Event<>& state_changed() { return state_changed_; }
  Event<>& token_changed() { return token_changed_; }

  void verify_phone_number(const Trackable* owner, const std::string& phone, uint32_t timeout_ms,
                           std::optional<ResendToken> resend, VerifyHandlers handlers);
  // Pure: no service call.
  static PhoneCredential credential(const std::string& verification_id, const std::string& code) {
    return PhoneCredential{verification_id, code};
  }
  void sign_in(const Trackable* owner, const PhoneCredential& credential,
               std::function<void(const SignInResult&)> done);
  const std::optional<AuthUser>& current_user() const { return user_; }
  // Answers with the current user's token, or none when nobody is signed in.
  void user_token(const Trackable* owner, bool force_refresh, std::function<void(std::optional<std::string>)> done);

 protected:
  virtual void do_verify(Handle<Trackable> owner, const std::string& phone, VerifyHandlers handlers) = 0;
  virtual void do_sign_in(Handle<Trackable> owner, const PhoneCredential& credential,
                          std::function<void(const SignInResult&)> done) = 0;
  virtual void do_user_token(Handle<Trackable> owner, std::function<void(std::optional<std::string>)> done) = 0;

  // Queue helpers: the answer runs next frame unless the owner or this backend is gone.
  void answer(Handle<Trackable> owner, std::function<void()> fn);
  void deliver_verify(Handle<Trackable> owner, std::vector<VerifyAnswer> answers, VerifyHandlers handlers);
  // Sets the current user and raises the state and token events (main thread, inside a drain).
  void change_user(std::optional<AuthUser> user);

  MainThreadQueue& queue_;
  ServiceRecord* record_;
  std::optional<AuthUser> user_;

 private:
  std::string app_name_ = kDefaultAppName;
  Event<> state_changed_;
  Event<> token_changed_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

class LocalPhoneAuth : public PhoneAuth {
 public:
  explicit LocalPhoneAuth(MainThreadQueue& queue) : PhoneAuth(queue, nullptr) {}

 protected:
  void do_verify(Handle<Trackable> owner, const std::string& phone, VerifyHandlers handlers) override;
  void do_sign_in(Handle<Trackable> owner, const PhoneCredential& credential,
                  std::function<void(const SignInResult&)> done) override;
  void do_user_token(Handle<Trackable> owner, std::function<void(std::optional<std::string>)> done) override;
};

class RecordingPhoneAuth : public PhoneAuth {
 public:
  RecordingPhoneAuth(MainThreadQueue& queue, ServiceRecord& record) : PhoneAuth(queue, &record) {}

  // The outcomes of the next verification, delivered in this order.
  void script_verify(std::vector<VerifyAnswer> answers) { verify_script_.push_back(std::move(answers)); }
  void script_sign_in(SignInResult result) { sign_in_script_.push_back(std::move(result)); }
  void script_token(std::string token) { token_script_.push_back(std::move(token)); }
  // A sign-in or sign-out from outside (another device, an expired session): next frame.
  void script_user_change(std::optional<AuthUser> user);
  // The credentials sign_in was called with, in order (the record keeps them masked).
  const std::vector<PhoneCredential>& credentials_seen() const { return credentials_; }

 protected:
  void do_verify(Handle<Trackable> owner, const std::string& phone, VerifyHandlers handlers) override;
  void do_sign_in(Handle<Trackable> owner, const PhoneCredential& credential,
                  std::function<void(const SignInResult&)> done) override;
  void do_user_token(Handle<Trackable> owner, std::function<void(std::optional<std::string>)> done) override;

 private:
  std::deque<std::vector<VerifyAnswer>> verify_script_;
  std::deque<SignInResult> sign_in_script_;
  std::deque<std::string> token_script_;
  std::vector<PhoneCredential> credentials_;
};

}  // namespace eng
