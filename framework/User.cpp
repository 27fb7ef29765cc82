/*
 * Builds the JSON through ordered_json because a plain nlohmann::json would sort the keys
 * alphabetically.
 */
#include "framework/User.h"

#include <nlohmann/json.hpp>

std::string User::ToJson() const {
  nlohmann::ordered_json j;
  j["deviceId"] = deviceId;
  j["name"] = name;
  j["email"] = email;
  j["phoneNumber"] = phoneNumber;
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
