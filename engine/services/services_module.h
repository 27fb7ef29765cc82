// The engine module of the store and the platform services.
//
// - init: opens the key-value store (--store PATH|:memory:, else "<data dir>/<store_file>") and
//   installs it as store(); builds the services of --services local|record and installs them as
//   services(); the main-thread queue is bound to the calling (main) thread.
// - phase(MainThreadQueue): drains services().main_thread(), then lets the store retry a file
//   or writes it could not write (when a retry is due, on the app's real clock: exactly dt a frame
//   headless).
// - shutdown: stops background work, runs what it left on the queue, closes the store.
//
// Settings read (project settings, the settings file, --set KEY=VALUE):
//   store_file          the store's file name in the data directory (default "store.sqlite");
//                       a plain file name only: one with a path separator or ".." is refused
//                       (logged) and the default is used. Where the default is asked for but only
//                       "store.sqlite3" (the default of older builds) exists, that file is the
//                       store: progress saved under the old name is never left behind.
//   database_url        the realtime database's address; http(s) uses the REST backend
//   database_auth       the REST database's token (the "auth" query parameter), read from --set
//                       or the settings file only: in project.json it is ignored with a warning
//   remote_config.NAME  the remote-configuration defaults (value NAME)
//   remote_config_origin the origin the local remote config answers with: defaults (default),
//                       server or cache; another value is logged and defaults is used
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/module.h"
#include "engine/services/services.h"
#include "engine/store/kv_store.h"

namespace eng {

struct AppConfig;

// The store path of a run: the --store value when given, else data_dir/store_file (store_file
// checked as above, the former default's file taken when only it exists); ":memory:" when there is
// no data directory either.
std::string resolve_store_path(const std::string& store_option, const std::string& data_dir,
                               const std::string& store_file);

// The services setup of a run. `setting(key)` reads a setting; `project_settings` is the project's
// "settings" object, whose keys (and those given with --set) name the remote-config defaults.
ServicesSetup make_services_setup(const AppConfig& cfg, const std::string& data_dir,
                                  const nlohmann::json& project_settings,
                                  const std::function<std::string(const std::string&)>& setting);

class StoreServicesModule : public EngineModule {
 public:
  const char* name() const override { return "store_services"; }
  void init(const ModuleContext& ctx) override;
  void phase(Phase p) override;
  void shutdown() override;

 private:
  KeyValueStore store_;
  std::unique_ptr<Services> services_;
};

}  // namespace eng
