// The record of service calls: what the recording backends (and the device services) keep for
// tests, and the trace line every backend emits for each call.
//
// - A call is (service, call, args); args is a JSON array of the call's arguments in order.
// - Every backend, local or recording, emits each call to the trace as kind "service" with
//   fields service, call, args. Secrets never reach the record, the trace or the log: the SMS code
//   and the verification id are written as "***" and user tokens are not written at all.
// - The record is safe to read from any thread.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

struct ServiceCall {
  std::string service;  // "analytics", "remote_config", "auth", "database"
  std::string call;
  nlohmann::ordered_json args = nlohmann::ordered_json::array();
};

class ServiceRecord {
 public:
  void add(ServiceCall c);
  // Every call, or those of one service, in call order.
  std::vector<ServiceCall> calls(std::string_view service = {}) const;
  // The call names of one service (or all), in order: the shortest way to check an order.
  std::vector<std::string> names(std::string_view service = {}) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<ServiceCall> calls_;
};

// Emits the trace line of a service call and, with a record, records it. Main thread only
// (the trace is written by the main thread).
void note_service_call(ServiceRecord* record, const char* service, const char* call,
                       nlohmann::ordered_json args = nlohmann::ordered_json::array());

}  // namespace eng
