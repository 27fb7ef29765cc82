/*
 * Checks how database paths are validated and encoded, and what a write leaves behind in the local
 * and recording backends. Writes go through child() references from the root, and their outcome is
 * logged from the main-thread queue, so tests issue them inside frames.frame and look at the log
 * afterwards.
 */
#include "engine/services/database.h"

#include <gtest/gtest.h>

#include "service_test_util.h"

TEST(Database, PathSegmentRules) {
  struct Case {
    std::string segment;
    bool ok;
  } cases[] = {
      {"Users", true},         {"+966500000000", true}, {"علي", true},          {"a b", true},
      {"", false},             {".", false},            {"..", false},          {"a/b", false},
      {"a.b", false},          {"a#b", false},          {"a$b", false},         {"a[b", false},
      {"a]b", false},          {"a\nb", false},         {std::string(769, 'x'), false},
      {std::string(768, 'x'), true},
  };
  // Spaces and non-Latin letters pass, while the empty segment, separators and control characters
  // fail. The length limit is pinned from both sides: 768 letters pass, 769 do not.
  for (const Case& c : cases) EXPECT_EQ(eng::valid_path_segment(c.segment), c.ok) << c.segment;
  EXPECT_EQ(eng::percent_encode("+966 50"), "%2B966%2050");
  // Encoding works on UTF-8 bytes: three Arabic letters of two bytes each give six escapes.
  EXPECT_EQ(eng::percent_encode("علي"), "%D8%B9%D9%84%D9%8A");
  EXPECT_EQ(eng::percent_encode("Az09-_~"), "Az09-_~");
}

TEST(Database, LocalBackendWritesOneFilePerPathAndLogsTheCompletion) {
  test::TempDir dir;
  LogCapture cap;
  eng::ServicesSetup setup;
  setup.backend = "local";
  setup.data_dir = dir.path;
  test::Frames frames(setup);
  auto& db = eng::services().database();
  EXPECT_STREQ(db.kind(), "local");
  const std::string first = R"({"deviceId":"d","name":"Ali","email":"a@b.c","phoneNumber":"+966500000000"})";
  const std::string second = R"({"deviceId":"d","name":"Sara","email":"s@b.c","phoneNumber":"+966500000000"})";
  frames.frame([&] {
    db.root().child("Users").child("+966500000000").set_raw_json(first);
    db.root().child("Users").child("+966500000000").set_raw_json(second);  // the later one stays
    EXPECT_TRUE(cap.sink->records.empty());  // logged through the queue, in the MainThreadQueue phase
  });
  // The file holds the second text exactly as passed in. Its name escapes the plus sign as %2B,
  // while the log context below keeps the plain path.
  EXPECT_EQ(test::read_file(dir.file("database/Users/%2B966500000000.json")), second);
  // Both writes report completion although the second replaced the first. The assertion also
  // guards the index into records.
  ASSERT_EQ(cap.sink->count("Database write completed"), 2);
  EXPECT_EQ(cap.sink->records[0].context, "Users/+966500000000");
}

TEST(Database, RefusedPathsAndInvalidJsonWriteNothing) {
  test::TempDir dir;
  LogCapture cap;
  eng::ServicesSetup setup;
  setup.backend = "local";
  setup.data_dir = dir.path;
  test::Frames frames(setup);
  auto& db = eng::services().database();
  frames.frame([&] {
    db.root().child("Users").child("..").set_raw_json("{}");
    // Joined as a plain file path, these segments would climb out of the database directory.
    db.root().child("..").child("..").child("escape").set_raw_json("{}");
    db.root().child("Users").child("").set_raw_json("{}");
    // The root has no segment at all and is refused like a bad path, which makes four refusals;
    // the fifth write has a good path but broken JSON.
    db.root().set_raw_json("{}");
    db.root().child("Users").child("ok").set_raw_json("{not json");
  });
  EXPECT_EQ(cap.sink->count("Database path refused; nothing sent"), 4);
  EXPECT_EQ(cap.sink->count("Database value is not valid JSON; nothing sent"), 1);
  EXPECT_FALSE(cap.sink->contains("Database write completed"));
  // Nothing at all was created, not even a directory for the refused writes.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

TEST(Database, RecordingBackendRecordsAndLogsScriptedFailures) {
  LogCapture cap;
  test::Frames frames;
  // Scripted ahead of the writes, the failure is used up by the first one, and the second
  // completes.
  eng::services().recording_database()->script_failure("permission denied");
  frames.frame([&] {
    eng::services().database().root().child("Users").child("+1").set_raw_json("1");
    eng::services().database().root().child("Users").child("+2").set_raw_json("2");
  });
  const auto calls = eng::services().record().calls("database");
  // The failed write is recorded as well, with its joined path and the JSON passed as text.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].args.dump(), R"(["Users/+1","1"])");
  EXPECT_EQ(cap.sink->texts(), (std::vector<std::string>{"Database write failed: permission denied",
                                                        "Database write completed"}));
}
