// What every pop-up of the parents' side asks of the hub: the dim background, the pop-up flag, and
// the store page. Without a hub (a panel tested on its own) there is no dim background, and the
// stand-in records the pop-up flag (FrameworkHost.h).
#pragma once

#include <string>

#include "engine/scene/object.h"
#include "framework/ui/UIScreenAnimator.h"

namespace panels {

void FadeIn(float speed);
void FadeOut(float speed);
void SetPopUpActive(bool state);
// The setting "store_page_url", opened through the device services when it is a usable web
// address (engine/core/url.h); an empty or unusable one is refused with one warning a run.
std::string StorePageUrl();
void OpenStorePage();

// Closes `panel` with its animator; at the end `done` runs if the panel still exists.
template <class P, class F>
void CloseWith(P* panel, eng::Handle<Vennrit::UIScreenAnimator>& animator, F done) {
  if (Vennrit::UIScreenAnimator* a = animator.get())
    a->CloseScreen([self = eng::Handle<P>(panel), done](bool) {
      if (P* p = self.get()) done(*p);
    });
}

template <class P>
void FindAnimator(P* panel, eng::Handle<Vennrit::UIScreenAnimator>& animator) {
  animator = eng::Handle<Vennrit::UIScreenAnimator>(panel->object()->template get_component<Vennrit::UIScreenAnimator>());
}

// Open: active, the dim in over 0.3 s, the open animation.
template <class P>
void Open(P* panel, eng::Handle<Vennrit::UIScreenAnimator>& animator) {
  panel->object()->set_active(true);
  panels::FadeIn(0.3f);
  if (Vennrit::UIScreenAnimator* a = animator.get()) a->OpenScreen({});
}

// Close for good: the dim out over 0.3 s; at the end the pop-up flag clears and the panel goes.
template <class P>
void CloseAndClear(P* panel, eng::Handle<Vennrit::UIScreenAnimator>& animator) {
  panels::FadeOut(0.3f);
  CloseWith(panel, animator, [](P& p) {
    panels::SetPopUpActive(false);
    p.DisableItem();
  });
}


}  // namespace panels
