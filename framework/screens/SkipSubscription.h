// A screen's handler on the host's OnTutorialSkipped (MinigameHost.h), for every screen: joined
// once (a second join is ignored), left when the screen is disabled. The handler lapses with its
// owner; leaving after the host came or went touches nothing.
#pragma once

#include <functional>

#include "engine/core/event.h"

namespace eng {
class Component;
}

class SkipSubscription {
 public:
  void join(const eng::Component* owner, std::function<void()> handler);
  void leave();

 private:
  eng::Event<>* event_ = nullptr;
  eng::EventToken token_ = 0;
};
