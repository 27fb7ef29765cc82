/*
 * Exercises KeyValueStore against real SQLite files in throwaway directories: typed reads and
 * writes, persistence, and recovery when the file is corrupt, foreign, locked, read-only,
 * unreadable or on a full disk. Several failure tests share a pattern: block the file, write
 * through the store, check that reads see the kept values and that the log says why, then lift the
 * obstacle, advance the hand-driven clock and call poll() to see the writes land. A plain SQLite
 * connection confirms what is really on disk. The trace and the global store outlive a single
 * test, so tests that use them close or reset them.
 */
#include "support/log_capture.h"
#include "engine/store/kv_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace fs = std::filesystem;
using eng::KeyValueStore;

namespace {

// Declare it before the stores and mounts that live inside it: destruction runs in reverse order,
// so they are closed or unmounted before the tree is removed.
struct TempDir {
  TempDir() {
    // mkdtemp overwrites the X characters in place, so it needs a writable buffer and not a
    // literal.
    std::string tmpl = (fs::temp_directory_path() / "kvstore-XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return (fs::path(path) / name).string(); }
  std::string path;
};


// A raw second look at the file, independent of KeyValueStore.
struct Raw {
  // Without SQLITE_OPEN_CREATE a missing file makes the open fail, instead of producing an empty
  // database that a check could mistake for the store's.
  explicit Raw(const std::string& path) { sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr); }
  ~Raw() { sqlite3_close(db); }
  bool exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  // SQL that does not compile gives "<error>"; no row, a NULL or a failed step gives "". A
  // COUNT(*) over an empty table is therefore "0", while a SELECT that matches nothing is "".
  std::string one(const char* sql) {
    sqlite3_stmt* st = nullptr;
    std::string out = "<error>";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
      out = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0)
                ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                : "";
    }
    // Also reached after a failed prepare, where st is null and finalize does nothing.
    sqlite3_finalize(st);
    return out;
  }
  sqlite3* db = nullptr;
};

// A clock the test moves by hand: retries happen exactly when the test says.
constexpr double kRetry = 3.0;
struct Clock {
  double t = 100;
  // The extra millisecond carries t just past the deadline, so rounding cannot leave a retry a
  // hair short of due. From 100, advance(3.0) gives 103.001 and two calls of advance(1.5) give
  // 103.002.
  void advance(double s) { t += s + 0.001; }
  // The lambda holds a pointer to this Clock, so the Clock must be declared before the store and
  // stay in place while the store lives.
  eng::KeyValueStoreOptions options() {
    eng::KeyValueStoreOptions o;
    o.retry_seconds = kRetry;
    o.open_wait_ms = 0;
    o.clock = [this] { return t; };
    return o;
  }
};

// Expects one JSON value per line; a blank or malformed line makes parse throw, which fails the
// calling test.
std::vector<nlohmann::json> read_trace(const std::string& path) {
  std::ifstream in(path);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Ties the trace to a scope, so it is closed even when an ASSERT leaves the test early. Check ok
// before relying on the file.
struct TraceFile {
  explicit TraceFile(const std::string& path) : ok(eng::trace().open(path)) {}
  ~TraceFile() { eng::trace().close(); }
  bool ok;
};

// A size-limited tmpfs, or a read-only bind of one file over itself (root only). Always unmounted
// on the way out, lazily if something still holds it.
struct Mount {
  // The directory is created first because mount needs an existing target. If the kernel refuses,
  // mounted stays false: the caller can skip the test and the destructor has nothing to undo.
  bool tmpfs(const std::string& at, const char* options) {
    fs::create_directories(at);
    path = at;
    mounted = ::mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options) == 0;
    return mounted;
  }
  // Takes two calls because a first bind ignores the read-only flag; the remount applies it. If
  // just the remount fails, mounted is still true and unmount() removes the bind.
  bool read_only(const std::string& file) {
    path = file;
    mounted = ::mount(file.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) == 0;
    return mounted && ::mount(nullptr, file.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
  }
  void unmount() {
    if (mounted && ::umount2(path.c_str(), 0) != 0) ::umount2(path.c_str(), MNT_DETACH);
    // Cleared so that the destructor does not unmount again after an explicit call.
    mounted = false;
  }
  ~Mount() { unmount(); }
  std::string path;
  bool mounted = false;
};

bool is_root() { return geteuid() == 0; }

// A store file that already holds old = 7, a captured log and a clock the test drives.
struct SeededFile {
  // Members are initialised in declaration order, so dir exists when dir.file(name) runs. The
  // temporary store dies at the end of its statement, which closes the file before a test locks it
  // or mounts over it.
  explicit SeededFile(const char* name) : path(dir.file(name)) { KeyValueStore(path).set_int("old", 7); }
  TempDir dir;
  LogCapture cap;
  Clock clock;
  std::string path;
};

// The one entry of `dir` whose name starts with `prefix`, or "".
std::string entry_starting(const std::string& dir, const std::string& prefix) {
  // rfind with position 0 can match only at the start of the name, which makes it a prefix test.
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) return e.path().string();
  return {};
}

