// The base of per-letter content that fits itself to the screen ratio as soon as it is created.
#pragma once

#include "framework/bases/IAspectRatio.h"
#include "framework/bases/ObjectBase.h"

namespace Vennrit {

class LevelManager : public ObjectBase, public IAspectRatio {
  ENG_COMPONENT(LevelManager, ObjectBase)
 public:
  void on_create() override { FixScreenRatio(); }
  void FixScreenRatio() override = 0;
};

}  // namespace Vennrit
