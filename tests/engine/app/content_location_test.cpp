// Which content directory a run uses when the command line names none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/content_location.h"

namespace fs = std::filesystem;
using namespace eng;

TEST(ContentLocation, BesideTheExecutableThenInstalledThenSourceTree) {
  // The process id keeps test runs at the same time out of each other's directories.
  const fs::path root = fs::temp_directory_path() / ("content-location-" + std::to_string(::getpid()));
  const std::string bin = (root / "bin").string();
  const std::vector<std::string> c = content_dir_candidates(bin);
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c.back(), ENG_CONTENT_DIR);
  const std::string bundle = c[0], installed = c[1];
  struct Row {
    bool bundle_dir, bundle_project, installed_project;
    std::string expect;
  } rows[] = {
      {false, false, false, ENG_CONTENT_DIR},
      {false, false, true, installed},
      {true, false, true, installed},  // a "content" directory without a project file is not content
      {true, true, true, bundle},
      {true, true, false, bundle},
  };
  for (const Row& r : rows) {
    // Each row starts from an empty tree; otherwise a project file left by an earlier row could
    // win.
    fs::remove_all(root);
    fs::create_directories(bin);
    if (r.bundle_dir) fs::create_directories(bundle);
    // The temporary stream closes at the end of the statement, so the file exists before the
    // search looks for it.
    if (r.bundle_project) std::ofstream(fs::path(bundle) / "project.json") << "{}";
    if (r.installed_project) {
      fs::create_directories(installed);
      std::ofstream(fs::path(installed) / "project.json") << "{}";
    }
    EXPECT_EQ(find_content_dir(bin), r.expect) << r.bundle_dir << r.bundle_project << r.installed_project;
  }
  // With no executable directory known, neither of the first two places applies and the source
  // tree's content is used.
  EXPECT_EQ(find_content_dir(""), ENG_CONTENT_DIR);
  fs::remove_all(root);
}