// Binary mode keeps the bytes exact for comparison; a file that does not open reads as an empty
// string.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

TEST(KeyValueStore, FreshStoreReadsDefaultsAndReadsNeverWrite) {
  TempDir dir;
  const std::string path = dir.file("fresh.sqlite3");
  {
    KeyValueStore s(path);
    ASSERT_FALSE(s.in_memory());
    // A store that saved its defaults on reading would leave three rows, for a, e and v, and the
    // count below would not be 0.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(s.get_int("a", 5), 5);
      EXPECT_EQ(s.get_float("e", 0.0f), 0.0f);
      EXPECT_EQ(s.get_string("v", "Null"), "Null");
    }
    EXPECT_FALSE(s.has("a"));
    EXPECT_FALSE(s.has("e"));
    EXPECT_FALSE(s.has("v"));
  }
  EXPECT_EQ(Raw(path).one("SELECT COUNT(*) FROM kv"), "0");
  // Commits go to the log without a sync; the kill test below shows they survive the process.
  EXPECT_EQ(Raw(path).one("PRAGMA journal_mode"), "wal");
}

TEST(KeyValueStore, ValuesRoundTripAndOtherTypesReadTheDefault) {
  KeyValueStore s;
  s.set_int("k", 1);
  EXPECT_EQ(s.get_int("k", 9), 1);
  // A stored int is not converted: text gives "d" and float gives 2.5. A returned default can thus
  // mean a missing key or a value of another type; has() takes only the key and tells the two
  // apart.
  EXPECT_EQ(s.get_string("k", "d"), "d");
  EXPECT_EQ(s.get_float("k", 2.5f), 2.5f);

  s.set_float("f", 1.5f);
  EXPECT_EQ(s.get_int("f", 7), 7);
  EXPECT_EQ(s.get_string("f", "d"), "d");

  s.set_string("s", "12");
  // SQLite itself would convert the text "12" to 12. The expected 3 shows that the stored type
  // decides, not what the text looks like.
  EXPECT_EQ(s.get_int("s", 3), 3);
  EXPECT_EQ(s.get_float("s", 3.0f), 3.0f);

  // A write replaces the earlier value and its type.
  s.set_string("k", "now text");
  EXPECT_EQ(s.get_string("k", "d"), "now text");
  EXPECT_EQ(s.get_int("k", 9), 9);

  s.remove("k");
  EXPECT_FALSE(s.has("k"));
  EXPECT_EQ(s.get_string("k", "gone"), "gone");
  s.remove("never-there");  // no effect, no failure
}

TEST(KeyValueStore, KeysAndValuesAreStoredExactly) {
  KeyValueStore s;
  // The explicit length 3 keeps the embedded NUL; without it the constructor would stop there and
  // give "a".
  const std::string with_nul("a\0b", 3);
  struct Case {
    std::string key;
    std::string value;
  } cases[] = {
      {"PrefsHashingKey_7_15_UserInfoKey_userSkippedRegisterationKey", "x"},
      {"", "value under the empty key"},
      {"empty value", ""},
      {"مفتاح", "قيمة"},
      {with_nul, with_nul},
      {"x'); DROP TABLE kv;--", "'; DELETE FROM kv; --"},
  };
  // All entries are written before the first is read, so a key that collided with another one
  // would show up as a wrong value in the second loop.
  for (const Case& c : cases) s.set_string(c.key, c.value);
  for (const Case& c : cases) {
    EXPECT_TRUE(s.has(c.key)) << c.key;
    EXPECT_EQ(s.get_string(c.key, "default"), c.value) << c.key;
  }
  EXPECT_FALSE(s.has(std::string("a")));  // the key with a NUL is not cut short

  // Replaces the text stored under this key above. The default -1 tells a stored 0 from a missing
  // entry.
  s.set_int("PrefsHashingKey_7_15_UserInfoKey_userSkippedRegisterationKey", 0);
  EXPECT_EQ(s.get_int("PrefsHashingKey_7_15_UserInfoKey_userSkippedRegisterationKey", -1), 0);
  for (int v : {std::numeric_limits<int>::min(), -1, std::numeric_limits<int>::max()}) {
    s.set_int("i", v);
    EXPECT_EQ(s.get_int("i", 0), v);
  }
}

