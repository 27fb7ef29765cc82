/*
 * Starts, runs and stops the key-value store and the platform services for the application. init()
 * works out the store path, opens the store, gathers the service settings into a ServicesSetup and
 * installs the resulting services. In the main-thread queue phase the module drains the queue and
 * then polls the store. shutdown() takes the services down before closing the store.
 */
#include "engine/services/services_module.h"

#include <filesystem>

#include "engine/core/config.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/time/time.h"

namespace eng {

namespace {

constexpr const char* kDefaultStoreFile = "store.sqlite";
// The default name of older builds; a device may still hold its progress under it.
constexpr const char* kFormerStoreFile = "store.sqlite3";
constexpr const char* kRemotePrefix = "remote_config.";

// The name is joined to the data directory, so "../x.sqlite" is refused for its slash, as it would
// lead outside. A zero byte is refused because C file functions would end the name there.
bool plain_file_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

std::string resolve_store_path(const std::string& store_option, const std::string& data_dir,
                               const std::string& store_file) {
  // An explicit option wins over everything else and is returned as given, even without a data
  // directory.
  if (!store_option.empty()) return store_option;
  if (data_dir.empty()) {
    log_warning("No data directory; the store is kept in memory for this run");
    return KeyValueStore::kMemory;
  }
  std::string file = store_file;
  if (!plain_file_name(file)) {
    log_error("Store file setting is not a plain file name; using the default", file);
    file = kDefaultStoreFile;
  }
  const std::filesystem::path dir(data_dir), chosen = dir / file;
  // Only the default name looks for the former file. With just store.sqlite3 present, that one is
  // opened; with both present, or neither, store.sqlite is chosen.
  if (file == kDefaultStoreFile) {
    // Opened where it is: moving it would have to move its journal with it.
    const std::filesystem::path former = dir / kFormerStoreFile;
    // With an error code these checks return false on failure instead of throwing.
    std::error_code ec;
    if (!std::filesystem::exists(chosen, ec) && std::filesystem::is_regular_file(former, ec)) {
      log_info("Store kept under its former name; opening it there", former.string());
      return former.string();
    }
  }
  return chosen.string();
}

ServicesSetup make_services_setup(const AppConfig& cfg, const std::string& data_dir,
                                  const nlohmann::json& project_settings,
                                  const std::function<std::string(const std::string&)>& setting) {
  ServicesSetup s;
  s.backend = cfg.services;
  s.data_dir = data_dir;
  s.headless = cfg.headless;
  s.device_id = cfg.device_id;
  s.database_url = setting("database_url");
  // The database token is a secret: project.json is shipped, so a value there is ignored.
  constexpr const char* kAuth = "database_auth";
  const bool in_project = project_settings.is_object() && project_settings.contains(kAuth);
  if (in_project) log_warning("Setting database_auth is ignored in project.json; give it with --set or the settings file");
  // A token found in cfg.settings is taken without comparing it with the project's value.
  if (auto it = cfg.settings.find(kAuth); it != cfg.settings.end()) {
    s.rest.auth = it->second;
  } else {
    const std::string v = setting(kAuth);
    // setting() does not tell where its value came from, so a value equal to the project's counts
    // as the project's. With "abc" in the project, a result of "abc" leaves auth empty, while
    // "xyz" is used.
    const bool from_project = in_project && project_settings[kAuth].is_string() && project_settings[kAuth] == v;
    if (!from_project) s.rest.auth = v;
  }
  if (const std::string origin = setting("remote_config_origin"); !origin.empty()) {
    if (auto o = config_origin_from_name(origin)) s.remote_origin = *o;
    else log_warning("Setting remote_config_origin is not defaults, server or cache; using defaults", origin);
  }
  // Strips the prefix, so "remote_config.Lives" becomes "Lives"; the bare prefix is skipped, as it
  // would leave an empty name. "remote_config_origin" does not match, having "_" where the prefix
  // has ".". The value comes from setting(), so a key met in both loops below gets the same result
  // twice.
  auto add_default = [&](const std::string& key) {
    if (starts_with(key, kRemotePrefix) && key.size() > std::char_traits<char>::length(kRemotePrefix))
      s.remote_defaults[key.substr(std::char_traits<char>::length(kRemotePrefix))] = setting(key);
  };
  if (project_settings.is_object())
    for (auto it = project_settings.begin(); it != project_settings.end(); ++it) add_default(it.key());
  // Adds the keys that appear only in cfg.settings and that the project does not list.
  for (const auto& [key, value] : cfg.settings) add_default(key);
  return s;
}

void StoreServicesModule::init(const ModuleContext& ctx) {
  const AppConfig& cfg = ctx.config;
  const nlohmann::json& project = ctx.project;
  std::string store_file = kDefaultStoreFile;
  if (project.is_object() && project.contains("store_file") && project["store_file"].is_string())
    store_file = project["store_file"].get<std::string>();
  // The project's top-level store_file serves only as the fallback for this lookup.
  store_file = ctx.setting("store_file", store_file);
  // The app's real clock: real time in a window, exactly dt a frame headless, so that a harness
  // run retries at the same frames every time.
  KeyValueStoreOptions store_options;
  store_options.clock = [] { return Time::real_now_d(); };
  store_.set_options(std::move(store_options));
  store_.open(resolve_store_path(cfg.store, ctx.data_dir, store_file));
  set_store(&store_);

  nlohmann::json project_settings;
  // Stays null when the project has no settings; make_services_setup() checks for an object before
  // walking it.
  if (project.is_object() && project.contains("settings")) project_settings = project["settings"];
  services_ = std::make_unique<Services>(make_services_setup(
      cfg, ctx.data_dir, project_settings, [setting = ctx.setting](const std::string& key) { return setting(key, {}); }));
  // Bound before the services are installed; Services::shutdown() later relies on on_main_thread()
  // to decide whether to drain.
  services_->main_thread().bind_to_current_thread();
  set_services(services_.get());
}

void StoreServicesModule::phase(Phase p) {
  if (p != Phase::MainThreadQueue) return;
  // Goes through services() rather than services_, so a set installed by a test is the one
  // drained.
  services().main_thread().drain();
  store_.poll();
}

void StoreServicesModule::shutdown() {
  if (services_) {
    // Runs while the services are still installed and the store is open, so callbacks drained here
    // can still reach both. The global pointer is then cleared before the object is destroyed, so
    // it never dangles.
    services_->shutdown();
    set_services(nullptr);
    services_.reset();
  }
  store_.close();
  set_store(nullptr);
}

}  // namespace eng
