/*
 * Keeps typed key/value pairs in a SQLite file and goes on working while the file cannot be
 * written. A setter puts its write on the kept_ list and tries to commit the list; what fails
 * stays there, getters look there before the file, and poll() or a later write retries once
 * next_retry_ is reached. connect() examines the path, moves foreign or damaged content aside and
 * opens the file. Getters, setters, open, close and poll take mutex_; the private helpers they
 * call expect it to be held. In WAL mode a background thread copies the log into the file.
 */
#include "engine/store/kv_store.h"

#include <sqlite3.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/trace.h"
#include "engine/store/json_record.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLocked = "the store file is locked by another process";
constexpr const char* kReadOnly = "the store file is read-only";
constexpr const char* kNotADatabase = "a file that is not a valid database";

bool exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

int exec_rc(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Extended result codes carry the primary code in their low byte: 779 (SQLITE_CORRUPT_INDEX) &
// 0xff is 11, SQLITE_CORRUPT.
bool is_corrupt_code(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Why a call failed, in words a log reader acts on.
std::string reason_of(sqlite3* db, int rc) {
  // The system errno tells apart the causes that SQLite lumps together under CANTOPEN and IOERR.
  const int err = db ? sqlite3_system_errno(db) : 0;
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return kLocked;
    case SQLITE_READONLY: return kReadOnly;
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_PERM:
    case SQLITE_AUTH: return "permission denied";
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
      if (err == EACCES || err == EPERM) return "permission denied";
      if (err == EROFS) return kReadOnly;
      if (err == ENOSPC) return "the disk is full";
      break;
    default: break;
  }
  std::string out = "SQLite: ";
  out += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (err) out += " (" + std::generic_category().message(err) + ")";
  return out;
}

// A null pointer would bind SQL NULL; an empty key or value must bind the empty text.
void bind_text(sqlite3_stmt* st, int index, std::string_view v) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive this call.
  sqlite3_bind_text(st, index, v.data() ? v.data() : "", static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

void bind_key(sqlite3_stmt* st, std::string_view key) { bind_text(st, 1, key); }

// Local time to the second, as YYYYMMDD-HHMMSS; two calls within one second give the same text,
// which move_aside resolves with a counter.
std::string timestamp_now() {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

const char* type_words(fs::file_type t) {
  switch (t) {
    case fs::file_type::directory: return "a directory";
    case fs::file_type::fifo: return "a FIFO";
    case fs::file_type::socket: return "a socket";
    case fs::file_type::block:
    case fs::file_type::character: return "a device";
    case fs::file_type::symlink: return "a symbolic link";
    default: return "something that is not a file";
  }
}

// What is at the path, found before SQLite touches it: opening a FIFO would block.
struct Look {
  // absent and file can be opened, aside is to be renamed out of the way first, and stuck is left
  // untouched and reported.
  enum { absent, file, aside, stuck } found = absent;
  std::string what;  // for aside and stuck
};

Look look_at(const std::string& path) {
  std::error_code ec;
  // symlink_status does not follow a link, so a link is seen as itself here.
  const fs::file_status here = fs::symlink_status(path, ec);
  // Tested before ec, because a missing path may set ec as well. A missing file is fine, since
  // SQLite creates it, but SQLite does not create the directory.
  if (here.type() == fs::file_type::not_found) {
    fs::path dir = fs::path(path).parent_path();
    if (dir.empty()) dir = ".";
    if (!fs::is_directory(dir, ec)) return {Look::stuck, "its directory does not exist"};
    return {};
  }
  if (ec) return {Look::stuck, "the path cannot be examined (" + ec.message() + ")"};
  switch (here.type()) {
    case fs::file_type::regular: return {Look::file, {}};
    case fs::file_type::directory:
    case fs::file_type::fifo:
    case fs::file_type::socket: return {Look::aside, type_words(here.type())};
    case fs::file_type::symlink: {
      // Now the link is followed: one that leads to a regular file is used like the file. In the
      // aside cases below, the later rename moves the link itself and leaves its target alone.
      const fs::file_status target = fs::status(path, ec);
      if (target.type() == fs::file_type::regular) return {Look::file, {}};
      if (target.type() == fs::file_type::not_found) return {Look::aside, "a dangling symbolic link"};
      // A loop also arrives as an error, but it can be moved aside; other errors, such as a denied
      // permission, say nothing about the target, so the link stays where it is.
      if (ec && ec != std::errc::too_many_symbolic_link_levels)
        return {Look::stuck, "a symbolic link that cannot be followed (" + ec.message() + ")"};
      if (ec) return {Look::aside, "a symbolic link loop"};
      return {Look::aside, std::string("a symbolic link to ") + type_words(target.type())};
    }
    default: return {Look::stuck, type_words(here.type())};
  }
}

// Moves `path` (and the journals next to it) to "<path><infix><timestamp>"; "" and `err` on failure.
std::string move_aside(const std::string& path, const char* infix, std::string& err) {
  std::error_code ec;
  // A name also counts as taken when only its "-journal" exists, so that the moved file is not
  // paired with a journal from an earlier move.
  auto taken = [&](const std::string& p) {
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found ||
           fs::symlink_status(p + "-journal", ec).type() != fs::file_type::not_found;
  };
  const std::string base = path + infix + timestamp_now();
  std::string target = base;
  // Tries base, then base-1, base-2 and so on, because rename would replace an existing file.
  for (int n = 1; taken(target); ++n) target = base + "-" + std::to_string(n);
  fs::rename(path, target, ec);
  if (ec) {
    err = ec.message();
    return {};
  }
  // Journals belong to the moved file; left in place they would be replayed into the fresh one.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    if (fs::symlink_status(path + suffix, ec).type() != fs::file_type::not_found)
      fs::rename(path + suffix, target + suffix, ec);
  }
  return target;
}

// First column of the first row. No row and a NULL both give "" with rc SQLITE_OK, so a caller
// must test rc, not the text, to notice a failure.
std::string first_text(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* st = nullptr;
  std::string out;
  rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      const unsigned char* txt = sqlite3_column_text(st, 0);
      out = txt ? reinterpret_cast<const char*>(txt) : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(st);
  return out;
}

std::vector<std::string> column_texts(sqlite3* db, const char* sql, int column, int& rc) {
  sqlite3_stmt* st = nullptr;
  std::vector<std::string> out;
  rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  // rc steers the loop: it is set back to SQLITE_OK after each row, and the first other result
  // ends it. SQLITE_DONE becomes SQLITE_OK below; an error stays in rc, next to the rows read so
  // far.
  while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* txt = sqlite3_column_text(st, column);
    out.emplace_back(txt ? reinterpret_cast<const char*>(txt) : "");
    rc = SQLITE_OK;
  }
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  sqlite3_finalize(st);
  return out;
}

// Copies the log into the file in the background, so that the main thread never syncs.
class Checkpointer {
 public:
  explicit Checkpointer(std::string path) : path_(std::move(path)), thread_([this] { run(); }) {}
  // stop_ is set under the mutex so that the thread cannot miss it between testing the predicate
  // and going to sleep. The join waits for a checkpoint in progress.
  ~Checkpointer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  // Runs on the committing thread, so it only sets a flag and wakes nobody; the thread sees it at
  // its next one-second tick, and many commits within that second cost one checkpoint.
  void committed() { dirty_.store(true); }

 private:
  void run() {
    sqlite3* db = nullptr;
    std::unique_lock lock(mutex_);
    while (!stop_) {
      wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stop_; });
      // The flag is cleared before the copy starts: a commit that lands during the copy sets it
      // again and is handled in the next round.
      if (stop_ || !dirty_.exchange(false)) continue;
      // The file work runs without the mutex, so the destructor can set stop_ meanwhile.
      lock.unlock();
      // The thread uses a connection of its own, opened at the first checkpoint and kept. A failed
      // open can still hand back a handle, which has to be closed too.
      if (!db && sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        db = nullptr;
      }
      // PASSIVE copies what it can without waiting for readers or writers. With 100 frames in the
      // log and 40 copied, the flag is set again and the rest follows later.
      int log_frames = 0, copied = 0;
      if (db && (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log_frames, &copied) !=
                     SQLITE_OK ||
                 copied < log_frames))
        dirty_.store(true);  // a reader held part of the log back: again next time
      lock.lock();
    }
    lock.unlock();
    if (db) sqlite3_close(db);
  }

  std::string path_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::atomic<bool> dirty_{false};
  std::thread thread_;  // last: starts once the rest is built
};

