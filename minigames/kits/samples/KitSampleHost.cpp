/*
 * Passes the component's scene fields to HostSampleScreen once, when the component is created.
 */
#include "minigames/kits/samples/KitSampleHost.h"

#include "framework/screens/SampleHub.h"

void KitSampleHost::on_create() {
  HostSampleScreen(*this, {.slot = slot, .letter = letter, .firstVisit = firstVisit, .repeatVisit = repeatVisit, .island = island});
}
