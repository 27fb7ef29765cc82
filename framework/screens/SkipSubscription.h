// A screen's handler on the host's OnTutorialSkipped (MinigameHost.h), for every screen: joined
// once (a second join is ignored), left when the screen is disabled. The handler lapses with its
// owner; leaving after the host came or went touches nothing.
// The skip as the screen's opening waits for it: the handler stops what the instruction plays and,
// when the skip counts for the screen, raises it (raise()); the opening's wait (signal()) then ends
// at once. It stays raised (leaving does not clear it) until rearm() gives a screen that speaks
// again a fresh one; a wait begun before keeps the old.
#pragma once

#include <functional>

#include "engine/core/event.h"
#include "engine/routine/routine.h"

namespace eng {
class Component;
}

class SkipSubscription {
 public:
  void join(const eng::Component* owner, std::function<void()> handler);
  void leave();
  void raise() { skipped_.raise(); }
  void rearm() { skipped_ = eng::Signal(); }
  const eng::Signal& signal() const { return skipped_; }

 private:
  eng::Signal skipped_;
  eng::Event<>* event_ = nullptr;
  eng::EventToken token_ = 0;
};
