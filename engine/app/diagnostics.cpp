/*
 * Registers three small components that write input, random draws and frame numbers to the log
 * under their own object path, so a run can be checked from its log.
 */
#include "engine/app/diagnostics.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/text.h"
#include "engine/input/input.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/registry.h"
#include "engine/time/time.h"

namespace eng {

void register_diagnostic_types(Registry& r) {
  r.add<InputProbe>();
  r.add<RandomProbe>();
  r.add<FrameReporter>();
}

void InputProbe::update() {
  const Input& in = Input::get();
  const std::string at = " at (" + to_text(in.position().x) + ", " + to_text(in.position().y) + ")";
  // Two separate tests, so a press and a release in the same frame are both logged.
  if (in.pressed()) log_info("pressed " + std::to_string(Time::frame()) + at, path());
  if (in.released()) log_info("released " + std::to_string(Time::frame()) + at, path());
}

void RandomProbe::describe(FieldBinder& b) {
  b.field("count", count);
  b.field("min", min);
  b.field("max", max);
}

void RandomProbe::on_first_frame() {
  // A count of zero or less draws nothing.
  for (int i = 0; i < count; ++i) log_info("draw " + std::to_string(random().range_int(min, max)), path());
}

void FrameReporter::describe(FieldBinder& b) { b.field("every", every); }

void FrameReporter::update() {
  // The test for > 0 must come first, as it guards the division; 30 logs frames 30, 60 and so on.
  if (every > 0 && Time::frame() % every == 0) log_info("frame " + std::to_string(Time::frame()), path());
}

}  // namespace eng