// SQLite calls this after a commit to the log; another return value than SQLITE_OK would be
// reported as an error of the statement that committed.
int on_wal_commit(void* checkpointer, sqlite3*, const char*, int) {
  static_cast<Checkpointer*>(checkpointer)->committed();
  return SQLITE_OK;
}

}  // namespace

// One open database with its prepared statements; it owns them all and the checkpointer. The
// statements are shared by all calls, so they are used only under the store's mutex and reset
// after each use.
struct KeyValueStore::Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* del = nullptr;
  bool writable = false;
  std::unique_ptr<Checkpointer> checkpointer;

  // Statements are finalized before the close, because sqlite3_close refuses a connection that
  // still has some.
  ~Connection() {
    checkpointer.reset();  // its connection closes first, so that this one, the last, checkpoints
    for (sqlite3_stmt* st : {get, set, del})
      if (st) sqlite3_finalize(st);
    if (db) sqlite3_close(db);
  }
  // The table has to exist before the statements can be prepared against it. The key is ?1 in all
  // three, which bind_key relies on. REPLACE rewrites the whole row, so a key that changes its
  // kind keeps nothing of the old value.
  int prepare() {
    int rc = exec_rc(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, kind INTEGER, i INTEGER, f REAL, s TEXT)");
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "SELECT kind, i, f, s FROM kv WHERE key = ?1", -1, &get, nullptr);
    if (rc == SQLITE_OK)
      rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, kind, i, f, s) VALUES(?1, ?2, ?3, ?4, ?5)", -1, &set,
                              nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM kv WHERE key = ?1", -1, &del, nullptr);
    return rc;
  }
};

