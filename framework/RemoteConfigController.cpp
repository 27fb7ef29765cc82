/*
 * Raises the stored version code to the app's own at creation, then fetches the remote one on the
 * first frame and notifies the hub if that is higher.
 */
#include "framework/RemoteConfigController.h"

#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/services/services.h"
#include "framework/PermanentPrefsController.h"
#include "framework/screens/FrameworkHost.h"

using AT = PermanentPrefsController::AppTracker;

void RemoteConfigController::describe(eng::FieldBinder& b) { b.field("BundleVersionCode", BundleVersionCode); }

void RemoteConfigController::reflect(eng::ClassBuilder<RemoteConfigController>& b) {
  b.method("FetchRemoteConfiguration", &RemoteConfigController::FetchRemoteConfiguration);
}

bool RemoteConfigController::UpdateBundleVersionCode() {
  if (AT::GetBundleVersionCode() >= BundleVersionCode) return false;
  AT::SetBundleVersionCode(BundleVersionCode);
  return true;
}

void RemoteConfigController::FetchRemoteConfiguration() {
  if (!object()->active_in_hierarchy()) return;
  eng::RemoteConfig& rc = eng::services().remote_config();
  // The handler is in place before the fetch starts, so even an immediate answer reaches it.
  rc.fetch_completed().add(this, [this](eng::ConfigOrigin o) { OnFetchCompleted(o); });
  // Both attribute records are empty, so each goes out as an empty object.
  rc.fetch(nlohmann::ordered_json::object(), nlohmann::ordered_json::object());
}

void RemoteConfigController::OnFetchCompleted(eng::ConfigOrigin origin) {
  if (origin != eng::ConfigOrigin::Server) return;
  // Without a remote value the stored code is the fallback. With 5 stored and 5 built in, 5 < 5 is
  // false and no update is announced.
  const int remote = eng::services().remote_config().get_int("BundleVersionCode", AT::GetBundleVersionCode());
  if (BundleVersionCode < remote) FrameworkHost().NotifyUserWithNewUpdate();
}
