#include "engine/store/json_record.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/text.h"

namespace eng {

double json_float(float v) {
  if (!std::isfinite(v)) return static_cast<double>(v);
  // The shortest text that reads back as this float, read as a double, prints the same way.
  return std::strtod(to_text(v).c_str(), nullptr);
}

std::string dump_json(const nlohmann::ordered_json& j) {
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonMembers::operator()(std::string_view name, float v) {
  if (std::isfinite(v)) obj_[std::string(name)] = json_float(v);
  else obj_[std::string(name)] = nullptr;
}

void JsonMembers::operator()(std::string_view name, double v) {
  if (std::isfinite(v)) obj_[std::string(name)] = v;
  else obj_[std::string(name)] = nullptr;
}

}  // namespace eng