namespace {

using Connection = KeyValueStore::Connection;

std::unique_ptr<Connection> open_memory() {
  auto c = std::make_unique<Connection>();
  if (sqlite3_open_v2(":memory:", &c->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
      c->prepare() != SQLITE_OK) {
    // Only possible when SQLite cannot allocate; writes are then kept in memory like any failed write.
    log_error("Store could not create an in-memory database");
    return nullptr;
  }
  c->writable = true;
  return c;
}

// Three outcomes: conn without a reason is writable, conn with a reason can only read, and no conn
// means failure, where not_ours decides between moving the file aside and leaving it for a retry.
struct Opened {
  std::unique_ptr<Connection> conn;
  std::string reason;     // why there is no connection, or why it only reads
  bool not_ours = false;  // what is there is to be moved aside
  bool corrupt = false;
};

// Empty when the file holds our table or none; else what it holds.
std::string foreign_schema(sqlite3* db, int& rc) {
  // The underscore is a LIKE wildcard, hence the escape: only names that really begin with
  // "sqlite_", SQLite's internal tables, are skipped.
  std::vector<std::string> tables =
      column_texts(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                       "ORDER BY name", 0, rc);
  // No tables means a new or empty database, which prepare() then fills. The empty result is also
  // returned on an error, so rc must be checked first.
  if (rc != SQLITE_OK || tables.empty()) return {};
  std::string ours;
  if (tables.size() == 1 && tables[0] == "kv") {
    // Column 1 of table_info is the column name. Names and order must match exactly; the declared
    // types are not compared.
    const std::vector<std::string> cols = column_texts(db, "PRAGMA table_info(kv)", 1, rc);
    if (rc != SQLITE_OK || cols == std::vector<std::string>{"key", "kind", "i", "f", "s"}) return {};
  }
  std::string list;
  for (const std::string& t : tables) list += (list.empty() ? "" : ", ") + t;
  return "a database with another schema (tables: " + list + ")";
}

// Opens and checks the file before anything is written to it: the integrity check and the schema
// check come first, then the journal mode, the table and the checkpointer. On an early return the
// Connection closes its handle.
Opened open_file(const std::string& path, int wait_ms) {
  Opened r;
  auto c = std::make_unique<Connection>();
  int rc = sqlite3_open_v2(path.c_str(), &c->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    r.reason = reason_of(c->db, rc);
    return r;
  }
  sqlite3_extended_result_codes(c->db, 1);
  // The first open may wait a little for another process; nothing after it waits.
  sqlite3_busy_timeout(c->db, wait_ms);
  // The first statement that reads the file tells a foreign or damaged file apart.
  const std::string check = first_text(c->db, "PRAGMA quick_check", rc);
  // quick_check reports damage as rows of text with a successful rc, so any text but "ok" is
  // turned into an error code here.
  if (rc == SQLITE_OK && check != "ok") rc = SQLITE_CORRUPT;
  if (rc == SQLITE_OK) r.reason = foreign_schema(c->db, rc);
  if (rc != SQLITE_OK || !r.reason.empty()) {
    r.corrupt = is_corrupt_code(rc);
    // Either damaged, or read without error but holding another schema. Any other error, such as a
    // lock, proves nothing about the content, so the file must not be moved.
    r.not_ours = r.corrupt || rc == SQLITE_OK;
    if (r.corrupt) r.reason = kNotADatabase;
    if (!r.not_ours) r.reason = reason_of(c->db, rc);
    return r;
  }
  // SQLite may open a file read-only although read-write was asked for, and still report success.
  c->writable = sqlite3_db_readonly(c->db, "main") == 0;
  bool wal = false;
  if (c->writable) {
    // WAL with synchronous=NORMAL: a commit writes the log without syncing it.
    wal = first_text(c->db, "PRAGMA journal_mode=WAL", rc) == "wal";
    // Where WAL is not available, the rollback journal is used, with full syncing on the
    // committing thread.
    if (rc == SQLITE_OK) rc = exec_rc(c->db, wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) {
      r.reason = reason_of(c->db, rc);
      return r;
    }
  }
  rc = c->prepare();
  if (rc != SQLITE_OK) {
    // A read-only file without our table has nothing to read either.
    r.reason = c->writable ? reason_of(c->db, rc) : kReadOnly;
    return r;
  }
  // From here on a lock held elsewhere fails at once instead of stalling the caller; the write is
  // then kept and retried.
  sqlite3_busy_timeout(c->db, 0);
  if (wal) {
    // The order matters: SQLite's automatic checkpoint uses the same single hook slot, so
    // switching it off after installing on_wal_commit would remove our hook.
    sqlite3_wal_autocheckpoint(c->db, 0);
    c->checkpointer = std::make_unique<Checkpointer>(path);
    sqlite3_wal_hook(c->db, on_wal_commit, c->checkpointer.get());
  }
  if (!c->writable) r.reason = kReadOnly;
  r.conn = std::move(c);
  return r;
}

}  // namespace

// Emits one trace event, with op being "set" or "delete" plus the suffix, as in "set-failed". A
// delete has no type or value, and a secret's value is masked while its key is shown.
void KeyValueStore::trace_write(const Write& w, const char* op_suffix, const std::string* reason) {
  nlohmann::ordered_json fields;
  fields["op"] = std::string(w.kind == kDelete ? "delete" : "set") + op_suffix;
  fields["key"] = w.key;
  if (w.kind == kInt) {
    fields["type"] = "int";
    fields["value"] = w.i;
  } else if (w.kind == kFloat) {
    fields["type"] = "float";
    fields["value"] = json_float(w.f);
  } else if (w.kind == kString) {
    fields["type"] = "string";
    fields["value"] = w.secret ? std::string("***") : w.s;
  }
  if (reason) fields["reason"] = *reason;
  trace().emit("store", fields);
}

KeyValueStore::KeyValueStore() { conn_ = open_memory(); }

KeyValueStore::KeyValueStore(const std::string& path, KeyValueStoreOptions options) : options_(std::move(options)) {
  open(path);
}

KeyValueStore::~KeyValueStore() {
  std::lock_guard lock(mutex_);
  shut();
}

void KeyValueStore::set_options(KeyValueStoreOptions options) {
  std::lock_guard lock(mutex_);
  options_ = std::move(options);
}

// Seconds on the options' clock or, without one, on the steady clock, which changes of the wall
// clock do not move. Only differences between two readings matter.
double KeyValueStore::now() const {
  if (options_.clock) return options_.clock();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Also true when there is no connection at all. A file opened read-only counts as not in memory,
// even though new writes to it are only kept.
bool KeyValueStore::in_memory() const {
  std::lock_guard lock(mutex_);
  return path_ == kMemory || !conn_;
}

size_t KeyValueStore::kept() const {
  std::lock_guard lock(mutex_);
  return kept_.size();
}

std::string KeyValueStore::problem() const {
  std::lock_guard lock(mutex_);
  return problem_;
}

// Each failure renews the reason and the retry time, but only the first of a series is logged;
// commit_kept or shut ends the series by clearing failing_. With retry_seconds at 5, a failure at
// 100 allows the next try at 105.
void KeyValueStore::fail(const std::string& reason, bool opening) {
  problem_ = reason;
  next_retry_ = now() + options_.retry_seconds;
  if (failing_) return;
  failing_ = true;
  log_error(format(opening ? "Store could not be opened for writing ({0}); keeping this run's writes in memory and "
                             "retrying every {2} s: {1}"
                           : "Store write failed ({0}); keeping this run's writes in memory and retrying every {2} "
                             "s: {1}",
                   reason, path_, options_.retry_seconds));
}

// True only with a writable connection. A read-only one is still stored in conn_, so that getters
// can read the file, but it counts as a failure and is retried.
bool KeyValueStore::connect(int wait_ms) {
  // After something was moved aside the path is looked at once more, then given up on until the
  // next retry.
  for (int round = 0; round < 2; ++round) {
    const Look look = look_at(path_);
    if (look.found == Look::stuck) {
      fail(look.what, true);
      return false;
    }
    std::string what = look.what;
    bool corrupt = false;
    if (look.found != Look::aside) {
      Opened o = open_file(path_, wait_ms);
      if (o.conn) {
        // Replaces and thereby closes an earlier connection, such as a read-only one; on the
        // failing paths the earlier one stays in use.
        conn_ = std::move(o.conn);
        if (conn_->writable) return true;
        fail(o.reason, true);
        return false;
      }
      if (!o.not_ours) {
        fail(o.reason, true);
        return false;
      }
      what = o.reason;
      corrupt = o.corrupt;
    }
    std::string err;
    const std::string aside = move_aside(path_, corrupt ? ".corrupt-" : ".foreign-", err);
    if (aside.empty()) {
      fail(what + " that could not be moved aside (" + err + ")", true);
      return false;
    }
    log_error(format("Store path held {2}; moved it from {0} to {1} and started a fresh store", path_,
                     aside, what));
  }
  fail("the path holds something that is not a store again", true);
  return false;
}

bool KeyValueStore::open(const std::string& path) {
  std::lock_guard lock(mutex_);
  // Must come before path_ changes: writes still kept belong to the old path and get their last
  // attempt there.
  shut();
  path_ = path;
  if (path == kMemory) {
    conn_ = open_memory();
    return true;
  }
  return connect(options_.open_wait_ms);
}

// Leaves conn_ null and the failure state cleared, ready for another open. Writes that fail this
// last attempt are logged as a count and then dropped.
void KeyValueStore::shut() {
  if (!kept_.empty()) {
    // One last attempt; a lock held elsewhere is not waited for.
    if (!conn_ || !conn_->writable) connect(0);
    commit_kept();
    if (!kept_.empty())
      log_error(format("Store closed with kept writes it could not save (count {0}; {1}): {2}",
                       static_cast<int>(kept_.size()), problem_, path_));
  }
  conn_.reset();
  kept_.clear();
  kept_index_.clear();
  problem_.clear();
  failing_ = false;
  next_retry_ = 0;
}

// The store stays usable: later calls work on a new, empty in-memory database and no longer reach
// the file.
void KeyValueStore::close() {
  std::lock_guard lock(mutex_);
  shut();
  path_ = kMemory;
  conn_ = open_memory();
}

void KeyValueStore::poll() {
  std::lock_guard lock(mutex_);
  // failing_ can be set with nothing kept, for instance after a read-only open; the retry then
  // only seeks a writable connection.
  if ((failing_ || !kept_.empty()) && now() >= next_retry_) retry();
}

void KeyValueStore::retry() {
  next_retry_ = now() + options_.retry_seconds;
  // A connection that is still writable, as after a lock, is reused; otherwise the path is
  // examined and opened anew.
  if ((!conn_ || !conn_->writable) && !connect(0)) return;
  commit_kept();
}

// Writes the whole list or nothing. The list is cleared only after the commit, so a failure loses
// no write. An empty list succeeds and ends a failing state.
bool KeyValueStore::commit_kept() {
  if (!conn_ || !conn_->writable) return false;
  const size_t n = kept_.size();
  sqlite3* db = conn_->db;
  // A single statement is a transaction by itself. For more, IMMEDIATE takes the write lock at the
  // start, so a lock held elsewhere shows before any row is written.
  int rc = n > 1 ? exec_rc(db, "BEGIN IMMEDIATE") : SQLITE_OK;
  for (auto it = kept_.begin(); it != kept_.end() && rc == SQLITE_OK; ++it) {
    const Write& w = *it;
    sqlite3_stmt* st = w.kind == kDelete ? conn_->del : conn_->set;
    bind_key(st, w.key);
    // Bindings survive sqlite3_reset, so each unused column is bound to NULL explicitly; otherwise
    // it would repeat a value of an earlier write. The delete statement has no parameter but the
    // key.
    if (w.kind != kDelete) {
      sqlite3_bind_int(st, 2, w.kind);
      if (w.kind == kInt) sqlite3_bind_int64(st, 3, w.i);
      // A float is stored twice: its bits in i and its value in f. 1.5f gives i = 1069547520 and f
      // = 1.5. The bits keep what the REAL column can lose: NaN, which SQLite stores as NULL, and
      // the sign of -0.0.
      if (w.kind == kFloat) sqlite3_bind_int64(st, 3, std::bit_cast<uint32_t>(w.f));
      if (w.kind == kString) sqlite3_bind_null(st, 3);
      if (w.kind == kFloat) {
        sqlite3_bind_double(st, 4, static_cast<double>(w.f));
      } else {
        sqlite3_bind_null(st, 4);
      }
      if (w.kind == kString) {
        bind_text(st, 5, w.s);
      } else {
        sqlite3_bind_null(st, 5);
      }
    }
    rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    // Needed after a failure too: a statement that is not reset cannot be bound again and may hold
    // its locks.
    sqlite3_reset(st);
  }
  if (n > 1 && rc == SQLITE_OK) rc = exec_rc(db, "COMMIT");
  if (rc != SQLITE_OK) {
    // Taken before the rollback, which would replace the connection's error message.
    const std::string reason = reason_of(db, rc);
    // Some errors, such as a full disk, can make SQLite roll back by itself; autocommit is then on
    // again and there is nothing to undo.
    if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
    // A connection that found its file read-only stays so: the next retry opens a new one.
    if ((rc & 0xff) == SQLITE_READONLY) conn_->writable = false;
    fail(reason, false);
    return false;
  }
  for (const Write& w : kept_) trace_write(w, "", nullptr);
  kept_.clear();
  kept_index_.clear();
  if (failing_) {
    failing_ = false;
    problem_.clear();
    log_info(format("Store is writable again; wrote the writes kept in memory (count {0}): {1}", static_cast<int>(n),
                    path_));
  }
  return true;
}

// The result may be a kDelete entry, so callers check the kind. The pointer holds only while
// mutex_ is held and the entry stays in the list.
const KeyValueStore::Write* KeyValueStore::find_kept(std::string_view key) const {
  auto it = kept_index_.find(key);
  return it == kept_index_.end() ? nullptr : &*it->second;
}

void KeyValueStore::write(Write w) {
  std::lock_guard lock(mutex_);
  const std::string key = w.key;
  // At most one kept write per key: the newer replaces the older and goes to the end. After x=1,
  // y=2, x=3 the list is y=2, x=3.
  if (auto it = kept_index_.find(key); it != kept_index_.end()) {
    kept_.erase(it->second);
    kept_index_.erase(it);
  }
  kept_.push_back(std::move(w));
  kept_index_.emplace(key, std::prev(kept_.end()));
  // Normally the write is committed right here. During a failure it is only kept, and the file is
  // left alone until the retry time has come.
  if (conn_ && conn_->writable && !failing_) {
    commit_kept();
  } else if (now() >= next_retry_) {
    retry();
  }
  // Still in the list means it was not saved; commit_kept has already traced it otherwise.
  if (const Write* still = find_kept(key))
    trace_write(*still, "-failed", &problem_);
}

int KeyValueStore::get_int(std::string_view key, int def) const {
  std::lock_guard lock(mutex_);
  // A kept write hides the file's row, so the caller reads its own last write. A kept delete or
  // another kind gives def.
  if (const Write* w = find_kept(key)) return w->kind == kInt ? w->i : def;
  if (!conn_) return def;
  sqlite3_stmt* get = conn_->get;
  bind_key(get, key);
  int out = def;
  if (sqlite3_step(get) == SQLITE_ROW && sqlite3_column_int(get, 0) == kInt) {
    const int64_t v = sqlite3_column_int64(get, 1);
    // Ints are 32-bit; a wider value can only come from an outside edit of the file.
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) out = static_cast<int>(v);
  }
  // Ends the read; left open, it would hold its snapshot and keep the checkpointer from finishing
  // the log.
  sqlite3_reset(get);
  return out;
}

float KeyValueStore::get_float(std::string_view key, float def) const {
  std::lock_guard lock(mutex_);
  if (const Write* w = find_kept(key)) return w->kind == kFloat ? w->f : def;
  if (!conn_) return def;
  sqlite3_stmt* get = conn_->get;
  bind_key(get, key);
  float out = def;
  if (sqlite3_step(get) == SQLITE_ROW && sqlite3_column_int(get, 0) == kFloat) {
    const bool f_null = sqlite3_column_type(get, 2) == SQLITE_NULL;
    const double f = f_null ? 0.0 : sqlite3_column_double(get, 2);
    // A NULL or zero f is settled by the bits in i: for -0.0f, f compares equal to 0.0 and i =
    // 2147483648 restores the sign. Any other f wins over i, so a row whose f was edited to 2.5
    // reads as 2.5.
    if ((f_null || f == 0.0) && sqlite3_column_type(get, 1) == SQLITE_INTEGER) {
      out = std::bit_cast<float>(static_cast<uint32_t>(sqlite3_column_int64(get, 1)));
    } else {
      out = f_null ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(f);
    }
  }
  sqlite3_reset(get);
  return out;
}

std::string KeyValueStore::get_string(std::string_view key, std::string_view def) const {
  std::lock_guard lock(mutex_);
  if (const Write* w = find_kept(key)) return w->kind == kString ? w->s : std::string(def);
  if (!conn_) return std::string(def);
  sqlite3_stmt* get = conn_->get;
  bind_key(get, key);
  std::string out(def);
  if (sqlite3_step(get) == SQLITE_ROW && sqlite3_column_int(get, 0) == kString) {
    const unsigned char* txt = sqlite3_column_text(get, 3);
    // Asked for after the text, so it is the length in bytes of that UTF-8 text; using it keeps
    // strings with embedded NULs whole. The copy must be made before the reset, which invalidates
    // the pointer.
    const int n = sqlite3_column_bytes(get, 3);
    out.assign(txt ? reinterpret_cast<const char*>(txt) : "", txt ? static_cast<size_t>(n) : 0);
  }
  sqlite3_reset(get);
  return out;
}

bool KeyValueStore::has(std::string_view key) const {
  std::lock_guard lock(mutex_);
  // Any kind of value counts. A kept delete answers no, even while the row is still in the file.
  if (const Write* w = find_kept(key)) return w->kind != kDelete;
  if (!conn_) return false;
  bind_key(conn_->get, key);
  const bool found = sqlite3_step(conn_->get) == SQLITE_ROW;
  sqlite3_reset(conn_->get);
  return found;
}

void KeyValueStore::set_int(std::string_view key, int value) { write({kInt, std::string(key), value, 0, {}}); }

void KeyValueStore::set_float(std::string_view key, float value) { write({kFloat, std::string(key), 0, value, {}}); }

void KeyValueStore::set_string(std::string_view key, std::string_view value) {
  write({kString, std::string(key), 0, 0, std::string(value)});
}

// Stored and read back just like set_string; the flag only masks the value in the trace.
void KeyValueStore::set_secret_string(std::string_view key, std::string_view value) {
  write({kString, std::string(key), 0, 0, std::string(value), true});
}

// Removing a key that does not exist succeeds and is traced like any other delete.
void KeyValueStore::remove(std::string_view key) { write({kDelete, std::string(key), 0, 0, {}}); }

namespace {
// Not owned: whoever installs a store must uninstall it before destroying it.
KeyValueStore* g_store = nullptr;
}

// Without an installed store, calls share one in-memory fallback, created at first use; what is
// written there does not move to a store installed later.
KeyValueStore& store() {
  if (g_store) return *g_store;
  static KeyValueStore fallback;
  return fallback;
}

// Null brings the fallback back into use.
void set_store(KeyValueStore* s) { g_store = s; }

}  // namespace eng
