// The installed copy: `cmake --install` into a scratch prefix, the tree moved elsewhere, and the
// moved executable run headless from an unrelated directory on the installed content.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/command.h"

namespace fs = std::filesystem;

TEST(Install, MovedInstallRunsOnItsOwnContent) {
  const fs::path root = fs::temp_directory_path() / ("install-" + std::to_string(::getpid()));
  // Process ids are reused, so a tree left by an earlier run that was cut short may carry the same
  // name.
  fs::remove_all(root);
  fs::create_directories(root / "elsewhere");
  support::CommandResult r = support::run_command(std::string(ENG_CMAKE_COMMAND) + " --install " + ENG_TEST_BIN_DIR +
                                                  " --prefix " + (root / "a").string() + " 2>&1");
  ASSERT_EQ(r.code, 0) << r.out;
  // After the move, any absolute path to the install prefix that the program had kept would lead
  // nowhere.
  fs::rename(root / "a", root / "b");
  const fs::path content = root / "b/share/alphabet-islands/content";
  EXPECT_TRUE(fs::is_regular_file(content / "project.json"));
  // The credits are optional: they must be installed exactly when the source content has them.
  EXPECT_EQ(fs::exists(content / "CREDITS.md"), fs::exists(fs::path(ENG_CONTENT_DIR) / "CREDITS.md"));
  EXPECT_FALSE(fs::exists(content / "manifest.json"));

  // The relative data directory lands in the unrelated working directory. No --content is given,
  // so the program has to find the moved content by itself, and the debug log shows which
  // directory it took.
  r = support::run_command("cd " + (root / "elsewhere").string() + " && " + (root / "b/bin/alphabet_islands").string() +
                           " --headless --log-level debug --seconds 3 --data-dir data --store :memory: 2>&1");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("Content directory: " + content.string() + "\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(ENG_CONTENT_DIR), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[error]"), std::string::npos) << r.out;
  fs::remove_all(root);
}
