// What the platform spawners share: the variation bag of the pickup template (VariationBag, its
// size VariationCountOf), the garbage list of spawned platforms, when the next platform is due and
// how a copy of the first template is made.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "minigames/kits/effects/SpawnDraws.h"

// The number of variations of a pickup template (0 without a Shared_PickableItem).
int VariationCountOf(const eng::Object* pickupTemplate);

// With the newest added at most garbageSize + 1 platforms stay: the oldest is destroyed first.
inline void AddToGarbageList(std::vector<eng::Handle<eng::Object>>& garbage, int garbageSize, eng::Object* o) {
  std::erase_if(garbage, [](const eng::Handle<eng::Object>& h) { return h.get() == nullptr; });
  if (static_cast<int>(garbage.size()) > garbageSize) {
    if (eng::Object* old = garbage.front().get()) eng::world().destroy(old);
    garbage.erase(garbage.begin());
  }
  garbage.emplace_back(o);
}

// The camera has come close enough to the end of what is covered: the next platform is due.
inline bool NextPlatformDue(const eng::Transform* cam, float coveredDistance, float coverThreshHold) {
  return cam && std::fabs(cam->position().x) - coveredDistance > -coverThreshHold;
}

// An active copy of the first template under the container; without a template nothing is made and
// the missing one is logged once.
inline eng::Object* SpawnFirstTemplate(const std::vector<eng::Handle<eng::Object>>& templates,
                                       eng::Transform* container, bool& missingLogged, const std::string& missing,
                                       const eng::Object& owner) {
  eng::Object* tmpl = templates.empty() ? nullptr : templates.front().get();
  if (!tmpl) {
    if (!missingLogged) {
      missingLogged = true;
      eng::log_warning(missing, owner.path());
    }
    return nullptr;
  }
  eng::Object* copy = eng::world().instantiate(*tmpl, eng::InstantiateOptions::under(container));
  copy->set_active(true);
  return copy;
}