TEST(KeyValueStore, InjectionKeyLeavesTheTableInPlace) {
  TempDir dir;
  const std::string path = dir.file("inject.sqlite3");
  const std::string key = "x'); DROP TABLE kv;--";
  {
    KeyValueStore s(path);
    // If the key were pasted into the SQL text, its quote would end the literal and the DROP would
    // run. Set, get, remove and has each receive it, and the unrelated "other" must remain.
    s.set_int(key, 42);
    s.set_int("other", 1);
    EXPECT_EQ(s.get_int(key, 0), 42);
    s.remove(key);
    EXPECT_FALSE(s.has(key));
    EXPECT_TRUE(s.has("other"));
  }
  EXPECT_EQ(Raw(path).one("SELECT name FROM sqlite_master WHERE type='table' AND name='kv'"), "kv");
}

TEST(KeyValueStore, FloatsReadBackBitIdenticalAfterReopen) {
  TempDir dir;
  const std::string path = dir.file("floats.sqlite3");
  const float values[] = {0.45f, 0.1f, -0.0f, std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(), -std::numeric_limits<float>::infinity(),
                          1.0f / 3.0f};
  {
    KeyValueStore s(path);
    for (size_t i = 0; i < std::size(values); ++i) s.set_float("f" + std::to_string(i), values[i]);
    // SQLite turns a NaN bound as a REAL into NULL, so NaN is the value most easily lost: the key
    // must still count as present and read back as NaN.
    s.set_float("nan", std::numeric_limits<float>::quiet_NaN());
  }
  KeyValueStore s(path);
  for (size_t i = 0; i < std::size(values); ++i) {
    const float back = s.get_float("f" + std::to_string(i), 12345.0f);
    // Compares bits because -0.0f == 0.0f holds: a lost sign would pass a float comparison, but
    // 0x80000000 and 0x00000000 differ.
    EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(values[i])) << values[i];
  }
  EXPECT_TRUE(s.has("nan"));
  EXPECT_TRUE(std::isnan(s.get_float("nan", 0.0f)));
  // The value itself sits in the REAL column, readable by any SQLite tool.
  EXPECT_EQ(Raw(path).one("SELECT typeof(f) || ' ' || f FROM kv WHERE key = 'f0'"), "real 0.449999988079071");
}

TEST(KeyValueStore, WritesAreVisibleToASecondConnectionAtOnce) {
  TempDir dir;
  const std::string path = dir.file("two.sqlite3");
  // Both stores stay open on one file, so a store that answered from values remembered since its
  // opening would miss the other's changes.
  KeyValueStore a(path), b(path);
  a.set_float("k", 0.45f);
  EXPECT_EQ(std::bit_cast<uint32_t>(b.get_float("k", 0.0f)), std::bit_cast<uint32_t>(0.45f));
  b.set_string("from b", "yes");
  EXPECT_EQ(a.get_string("from b", "no"), "yes");
  a.remove("k");
  EXPECT_FALSE(b.has("k"));
}

