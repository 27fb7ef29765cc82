/*
 * Parses an enumeration's member list into name and value pairs, then looks them up by linear
 * search in either direction.
 */
#include "engine/core/enum.h"

#include <cstdlib>

#include "engine/core/text.h"

namespace eng {

EnumTable::EnumTable(const char* members) {
  int next = 0;
  for (const std::string& part : split(members, ',')) {
    std::string m = trim(part);
    if (m.empty()) continue;
    const size_t eq = m.find('=');
    if (eq != std::string::npos) {
      // Later members count on from here: "a, b = 5, c" gives 0, 5 and 6.
      next = std::atoi(trim(m.substr(eq + 1)).c_str());
      m = trim(m.substr(0, eq));
    }
    entries_.emplace_back(m, next);
    ++next;
  }
}

// When two members share a value, the one declared first gives the name.
const std::string* EnumTable::name_of(int v) const {
  for (auto& [n, val] : entries_)
    if (val == v) return &n;
  return nullptr;
}

std::optional<int> EnumTable::value_of(std::string_view s) const {
  for (auto& [n, val] : entries_)
    if (n == s) return val;
  return std::nullopt;
}

}  // namespace eng
