// The README and docs/ name files a newcomer types or opens: each must exist, the install command
// must name the build directory ./run.sh builds in, and an example run keeps its progress and its
// outputs out of the user's data and out of git.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/command.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = fs::path(ENG_FIXTURES_DIR).parent_path().parent_path();

std::string slurp(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::vector<fs::path> documents() {
  std::vector<fs::path> out = {kRoot / "README.md"};
  if (fs::is_directory(kRoot / "docs"))
    for (const auto& e : fs::directory_iterator(kRoot / "docs"))
      if (e.path().extension() == ".md") out.push_back(e.path());
  return out;
}

}  // namespace

TEST(Readme, EveryFileOfTheTreeItNamesExists) {
  // A word that starts with a directory of the tree (or is a file at its root), and the file after
  // --input, name a file or a directory of it; words with a placeholder (<...>, *, FILE) are not.
  const std::string dirs = R"((?:\.ci|app|bench|cmake|content|docs|engine|framework|game|lessons|minigames|scripts|tests|tools))";
  const std::regex word(R"((^|[\s`"'(\[])()" + dirs + R"(/[A-Za-z0-9_./<>*-]*|(?:run|test)\.sh|[A-Z]+\.md|--input [^\s`]+))");
  std::set<std::string> missing;
  int named = 0;
  for (const fs::path& doc : documents()) {
    const std::string text = slurp(doc);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it) {
      std::string w = (*it)[2].str();
      if (w.rfind("--input ", 0) == 0) w = w.substr(8);
      if (std::regex_match(w, std::regex("[A-Z]+"))) continue;  // a placeholder such as FILE
      while (!w.empty() && (w.back() == '.' || w.back() == ',')) w.pop_back();
      if (w.find_first_of("<>*") != std::string::npos) continue;
      ++named;
      const bool at_root = w.find('/') == std::string::npos;
      if (!fs::exists(kRoot / w) && !(at_root && fs::exists(kRoot / "content" / w)))
        missing.insert(doc.filename().string() + ": " + w);
    }
  }
  EXPECT_GT(named, 20);
  EXPECT_EQ(missing, std::set<std::string>{});
}

TEST(Readme, TheInstallCommandWorksAfterRunShAlone) {
  std::smatch m;
  const std::string run = slurp(kRoot / "run.sh"), readme = slurp(kRoot / "README.md");
  ASSERT_TRUE(std::regex_search(run, m, std::regex(R"(BUILD_DIR=\$\{BUILD_DIR:-([^}]+)\})")));
  const std::string built = m[1];
  ASSERT_TRUE(std::regex_search(readme, m, std::regex(R"(cmake --install (\S+))")));
  EXPECT_EQ(m[1].str(), built);
}

TEST(Readme, AnExampleRunWritesOnlyWhereGitIgnores) {
  // Each "./run.sh ..." that runs the game (not --help, --check-content or --dump-types), in a
  // code span or a code block (its "\" lines joined): a --data-dir, so that it does not write into
  // the real progress file, and that directory and every file it writes ignored by git (or
  // outside the tree), so that none is left in the checkout.
  if (support::run_command("git -C '" + kRoot.string() + "' rev-parse 2>/dev/null").code != 0)
    GTEST_SKIP() << "not a git checkout";
  std::string text = slurp(kRoot / "README.md");
  for (size_t at; (at = text.find("\\\n")) != std::string::npos;) text.erase(at, 2);
  const std::regex command(R"(\./run\.sh( [^`\n]*))");
  const std::regex output(R"((--data-dir|--trace|--log-file|--dump|--screenshot [0-9.]+:) ?(\S+))");
  int runs = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), command); it != std::sregex_iterator(); ++it) {
    const std::string args = (*it)[1];
    if (args.find("--help") != std::string::npos || args.find("--check-content") != std::string::npos ||
        args.find("--dump-types") != std::string::npos || args.find(" --") == std::string::npos)
      continue;
    ++runs;
    EXPECT_NE(args.find("--data-dir "), std::string::npos) << "./run.sh" << args;
    for (auto o = std::sregex_iterator(args.begin(), args.end(), output); o != std::sregex_iterator(); ++o) {
      const std::string path = (*o)[2];
      if (path.front() == '/') continue;
      const auto ignored = support::run_command("git -C '" + kRoot.string() + "' check-ignore -q '" + path + "'");
      EXPECT_EQ(ignored.code, 0) << path << " (" << (*o)[1] << ") is not ignored by git: ./run.sh" << args;
    }
  }
  EXPECT_GE(runs, 2);
}