// The child writes without end and reports each index through a pipe; the parent kills it and
// looks for each reported index in the file. This covers the death of the process, not a power
// cut, since the kernel's page cache outlives the process.
TEST(KeyValueStore, SurvivesSigkillInTheMiddleOfABurst) {
  TempDir dir;
  const std::string path = dir.file("crash.sqlite3");
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Forks before this test opens a store, because an SQLite connection must not be carried across
  // a fork.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Leaves the parent as the sole reader: if it dies early, the next write raises SIGPIPE or
    // fails, and the endless loop ends.
    close(fds[0]);
    KeyValueStore s(path);
    for (int i = 0;; ++i) {
      s.set_int("k" + std::to_string(i), i);
      s.set_string("s" + std::to_string(i), std::string(512, static_cast<char>('a' + i % 26)));
      // The acknowledgement goes out only after both writes returned.
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  // Otherwise the parent would itself hold a write end, and the draining loop after the kill would
  // never see end of file.
  close(fds[1]);
  // An int is far smaller than PIPE_BUF, so an index arrives whole or not at all, even when the
  // kill lands during a write.
  int acked = -1, v = 0;
  while (acked < 40 && read(fds[0], &v, sizeof v) == sizeof v) acked = v;
  kill(pid, SIGKILL);
  while (read(fds[0], &v, sizeof v) == sizeof v) acked = v;  // acknowledged before the kill landed
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child that left through _exit(1) was not killed in the middle of its burst, and the checks
  // below would prove nothing about that.
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GE(acked, 40);

  EXPECT_EQ(Raw(path).one("PRAGMA integrity_check"), "ok");
  KeyValueStore s(path);
  ASSERT_FALSE(s.in_memory());
  // Later indexes may or may not have reached the file, so they are not checked. For i = 27 the
  // text is 512 times 'b', as 27 % 26 is 1.
  for (int i = 0; i <= acked; ++i) {
    ASSERT_EQ(s.get_int("k" + std::to_string(i), -1), i);
    ASSERT_EQ(s.get_string("s" + std::to_string(i), ""), std::string(512, static_cast<char>('a' + i % 26)));
  }
}

TEST(KeyValueStore, CorruptFileIsMovedAsideAndAFreshStoreStarts) {
  TempDir dir;
  LogCapture cap;
  const std::string path = dir.file("store.sqlite3");
  // SQLite recognises a database by its header string, which a page of 'J' lacks.
  const std::string junk(4096, 'J');
  // The temporary stream is destroyed at the semicolon, which flushes and closes the file before
  // the store opens it.
  std::ofstream(path, std::ios::binary) << junk;

  KeyValueStore s(path);
  EXPECT_FALSE(s.in_memory());
  EXPECT_EQ(s.get_int("a", 5), 5);
  s.set_int("a", 1);
  EXPECT_EQ(s.get_int("a", 5), 1);

  std::string aside;
  for (const auto& e : fs::directory_iterator(dir.path))
    if (e.path().filename().string().rfind("store.sqlite3.corrupt-", 0) == 0) aside = e.path().string();
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(read_file(aside), junk);  // kept as it was, not deleted
  ASSERT_EQ(cap.sink->records.size(), 1u);
  EXPECT_EQ(cap.sink->records[0].level, eng::LogLevel::error);
  EXPECT_NE(cap.sink->records[0].text.find(path), std::string::npos);
  EXPECT_NE(cap.sink->records[0].text.find(aside), std::string::npos);
}

TEST(KeyValueStore, UnopenablePathKeepsWritesInMemoryUntilItOpens) {
  TempDir dir;
  LogCapture cap;
  Clock clock;
  const std::string path = dir.file("no/such/dir/store.sqlite3");
  KeyValueStore s(path, clock.options());
  EXPECT_TRUE(s.in_memory());
  s.set_int("a", 3);
  EXPECT_EQ(s.get_int("a", 0), 3);
  ASSERT_EQ(cap.sink->records.size(), 1u);
  EXPECT_EQ(cap.sink->records[0].level, eng::LogLevel::error);
  EXPECT_NE(cap.sink->records[0].text.find("its directory does not exist"), std::string::npos);
  clock.advance(kRetry);
  s.poll();  // still no directory: retried quietly
  EXPECT_EQ(cap.sink->records.size(), 1u);
  // Nothing was moved aside or created next to the path.
  EXPECT_TRUE(fs::is_empty(dir.path));

  // Creates just the parent directories. The store makes the file itself at the next due poll and
  // writes the kept a = 3 into it; the info record then follows the error logged at the open.
  fs::create_directories(fs::path(path).parent_path());
  clock.advance(kRetry);
  s.poll();
  EXPECT_FALSE(s.in_memory());
  EXPECT_EQ(s.kept(), 0u);
  EXPECT_EQ(Raw(path).one("SELECT i FROM kv WHERE key = 'a'"), "3");
  ASSERT_EQ(cap.sink->records.size(), 2u);
  EXPECT_EQ(cap.sink->records[1].level, eng::LogLevel::info);
}

TEST(KeyValueStore, EveryWriteAndDeleteIsTraced) {
  TempDir dir;
  const std::string trace_path = dir.file("trace.jsonl");
  ASSERT_TRUE(eng::trace().open(trace_path));
  {
    KeyValueStore s;
    // Must add no line: the three typed sets, the delete and the secret set below account for the
    // five lines expected.
    s.get_int("read only", 0);
    s.set_int("i", 3);
    s.set_float("f", 0.45f);
    s.set_string("s", "t");
    s.remove("i");
    s.set_secret_string("id", "verification-id-7");
    EXPECT_EQ(s.get_string("id", ""), "verification-id-7");
  }
  eng::trace().close();
  std::ifstream in(trace_path);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 5u);
  // dump() gives JSON text, so the string t is expected with its quotes. The float must appear in
  // its short form 0.45, not as 0.449999988.
  const char* expected[][4] = {{"set", "i", "int", "3"}, {"set", "f", "float", "0.45"}, {"set", "s", "string", "\"t\""}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(lines[i]["kind"], "store");
    EXPECT_EQ(lines[i]["op"], expected[i][0]);
    EXPECT_EQ(lines[i]["key"], expected[i][1]);
    EXPECT_EQ(lines[i]["type"], expected[i][2]);
    EXPECT_EQ(lines[i]["value"].dump(), expected[i][3]);
  }
  EXPECT_EQ(lines[3]["op"], "delete");
  EXPECT_EQ(lines[3]["key"], "i");
  EXPECT_EQ(lines[4]["key"], "id");
  EXPECT_EQ(lines[4]["value"], "***");  // stored as it stands, never traced
}

