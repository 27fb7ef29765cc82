// Where the content is when the command line names no directory, so that a built copy runs from
// the source tree and an installed or copied one runs from anywhere.
//
// Our choice: the first candidate that holds a project.json wins, in this order: "content" beside
// the executable (a copied bundle), the install layout's data directory relative to the executable
// (ENG_INSTALL_CONTENT_REL, from the build), then the source tree the build was configured from
// (ENG_CONTENT_DIR). When none holds a project.json the source tree's path is returned, so the
// error names the place a developer expects.
#pragma once

#include <string>
#include <vector>

namespace eng {

// The candidates for an executable in `exe_dir`, in order.
std::vector<std::string> content_dir_candidates(const std::string& exe_dir);
// The first candidate holding a project.json; the last candidate when none does.
std::string find_content_dir(const std::string& exe_dir);
// The directory of the running executable (empty when it cannot be read).
std::string executable_dir();

}  // namespace eng
