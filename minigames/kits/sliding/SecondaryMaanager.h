// The sliding kit's end relay: what the shared behaviours use of it so far, its registration (the
// first instance; a later one leaves it unchanged), its stop event and the raised flag.
#pragma once

#include "engine/core/event.h"
#include "engine/data/field_binder.h"
#include "engine/scene/component.h"
#include "minigames/kits/hooks/SceneService.h"

class SecondaryMaanager : public eng::Component {
  ENG_COMPONENT(SecondaryMaanager, eng::Component)
 public:
  static inline eng::Handle<SecondaryMaanager> Instance;
  eng::Event<int> OnStopGame;
  // The stop was raised.
  bool isInvoking = false;

  void describe(eng::FieldBinder& b) override { b.field("isInvoking", isInvoking); }
  void on_create() override { kits::register_service(Instance, this, kits::Duplicate::Quiet); }
  // Raises the stop once.
  void EndGame() {
    if (isInvoking) return;
    OnStopGame.raise(1);
    isInvoking = true;
  }
  static void reflect(eng::ClassBuilder<SecondaryMaanager>& b) { b.method("EndGame", &SecondaryMaanager::EndGame); }
};