TEST(KeyValueStore, GlobalAccessorUsesTheInstalledStore) {
  KeyValueStore mine;
  eng::set_store(&mine);
  eng::store().set_int("installed", 1);
  // mine lives on this test's stack, so its pointer is withdrawn before it goes out of scope.
  // eng::store() then answers from another store, which lacks the key.
  eng::set_store(nullptr);
  EXPECT_EQ(mine.get_int("installed", 0), 1);
  EXPECT_FALSE(eng::store().has("installed"));
}

TEST(KeyValueStore, RefusedWritesAreKeptRetriedInOrderAndTracedTruthfully) {
  TempDir dir;
  LogCapture cap;
  Clock clock;
  const std::string path = dir.file("refusing.sqlite3");
  TraceFile tf(dir.file("trace.jsonl"));
  ASSERT_TRUE(tf.ok);
  KeyValueStore s(path, clock.options());
  s.set_int("kept", 1);
  // Stands in for any failure of the database: every further change is refused.
  Raw raw(path);
  // The triggers refuse changes but not reads, unlike an exclusive lock. Their message "refused"
  // is looked for later in the log record and in the trace's reason.
  ASSERT_TRUE(raw.exec("CREATE TRIGGER no_insert BEFORE INSERT ON kv BEGIN SELECT RAISE(FAIL, 'refused'); END;"
                       "CREATE TRIGGER no_delete BEFORE DELETE ON kv BEGIN SELECT RAISE(FAIL, 'refused'); END;"));
  s.set_int("a", 1);
  s.set_string("b", "x");
  s.set_int("a", 2);
  s.remove("kept");
  // The session reads its own writes; the file has none of them yet.
  EXPECT_EQ(s.get_int("a", 0), 2);
  EXPECT_EQ(s.get_string("b", ""), "x");
  EXPECT_FALSE(s.has("kept"));
  // Four changes leave three entries: a = 2 displaces a = 1 and goes to the end, behind b. The
  // retry therefore writes b, then a, and then deletes kept, the order the trace shows below.
  EXPECT_EQ(s.kept(), 3u);
  EXPECT_EQ(raw.one("SELECT group_concat(key) FROM kv"), "kept");
  ASSERT_EQ(cap.sink->records.size(), 1u);
  EXPECT_EQ(cap.sink->records[0].level, eng::LogLevel::error);
  EXPECT_TRUE(contains(cap.sink->records[0].text, "refused")) << cap.sink->records[0].text;

  ASSERT_TRUE(raw.exec("DROP TRIGGER no_insert; DROP TRIGGER no_delete;"));
  // The clock goes from 100 to 101.501, short of the three seconds; the second half step reaches
  // 103.002 and makes the retry due.
  clock.advance(kRetry / 2);
  s.poll();  // not due yet
  EXPECT_EQ(s.kept(), 3u);
  clock.advance(kRetry / 2);
  s.poll();
  EXPECT_EQ(s.kept(), 0u);
  // coalesce takes the integer or the text column, whichever is filled. The missing "kept" shows
  // that the delayed delete ran too.
  EXPECT_EQ(raw.one("SELECT group_concat(key || '=' || coalesce(i, s), ',') FROM (SELECT * FROM kv ORDER BY key)"),
            "a=2,b=x");
  ASSERT_EQ(cap.sink->records.size(), 2u);
  EXPECT_EQ(cap.sink->records[1].level, eng::LogLevel::info);

  eng::trace().close();
  const std::vector<nlohmann::json> lines = read_trace(dir.file("trace.jsonl"));
  // A "set" line only once the value is in the file; the write of a = 1, replaced before it could
  // be written, never gets one.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"set", "kept"},          {"set-failed", "a"}, {"set-failed", "b"}, {"set-failed", "a"},
      {"delete-failed", "kept"}, {"set", "b"},        {"set", "a"},        {"delete", "kept"}};
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["kind"], "store");
    EXPECT_EQ(lines[i]["op"], expected[i].first) << i;
    EXPECT_EQ(lines[i]["key"], expected[i].second) << i;
    // Checks both directions: a failed line must carry a reason, and a successful one must not.
    EXPECT_EQ(lines[i].contains("reason"), contains(expected[i].first, "failed")) << i;
  }
  EXPECT_TRUE(contains(lines[1]["reason"].get<std::string>(), "refused"));
  EXPECT_EQ(lines[1]["type"], "int");
  EXPECT_EQ(lines[1]["value"], 1);
  // Entry 1 is the refusal of a = 1; entry 6 is the successful retry and carries the newer value.
  EXPECT_EQ(lines[6]["value"], 2);
}

