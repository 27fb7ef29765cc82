// Diagnostic components for harness runs and engine checks, registered only when a run asks for
// them (--probes), so the shipped registry and its types list hold none of them:
// - InputProbe logs "pressed <frame>" / "released <frame>" with the pointer position.
// - RandomProbe logs `count` draws of range_int(min, max) at its first frame.
// - FrameReporter logs "frame <n>" every `every` frames (0: never).
#pragma once

#include "engine/scene/component.h"

namespace eng {

class Registry;
void register_diagnostic_types(Registry& r);

class InputProbe : public Component {
  ENG_COMPONENT(InputProbe, Component)
 public:
  void update() override;
};

class RandomProbe : public Component {
  ENG_COMPONENT(RandomProbe, Component)
 public:
  int count = 5;
  int min = 0;
  int max = 1000;
  void describe(FieldBinder& b) override;
  void on_first_frame() override;
};

class FrameReporter : public Component {
  ENG_COMPONENT(FrameReporter, Component)
 public:
  int every = 0;
  void describe(FieldBinder& b) override;
  void update() override;
};

}  // namespace eng
