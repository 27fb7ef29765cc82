/*
 * Hides the panel first, then tells the hub, if one is registered.
 */
#include "framework/Panels.h"

#include "framework/GlobalManager.h"

void PopUpPanel::ClosePanel() {
  DisableItem();
  if (GlobalManager* g = GlobalManager::Instance()) g->OnAnyPopUpStateChanged(false);
}
