#include "framework/screens/SkipSubscription.h"

#include "engine/scene/component.h"
#include "framework/screens/MinigameHost.h"

void SkipSubscription::join(const eng::Component* owner, std::function<void()> handler) {
  if (event_) return;
  event_ = &MinigameHost().OnTutorialSkipped;
  token_ = event_->add(owner, std::move(handler));
}

void SkipSubscription::leave() {
  if (!event_) return;
  // A host that came or went since the join has another event; the old one is gone or no longer
  // raised, and the owner-bound handler lapses with its owner.
  if (&MinigameHost().OnTutorialSkipped == event_) event_->remove(token_);
  event_ = nullptr;
}
