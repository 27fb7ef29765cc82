// What the spawners share: the variation bag (the indexes 0 .. n - 1 of the pickup template's
// variations, each drawn once, uniformly among those left, before any comes twice; an empty bag
// refills itself), the garbage list of spawned platforms, when the next platform is due and how a
// copy of the first template is made.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"

#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

class Shared_PickableItem;

struct VariationBag {
  std::vector<int> indexes;
  int size = 0;

  void Refill(int n) {
    size = n;
    indexes.clear();
    for (int i = 0; i < n; ++i) indexes.push_back(i);
  }
  // -1 when there are no variations (the pickup then keeps its look).
  int Draw() {
    if (indexes.empty()) Refill(size);
    if (indexes.empty()) return -1;
    const size_t k = static_cast<size_t>(eng::random().range_int(0, static_cast<int>(indexes.size())));
    const int v = indexes[k];
    indexes.erase(indexes.begin() + static_cast<long>(k));
    return v;
  }
};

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
