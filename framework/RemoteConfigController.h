// The once-a-run version check: asks the remote configuration for the newest version code and,
// when a server answer is higher than the app's own, tells the hub (which then offers the update on
// the main menu). Runs whether or not analytics are switched off.
//
// It lives on the persistent root and its fetch-completed handler is bound to it as owner, so an
// answer arriving after the first scene has unloaded still announces, and an answer arriving after
// the controller is gone touches nothing.
#pragma once

#include "engine/scene/component.h"
#include "engine/services/remote_config.h"

class RemoteConfigController : public eng::Component {
  ENG_COMPONENT(RemoteConfigController, eng::Component)
 public:
  // The user and app attributes of the fetch: records without members.
  struct userAttributes {};
  struct appAttributes {};

  int BundleVersionCode = 5;

  void describe(eng::FieldBinder& b) override;
  void on_create() override { UpdateBundleVersionCode(); }
  void on_first_frame() override { FetchRemoteConfiguration(); }

  // Stores the own code when the stored one is lower; true when it stored.
  bool UpdateBundleVersionCode();
  // Only while the object is active: subscribes the handler and starts a fetch.
  void FetchRemoteConfiguration();

  static void reflect(eng::ClassBuilder<RemoteConfigController>& b);

 private:
  void OnFetchCompleted(eng::ConfigOrigin origin);
};