TEST(KeyValueStore, LockedStoreKeepsTheSessionAndWritesItOnceTheLockGoes) {
  SeededFile f("locked.sqlite3");
  const std::string& path = f.path;
  Clock& clock = f.clock;
  LogCapture& cap = f.cap;
  // A second connection holds the file locked, as another process in the middle of a write would.
  Raw other(path);
  // In WAL mode a writer does not block readers. With a rollback journal, BEGIN EXCLUSIVE keeps
  // the new store from reading as well, so it has to start in memory.
  ASSERT_TRUE(other.exec("PRAGMA journal_mode=DELETE"));
  ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE"));
  KeyValueStore s(path, clock.options());
  EXPECT_TRUE(s.in_memory());
  EXPECT_EQ(s.problem(), "the store file is locked by another process");
  ASSERT_EQ(cap.sink->records.size(), 1u);
  EXPECT_TRUE(contains(cap.sink->records[0].text, "locked by another process"));
  EXPECT_TRUE(contains(cap.sink->records[0].text, path));
  s.set_int("n", 1);
  s.set_string("t", "x");
  s.set_int("n", 2);
  EXPECT_EQ(s.get_int("n", 0), 2);
  EXPECT_FALSE(s.has("old"));  // the file cannot be read yet
  clock.advance(kRetry);
  s.poll();  // still locked: retried without a word
  // n was set twice and t once, yet two entries wait, because the later value of n replaces the
  // earlier one.
  EXPECT_EQ(s.kept(), 2u);
  EXPECT_EQ(cap.sink->records.size(), 1u);

  ASSERT_TRUE(other.exec("COMMIT"));
  clock.advance(kRetry);
  s.poll();
  EXPECT_FALSE(s.in_memory());
  EXPECT_EQ(s.kept(), 0u);
  EXPECT_EQ(s.get_int("old", 0), 7);
  EXPECT_EQ(other.one("SELECT i FROM kv WHERE key = 'n'"), "2");
  EXPECT_EQ(other.one("SELECT s FROM kv WHERE key = 't'"), "x");
  ASSERT_EQ(cap.sink->records.size(), 2u);

  // A lock taken while the store is open: the write is kept, not waited for.
  ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
  // BEGIN IMMEDIATE takes the write lock but still lets other connections read, so this time just
  // the write is held back.
  s.set_int("n", 3);
  EXPECT_EQ(s.kept(), 1u);
  EXPECT_EQ(s.problem(), "the store file is locked by another process");
  EXPECT_EQ(s.get_int("n", 0), 3);
  ASSERT_TRUE(other.exec("COMMIT"));
  clock.advance(kRetry);
  s.poll();
  EXPECT_EQ(other.one("SELECT i FROM kv WHERE key = 'n'"), "3");
  // Two outages, each with one record when it starts and one when it ends.
  EXPECT_EQ(cap.sink->records.size(), 4u);
}

