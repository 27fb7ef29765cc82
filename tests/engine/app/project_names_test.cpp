// The names a game gives the engine through its project file: its data directory and its default
// font. The engine itself names neither.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/app/app.h"
#include "engine/data/project.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

// A content directory holding only the given project file, and an empty data home.
struct Project {
  fs::path root = fs::temp_directory_path() / ("project-names-" + std::to_string(::getpid()));
  // Stays empty when the variable was unset or empty; the destructor treats both cases alike and
  // unsets it.
  std::string saved_home;
  explicit Project(const std::string& json) {
    fs::remove_all(root);
    fs::create_directories(root / "content");
    std::ofstream(root / "content" / "project.json") << json;
    // Copied into a string before setenv, because the pointer from getenv need not stay valid once
    // the variable changes.
    if (const char* x = std::getenv("XDG_DATA_HOME")) saved_home = x;
    // Points the data home into the temporary tree so that start() leaves the real user's
    // directory alone. The variable belongs to the whole process, hence the restore in the
    // destructor.
    setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
  }
  ~Project() {
    if (saved_home.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", saved_home.c_str(), 1);
    fs::remove_all(root);
  }
  // Leaves data_dir unset on purpose: the App then has to derive the directory from XDG_DATA_HOME
  // and the project's data_dir_name.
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
  // Declared after `p`, so it is destroyed first, while its directories and the changed
  // environment are still in place.
  App app(p.config());
  ASSERT_EQ(app.start(), 0);
  EXPECT_EQ(app.data_dir(), (p.root / "home" / "some-game").string());
  // The fixture creates only "content", so the directory, and "home" above it, can exist only
  // because start() made them.
  EXPECT_TRUE(fs::is_directory(app.data_dir()));
}

TEST(ProjectNames, OnlyAPlainDirectoryNameIsTaken) {
  // `value` is JSON text pasted into the file, quotes included. A null `problem` means the name is
  // accepted; a refused name leaves data_dir_name empty.
  const struct Row {
    const char* value;
    const char* taken;
    const char* problem;
  } rows[] = {{R"("a.b_c-1")", "a.b_c-1", nullptr},
              {R"("../escape")", "", R"(must be one plain directory name (letters, digits, '.', '_', '-'), got "../escape")"},
              {R"("a/b")", "", R"(must be one plain directory name (letters, digits, '.', '_', '-'), got "a/b")"},
              {R"("..")", "", R"(must be one plain directory name (letters, digits, '.', '_', '-'), got "..")"},
              {R"("")", "", R"(must be one plain directory name (letters, digits, '.', '_', '-'), got "")"},
              {"7", "", "needs a string, got number"},
              {R"("/abs")", "", R"(must be one plain directory name (letters, digits, '.', '_', '-'), got "/abs")"}};
  for (const Row& r : rows) {
    ProjectSettings s;
    const auto problems = s.load(nlohmann::json::parse(std::string(R"({"data_dir_name": )") + r.value + "}"));
    EXPECT_EQ(s.data_dir_name, r.taken) << r.value;
    EXPECT_EQ(problems, r.problem ? std::vector<std::string>{std::string("data_dir_name: ") + r.problem}
                                  : std::vector<std::string>{})
        << r.value;
  }
}

TEST(ProjectNames, DefaultFontAndItsFilesInOrder) {
  ProjectSettings s;
  // The number between two good paths is dropped and reported by its position in the file, index
  // 1, while the paths around it are kept in order. The leading slash of "/b.ttf" is not a problem
  // for load().
  EXPECT_EQ(s.load(nlohmann::json::parse(R"({"default_font": {"name": "Serif", "files": ["fonts/a.ttf", 3, "/b.ttf"]}})")),
            std::vector<std::string>{"default_font.files[1]: needs a string, got number"});
  EXPECT_EQ(s.default_font, "Serif");
  EXPECT_EQ(s.font_files, (std::vector<std::string>{"fonts/a.ttf", "/b.ttf"}));
  // A fresh object, so an empty name below cannot be confused with a value kept from the load
  // above.
  ProjectSettings bad;
  EXPECT_EQ(bad.load(nlohmann::json::parse(R"({"default_font": "Serif"})")),
            std::vector<std::string>{R"(default_font: needs an object {"name": ..., "files": [...]}, got string)"});
  EXPECT_TRUE(bad.default_font.empty());
}
