#include "framework/Panels.h"

#include "engine/data/field_binder.h"
#include "framework/GlobalManager.h"

void DatabaseController::describe(eng::FieldBinder& b) { b.field("HMS", HMS); }

void PopUpPanel::ClosePanel() {
  DisableItem();
  if (GlobalManager* g = GlobalManager::Instance()) g->OnAnyPopUpStateChanged(false);
}