TEST(KeyValueStore, WhatIsNotAStoreOfOursIsMovedAsideAndAFreshStoreStarts) {
  // ASSERT macros need a function that returns void, and a failure leaves just this lambda, not
  // the test that called it.
  auto make_db = [](const std::string& p, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  };
  struct Case {
    // A phrase the log record must contain. Table names are expected sorted: people is created
    // before notes, yet the text reads "notes, people".
    const char* said;
    std::function<void(const std::string&)> make;
    fs::file_type moved;
  } cases[] = {
      {"a directory", [](const std::string& p) { fs::create_directory(p); std::ofstream(p + "/inside") << "x"; },
       fs::file_type::directory},
      {"a dangling symbolic link", [](const std::string& p) { fs::create_symlink(p + ".gone", p); },
       fs::file_type::symlink},
      {"a symbolic link to a directory",
       [](const std::string& p) {
         // The target lies beside the link as store.sqlite3.d, a name the later search for
         // "store.sqlite3.foreign-" does not match.
         fs::create_directory(p + ".d");
         fs::create_directory_symlink(p + ".d", p);
       },
       fs::file_type::symlink},
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, fs::file_type::fifo},
      {"a database with another schema (tables: notes, people)",
       [&](const std::string& p) { make_db(p, "CREATE TABLE people(name); CREATE TABLE notes(text);"); },
       fs::file_type::regular},
      {"a database with another schema (tables: kv)",
       [&](const std::string& p) { make_db(p, "CREATE TABLE kv(k TEXT, v TEXT); INSERT INTO kv VALUES('a', 'b');"); },
       fs::file_type::regular},
  };
  // The last case has a table named kv as well, but with columns k and v instead of key, so the
  // table's name alone must not pass for a store.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    TempDir dir;
    LogCapture cap;
    const std::string path = dir.file("store.sqlite3");
    c.make(path);
    KeyValueStore s(path);
    EXPECT_FALSE(s.in_memory());
    EXPECT_EQ(s.problem(), "");
    s.set_int("a", 1);
    const std::string aside = entry_starting(dir.path, "store.sqlite3.foreign-");
    ASSERT_FALSE(aside.empty());
    // symlink_status looks at the entry itself; status would follow a moved link and report its
    // target, or that there is none.
    EXPECT_EQ(fs::symlink_status(aside).type(), c.moved);
    if (c.moved == fs::file_type::directory) {
      EXPECT_TRUE(fs::exists(aside + "/inside"));
    }
    ASSERT_EQ(cap.sink->records.size(), 1u);
    const std::string& text = cap.sink->records[0].text;
    EXPECT_TRUE(contains(text, c.said)) << text;
    EXPECT_TRUE(contains(text, path)) << text;
    EXPECT_TRUE(contains(text, aside)) << text;
    s.close();
    EXPECT_EQ(Raw(path).one("SELECT i FROM kv WHERE key = 'a'"), "1");
  }
}

