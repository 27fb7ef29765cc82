// The database record of a registered parent.
#pragma once

#include <string>

class User {
 public:
  std::string deviceId;
  std::string name;
  std::string email;
  std::string phoneNumber;

  User() = default;
  User(std::string deviceId_, std::string name_, std::string email_, std::string phoneNumber_)
      : deviceId(std::move(deviceId_)), name(std::move(name_)), email(std::move(email_)), phoneNumber(std::move(phoneNumber_)) {}

  // {"deviceId":…,"name":…,"email":…,"phoneNumber":…} in that order, no white space, every string
  // escaped by the JSON writer (text that is not UTF-8 is written with replacement characters).
  std::string ToJson() const;
};
