// Enumerations with their member names: ENG_ENUM(Name, a, b, c) declares `enum class Name`
// and a name table found by argument-dependent lookup. Members may carry "= value".
//   Enum<Name>::name(v), Enum<Name>::from_name("b") (exact, case-sensitive; empty when unknown),
//   Enum<Name>::count(), Enum<Name>::values().
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class EnumTable {
 public:
  explicit EnumTable(const char* members);
  const std::string* name_of(int v) const;
  std::optional<int> value_of(std::string_view n) const;
  const std::vector<std::pair<std::string, int>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, int>> entries_;
};

template <class E>
concept NamedEnum = requires(E e) { { enum_table(e) } -> std::same_as<const EnumTable&>; };

template <NamedEnum E>
struct Enum {
  static const EnumTable& table() { return enum_table(E{}); }
  static std::string name(E v) {
    const std::string* n = table().name_of(static_cast<int>(v));
    return n ? *n : std::to_string(static_cast<int>(v));
  }
  static std::optional<E> from_name(std::string_view s) {
    auto v = table().value_of(s);
    if (!v) return std::nullopt;
    return static_cast<E>(*v);
  }
  static int count() { return static_cast<int>(table().entries().size()); }
  static std::vector<E> values() {
    std::vector<E> out;
    for (auto& [n, v] : table().entries()) out.push_back(static_cast<E>(v));
    return out;
  }
};

}  // namespace eng

#define ENG_ENUM(Name, ...)                                          \
  enum class Name : int { __VA_ARGS__ };                             \
  inline const ::eng::EnumTable& enum_table(Name) {                  \
    static const ::eng::EnumTable table_(#__VA_ARGS__);              \
    return table_;                                                   \
  }

// The same for an enumeration declared inside a class.
#define ENG_NESTED_ENUM(Name, ...)                                   \
  enum class Name : int { __VA_ARGS__ };                             \
  friend const ::eng::EnumTable& enum_table(Name) {                  \
    static const ::eng::EnumTable table_(#__VA_ARGS__);              \
    return table_;                                                   \
  }
