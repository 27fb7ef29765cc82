// The README and docs/ name files a newcomer types or opens: each must exist, and the install
// command must name the build directory ./run.sh builds in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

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
