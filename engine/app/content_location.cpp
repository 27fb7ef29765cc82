/*
 * Builds an ordered list of possible content directories and picks the first one that holds a
 * project file.
 */
#include "engine/app/content_location.h"

#include <filesystem>

namespace eng {

namespace fs = std::filesystem;

std::vector<std::string> content_dir_candidates(const std::string& exe_dir) {
  std::vector<std::string> out;
  if (!exe_dir.empty()) {
    out.push_back((fs::path(exe_dir) / "content").lexically_normal().string());
    out.push_back((fs::path(exe_dir) / ENG_INSTALL_CONTENT_REL).lexically_normal().string());
  }
  out.push_back(ENG_CONTENT_DIR);
  return out;
}

std::string find_content_dir(const std::string& exe_dir) {
  const std::vector<std::string> c = content_dir_candidates(exe_dir);
  for (const std::string& d : c) {
    // The error code keeps an unreadable candidate from throwing; it just counts as not found.
    std::error_code ec;
    if (fs::is_regular_file(fs::path(d) / "project.json", ec)) return d;
  }
  // The list is never empty, as the source tree is added even without an executable directory.
  return c.back();
}

std::string executable_dir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return exe.parent_path().string();
}

}  // namespace eng
