// The names a game gives the engine through its project file: its data directory and its default
// font. The engine itself names neither.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/app/app.h"
#include "engine/data/project.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

// A content directory holding only the given project file, and an empty data home.
struct Project {
  fs::path root = fs::temp_directory_path() / ("project-names-" + std::to_string(::getpid()));
  std::string saved_home;
  explicit Project(const std::string& json) {
    fs::remove_all(root);
    fs::create_directories(root / "content");
    std::ofstream(root / "content" / "project.json") << json;
    if (const char* x = std::getenv("XDG_DATA_HOME")) saved_home = x;
    setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
  }
  ~Project() {
    if (saved_home.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", saved_home.c_str(), 1);
    fs::remove_all(root);
  }
  AppConfig config() const {
    AppConfig c;
    c.content_dir = (root / "content").string();
    c.store = ":memory:";
    return c;
  }
};

}  // namespace

TEST(ProjectNames, DataDirectoryUnderTheUsersDataHome) {
  Project p(R"({"data_dir_name": "some-game"})");
  App app(p.config());
  ASSERT_EQ(app.start(), 0);
  EXPECT_EQ(app.data_dir(), (p.root / "home" / "some-game").string());
  EXPECT_TRUE(fs::is_directory(app.data_dir()));
}

TEST(ProjectNames, OnlyAPlainDirectoryNameIsTaken) {
  const struct Row {
    const char* value;
    const char* taken;
  } rows[] = {{R"("a.b_c-1")", "a.b_c-1"}, {R"("../escape")", ""}, {R"("a/b")", ""}, {R"("..")", ""},
              {R"("")", ""},             {"7", ""},            {R"("/abs")", ""}};
  for (const Row& r : rows) {
    LogCapture cap;
    ProjectSettings s;
    s.load(nlohmann::json::parse(std::string(R"({"data_dir_name": )") + r.value + "}"), "p.json");
    EXPECT_EQ(s.data_dir_name, r.taken) << r.value;
    EXPECT_EQ(cap.sink->contains("p.json: data_dir_name must be one plain directory name; ignored"), *r.taken == 0) << r.value;
  }
}

TEST(ProjectNames, DefaultFontAndItsFilesInOrder) {
  LogCapture cap;
  ProjectSettings s;
  s.load(nlohmann::json::parse(R"({"default_font": {"name": "Serif", "files": ["fonts/a.ttf", 3, "/b.ttf"]}})"), "p.json");
  EXPECT_EQ(s.default_font, "Serif");
  EXPECT_EQ(s.font_files, (std::vector<std::string>{"fonts/a.ttf", "/b.ttf"}));
  ProjectSettings bad;
  bad.load(nlohmann::json::parse(R"({"default_font": "Serif"})"), "p.json");
  EXPECT_TRUE(bad.default_font.empty());
  EXPECT_TRUE(cap.sink->contains("p.json: default_font needs a name; ignored"));
}
