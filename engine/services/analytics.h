// Analytics: named events with string, float and integer parameters (in the order given), the
// predefined app-open, sign-up and login events, the current screen (name, class), the user id and
// user properties. Calls are fire-and-forget: nothing is answered.
//
// Backends (chosen at start):
// - LocalAnalytics appends one JSON line per call to "<data dir>/analytics.log" (our choice); with
//   no data directory it writes nothing. Collection is on until switched off (our choice); while
//   off, calls skip the file but not the trace.
// - RecordingAnalytics records every call with its arguments for tests.
// Both emit each call to the trace (kind "service", service "analytics"). The recorded args:
//   log_event:          [name, [{"name":..,"type":"string"|"float"|"int","value":..}, ...]]
//   set_current_screen: [screen_name, screen_class]
//   set_user_id:        [id]
//   set_user_property:  [name, value]
//   set_collection_enabled: [bool]; log_app_open / log_sign_up / log_login: []
// Main thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class ServiceRecord;

struct AnalyticsParam {
  enum class Type { String, Float, Int };
  AnalyticsParam(std::string n, std::string v) : name(std::move(n)), type(Type::String), text(std::move(v)) {}
  AnalyticsParam(std::string n, const char* v) : name(std::move(n)), type(Type::String), text(v ? v : "") {}
  AnalyticsParam(std::string n, float v) : name(std::move(n)), type(Type::Float), number(v) {}
  AnalyticsParam(std::string n, double v) : name(std::move(n)), type(Type::Float), number(static_cast<float>(v)) {}
  AnalyticsParam(std::string n, int v) : name(std::move(n)), type(Type::Int), integer(v) {}
  AnalyticsParam(std::string n, int64_t v) : name(std::move(n)), type(Type::Int), integer(v) {}

  std::string name;
  Type type;
  std::string text;
  float number = 0.0f;
  int64_t integer = 0;
};

const char* analytics_type_name(AnalyticsParam::Type t);

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void set_collection_enabled(bool on) = 0;
  virtual void log_event(const std::string& name, const std::vector<AnalyticsParam>& params = {}) = 0;
  virtual void log_app_open() = 0;
  virtual void log_sign_up() = 0;
  virtual void log_login() = 0;
  virtual void set_current_screen(const std::string& screen_name, const std::string& screen_class) = 0;
  virtual void set_user_id(const std::string& id) = 0;
  virtual void set_user_property(const std::string& name, const std::string& value) = 0;
};

// Both backends share the argument form; they differ in where a call goes.
class BasicAnalytics : public Analytics {
 public:
  explicit BasicAnalytics(ServiceRecord* record) : record_(record) {}
  void set_collection_enabled(bool on) override;
  void log_event(const std::string& name, const std::vector<AnalyticsParam>& params = {}) override;
  void log_app_open() override;
  void log_sign_up() override;
  void log_login() override;
  void set_current_screen(const std::string& screen_name, const std::string& screen_class) override;
  void set_user_id(const std::string& id) override;
  void set_user_property(const std::string& name, const std::string& value) override;
  bool collection_enabled() const { return enabled_; }

 protected:
  virtual void deliver(const char* call, const nlohmann::ordered_json& args) = 0;
  bool enabled_ = true;

 private:
  void call(const char* name, nlohmann::ordered_json args);
  ServiceRecord* record_;
};

class LocalAnalytics : public BasicAnalytics {
 public:
  static constexpr const char* kFile = "analytics.log";
  explicit LocalAnalytics(std::string data_dir);
  ~LocalAnalytics() override;
  // Closes the file (it reopens on the next call).
  void flush();

 protected:
  void deliver(const char* call, const nlohmann::ordered_json& args) override;

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
};

// Records every call, whether collection is on or not (tests check the switch through the record).
class RecordingAnalytics : public BasicAnalytics {
 public:
  explicit RecordingAnalytics(ServiceRecord& record) : BasicAnalytics(&record) {}

 protected:
  void deliver(const char*, const nlohmann::ordered_json&) override {}
};

}  // namespace eng
