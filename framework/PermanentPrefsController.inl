// Key building for PermanentPrefsController.
#pragma once

#include <string>

namespace prefs_detail {
inline std::string part(const std::string& s) { return s; }
inline std::string part(const char* s) { return s; }
inline std::string part(int v) { return std::to_string(v); }
}  // namespace prefs_detail

template <class... Parts>
std::string PermanentPrefsController::Key(const std::string& group, const Parts&... parts) {
  std::string k = PrefsHashingKey + "_" + group;
  ((k += "_" + prefs_detail::part(parts)), ...);
  return k;
}
