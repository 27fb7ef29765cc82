// The persistent key-value store: integers, floats and strings under string keys, on SQLite.
//
// Rules:
// - One table kv(key TEXT PRIMARY KEY, kind INTEGER, i INTEGER, f REAL, s TEXT). Keys and values are
//   always bound as statement parameters, never written into SQL text.
// - Every write is its own autocommit transaction with synchronous=FULL: once set_* or remove()
//   returns, the value is on disk. Nothing is cached in memory and there is no flush call.
// - A read never writes: an absent key stays absent after any number of reads.
// - Floats go through sqlite3_bind_double as REAL, so a float reads back bit-identical.
// - Ints are 32-bit.
// - Every write and delete is emitted to the trace as kind "store".
//
// Our choice:
// - Reading a key written with another type returns the default (an int key read as a string,
//   a float key read as an int, ...).
// - A float row also keeps the float's 32-bit pattern in column i. SQLite stores a whole-number
//   REAL as an integer and NaN as NULL, which would turn -0.0 into 0.0 and lose NaN; for f = 0 or
//   NULL the pattern decides, every other value reads from f.
// - A path that cannot be opened logs an error and the store runs in memory for the run.
// - A file that is not a valid database (or fails SQLite's quick check) is moved aside as
//   "<path>.corrupt-<YYYYMMDD-HHMMSS>" (with any journal next to it), never deleted; the error names
//   both paths and a fresh store is created at the original path.
// - A write that fails (disk full, read-only file) is logged once per run and skipped.
// - The path ":memory:" opens a private in-memory store (tests).
//
// Main thread only (an internal lock makes stray calls from other threads safe, not fast).
#pragma once

#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class KeyValueStore {
 public:
  static constexpr const char* kMemory = ":memory:";

  // An in-memory store, ready to use.
  KeyValueStore();
  explicit KeyValueStore(const std::string& path);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Closes any open store and opens `path` (see the rules above). Returns false when the store
  // fell back to memory for a path that was not ":memory:".
  bool open(const std::string& path);
  // After close() the store is an empty in-memory store again.
  void close();
  // The path that was asked for; in_memory() is true for ":memory:" and for the fallback.
  const std::string& path() const { return path_; }
  bool in_memory() const { return in_memory_; }

  int get_int(std::string_view key, int def) const;
  float get_float(std::string_view key, float def) const;
  std::string get_string(std::string_view key, std::string_view def) const;
  bool has(std::string_view key) const;

  void set_int(std::string_view key, int value);
  void set_float(std::string_view key, float value);
  void set_string(std::string_view key, std::string_view value);
  void remove(std::string_view key);

 private:
  enum Kind { kInt = 1, kFloat = 2, kString = 3 };
  bool open_file(const std::string& path, bool& corrupt);
  void open_memory();
  bool prepare();
  void finalize();
  void write_failed(std::string_view key);
  // Moves `path` (and journals next to it) aside; returns the new name or "" on failure.
  static std::string move_aside(const std::string& path);

  mutable std::recursive_mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* del_ = nullptr;
  std::string path_ = kMemory;
  bool in_memory_ = true;
};

// The store game code uses. Until one is installed (the store module opens the real one), a
// process-wide in-memory store answers.
KeyValueStore& store();
// Installs `s` (not owned; the caller keeps it alive); nullptr goes back to the in-memory default.
void set_store(KeyValueStore* s);

}  // namespace eng
