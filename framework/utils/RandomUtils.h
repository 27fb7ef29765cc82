// Random numbers through the engine's random service, and the silent logging hook.
#pragma once

#include <string>

#include "engine/core/enum.h"
#include "engine/core/random.h"

namespace Vennrit::Utils {

class RandomUtils {
 public:
  // Uniform in min..max-1.
  static int GenerateRandom(int min, int max) { return eng::random().range_int(min, max); }
  // Uniform in min..max, both included.
  static float GenerateRandom(float min, float max) { return eng::random().range_float(min, max); }
};

class Printer {
 public:
  ENG_NESTED_ENUM(PrintColor, black, green, red)
  // Messages passed here are never shown.
  template <class Context>
  static void Print(const std::string&, bool, PrintColor, const Context*) {}
  static void Print(const std::string&, bool = false, PrintColor = PrintColor::black) {}
};

}  // namespace Vennrit::Utils