TEST(KeyValueStore, WhatCannotBeMovedAsideIsLeftAndRetried) {
  if (!is_root()) GTEST_SKIP() << "making a device node and a mount point needs root";
  TempDir dir;
  LogCapture cap;
  Clock clock;
  // A device is never moved, not even one in the data directory.
  const std::string device = dir.file("device");
  ASSERT_EQ(mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
  {
    KeyValueStore s(device, clock.options());
    EXPECT_TRUE(s.in_memory());
    EXPECT_EQ(s.problem(), "a device");
    s.set_int("a", 1);
    EXPECT_EQ(s.get_int("a", 0), 1);
    clock.advance(kRetry);
    s.poll();
  }
  EXPECT_EQ(fs::symlink_status(device).type(), fs::file_type::character);
  // A single entry means that nothing was renamed and no new file appeared beside the device.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
  // Logged at the open and, with the write it could not save, at the close.
  ASSERT_EQ(cap.sink->records.size(), 2u);
  EXPECT_TRUE(contains(cap.sink->records[1].text, "kept writes it could not save (count 1;"));

  // A mount point cannot be renamed: the store retries until it can.
  Mount m;
  const std::string point = dir.file("mounted");
  if (!m.tmpfs(point, "size=64k")) GTEST_SKIP() << "could not mount a tmpfs: " << std::strerror(errno);
  KeyValueStore s(point, clock.options());
  EXPECT_TRUE(s.in_memory());
  EXPECT_TRUE(contains(s.problem(), "a directory that could not be moved aside")) << s.problem();
  s.set_int("a", 2);
  // Once unmounted, the path is an ordinary directory that can be renamed, so the next due retry
  // moves it aside and creates the store's file under the old name.
  m.unmount();
  clock.advance(kRetry);
  s.poll();
  EXPECT_FALSE(s.in_memory());
  EXPECT_EQ(s.kept(), 0u);
  EXPECT_EQ(fs::symlink_status(entry_starting(dir.path, "mounted.foreign-")).type(), fs::file_type::directory);
  EXPECT_EQ(Raw(point).one("SELECT i FROM kv WHERE key = 'a'"), "2");
}

TEST(KeyValueStore, ReadOnlyFileIsReadAndItsWritesWaitUntilItIsWritable) {
  SeededFile f("ro.sqlite3");
  const std::string& path = f.path;
  Clock& clock = f.clock;
  LogCapture& cap = f.cap;
  Mount m;
  // Root writes through permission bits; a read-only bind mount stops it.
  if (is_root()) {
    if (!m.read_only(path)) GTEST_SKIP() << "could not bind the file read-only: " << std::strerror(errno);
  } else {
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  KeyValueStore s(path, clock.options());
  // Unlike a locked file, a read-only one is opened: old is readable at once and just the new
  // write has to wait.
  EXPECT_FALSE(s.in_memory());
  EXPECT_EQ(s.problem(), "the store file is read-only");
  EXPECT_EQ(s.get_int("old", 0), 7);
  s.set_int("new", 5);
  EXPECT_EQ(s.get_int("new", 0), 5);
  EXPECT_EQ(s.kept(), 1u);
  ASSERT_EQ(cap.sink->records.size(), 1u);
  EXPECT_TRUE(contains(cap.sink->records[0].text, "read-only"));
  clock.advance(kRetry);
  s.poll();
  EXPECT_EQ(s.kept(), 1u);

  if (is_root()) {
    // The store may still have the file open, so a plain unmount can be refused as busy; the lazy
    // detach frees the path anyway. A descriptor opened for reading cannot turn writable, so
    // recovery needs a new open of the path.
    m.unmount();
  } else {
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  }
  clock.advance(kRetry);
  s.poll();
  EXPECT_EQ(s.kept(), 0u);
  EXPECT_EQ(s.problem(), "");
  EXPECT_EQ(Raw(path).one("SELECT i FROM kv WHERE key = 'new'"), "5");
  EXPECT_EQ(cap.sink->records.size(), 2u);
}

TEST(KeyValueStore, FullDiskKeepsWritesAndWritesThemOnceThereIsRoom) {
  if (!is_root()) GTEST_SKIP() << "a full disk needs a size-limited tmpfs, which needs root to mount";
  TempDir dir;
  Mount m;
  if (!m.tmpfs(dir.file("disk"), "size=256k")) GTEST_SKIP() << "could not mount a tmpfs: " << std::strerror(errno);
  LogCapture cap;
  Clock clock;
  const std::string path = dir.file("disk/store.sqlite3"), filler = dir.file("disk/filler");
  // A quarter of the 256 KiB disk: it fits once the filler is gone, but needs new pages, whereas a
  // small value may fit into pages the file already has.
  const std::string big(64 * 1024, 'b');
  {
    KeyValueStore s(path, clock.options());
    s.set_int("small", 1);
    {
      std::ofstream f(filler, std::ios::binary);
      const std::string block(4096, 'f');
      // Flushes each block so that a refusal shows at once and ends the loop, not only when the
      // stream closes.
      while (f.write(block.data(), block.size()) && f.flush()) {
      }
    }
    s.set_string("big", big);
    ASSERT_EQ(s.kept(), 1u) << "the write found room on the full disk";
    EXPECT_EQ(s.problem(), "the disk is full");
    // No count is asserted after this write: what matters is that 2 is read back now and again
    // after reopening.
    s.set_int("small", 2);
    EXPECT_EQ(s.get_int("small", 0), 2);
    EXPECT_EQ(s.get_string("big", ""), big);
    ASSERT_EQ(cap.sink->records.size(), 1u);
    EXPECT_TRUE(contains(cap.sink->records[0].text, "the disk is full"));

    fs::remove(filler);
    clock.advance(kRetry);
    s.poll();
    EXPECT_EQ(s.kept(), 0u);
    EXPECT_EQ(cap.sink->records.size(), 2u);
  }
  // A new store has no kept writes of its own, so these values can come only from the file.
  KeyValueStore back(path);
  EXPECT_EQ(back.get_string("big", ""), big);
  EXPECT_EQ(back.get_int("small", 0), 2);
}

TEST(KeyValueStore, UnreadableFileIsReportedAndLeftAsItIs) {
  TempDir dir;
  const std::string path = dir.file("private.sqlite3");
  { KeyValueStore(path).set_int("old", 7); }
  fs::permissions(path, fs::perms::none);
  // mkdtemp gives the directory mode 0700. The unprivileged child must be able to enter and list
  // it, or the failure would come from the directory and not from the file.
  fs::permissions(dir.path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
  // Returns a bool so that the result can leave the child as its exit status; an EXPECT failing
  // there would not reach the parent's test result.
  auto check = [&] {
    LogCapture cap;
    KeyValueStore s(path);
    return s.in_memory() && s.problem() == "permission denied" && cap.sink->records.size() == 1 &&
           contains(cap.sink->records[0].text, "permission denied") &&
           std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()) == 1;
  };
  if (!is_root()) {
    EXPECT_TRUE(check());
  } else {
    // Root reads through permission bits: the check runs as an ordinary user in a child.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The group must change first, since after setuid the process may no longer do so. _exit skips
    // destructors, so the child does not delete the parent's directory.
    if (pid == 0) _exit(setgid(65534) == 0 && setuid(65534) == 0 && check() ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(KeyValueStore(path).get_int("old", 0), 7);
}
