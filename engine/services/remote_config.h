// Remote configuration: a fetch with user and app attributes, a fetch-completed event with the
// origin of the answer (server, cache or defaults), and integer lookup with a default.
//
// Rules:
// - fetch_completed() is raised on the main thread, through the main-thread queue, never inside
//   fetch(). Handlers added with an owner are dropped once the owner is destroyed.
// - get_int(key, def) reads the values of the last completed fetch (before any, the defaults);
//   a value that is not a whole 32-bit number reads as `def`.
//
// Backends:
// - LocalRemoteConfig (our choice): every fetch completes in the next frame with the origin of the
//   setting remote_config_origin (defaults, server or cache; Defaults when unset or unknown, the
//   unknown value logged), so a person can see what a server answer does without a server; its
//   values are the defaults from the project settings ("remote_config.<Name>").
// - RecordingRemoteConfig records every fetch and answers with what the test scripted, in the
//   next frame; an unscripted fetch is never answered (our choice: like a fetch that timed out).
// Both emit each call to the trace (service "remote_config"): fetch [user_attrs, app_attrs],
// get_int [key, def].
// Main thread only.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/event.h"

namespace eng {

class MainThreadQueue;
class ServiceRecord;

enum class ConfigOrigin { Server, Cache, Defaults };
const char* config_origin_name(ConfigOrigin o);
// "server", "cache" or "defaults"; anything else is no origin.
std::optional<ConfigOrigin> config_origin_from_name(std::string_view name);

class RemoteConfig {
 public:
  using Values = std::map<std::string, std::string>;
  RemoteConfig(MainThreadQueue& queue, ServiceRecord* record, Values defaults);
  virtual ~RemoteConfig() = default;

  virtual void fetch(const nlohmann::ordered_json& user_attributes = nlohmann::ordered_json::object(),
                     const nlohmann::ordered_json& app_attributes = nlohmann::ordered_json::object()) = 0;
  Event<ConfigOrigin>& fetch_completed() { return completed_; }
  int get_int(const std::string& key, int def);

 protected:
  // Delivers an answer in the next frame: values replace the active ones, then the event.
  void complete_next_frame(ConfigOrigin origin, Values values);
  MainThreadQueue& queue_;
  ServiceRecord* record_;
  Values defaults_;

 private:
  Values active_;
  Event<ConfigOrigin> completed_;
  // Queued answers check it, so a backend replaced mid-run is never called back.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

class LocalRemoteConfig : public RemoteConfig {
 public:
  LocalRemoteConfig(MainThreadQueue& queue, Values defaults, ConfigOrigin origin = ConfigOrigin::Defaults)
      : RemoteConfig(queue, nullptr, std::move(defaults)), origin_(origin) {}
  void fetch(const nlohmann::ordered_json& user_attributes = nlohmann::ordered_json::object(),
             const nlohmann::ordered_json& app_attributes = nlohmann::ordered_json::object()) override;
  ConfigOrigin origin() const { return origin_; }

 private:
  ConfigOrigin origin_;
};

class RecordingRemoteConfig : public RemoteConfig {
 public:
  RecordingRemoteConfig(MainThreadQueue& queue, ServiceRecord& record, Values defaults = {})
      : RemoteConfig(queue, &record, std::move(defaults)) {}
  void fetch(const nlohmann::ordered_json& user_attributes = nlohmann::ordered_json::object(),
             const nlohmann::ordered_json& app_attributes = nlohmann::ordered_json::object()) override;
  // The answer to the next unanswered fetch (answers are used in the order scripted).
  void script_fetch(ConfigOrigin origin, Values values);

 private:
  std::deque<std::pair<ConfigOrigin, Values>> script_;
};

}  // namespace eng
