// Where a setting comes from: --set first, then the data directory's settings file, then the
// project's defaults, then the caller's fallback.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/app/app.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

// Content and data directories for one App. Both sit under a path shared by the whole process, so
// only one Dirs may be alive at a time.
struct Dirs {
  fs::path root = fs::temp_directory_path() / ("settings-" + std::to_string(::getpid()));
  // A null `file` means no settings.json is written, which is different from an empty one.
  Dirs(const std::string& project, const std::string* file) {
    fs::remove_all(root);
    fs::create_directories(root / "content");
    fs::create_directories(root / "data");
    std::ofstream(root / "content" / "project.json") << project;
    if (file) std::ofstream(root / "data" / "settings.json") << *file;
  }
  ~Dirs() { fs::remove_all(root); }
  // `set` stands for the --set options, the layer that wins over both files.
  AppConfig config(std::map<std::string, std::string> set) const {
    AppConfig c;
    c.content_dir = (root / "content").string();
    c.data_dir = (root / "data").string();
    c.store = ":memory:";
    c.settings = std::move(set);
    return c;
  }
};

}  // namespace

TEST(Settings, CommandLineThenDataFileThenProject) {
  // Each key isolates one step of the order: "a" is only in the project, "b" is in both files, "c"
  // is in all three layers, and "n" is only in the data file, where the number 7 must come back as
  // the text "7".
  const std::string file = R"({"b": "file", "c": "file", "n": 7})";
  Dirs d(R"({"settings": {"a": "project", "b": "project", "c": "project"}})", &file);
  App app(d.config({{"c", "cli"}}));
  ASSERT_EQ(app.start(), 0);
  const struct Row {
    const char* key;
    const char* value;
  } rows[] = {{"a", "project"}, {"b", "file"}, {"c", "cli"}, {"n", "7"}, {"missing", "fallback"}};
  for (const Row& r : rows) EXPECT_EQ(app.setting(r.key, "fallback"), r.value) << r.key;
}

TEST(Settings, ABrokenDataFileIsReportedAndSkipped) {
  // Set up before the App starts, since the message is logged during start().
  LogCapture cap;
  // Cut off after a complete "b" entry, so a reader that kept what it had parsed so far would
  // answer "file" instead of "project".
  const std::string file = R"({"b": "file",)";
  Dirs d(R"({"settings": {"b": "project"}})", &file);
  App app(d.config({}));
  ASSERT_EQ(app.start(), 0);
  EXPECT_EQ(app.setting("b"), "project");
  const std::string path = (d.root / "data" / "settings.json").string();
  bool reported = false;
  for (const std::string& text : cap.sink->texts())
    reported = reported || (text.find("Settings file ignored") != std::string::npos && text.find(path) != std::string::npos);
  EXPECT_TRUE(reported);
}

TEST(Settings, AnOversizedOrNonRegularDataFileIsRefusedUnread) {
  // A settings file holds a few settings: anything larger, or a pipe that would block the start,
  // is reported and skipped.
  const std::string big = R"({"b": "file", "pad": ")" + std::string((1 << 20) + 1, 'x') + "\"}";
  // The large file is well-formed JSON whose padding alone is one byte over 1 MiB (1048576), so
  // size is the only ground for refusing it. Were it read, "b" would come back as "file".
  for (const bool fifo : {false, true}) {
    LogCapture cap;
    // The pipe case passes null so that the path stays free; mkfifo fails if something already
    // exists there.
    Dirs d(R"({"settings": {"b": "project"}})", fifo ? nullptr : &big);
    const fs::path path = d.root / "data" / "settings.json";
    if (fifo) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
    App app(d.config({}));
    // Nothing ever writes to the pipe, so an ordinary blocking open for reading would hang here
    // instead of returning.
    ASSERT_EQ(app.start(), 0);
    EXPECT_EQ(app.setting("b"), "project");
    const std::string says = "Settings file ignored: " + path.string() + (fifo ? ": not a regular file" : ": larger than 1 MiB");
    EXPECT_TRUE(cap.sink->contains(says)) << says;
  }
}
