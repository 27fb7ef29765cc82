// The persistent key-value store: integers, floats and strings under string keys, on SQLite.
//
// Rules:
// - One table kv(key TEXT PRIMARY KEY, kind INTEGER, i INTEGER, f REAL, s TEXT). Keys and values are
//   always bound as statement parameters, never written into SQL text.
// - A write is committed before set_* or remove() returns, without waiting for the disk: the file
//   is in WAL mode with synchronous=NORMAL, so a commit is a write into the operating system's
//   cache and survives a kill of the process at any moment. A background thread checkpoints the
//   log into the file, with its syncs, about once a second after writes; the calling thread never
//   syncs (nor checkpoints) until close(). A power cut may lose the writes committed since the last
//   checkpoint (about the last second) but leaves the file consistent.
// - A write that cannot be committed (the file is locked by another process, read-only or not
//   open; the disk is full; any other failure) is kept in memory. Kept writes stay in their order;
//   a later write of the same key replaces the kept one. Reads see kept writes before the file.
//   They are retried every retry interval (from poll(), called once a frame, or from the next
//   write), all in one transaction, and when that commits they are on disk in their order.
// - Opening first looks at what is at the path. A directory, a symbolic link that does not lead to
//   a regular file, a FIFO or socket, a database with another schema (a table other than kv, or kv
//   with other columns) and a file that is not a valid database (or fails SQLite's quick check)
//   are not a store of ours: they are moved aside, never deleted, and a fresh store is created at
//   the path. A file that is locked, read-only or not readable, a device, a missing directory, or
//   anything that cannot be moved aside is left as it is; the store keeps the run's writes in
//   memory and retries the file. Each open failure is logged once with its reason.
// - A failure is logged once when it starts (open or write) and its recovery once when the kept
//   writes are committed.
// - Trace (kind "store"): a write is traced after it committed, {"op": "set", "key", "type",
//   "value"} or {"op": "delete", "key"}. A write that could not be committed is traced at once as
//   "op": "set-failed" or "delete-failed" with the same fields and "reason"; its "set" or "delete"
//   line follows when a retry commits it. A value written with set_secret_string is traced as "***"
//   (it is stored as it stands).
// - A read never writes: an absent key stays absent after any number of reads.
// - Floats go through sqlite3_bind_double as REAL, so a float reads back bit-identical.
// - Ints are 32-bit.
//
// Our choice:
// - Reading a key written with another type returns the default (an int key read as a string,
//   a float key read as an int, ...).
// - A float row also keeps the float's 32-bit pattern in column i. SQLite stores a whole-number
//   REAL as an integer and NaN as NULL, which would turn -0.0 into 0.0 and lose NaN; for f = 0 or
//   NULL the pattern decides, every other value reads from f.
// - What is moved aside is renamed "<path>.corrupt-<YYYYMMDD-HHMMSS>" when it is a damaged database
//   and "<path>.foreign-<YYYYMMDD-HHMMSS>" otherwise (a symbolic link is moved, not its target),
//   with any journal next to it; the error names both paths. A device is never moved.
// - The retry interval is 3 s of real time, never game time (the steady clock unless the options
//   give one; the store module gives the app's real clock); the first open waits up to 2 s for
//   another process's lock, a retry and a write never wait.
// - A kept write replaced by a later write of the same key is never committed, so it gets a
//   failed line and no "set" line.
// - While no file is open, reads see this run's writes only: what the file holds is unknown until
//   it opens.
// - close() makes one last attempt at the kept writes; what still cannot be written is logged as
//   lost with its count.
// - The path ":memory:" opens a private in-memory store (tests).
//
// Main thread only (an internal lock makes stray calls from other threads safe, not fast).
#pragma once

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace eng {

struct KeyValueStoreOptions {
  double retry_seconds = 3.0;
  int open_wait_ms = 2000;
  // Seconds on a monotonic clock; empty: the steady clock (tests drive their own).
  std::function<double()> clock;
};

class KeyValueStore {
 public:
  static constexpr const char* kMemory = ":memory:";

  // An in-memory store, ready to use.
  KeyValueStore();
  explicit KeyValueStore(const std::string& path, KeyValueStoreOptions options = {});
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // For the next open().
  void set_options(KeyValueStoreOptions options);
  // Closes any open store and opens `path` (see the rules above). Returns false when the file
  // could not be opened for writing: the store then keeps writes in memory and retries.
  bool open(const std::string& path);
  // After close() the store is an empty in-memory store again.
  void close();
  // Retries the file and the kept writes when a retry is due; cheap otherwise. Once a frame.
  void poll();
  // The path that was asked for; in_memory() is true for ":memory:" and while no file is open.
  const std::string& path() const { return path_; }
  bool in_memory() const;
  // Writes not yet committed, and why (empty when nothing is wrong).
  size_t kept() const;
  std::string problem() const;

  int get_int(std::string_view key, int def) const;
  float get_float(std::string_view key, float def) const;
  std::string get_string(std::string_view key, std::string_view def) const;
  bool has(std::string_view key) const;

  void set_int(std::string_view key, int value);
  void set_float(std::string_view key, float value);
  void set_string(std::string_view key, std::string_view value);
  // As set_string; the trace shows "***" for the value (an id or code that must not leak).
  void set_secret_string(std::string_view key, std::string_view value);
  void remove(std::string_view key);

  struct Connection;

 private:
  enum Kind { kDelete = 0, kInt = 1, kFloat = 2, kString = 3 };
  struct Write {
    Kind kind = kDelete;
    std::string key;
    int i = 0;
    float f = 0;
    std::string s;
    bool secret = false;
  };
  bool connect(int wait_ms);
  void write(Write w);
  const Write* find_kept(std::string_view key) const;
  static void trace_write(const Write& w, const char* op_suffix, const std::string* reason);
  bool commit_kept();
  void retry();
  void fail(const std::string& reason, bool opening);
  void shut();
  double now() const;

  mutable std::recursive_mutex mutex_;
  std::unique_ptr<Connection> conn_;
  std::list<Write> kept_;
  std::map<std::string, std::list<Write>::iterator, std::less<>> kept_index_;
  KeyValueStoreOptions options_;
  std::string path_ = kMemory;
  std::string problem_;
  bool failing_ = false;
  double next_retry_ = 0;
};

// The store game code uses. Until one is installed (the store module opens the real one), a
// process-wide in-memory store answers.
KeyValueStore& store();
// Installs `s` (not owned; the caller keeps it alive); nullptr goes back to the in-memory default.
void set_store(KeyValueStore* s);

}  // namespace eng
