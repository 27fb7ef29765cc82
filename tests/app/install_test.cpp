// The installed copy: `cmake --install` into a scratch prefix, the tree moved elsewhere, and the
// moved executable run headless from an unrelated directory on the installed content.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

int run(const std::string& cmd, std::string& out) {
  out.clear();
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int st = pclose(p);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

}  // namespace

TEST(Install, MovedInstallRunsOnItsOwnContent) {
  const fs::path root = fs::temp_directory_path() / ("install-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "elsewhere");
  std::string out;
  ASSERT_EQ(run(std::string(ENG_CMAKE_COMMAND) + " --install " + ENG_TEST_BIN_DIR + " --prefix " + (root / "a").string(),
                out),
            0)
      << out;
  fs::rename(root / "a", root / "b");
  const fs::path content = root / "b/share/alphabet-islands/content";
  EXPECT_TRUE(fs::is_regular_file(content / "project.json"));
  EXPECT_EQ(fs::exists(content / "CREDITS.md"), fs::exists(fs::path(ENG_CONTENT_DIR) / "CREDITS.md"));
  EXPECT_FALSE(fs::exists(content / "manifest.json"));

  const int code = run("cd " + (root / "elsewhere").string() + " && " + (root / "b/bin/alphabet_islands").string() +
                           " --headless --log-level debug --seconds 3 --data-dir data --store :memory:",
                       out);
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("Content directory: " + content.string() + "\n"), std::string::npos) << out;
  EXPECT_EQ(out.find(ENG_CONTENT_DIR), std::string::npos) << out;
  EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
  fs::remove_all(root);
}
