// The tap target of an island on the map.
// - A tap while a pop-up is open does nothing.
// - Otherwise the lock is refreshed; when `canclick` and the menu has no transition running, an
//   unlocked island opens (the menu's OnIslandSelected) with clickSfx[0]; a locked one always
//   answers with clickSfx[1]; an unlocked island outside those conditions stays silent.
// - The sounds play on this object's own source.
// - SetClickState keeps `canclick` equal to the collider's enabled state.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "framework/bases/ClickableItem.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

class IslandClick : public ClickableItem {
  ENG_COMPONENT(IslandClick, ClickableItem)
 public:
  std::vector<std::shared_ptr<eng::AudioClip>> clickSfx;
  eng::Handle<eng::AudioSource> audioSource;
  bool canclick = false;
  bool isLocked = false;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void OnClicked() override;

  void SetClickState(bool state);
  static void reflect(eng::ClassBuilder<IslandClick>& b) { b.method("SetClickState", &IslandClick::SetClickState); }

 private:
  bool RefreshLock();
  void PlaySfx(int index);
};
