// The realtime JSON database: references to child paths from the root, and a raw JSON value
// written at a path, not awaited.
//
// Rules:
// - root().child("Users").child(phone).set_raw_json(json). A write returns at once; its completion
//   (success or the error) is logged on the main thread through the main-thread queue:
//   "Database write completed" (info) or "Database write failed: <detail>" (warning), with the path
//   as the log context. Nothing else ever sees the result.
// - Path segments are checked before anything is sent or written: a segment may not be empty,
//   longer than 768 bytes, contain "/", ".", "#", "$", "[", "]" or an ASCII control character.
//   A refused path logs "Database path refused; nothing sent" (error) and nothing happens; so does
//   a write at the root (our choice). A value that is not valid JSON logs "Database value is not
//   valid JSON; nothing sent" (error).
// - Each segment is percent-encoded (RFC 3986 unreserved characters kept) where it becomes part of
//   an address or a file name.
// - A reference stays usable while its database lives (the whole run for services().database()).
//
// Backends:
// - LocalDatabase (our choice): writes the JSON to "<data dir>/database/<seg>/<seg>.json" (encoded
//   segments), replacing any earlier file atomically; the completion is logged in the next drain.
// - RecordingDatabase records each write (args [path, json]) and logs it as completed, or as failed
//   with a scripted detail.
// - RestDatabase (rest_database.h): HTTP PUT <url>/<path>.json, off the main thread.
// Each write is emitted to the trace (service "database", call "set_raw_json").
// Main thread only (the REST backend's worker never touches game state).
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class MainThreadQueue;
class ServiceRecord;
class RealtimeDatabase;

// True when `segment` may be one step of a database path (see the rules).
bool valid_path_segment(std::string_view segment);
std::string percent_encode(std::string_view segment);

class DatabaseRef {
 public:
  DatabaseRef child(std::string_view segment) const;
  const std::vector<std::string>& path() const { return path_; }
  // The segments joined with "/", as written (the log context of a write).
  std::string path_text() const;
  void set_raw_json(const std::string& json) const;

 private:
  friend class RealtimeDatabase;
  DatabaseRef(RealtimeDatabase* db, std::vector<std::string> path) : db_(db), path_(std::move(path)) {}
  RealtimeDatabase* db_;
  std::vector<std::string> path_;
};

class RealtimeDatabase {
 public:
  RealtimeDatabase(MainThreadQueue& queue, ServiceRecord* record) : queue_(queue), record_(record) {}
  virtual ~RealtimeDatabase() = default;
  DatabaseRef root() { return DatabaseRef(this, {}); }
  void set_raw_json(const std::vector<std::string>& path, const std::string& json);
  // Stops background work (the REST backend); later writes are logged as failed.
  virtual void shutdown() {}
  // "local", "record" or "rest".
  virtual const char* kind() const = 0;

 protected:
  // Called with a checked path: `encoded` is the percent-encoded segments joined with "/".
  virtual void do_set(const std::string& path_text, const std::string& encoded, const std::string& json) = 0;
  // Logs the completion in the next drain; safe from any thread.
  static void post_completion(MainThreadQueue& queue, std::string path_text, bool ok, std::string detail);
  MainThreadQueue& queue_;
  ServiceRecord* record_;
};

class LocalDatabase : public RealtimeDatabase {
 public:
  LocalDatabase(MainThreadQueue& queue, std::string data_dir);
  const char* kind() const override { return "local"; }
  // The file a path is written to ("" without a data directory).
  std::string file_for(const std::string& encoded) const;

 protected:
  void do_set(const std::string& path_text, const std::string& encoded, const std::string& json) override;

 private:
  std::string dir_;
};

class RecordingDatabase : public RealtimeDatabase {
 public:
  RecordingDatabase(MainThreadQueue& queue, ServiceRecord& record) : RealtimeDatabase(queue, &record) {}
  const char* kind() const override { return "record"; }
  // The next write fails with this detail.
  void script_failure(std::string detail) { failures_.push_back(std::move(detail)); }

 protected:
  void do_set(const std::string& path_text, const std::string& encoded, const std::string& json) override;

 private:
  std::deque<std::string> failures_;
};

}  // namespace eng
