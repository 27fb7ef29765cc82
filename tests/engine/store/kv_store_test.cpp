#include "support/log_capture.h"
#include "engine/store/kv_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace fs = std::filesystem;
using eng::KeyValueStore;

namespace {

struct TempDir {
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "kvstore-XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return (fs::path(path) / name).string(); }
  std::string path;
};


// A raw second look at the file, independent of KeyValueStore.
struct Raw {
  explicit Raw(const std::string& path) { sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr); }
  ~Raw() { sqlite3_close(db); }
  std::string one(const char* sql) {
    sqlite3_stmt* st = nullptr;
    std::string out = "<error>";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
      out = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0)
                ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                : "";
    }
    sqlite3_finalize(st);
    return out;
  }
  sqlite3* db = nullptr;
};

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
}

TEST(KeyValueStore, ValuesRoundTripAndOtherTypesReadTheDefault) {
  KeyValueStore s;
  s.set_int("k", 1);
  EXPECT_EQ(s.get_int("k", 9), 1);
  EXPECT_EQ(s.get_string("k", "d"), "d");
  EXPECT_EQ(s.get_float("k", 2.5f), 2.5f);

  s.set_float("f", 1.5f);
  EXPECT_EQ(s.get_int("f", 7), 7);
  EXPECT_EQ(s.get_string("f", "d"), "d");

  s.set_string("s", "12");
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
  for (const Case& c : cases) s.set_string(c.key, c.value);
  for (const Case& c : cases) {
    EXPECT_TRUE(s.has(c.key)) << c.key;
    EXPECT_EQ(s.get_string(c.key, "default"), c.value) << c.key;
  }
  EXPECT_FALSE(s.has(std::string("a")));  // the key with a NUL is not cut short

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
    s.set_float("nan", std::numeric_limits<float>::quiet_NaN());
  }
  KeyValueStore s(path);
  for (size_t i = 0; i < std::size(values); ++i) {
    const float back = s.get_float("f" + std::to_string(i), 12345.0f);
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
  KeyValueStore a(path), b(path);
  a.set_float("k", 0.45f);
  EXPECT_EQ(std::bit_cast<uint32_t>(b.get_float("k", 0.0f)), std::bit_cast<uint32_t>(0.45f));
  b.set_string("from b", "yes");
  EXPECT_EQ(a.get_string("from b", "no"), "yes");
  a.remove("k");
  EXPECT_FALSE(b.has("k"));
}

TEST(KeyValueStore, SurvivesSigkillInTheMiddleOfABurst) {
  TempDir dir;
  const std::string path = dir.file("crash.sqlite3");
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    KeyValueStore s(path);
    for (int i = 0;; ++i) {
      s.set_int("k" + std::to_string(i), i);
      s.set_string("s" + std::to_string(i), std::string(512, static_cast<char>('a' + i % 26)));
      // The acknowledgement goes out only after both writes returned.
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  close(fds[1]);
  int acked = -1, v = 0;
  while (acked < 40 && read(fds[0], &v, sizeof v) == sizeof v) acked = v;
  kill(pid, SIGKILL);
  while (read(fds[0], &v, sizeof v) == sizeof v) acked = v;  // acknowledged before the kill landed
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GE(acked, 40);

  EXPECT_EQ(Raw(path).one("PRAGMA integrity_check"), "ok");
  KeyValueStore s(path);
  ASSERT_FALSE(s.in_memory());
  for (int i = 0; i <= acked; ++i) {
    ASSERT_EQ(s.get_int("k" + std::to_string(i), -1), i);
    ASSERT_EQ(s.get_string("s" + std::to_string(i), ""), std::string(512, static_cast<char>('a' + i % 26)));
  }
}

TEST(KeyValueStore, CorruptFileIsMovedAsideAndAFreshStoreStarts) {
  TempDir dir;
  LogCapture cap;
  const std::string path = dir.file("store.sqlite3");
  const std::string junk(4096, 'J');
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

TEST(KeyValueStore, UnopenablePathFallsBackToMemory) {
  TempDir dir;
  LogCapture cap;
  KeyValueStore s;
  EXPECT_FALSE(s.open(dir.file("no/such/dir/store.sqlite3")));
  EXPECT_TRUE(s.in_memory());
  s.set_int("a", 3);
  EXPECT_EQ(s.get_int("a", 0), 3);
  ASSERT_EQ(cap.sink->records.size(), 1u);
  EXPECT_EQ(cap.sink->records[0].level, eng::LogLevel::error);
  // Nothing was moved aside or created next to the path.
  EXPECT_TRUE(fs::is_empty(dir.path));
}

TEST(KeyValueStore, FailingWritesAreLoggedOnceAndSkipped) {
  TempDir dir;
  LogCapture cap;
  const std::string path = dir.file("full.sqlite3");
  KeyValueStore s(path);
  s.set_int("kept", 1);
  // Stands in for a full disk: every further change is refused by the database.
  Raw raw(path);
  ASSERT_EQ(sqlite3_exec(raw.db,
                         "CREATE TRIGGER no_insert BEFORE INSERT ON kv BEGIN SELECT RAISE(FAIL, 'full'); END;"
                         "CREATE TRIGGER no_delete BEFORE DELETE ON kv BEGIN SELECT RAISE(FAIL, 'full'); END;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  s.set_int("a", 1);
  s.set_string("b", "x");
  s.remove("kept");
  EXPECT_FALSE(s.has("a"));
  EXPECT_EQ(s.get_int("kept", 0), 1);
  EXPECT_EQ(cap.sink->records.size(), 1u);
  // The store goes on working once writes are possible again.
  ASSERT_EQ(sqlite3_exec(raw.db, "DROP TRIGGER no_insert; DROP TRIGGER no_delete;", nullptr, nullptr, nullptr),
            SQLITE_OK);
  s.set_int("a", 2);
  EXPECT_EQ(s.get_int("a", 0), 2);
}

TEST(KeyValueStore, EveryWriteAndDeleteIsTraced) {
  TempDir dir;
  const std::string trace_path = dir.file("trace.jsonl");
  ASSERT_TRUE(eng::trace().open(trace_path));
  {
    KeyValueStore s;
    s.get_int("read only", 0);
    s.set_int("i", 3);
    s.set_float("f", 0.45f);
    s.set_string("s", "t");
    s.remove("i");
  }
  eng::trace().close();
  std::ifstream in(trace_path);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 4u);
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
}

TEST(KeyValueStore, GlobalAccessorUsesTheInstalledStore) {
  KeyValueStore mine;
  eng::set_store(&mine);
  eng::store().set_int("installed", 1);
  eng::set_store(nullptr);
  EXPECT_EQ(mine.get_int("installed", 0), 1);
  EXPECT_FALSE(eng::store().has("installed"));
}
