#include "engine/store/kv_store.h"

#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/trace.h"
#include "engine/store/json_record.h"

namespace eng {

namespace {

bool exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool is_corrupt_code(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A null pointer would bind SQL NULL; an empty key or value must bind the empty text.
void bind_text(sqlite3_stmt* st, int index, std::string_view v) {
  sqlite3_bind_text(st, index, v.data() ? v.data() : "", static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

void bind_key(sqlite3_stmt* st, std::string_view key) { bind_text(st, 1, key); }

std::string timestamp_now() {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

}  // namespace

KeyValueStore::KeyValueStore() { open_memory(); }

KeyValueStore::KeyValueStore(const std::string& path) { open(path); }

KeyValueStore::~KeyValueStore() {
  std::lock_guard lock(mutex_);
  finalize();
}

void KeyValueStore::finalize() {
  for (sqlite3_stmt** st : {&get_, &set_, &del_}) {
    if (*st) sqlite3_finalize(*st);
    *st = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool KeyValueStore::prepare() {
  if (!exec(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, kind INTEGER, i INTEGER, f REAL, s TEXT)"))
    return false;
  return sqlite3_prepare_v2(db_, "SELECT kind, i, f, s FROM kv WHERE key = ?1", -1, &get_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv(key, kind, i, f, s) VALUES(?1, ?2, ?3, ?4, ?5)", -1,
                            &set_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &del_, nullptr) == SQLITE_OK;
}

void KeyValueStore::open_memory() {
  finalize();
  in_memory_ = true;
  if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
      !prepare()) {
    // Only possible when SQLite cannot allocate; reads then give defaults and writes are skipped.
    log_error("Store could not create an in-memory database");
    finalize();
  }
}

bool KeyValueStore::open_file(const std::string& path, bool& corrupt) {
  corrupt = false;
  finalize();
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    finalize();
    return false;
  }
  sqlite3_extended_result_codes(db_, 1);
  // A second connection (another process, a test) waits for a writer instead of failing at once.
  sqlite3_busy_timeout(db_, 2000);
  exec(db_, "PRAGMA synchronous=FULL");
  // The first statement that reads the file tells a foreign or damaged file apart.
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
      const unsigned char* txt = sqlite3_column_text(check, 0);
      if (!txt || std::string_view(reinterpret_cast<const char*>(txt)) != "ok") corrupt = true;
      rc = SQLITE_OK;
    }
  }
  if (check) sqlite3_finalize(check);
  if (rc != SQLITE_OK && rc != SQLITE_DONE) corrupt = is_corrupt_code(rc);
  if (corrupt || (rc != SQLITE_OK && rc != SQLITE_DONE) || !prepare()) {
    if (!corrupt && is_corrupt_code(sqlite3_extended_errcode(db_))) corrupt = true;
    finalize();
    return false;
  }
  in_memory_ = false;
  return true;
}

std::string KeyValueStore::move_aside(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string base = path + ".corrupt-" + timestamp_now();
  std::string target = base;
  for (int n = 1; fs::exists(target, ec) || fs::exists(target + "-journal", ec); ++n)
    target = base + "-" + std::to_string(n);
  fs::rename(path, target, ec);
  if (ec) return {};
  // Journals belong to the moved file; left in place they would be replayed into the fresh one.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, target + suffix, ec);
  }
  return target;
}

bool KeyValueStore::open(const std::string& path) {
  std::lock_guard lock(mutex_);
  path_ = path;
  if (path == kMemory) {
    open_memory();
    return true;
  }
  bool corrupt = false;
  if (open_file(path, corrupt)) return true;
  if (corrupt) {
    const std::string aside = move_aside(path);
    if (!aside.empty()) {
      log_error(format("Store file is not a valid database; moved it from {0} to {1} and started a fresh store",
                       path, aside));
      if (open_file(path, corrupt)) return true;
    } else {
      log_error(format("Store file is not a valid database and could not be moved aside: {0}", path));
    }
  }
  log_error(format("Store could not be opened, using an in-memory store for this run: {0}", path));
  open_memory();
  return false;
}

void KeyValueStore::close() {
  std::lock_guard lock(mutex_);
  path_ = kMemory;
  open_memory();
}

int KeyValueStore::get_int(std::string_view key, int def) const {
  std::lock_guard lock(mutex_);
  if (!get_) return def;
  bind_key(get_, key);
  int out = def;
  if (sqlite3_step(get_) == SQLITE_ROW && sqlite3_column_int(get_, 0) == kInt) {
    const int64_t v = sqlite3_column_int64(get_, 1);
    // Ints are 32-bit; a wider value can only come from an outside edit of the file.
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) out = static_cast<int>(v);
  }
  sqlite3_reset(get_);
  return out;
}

float KeyValueStore::get_float(std::string_view key, float def) const {
  std::lock_guard lock(mutex_);
  if (!get_) return def;
  bind_key(get_, key);
  float out = def;
  if (sqlite3_step(get_) == SQLITE_ROW && sqlite3_column_int(get_, 0) == kFloat) {
    const bool f_null = sqlite3_column_type(get_, 2) == SQLITE_NULL;
    const double f = f_null ? 0.0 : sqlite3_column_double(get_, 2);
    if ((f_null || f == 0.0) && sqlite3_column_type(get_, 1) == SQLITE_INTEGER) {
      out = std::bit_cast<float>(static_cast<uint32_t>(sqlite3_column_int64(get_, 1)));
    } else {
      out = f_null ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(f);
    }
  }
  sqlite3_reset(get_);
  return out;
}

std::string KeyValueStore::get_string(std::string_view key, std::string_view def) const {
  std::lock_guard lock(mutex_);
  if (!get_) return std::string(def);
  bind_key(get_, key);
  std::string out(def);
  if (sqlite3_step(get_) == SQLITE_ROW && sqlite3_column_int(get_, 0) == kString) {
    const unsigned char* txt = sqlite3_column_text(get_, 3);
    const int n = sqlite3_column_bytes(get_, 3);
    out.assign(txt ? reinterpret_cast<const char*>(txt) : "", txt ? static_cast<size_t>(n) : 0);
  }
  sqlite3_reset(get_);
  return out;
}

bool KeyValueStore::has(std::string_view key) const {
  std::lock_guard lock(mutex_);
  if (!get_) return false;
  bind_key(get_, key);
  const bool found = sqlite3_step(get_) == SQLITE_ROW;
  sqlite3_reset(get_);
  return found;
}

void KeyValueStore::write_failed(std::string_view key) {
  log().write_once("store-write-failed", LogLevel::error,
                   format("Store write failed: {0}", db_ ? sqlite3_errmsg(db_) : "no database"), std::string(key));
}

void KeyValueStore::set_int(std::string_view key, int value) {
  std::lock_guard lock(mutex_);
  trace().emit("store", {{"op", "set"}, {"key", key}, {"type", "int"}, {"value", value}});
  if (!set_) return write_failed(key);
  bind_key(set_, key);
  sqlite3_bind_int(set_, 2, kInt);
  sqlite3_bind_int64(set_, 3, value);
  sqlite3_bind_null(set_, 4);
  sqlite3_bind_null(set_, 5);
  if (sqlite3_step(set_) != SQLITE_DONE) write_failed(key);
  sqlite3_reset(set_);
}

void KeyValueStore::set_float(std::string_view key, float value) {
  std::lock_guard lock(mutex_);
  trace().emit("store", {{"op", "set"}, {"key", key}, {"type", "float"}, {"value", json_float(value)}});
  if (!set_) return write_failed(key);
  bind_key(set_, key);
  sqlite3_bind_int(set_, 2, kFloat);
  sqlite3_bind_int64(set_, 3, std::bit_cast<uint32_t>(value));
  sqlite3_bind_double(set_, 4, static_cast<double>(value));
  sqlite3_bind_null(set_, 5);
  if (sqlite3_step(set_) != SQLITE_DONE) write_failed(key);
  sqlite3_reset(set_);
}

void KeyValueStore::set_string(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  trace().emit("store", {{"op", "set"}, {"key", key}, {"type", "string"}, {"value", value}});
  if (!set_) return write_failed(key);
  bind_key(set_, key);
  sqlite3_bind_int(set_, 2, kString);
  sqlite3_bind_null(set_, 3);
  sqlite3_bind_null(set_, 4);
  bind_text(set_, 5, value);
  if (sqlite3_step(set_) != SQLITE_DONE) write_failed(key);
  sqlite3_reset(set_);
}

void KeyValueStore::remove(std::string_view key) {
  std::lock_guard lock(mutex_);
  trace().emit("store", {{"op", "delete"}, {"key", key}});
  if (!del_) return write_failed(key);
  bind_key(del_, key);
  if (sqlite3_step(del_) != SQLITE_DONE) write_failed(key);
  sqlite3_reset(del_);
}

namespace {
KeyValueStore* g_store = nullptr;
}

KeyValueStore& store() {
  if (g_store) return *g_store;
  static KeyValueStore fallback;
  return fallback;
}

void set_store(KeyValueStore* s) { g_store = s; }

}  // namespace eng
