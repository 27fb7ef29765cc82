// The log: fixed message texts kept exactly, an optional context (an object path), and sinks.
// Console/file sinks serve the app; the capture sink serves tests. Nothing here throws.
// Credentials in an address ("scheme://user:password@") are masked before any sink sees the text
// or the context (core/url.h).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace eng {

enum class LogLevel { debug = 0, info = 1, warning = 2, error = 3 };
const char* log_level_name(LogLevel l);
bool parse_log_level(std::string_view s, LogLevel& out);

struct LogRecord {
  LogLevel level;
  std::string text;
  std::string context;  // object path, or empty
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(const LogRecord& r) = 0;
  virtual void flush() {}
};

// Keeps every record; tests read it.
class CaptureSink : public LogSink {
 public:
  void write(const LogRecord& r) override { records.push_back(r); }
  bool contains(std::string_view text) const;
  int count(std::string_view text) const;
  std::vector<std::string> texts() const;
  std::vector<LogRecord> records;
};

class Log {
 public:
  void add_sink(std::shared_ptr<LogSink> s);
  void remove_sink(const std::shared_ptr<LogSink>& s);
  void clear_sinks();
  void set_min_level(LogLevel l) { min_level_ = l; }
  LogLevel min_level() const { return min_level_; }
  void write(LogLevel level, std::string text, std::string context = {});
  // Writes only the first time this key is seen in the run ("logged once").
  void write_once(const std::string& key, LogLevel level, std::string text, std::string context = {});
  void reset_once() { once_.clear(); }
  void flush();

 private:
  std::vector<std::shared_ptr<LogSink>> sinks_;
  std::unordered_set<std::string> once_;
  LogLevel min_level_ = LogLevel::debug;
  std::recursive_mutex mutex_;
};

Log& log();

inline void log_debug(std::string text, std::string ctx = {}) { log().write(LogLevel::debug, std::move(text), std::move(ctx)); }
inline void log_info(std::string text, std::string ctx = {}) { log().write(LogLevel::info, std::move(text), std::move(ctx)); }
inline void log_warning(std::string text, std::string ctx = {}) { log().write(LogLevel::warning, std::move(text), std::move(ctx)); }
inline void log_error(std::string text, std::string ctx = {}) { log().write(LogLevel::error, std::move(text), std::move(ctx)); }
inline void log_warning_once(const std::string& key, std::string text, std::string ctx = {}) {
  log().write_once(key, LogLevel::warning, std::move(text), std::move(ctx));
}

}  // namespace eng
