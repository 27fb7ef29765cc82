// Writes a registered parent's record to the realtime database at "Users"/<phone number>. The
// write is started and not awaited; the database service logs its completion or failure.
// `HMS` turns the controller off entirely.
//
// The phone number becomes a path segment, so it is checked again here (a plus sign and twelve
// digits, as the sign-up panel accepts); any other text is refused and nothing is written.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "framework/User.h"

class DatabaseController : public eng::Component {
  ENG_COMPONENT(DatabaseController, eng::Component)
 public:
  bool HMS = false;
  bool databaseInitialized = false;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  // The address comes from the services setup, so preparing access only marks it prepared.
  void InitAccessToDatabase();
  void CreateUser(const std::string& name, const std::string& email, const std::string& phoneNumber);
  void WriteNewUser(const User& user);

  // "+" and exactly twelve ASCII digits.
  static bool IsAcceptedPhoneNumber(const std::string& phoneNumber);

  static void reflect(eng::ClassBuilder<DatabaseController>& b) {
    b.method("InitAccessToDatabase", &DatabaseController::InitAccessToDatabase);
  }
};
