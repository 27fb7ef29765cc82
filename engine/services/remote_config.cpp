/*
 * Keeps a map of text values that get_int() parses on demand, and replaces the whole map when an
 * answer arrives. Each fetch() traces its call and hands an origin and a map to
 * complete_next_frame(), which posts the swap and the event to the main-thread queue. The local
 * backend answers with its defaults every time, the recording one with the next scripted answer.
 */
#include "engine/services/remote_config.h"

#include <limits>

#include "engine/core/text.h"
#include "engine/services/main_thread.h"
#include "engine/services/service_record.h"

namespace eng {

const char* config_origin_name(ConfigOrigin o) {
  switch (o) {
    case ConfigOrigin::Server: return "server";
    case ConfigOrigin::Cache: return "cache";
    case ConfigOrigin::Defaults: return "defaults";
  }
  return "defaults";
}

std::optional<ConfigOrigin> config_origin_from_name(std::string_view name) {
  for (ConfigOrigin o : {ConfigOrigin::Server, ConfigOrigin::Cache, ConfigOrigin::Defaults})
    if (name == config_origin_name(o)) return o;
  return std::nullopt;
}

RemoteConfig::RemoteConfig(MainThreadQueue& queue, ServiceRecord* record, Values defaults)
    : queue_(queue), record_(record), defaults_(std::move(defaults)), active_(defaults_) {}

int RemoteConfig::get_int(const std::string& key, int def) {
  note_service_call(record_, "remote_config", "get_int", nlohmann::ordered_json::array({key, def}));
  const auto it = active_.find(key);
  if (it == active_.end()) return def;
  const std::optional<int64_t> v = parse_int64(trim(it->second));
  // Parsing in 64 bits first lets "3000000000" be seen as above 2147483647 and refused, instead of
  // being cut down to a wrong int.
  if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return def;
  return static_cast<int>(*v);
}

void RemoteConfig::complete_next_frame(ConfigOrigin origin, Values values) {
  queue_.post_next_frame([this, life = std::weak_ptr<int>(life_), origin, values = std::move(values)]() mutable {
    // Must come before any use of `this`: the weak pointer does not keep life_ alive, so it
    // expires together with the object.
    if (life.expired()) return;
    // Replaced before the event, so a handler calling get_int() sees the new values. Nothing is
    // merged: a key the answer lacks reads as the caller's def, even if defaults_ has it.
    active_ = std::move(values);
    completed_.raise(origin);
  });
}

void LocalRemoteConfig::fetch(const nlohmann::ordered_json& user_attributes,
                              const nlohmann::ordered_json& app_attributes) {
  note_service_call(record_, "remote_config", "fetch", nlohmann::ordered_json::array({user_attributes, app_attributes}));
  complete_next_frame(origin_, defaults_);
}

void RecordingRemoteConfig::fetch(const nlohmann::ordered_json& user_attributes,
                                  const nlohmann::ordered_json& app_attributes) {
  note_service_call(record_, "remote_config", "fetch", nlohmann::ordered_json::array({user_attributes, app_attributes}));
  if (script_.empty()) return;
  auto [origin, values] = std::move(script_.front());
  script_.pop_front();
  complete_next_frame(origin, std::move(values));
}

void RecordingRemoteConfig::script_fetch(ConfigOrigin origin, Values values) {
  script_.emplace_back(origin, std::move(values));
}

}  // namespace eng
