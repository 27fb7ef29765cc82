// Small extension operations on strings, colours, vectors and numbers.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace Vennrit::Utils {

class ExtensionMethods {
 public:
  // "ba" gives "Ba"; empty stays empty.
  static std::string FirstCharToUpper(const std::string& s);
  // A predefined colour by its lower-case name; a name that is no colour gives white and logs once.
  static eng::Color ToColor(const std::string& color);
  // For every coordinate: |start - target| <= start * percentage (relative to the start coordinate).
  static bool Approximately(eng::Vec2 start, eng::Vec2 target, float percentage);
  static bool Approximately(eng::Vec3 start, eng::Vec3 target, float percentage);
  // Linear remap without clamping.
  static float Remap(float value, float from1, float to1, float from2, float to2);
};

}  // namespace Vennrit::Utils
