/*
 * Checks a registration and starts its write, provided that InitAccessToDatabase has run, which
 * on_first_frame sees to.
 */
#include "framework/DatabaseController.h"

#include "engine/core/log.h"
#include "engine/scene/field_binder.h"
#include "engine/services/services.h"

void DatabaseController::describe(eng::FieldBinder& b) { b.field("HMS", HMS); }

void DatabaseController::on_first_frame() {
  if (!HMS && !databaseInitialized) InitAccessToDatabase();
}

void DatabaseController::InitAccessToDatabase() {
  if (HMS) return;
  databaseInitialized = true;
}

bool DatabaseController::IsAcceptedPhoneNumber(const std::string& p) {
  if (p.size() != 13 || p[0] != '+') return false;
  // Comparing with '0' and '9' also refuses a slash, so the number stays one path segment.
  for (size_t i = 1; i < p.size(); ++i)
    if (p[i] < '0' || p[i] > '9') return false;
  return true;
}

void DatabaseController::CreateUser(const std::string& name, const std::string& email, const std::string& phoneNumber) {
  if (HMS) return;
  if (!databaseInitialized) {
    eng::log_info("Database is not initialized");
    return;
  }
  // The record carries the device id, but its place in the database depends on the phone number
  // alone.
  WriteNewUser(User(eng::services().device().device_id(), name, email, phoneNumber));
}

void DatabaseController::WriteNewUser(const User& user) {
  // WriteNewUser can be called directly, so it repeats the checks made in CreateUser before it
  // tests the number.
  if (HMS) return;
  if (!databaseInitialized) {
    eng::log_info("Database is not initialized");
    return;
  }
  if (!IsAcceptedPhoneNumber(user.phoneNumber)) {
    eng::log_error("Phone number refused; nothing written");
    return;
  }
  eng::services().database().root().child("Users").child(user.phoneNumber).set_raw_json(user.ToJson());
}
