/*
 * Passes the panels' requests on to the hub and to the device. The dim calls do nothing when the
 * hub has no FadedBG, while the pop-up flag is passed on in either case. OpenStorePage checks the
 * setting before anything reaches the device.
 */
#include "framework/panels/PanelSupport.h"

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/url.h"
#include "engine/services/services.h"
#include "framework/screens/FrameworkHost.h"
#include "framework/ui/FadedBG.h"

namespace panels {

void FadeIn(float speed) {
  if (FadedBG* f = FrameworkHost().GetFadedBG()) f->FadeIn(speed);
}

void FadeOut(float speed) {
  if (FadedBG* f = FrameworkHost().GetFadedBG()) f->FadeOut(speed);
}

void SetPopUpActive(bool state) { FrameworkHost().OnAnyPopUpStateChanged(state); }

std::string StorePageUrl() {
  eng::App* a = eng::App::current();
  // With no running app the address is empty, which OpenStorePage treats like an empty setting.
  return a ? a->setting("store_page_url") : std::string();
}

void OpenStorePage() {
  const std::string url = StorePageUrl();
  if (url.empty()) {
    eng::log_warning_once("store-page-url", "Setting store_page_url is empty; the store page is not opened");
    return;
  }
  // The address itself is not logged: it may carry credentials.
  if (!eng::usable_web_address(url)) {
    eng::log_warning_once("store-page-url",
                          "Setting store_page_url is not a usable http or https address; the store page is not opened");
    return;
  }
  eng::services().device().open_url(url);
}

}  // namespace panels
