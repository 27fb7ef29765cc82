/*
 * Turns analytics calls into a name plus a JSON array of arguments, notes each one through
 * note_service_call, and hands it to deliver. The logging and setter methods go through call(),
 * which drops delivery while collection is off but still notes the call. LocalAnalytics delivers
 * by appending one JSON line per call to a file under its data directory, opened on first use and
 * closed by flush() or the destructor.
 */
#include "engine/services/analytics.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/services/service_record.h"
#include "engine/store/json_record.h"

namespace eng {

const char* analytics_type_name(AnalyticsParam::Type t) {
  switch (t) {
    case AnalyticsParam::Type::String: return "string";
    case AnalyticsParam::Type::Float: return "float";
    case AnalyticsParam::Type::Int: return "int";
  }
  // Reached only by a value outside the enum, which is then labelled as a string.
  return "string";
}

void BasicAnalytics::call(const char* name, nlohmann::ordered_json args) {
  note_service_call(record_, "analytics", name, args);
  if (enabled_) deliver(name, args);
}

void BasicAnalytics::set_collection_enabled(bool on) {
  enabled_ = on;
  // Switching itself is always delivered so the file shows when collection stopped.
  note_service_call(record_, "analytics", "set_collection_enabled", nlohmann::ordered_json::array({on}));
  // Bypasses call(), which would hold back the switch-off because enabled_ is already false here.
  deliver("set_collection_enabled", nlohmann::ordered_json::array({on}));
}

// Parameters keep their order and duplicates. One Int parameter "level" of 3 gives the args
// ["level_up", [{"name": "level", "type": "int", "value": 3}]] for the event "level_up".
void BasicAnalytics::log_event(const std::string& name, const std::vector<AnalyticsParam>& params) {
  nlohmann::ordered_json ps = nlohmann::ordered_json::array();
  for (const AnalyticsParam& p : params) {
    nlohmann::ordered_json v;
    switch (p.type) {
      case AnalyticsParam::Type::String: v = p.text; break;
      case AnalyticsParam::Type::Float: v = json_float(p.number); break;
      case AnalyticsParam::Type::Int: v = p.integer; break;
    }
    ps.push_back({{"name", p.name}, {"type", analytics_type_name(p.type)}, {"value", v}});
  }
  call("log_event", nlohmann::ordered_json::array({name, ps}));
}

void BasicAnalytics::log_app_open() { call("log_app_open", nlohmann::ordered_json::array()); }
void BasicAnalytics::log_sign_up() { call("log_sign_up", nlohmann::ordered_json::array()); }
void BasicAnalytics::log_login() { call("log_login", nlohmann::ordered_json::array()); }

void BasicAnalytics::set_current_screen(const std::string& screen_name, const std::string& screen_class) {
  call("set_current_screen", nlohmann::ordered_json::array({screen_name, screen_class}));
}

void BasicAnalytics::set_user_id(const std::string& id) { call("set_user_id", nlohmann::ordered_json::array({id})); }

void BasicAnalytics::set_user_property(const std::string& name, const std::string& value) {
  call("set_user_property", nlohmann::ordered_json::array({name, value}));
}

// An empty data_dir leaves path_ empty, and deliver then writes nothing.
LocalAnalytics::LocalAnalytics(std::string data_dir) : BasicAnalytics(nullptr) {
  if (!data_dir.empty()) path_ = (std::filesystem::path(data_dir) / kFile).string();
}

LocalAnalytics::~LocalAnalytics() { flush(); }

// Closes the file rather than just flushing it; a later deliver reopens it in append mode, so
// earlier lines stay.
void LocalAnalytics::flush() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void LocalAnalytics::deliver(const char* call, const nlohmann::ordered_json& args) {
  if (path_.empty()) return;
  // A failed open leaves file_ null, so the next delivered call tries again.
  if (!file_) file_ = std::fopen(path_.c_str(), "a");
  if (!file_) {
    log().write_once("analytics-file", LogLevel::error, "Analytics file could not be opened; events are not kept",
                     path_);
    return;
  }
  const nlohmann::ordered_json line = {{"call", call}, {"args", args}};
  const std::string s = dump_json(line);
  std::fputs(s.c_str(), file_);
  std::fputc('\n', file_);
  // Flushed per line, so lines already written survive a crash of the process.
  std::fflush(file_);
}

}  // namespace eng
