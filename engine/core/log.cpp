/*
 * Passes log records to the registered sinks, after dropping those below the minimum level and
 * masking credentials in addresses. One mutex guards the sink list and the keys already logged; it
 * stays held while the sinks write, so records reach them one at a time.
 */
#include "engine/core/log.h"

#include <algorithm>

#include "engine/core/url.h"

namespace eng {

const char* log_level_name(LogLevel l) {
  switch (l) {
    case LogLevel::debug: return "debug";
    case LogLevel::info: return "info";
    case LogLevel::warning: return "warning";
    case LogLevel::error: return "error";
  }
  return "info";
}

bool parse_log_level(std::string_view s, LogLevel& out) {
  // Compares against log_level_name(), so both directions share one set of names. The match is
  // exact, and out is left alone when nothing matches.
  for (LogLevel l : {LogLevel::debug, LogLevel::info, LogLevel::warning, LogLevel::error}) {
    if (s == log_level_name(l)) { out = l; return true; }
  }
  return false;
}

bool CaptureSink::contains(std::string_view text) const { return count(text) > 0; }

// Counts records whose whole text equals the argument; a partial match does not count.
int CaptureSink::count(std::string_view text) const {
  return static_cast<int>(std::count_if(records.begin(), records.end(),
                                        [&](const LogRecord& r) { return r.text == text; }));
}

std::vector<std::string> CaptureSink::texts() const {
  std::vector<std::string> out;
  for (const auto& r : records) out.push_back(r.text);
  return out;
}

void Log::add_sink(std::shared_ptr<LogSink> s) {
  std::lock_guard lock(mutex_);
  sinks_.push_back(std::move(s));
}

void Log::remove_sink(const std::shared_ptr<LogSink>& s) {
  std::lock_guard lock(mutex_);
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), s), sinks_.end());
}

void Log::clear_sinks() {
  std::lock_guard lock(mutex_);
  sinks_.clear();
}

void Log::write(LogLevel level, std::string text, std::string context) {
  if (level < min_level_) return;
  // An address with credentials never reaches a sink.
  if (text.find("://") != std::string::npos) text = mask_url_credentials(text);
  if (context.find("://") != std::string::npos) context = mask_url_credentials(context);
  std::lock_guard lock(mutex_);
  const LogRecord r{level, std::move(text), std::move(context)};
  for (auto& s : sinks_) s->write(r);
}

void Log::write_once(const std::string& key, LogLevel level, std::string text, std::string context) {
  {
    // The lock covers only the key check and ends before write(), which locks the same mutex
    // itself.
    std::lock_guard lock(mutex_);
    // The key is stored before the level is checked, so a record dropped for its level still uses
    // up its key.
    if (!once_.insert(key).second) return;
  }
  write(level, std::move(text), std::move(context));
}

void Log::flush() {
  std::lock_guard lock(mutex_);
  for (auto& s : sinks_) s->flush();
}

Log& log() {
  static Log l;
  return l;
}

}  // namespace eng
