/*
 * Notes each phone sign-in request, hands it to the backend's do_ method and brings answers back
 * through the main-thread queue. The public calls turn the owner pointer into a handle, which the
 * queue checks before it runs an answer. Backends reply through answer or deliver_verify; the
 * recording one takes its replies from scripts queued beforehand and changes the current user
 * inside a queued answer too.
 */
#include "engine/services/phone_auth.h"

#include "engine/services/main_thread.h"
#include "engine/services/service_record.h"

namespace eng {

using J = nlohmann::ordered_json;

const char* sign_in_status_name(SignInStatus s) {
  switch (s) {
    case SignInStatus::Cancelled: return "cancelled";
    case SignInStatus::Faulted: return "faulted";
    case SignInStatus::Completed: return "completed";
  }
  return "cancelled";
}

void PhoneAuth::verify_phone_number(const Trackable* owner, const std::string& phone, uint32_t timeout_ms,
                                    std::optional<ResendToken> resend, VerifyHandlers handlers) {
  // Both branches are wrapped in J because the conditional needs one type: token 7 is noted as 7,
  // no token as null. The time-out and resend token go to the note only, not to do_verify.
  note_service_call(record_, "auth", "verify_phone_number",
                    J::array({phone, timeout_ms, resend ? J(resend->value) : J(nullptr)}));
  do_verify(Handle<Trackable>(owner), phone, std::move(handlers));
}

void PhoneAuth::sign_in(const Trackable* owner, const PhoneCredential& credential,
                        std::function<void(const SignInResult&)> done) {
  note_service_call(record_, "auth", "sign_in", J::array({"***", "***"}));
  do_sign_in(Handle<Trackable>(owner), credential, std::move(done));
}

void PhoneAuth::user_token(const Trackable* owner, bool force_refresh,
                           std::function<void(std::optional<std::string>)> done) {
  note_service_call(record_, "auth", "user_token", J::array({force_refresh}));
  do_user_token(Handle<Trackable>(owner), std::move(done));
}

void PhoneAuth::answer(Handle<Trackable> owner, std::function<void()> fn) {
  // life_ is the only strong reference, so the weak one expires with this object. Queued answers
  // may capture this; without the check they would use a destroyed backend.
  auto guarded = [life = std::weak_ptr<int>(life_), fn = std::move(fn)] {
    if (!life.expired()) fn();
  };
  // A null owner means "no owner": the answer always runs.
  if (owner.is_null()) queue_.post_next_frame(std::move(guarded));
  else queue_.post_next_frame(owner, std::move(guarded));
}

void PhoneAuth::deliver_verify(Handle<Trackable> owner, std::vector<VerifyAnswer> answers, VerifyHandlers h) {
  // All answers share one queue item, so they run in one drain in list order. An answer whose
  // handler is not set is skipped.
  answer(owner, [answers = std::move(answers), h = std::move(h)] {
    for (const VerifyAnswer& a : answers) {
      switch (a.kind) {
        case VerifyAnswer::Kind::Completed: if (h.completed) h.completed(a.credential); break;
        case VerifyAnswer::Kind::Failed: if (h.failed) h.failed(a.text); break;
        case VerifyAnswer::Kind::CodeSent: if (h.code_sent) h.code_sent(a.text, a.token); break;
        case VerifyAnswer::Kind::TimedOut: if (h.auto_retrieval_timed_out) h.auto_retrieval_timed_out(a.text); break;
      }
    }
  });
}

void PhoneAuth::change_user(std::optional<AuthUser> user) {
  // Set before the events, so handlers that read current_user see the new user. No value means
  // signed out; the events are raised even if the user is the same as before.
  user_ = std::move(user);
  state_changed_.raise();
  token_changed_.raise();
}

// ---- local ----

void LocalPhoneAuth::do_verify(Handle<Trackable> owner, const std::string&, VerifyHandlers handlers) {
  // The failure is queued like a real answer, so the handler never runs inside the caller's own
  // call.
  deliver_verify(owner, {VerifyAnswer::failed("service unavailable")}, std::move(handlers));
}

void LocalPhoneAuth::do_sign_in(Handle<Trackable> owner, const PhoneCredential&,
                                std::function<void(const SignInResult&)> done) {
  answer(owner, [done = std::move(done)] {
    SignInResult r;
    r.status = SignInStatus::Faulted;
    r.errors.push_back(AuthError{"ServiceUnavailable", "service unavailable"});
    if (done) done(r);
  });
}

void LocalPhoneAuth::do_user_token(Handle<Trackable> owner, std::function<void(std::optional<std::string>)> done) {
  answer(owner, [done = std::move(done)] {
    if (done) done(std::nullopt);
  });
}

// ---- recording ----

void RecordingPhoneAuth::do_verify(Handle<Trackable> owner, const std::string&, VerifyHandlers handlers) {
  // Without a script the handlers are dropped here. Otherwise the script is taken at call time, so
  // scripts pair with calls in order.
  if (verify_script_.empty()) return;
  std::vector<VerifyAnswer> answers = std::move(verify_script_.front());
  verify_script_.pop_front();
  deliver_verify(owner, std::move(answers), std::move(handlers));
}

void RecordingPhoneAuth::do_sign_in(Handle<Trackable> owner, const PhoneCredential& credential,
                                    std::function<void(const SignInResult&)> done) {
  // Kept before the script check, so calls that get no answer are seen too.
  credentials_.push_back(credential);
  if (sign_in_script_.empty()) return;
  SignInResult r = std::move(sign_in_script_.front());
  sign_in_script_.pop_front();
  // Status and user are copied out before r moves into the first answer. The user change is queued
  // second, so done runs while current_user is still the earlier one.
  const bool completed = r.status == SignInStatus::Completed;
  AuthUser user = r.user;
  answer(owner, [r = std::move(r), done = std::move(done)] {
    if (done) done(r);
  });
  // The service's own state changes even when the asking owner is gone.
  if (completed) answer({}, [this, user = std::move(user)] { change_user(user); });
}

void RecordingPhoneAuth::do_user_token(Handle<Trackable> owner, std::function<void(std::optional<std::string>)> done) {
  if (token_script_.empty()) return;
  std::string token = std::move(token_script_.front());
  token_script_.pop_front();
  answer(owner, [this, token = std::move(token), done = std::move(done)] {
    if (!done) return;
    // The user is checked when the answer runs, not when asked: a completed sign-in followed by a
    // token request in the same frame yields the token. The scripted token is used up even if
    // nobody is signed in.
    if (user_) done(token);
    else done(std::nullopt);
  });
}

void RecordingPhoneAuth::script_user_change(std::optional<AuthUser> user) {
  // The null owner ties the change to this backend's lifetime only.
  answer({}, [this, user = std::move(user)] { change_user(user); });
}

}  // namespace eng
