/*
 * Finds the panel's animator on creation and leaves opening and closing to the shared panel
 * helpers.
 */
#include "framework/panels/SponsorsPanel.h"

#include "framework/panels/PanelSupport.h"

void SponsorsPanel::on_create() { panels::FindAnimator(this, screenAnimator); }
void SponsorsPanel::EnableItem() { panels::Open(this, screenAnimator); }
void SponsorsPanel::CloseScreen() { panels::CloseAndClear(this, screenAnimator); }
