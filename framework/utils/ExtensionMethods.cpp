/*
 * Converts and compares small values and keeps no state of its own; the warning ToColor logs is
 * the one side effect.
 */
#include "framework/utils/ExtensionMethods.h"

#include <cctype>
#include <cmath>

#include "engine/core/log.h"

namespace Vennrit::Utils {

std::string ExtensionMethods::FirstCharToUpper(const std::string& s) {
  if (s.empty()) return s;
  std::string out = s;
  // std::toupper takes an unsigned char value; a negative plain char would be undefined behaviour.
  out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

eng::Color ExtensionMethods::ToColor(const std::string& color) {
  std::string lower = color;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  eng::Color out = eng::Color::white();
  if (!eng::named_color(lower.c_str(), out)) {
    // The key uses the name as passed, so "Foo" and "foo" count as two warnings.
    eng::log().write_once("ToColor:" + color, eng::LogLevel::warning, "ToColor: \"" + color + "\" is no colour name; using white");
    return eng::Color::white();
  }
  return out;
}

// The tolerance scales with s: for s = 10 and p = 0.1, t = 10.5 passes and t = 12 fails.
static bool close(float s, float t, float p) { return std::fabs(s - t) <= s * p; }

bool ExtensionMethods::Approximately(eng::Vec2 s, eng::Vec2 t, float p) { return close(s.x, t.x, p) && close(s.y, t.y, p); }

bool ExtensionMethods::Approximately(eng::Vec3 s, eng::Vec3 t, float p) {
  return close(s.x, t.x, p) && close(s.y, t.y, p) && close(s.z, t.z, p);
}

float ExtensionMethods::Remap(float value, float from1, float to1, float from2, float to2) {
  // Values outside the source range extrapolate: 15 from 0..10 to 100..200 gives 250.
  return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

}  // namespace Vennrit::Utils
