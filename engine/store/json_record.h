// Plain records as JSON: members in declaration order, no white space, standard escaping, UTF-8
// kept as UTF-8 (nlohmann ordered_json). A record lists its members once, format-free:
//
//   struct Pet {
//     std::string name; int legs = 4;
//     template <class V> void members(V& v) const { v("name", name); v("legs", legs); }
//   };
//   to_json(Pet{"Rex", 3}) == R"({"name":"Rex","legs":3})"
//
// Member types: std::string, std::string_view, const char*, bool, int, int64_t, float, double,
// and records (written as nested objects).
//
// Our choice:
// - Invalid UTF-8 in a string is written as U+FFFD; nothing throws.
// - A float is written in its shortest round-trip form (0.45f as 0.45, not 0.44999998807907104).
// - NaN and infinities are written as null (JSON has no such numbers).
// - A member name given twice keeps its first position and the last value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace eng {

// A float as the double that prints as the float's shortest text (for JSON and the trace).
double json_float(float v);
// Compact dump that never throws (invalid UTF-8 replaced).
std::string dump_json(const nlohmann::ordered_json& j);

template <class T>
nlohmann::ordered_json to_ordered_json(const T& record);

class JsonMembers {
 public:
  void operator()(std::string_view name, const std::string& v) { obj_[std::string(name)] = v; }
  void operator()(std::string_view name, std::string_view v) { obj_[std::string(name)] = std::string(v); }
  void operator()(std::string_view name, const char* v) { obj_[std::string(name)] = v ? v : ""; }
  void operator()(std::string_view name, bool v) { obj_[std::string(name)] = v; }
  void operator()(std::string_view name, int v) { obj_[std::string(name)] = v; }
  void operator()(std::string_view name, int64_t v) { obj_[std::string(name)] = v; }
  void operator()(std::string_view name, float v);
  void operator()(std::string_view name, double v);
  template <class R, class = decltype(std::declval<const R&>().members(std::declval<JsonMembers&>()))>
  void operator()(std::string_view name, const R& nested) {
    obj_[std::string(name)] = to_ordered_json(nested);
  }
  nlohmann::ordered_json& json() { return obj_; }

 private:
  nlohmann::ordered_json obj_ = nlohmann::ordered_json::object();
};

template <class T>
nlohmann::ordered_json to_ordered_json(const T& record) {
  JsonMembers m;
  record.members(m);
  return std::move(m.json());
}

template <class T>
std::string to_json(const T& record) {
  return dump_json(to_ordered_json(record));
}

}  // namespace eng
