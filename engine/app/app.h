// The application: reads the configuration and project settings, owns the engine modules and
// the world, runs the fixed frame order, and shuts down in order.
//
// Frame pacing (our choice): headless frames take exactly config.dt of real time; the window
// measures real dt and clamps it to at most 0.1 s.
// Shut-down: disable steps of every active component (persistent ones included), then destroy
// steps, in hierarchy order; then every module's shutdown (the store closes there); the log is flushed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/config.h"
#include "engine/core/module.h"

namespace eng {

class World;
class Platform;
class Registry;

// The exit code of a run whose asked-for output (--trace, --log-file, --dump, or the standard
// output of --dump-types and --check-content) could not be written whole, a full disk for one; the
// failure is logged once. Our choice: such a run fails whatever it played, as the file it was
// asked for is what it was for.
constexpr int kExitOutputFailed = 5;

class App {
 public:
  explicit App(AppConfig cfg);
  ~App();

  // Extra component registrations (the game's list; tests add their own).
  void add_type_registration(std::function<void(Registry&)> fn);
  // Replaces the platform (window or headless). Default: headless.
  void set_platform(std::unique_ptr<Platform> p);

  // Reads the project and the input script, opens the data directory, makes the world, starts the
  // platform and the modules (the first scene is loaded by run()). Returns the exit code to use on
  // failure: 0 on success, 2 for an unusable input script, 3 when the content or the data
  // directory cannot be used (a project file with any problem included: each is logged naming the
  // file and the field, data/project.h), 4 when the platform cannot start.
  int start();
  // One frame; false once the app should stop.
  bool frame();
  // Runs frames until a stop condition; returns the exit code. With config().dump_types it
  // prints the registry (Registry::dump_json) on standard output instead and returns 0; with
  // config().check_content it prints each content problem (data/content_check.h; the project
  // file's first, by field) on standard output instead, one a line, and returns 1 when there is
  // any, else prints one line naming what it checked and how many of each and returns 0 (our
  // choice: the store is in memory unless --store names one).
  int run();
  // Disable and destroy steps, module shutdown, log flush. Idempotent.
  void shutdown();
  void request_quit() { quit_requested_ = true; }
  // Replaces the input script (as --input does, from text); its "+S" lines count from now. False
  // with the parse error.
  bool set_input_script(const std::string& text, const std::string& where, std::string& error);
  bool quit_requested() const { return quit_requested_; }

  const AppConfig& config() const { return cfg_; }
  AppConfig& config_mut() { return cfg_; }
  // Resolved data directory (created on start).
  const std::string& data_dir() const { return data_dir_; }
  const std::string& content_dir() const { return content_dir_; }
  // content/project.json, parsed.
  const nlohmann::json& project() const { return project_; }
  // A setting: --set KEY=VALUE, else the settings file in the data directory, else the
  // project's "settings" defaults, else `fallback`.
  std::string setting(const std::string& key, const std::string& fallback = {}) const;
  World& world() { return *world_; }
  Platform& platform() { return *platform_; }
  template <class M>
  M* module() {
    for (auto& m : modules_)
      if (auto* p = dynamic_cast<M*>(m.get())) return p;
    return nullptr;
  }
  static App* current();

 private:
  // The steps of start(), in order; those returning an int return the exit code of a failure
  // (0 to go on).
  void reset_run_state();
  void open_log_and_trace();
  int read_project();
  int read_input_script();
  int open_data_dir();
  void make_world();
  int start_platform();
  void start_modules();

  void run_phase(Phase p);
  void write_dump();
  void load_settings_file();
  // The engine's, the modules' and the added registrations (modules created, not initialised).
  void register_types();
  int check_content();

  AppConfig cfg_;
  std::string data_dir_;
  std::string content_dir_;
  nlohmann::json project_;
  std::vector<std::string> project_problems_;  // "<file>: <field>: <message>" each
  nlohmann::json settings_file_;
  std::unique_ptr<World> world_;
  std::unique_ptr<Platform> platform_;
  std::vector<std::unique_ptr<EngineModule>> modules_;
  std::vector<std::function<void(Registry&)>> registrations_;
  bool started_ = false;
  bool shut_down_ = false;
  bool output_failed_ = false;  // --trace, --log-file or --dump not (wholly) written
  bool quit_requested_ = false;
  friend class World;
};

}  // namespace eng
