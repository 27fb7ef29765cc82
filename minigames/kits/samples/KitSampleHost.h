// The host of a kit sample scene: it makes a scene started on its own (`--scene Kit_X`) behave as
// one of the hub's Game slots, so the instruction, skip filters, chest and end screen of the kits
// run as they do on the path.
// - When created: HostSampleScreen (framework/screens/SampleHub.h) with these fields: the hub is
//   created when there is none and counts the scene as `slot` for `letter`; with `firstVisit` the
//   screen's tutorial is due again.
// - The scene flow then takes the sample's load as that slot's own: after the end screen the hub
//   moves on as from `slot` (Next leads to the screen after it).
// - Our choice: the flag is cleared with the store's own reset of a screen's tutorial flag, which
//   also clears the flash cards' tutorial flag, as that reset always does.
// - A slot row is played the same way by its test and by tools/row_view.py, from its island scene
//   with this host as the first object: `island` (0 to 4; -1 keeps the stored island) becomes the
//   island progress before the hub's root exists, and `repeatVisit` (without `firstVisit`) sets the
//   screen-seen flag as after an earlier visit.
// - Our choice: with a hub already present (the path), its root is used as it is; with no hub and
//   no prefab, one error names the host and the prefab and the sample runs without a hub.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "framework/Enums.h"

class KitSampleHost : public eng::Component {
  ENG_COMPONENT(KitSampleHost, eng::Component)
 public:
  SceneName slot = SceneName::Game1;
  ActiveLetter letter = ActiveLetter::ba;
  bool firstVisit = false;
  int island = -1;
  bool repeatVisit = false;

  void describe(eng::FieldBinder& b) override {
    b.field("slot", slot);
    b.field("letter", letter);
    b.field("firstVisit", firstVisit);
    b.field("island", island);
    b.field("repeatVisit", repeatVisit);
  }
  void on_create() override;
};
