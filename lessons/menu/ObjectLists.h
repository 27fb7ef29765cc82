// Shows or hides every object of a scene-data list; empty entries are skipped.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/object.h"

inline void SetObjectsActive(const std::vector<eng::Handle<eng::Object>>& list, bool state) {
  for (const auto& h : list)
    if (eng::Object* o = h.get()) o->set_active(state);
}
