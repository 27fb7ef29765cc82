#include "engine/app/app.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/bounded_read.h"
#include "engine/app/content_location.h"
#include "engine/app/diagnostics.h"
#include "engine/app/engine_types.h"
#include "engine/app/input_script.h"
#include "engine/app/modules.h"
#include "engine/core/datetime.h"
#include "engine/core/json_util.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/text.h"
#include "engine/core/trace.h"
#include "engine/data/content_check.h"
#include "engine/data/project.h"
#include "engine/data/scene_loader.h"
#include "engine/input/input.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace eng {

namespace fs = std::filesystem;

static App* g_app = nullptr;

namespace {

// Console (standard error) and optional file output, one line per record. A file whose write
// fails (a full disk) is said once, on the other sinks, and written no more.
class TextSink : public LogSink {
 public:
  TextSink(std::FILE* f, std::string path) : f_(f), path_(std::move(path)) {}
  ~TextSink() override {
    if (!path_.empty() && f_) std::fclose(f_);
  }
  void write(const LogRecord& r) override {
    if (!f_ || failed_) return;
    std::string line;
    line.reserve(r.text.size() + r.context.size() + 16);
    line.append("[").append(log_level_name(r.level)).append("] ").append(r.text);
    if (!r.context.empty()) line.append(" (").append(r.context).append(")");
    line.append("\n");
    // Written by length: a NUL inside a message would otherwise end the line there.
    if (std::fwrite(line.data(), 1, line.size(), f_) != line.size()) fail();
  }
  void flush() override {
    if (f_ && !failed_ && std::fflush(f_) != 0) fail();
  }
  bool failed() const { return failed_; }

 private:
  void fail() {
    if (path_.empty()) return;  // the console: nowhere else to say it
    const int e = errno;
    failed_ = true;  // first: the line below reaches every sink but this one
    log_error("Log file " + path_ + " not written: " + std::strerror(e) + "; the log goes on only on standard error");
  }

  std::FILE* f_;
  std::string path_;  // empty: the console, not ours to close
  bool failed_ = false;
};

class TraceSink : public LogSink {
 public:
  void write(const LogRecord& r) override {
    if (!trace().enabled()) return;
    trace().emit("log", {{"level", log_level_name(r.level)},
                         {"text", r.text},
                         {"context", r.context.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(r.context)}});
  }
};

// The user's data home joined with the project's data directory name; empty, with the reason,
// when there is none. Never the working directory: a run that names no data directory of its own
// would leave its store wherever it was started.
std::string default_data_dir(const std::string& name, std::string& why) {
  if (name.empty()) {
    why = "the project names no data directory (data_dir_name in project.json)";
    return {};
  }
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/" + name;
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/" + name;
  why = "neither XDG_DATA_HOME nor HOME is set";
  return {};
}

std::string content_dir_of(const AppConfig& cfg) {
  return cfg.content_dir.empty() ? find_content_dir(executable_dir()) : cfg.content_dir;
}

// The reason of the last failed write ("write error" when the library kept none).
std::string write_error() { return errno ? std::strerror(errno) : "write error"; }

// Empty when everything printed on standard output reached it (`written`: so far), else the
// message saying it did not: the output of --dump-types and --check-content is what the run is for.
std::string stdout_fault(bool written) {
  if (std::fflush(stdout) == 0 && written && !std::ferror(stdout)) return {};
  return "Standard output not written: " + write_error();
}

// What a settings file may hold: a few settings, never a data set.
constexpr size_t kMaxSettingsBytes = size_t{1} << 20;
// What a project file may hold: the build list, the layers and the defaults of the settings.
constexpr size_t kMaxProjectBytes = size_t{1} << 20;

}  // namespace

struct AppState {
  InputScript script;
  bool has_script = false;
  std::shared_ptr<TextSink> console, file;
  std::shared_ptr<LogSink> trace_sink;
  std::vector<bool> shots_done;
};

static AppState& state() {
  static AppState s;
  return s;
}

App* App::current() { return g_app; }

App::App(AppConfig cfg) : cfg_(std::move(cfg)) {
  g_app = this;
  platform_ = std::make_unique<HeadlessPlatform>(cfg_.dt);
}

App::~App() {
  shutdown();
  if (g_app == this) g_app = nullptr;
}

void App::add_type_registration(std::function<void(Registry&)> fn) { registrations_.push_back(std::move(fn)); }

void App::set_platform(std::unique_ptr<Platform> p) { platform_ = std::move(p); }

std::string App::setting(const std::string& key, const std::string& fallback) const {
  if (auto it = cfg_.settings.find(key); it != cfg_.settings.end()) return it->second;
  auto from = [&](const nlohmann::json& j) -> std::optional<std::string> {
    if (!j.is_object()) return std::nullopt;
    auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
  };
  if (auto v = from(settings_file_)) return *v;
  if (project_.is_object() && project_.contains("settings"))
    if (auto v = from(project_["settings"])) return *v;
  return fallback;
}

void App::load_settings_file() {
  const std::string path = data_dir_ + "/settings.json";
  std::error_code ec;
  if (!fs::exists(path, ec)) return;
  std::string text, err;
  if (!read_bounded_file(path, {.max_bytes = kMaxSettingsBytes}, text, err) ||
      !parse_json_text(text, path, settings_file_, err)) {
    log_error("Settings file ignored: " + err);
    settings_file_ = nlohmann::json::object();
  }
}

int App::start() {
  if (started_) return 0;
  started_ = true;
  reset_run_state();
  open_log_and_trace();
  // Nothing is written (no data directory, no store) before the content is known to be a content
  // directory and the input script to be readable.
  if (const int rc = read_project()) return rc;
  if (const int rc = read_input_script()) return rc;
  if (const int rc = open_data_dir()) return rc;
  register_types();
  make_world();
  if (const int rc = start_platform()) return rc;
  start_modules();
  return 0;
}

void App::reset_run_state() {
  Time::reset();
  random().seed(cfg_.seed);
  DateTime::use_fixed_clock(cfg_.headless);
  Input::get().reset();
  state().shots_done.assign(cfg_.screenshots.size(), false);
}

// Log sinks: console, optional file, trace.
void App::open_log_and_trace() {
  AppState& st = state();
  log().set_min_level(cfg_.log_level);
  st.console = std::make_shared<TextSink>(stderr, std::string());
  log().add_sink(st.console);
  if (!cfg_.log_file.empty()) {
    std::FILE* f = std::fopen(cfg_.log_file.c_str(), "w");
    if (!f) {
      log_error("Cannot open log file " + cfg_.log_file + ": " + write_error());
      output_failed_ = true;
    }
    st.file = std::make_shared<TextSink>(f, cfg_.log_file);
    log().add_sink(st.file);
  }
  if (!cfg_.trace_file.empty()) {
    if (!trace().open(cfg_.trace_file)) {
      log_error("Cannot open trace file " + cfg_.trace_file + ": " + write_error());
      output_failed_ = true;
    }
    st.trace_sink = std::make_shared<TraceSink>();
    log().add_sink(st.trace_sink);
  }
}

// The content directory and its project.json, read within its bounds and parsed into the project
// settings; 3 when it is not a content directory or its project file has any problem (each logged,
// naming the file and the field; --check-content prints them instead).
int App::read_project() {
  content_dir_ = content_dir_of(cfg_);
  project_problems_.clear();
  log_debug("Content directory: " + content_dir_);
  std::error_code ec;
  if (!fs::is_directory(content_dir_, ec)) {
    log_error("Content directory not found: " + content_dir_);
    return 3;
  }
  const std::string project_path = content_dir_ + "/project.json";
  if (!fs::exists(project_path, ec)) {
    log_error("Not a content directory (no project.json): " + content_dir_);
    return 3;
  }
  project_ = nlohmann::json();
  project_settings() = ProjectSettings();
  std::string text, err;
  if (!read_bounded_file(project_path, {.max_bytes = kMaxProjectBytes}, text, err) ||
      !parse_json_text(text, project_path, project_, err)) {
    project_ = nlohmann::json();
    project_problems_.push_back(err);
  } else {
    for (const std::string& p : project_settings().load(project_)) project_problems_.push_back(project_path + ": " + p);
  }
  if (project_problems_.empty()) return 0;
  if (!cfg_.check_content)
    for (const std::string& p : project_problems_) log_error(p);
  return 3;
}

// --input, read within its bounds and parsed; 2 when it is missing, unreadable or malformed.
int App::read_input_script() {
  if (cfg_.input_file.empty()) return 0;
  AppState& st = state();
  std::string text, err;
  if (std::error_code ec; !fs::exists(cfg_.input_file, ec)) {
    log_error("Input script not found: " + cfg_.input_file);
    return 2;
  }
  if (!read_bounded_file(cfg_.input_file, {.max_bytes = kMaxScriptBytes, .max_line = kMaxScriptLine}, text, err)) {
    log_error("Input script " + err);
    return 2;
  }
  if (!st.script.parse(text, cfg_.input_file, err)) {
    log_error("Input script: " + err);
    return 2;
  }
  st.has_script = true;
  return 0;
}

// The data directory (--data-dir, else the user's data home), created, and its settings file;
// 3 when there is none to use.
int App::open_data_dir() {
  data_dir_ = cfg_.data_dir;
  if (data_dir_.empty()) {
    std::string why;
    data_dir_ = default_data_dir(project_settings().data_dir_name, why);
    if (data_dir_.empty()) {
      log_error("No data directory: " + why + "; give one with --data-dir");
      return 3;
    }
  }
  std::error_code ec;
  fs::create_directories(data_dir_, ec);
  if (ec) log_error("Cannot create data directory " + data_dir_ + ": " + ec.message());
  load_settings_file();
  return 0;
}

// The resources and the world on the content, with the project's build list; the input script
// hears of every scene load.
void App::make_world() {
  resources().set_content_dir(content_dir_);
  world_ = std::make_unique<World>();
  world_->set_scene_format(scene_format());
  world_->set_content_dir(content_dir_);
  world_->set_bg_load_frames(cfg_.bg_load_frames);
  std::vector<BuildEntry> build;
  for (auto& [name, file] : project_settings().scenes) build.push_back({name, file});
  world_->set_build_list(build);
  world_->scene_loaded.add([](const std::string& name, int) {
    if (state().has_script) state().script.on_scene_loaded(name, Time::frame(), Time::now_d());
  });
}

// 4 when the window (or the headless platform) cannot start.
int App::start_platform() {
  PlatformConfig pc;
  pc.headless = cfg_.headless;
  if (project_.is_object() && project_.contains("title") && project_["title"].is_string())
    pc.title = project_["title"].get<std::string>();
  pc.screen_w = cfg_.screen_w;
  pc.screen_h = cfg_.screen_h;
  std::string perr;
  if (!platform_->init(pc, perr)) {
    log_error(perr);
    return 4;
  }
  return 0;
}

void App::start_modules() {
  const ModuleContext ctx{cfg_, data_dir_, project_,
                          [this](const std::string& key, const std::string& fallback) { return setting(key, fallback); }};
  for (auto& m : modules_) m->init(ctx);
}

bool App::set_input_script(const std::string& text, const std::string& where, std::string& error) {
  AppState& st = state();
  InputScript script;
  if (!script.parse(text, where, error)) return false;
  script.start_at(Time::frame(), Time::now_d());
  st.script = std::move(script);
  st.has_script = true;
  return true;
}

void App::register_types() {
  // Engine, modules, then the game's and the tests' lists.
  register_engine_types(registry());
  if (cfg_.probes) register_diagnostic_types(registry());
  modules_ = make_engine_modules();
  for (auto& m : modules_) m->register_types(registry());
  for (auto& r : registrations_) r(registry());
}

// Separate from start() so that tests can add scene sources between the two.
int start_first_scene(App& app);

void App::run_phase(Phase p) {
  for (auto& m : modules_) m->phase(p);
}

bool App::frame() {
  if (!started_ || shut_down_) return false;
  World& w = *world_;
  AppState& st = state();
  const double dt = platform_->frame_dt();
  Time::set_in_frame(true);

  // The clocks advance before input is read, so that everything of this frame (script lines
  // and their trace included) sees this frame's time; nothing else runs in between.
  Time::advance(dt);
  // Input
  if (!platform_->poll_events(Input::get())) quit_requested_ = true;
  if (st.has_script) {
    st.script.apply(*this, Time::frame(), Time::now_d());
    if (st.script.quit_requested()) quit_requested_ = true;
  }
  Input::get().begin_frame();
  run_phase(Phase::Input);
  // Clocks (modules: audio voices advance by real dt)
  run_phase(Phase::Clocks);
  // First frames of the components enabled since the last frame
  w.run_start_point();
  run_phase(Phase::FirstFrameBeforePhysics);
  // Physics
  const int steps = Time::take_due_steps();
  if (steps == 0) run_phase(Phase::PhysicsIdleSync);
  for (int i = 0; i < steps; ++i) {
    Time::begin_step();
    w.run_physics_step_callbacks();
    run_phase(Phase::PhysicsStep);
    Time::end_step();
  }
  // Pointer routing
  run_phase(Phase::Pointer);
  // First frames of the components enabled by physics or the pointer
  w.run_start_point();
  run_phase(Phase::FirstFrameBeforeUpdate);
  // Per-frame steps
  w.run_update();
  run_phase(Phase::Update);
  // Routines
  w.routines().run_due();
  run_phase(Phase::Routines);
  // Delayed calls
  w.run_delayed();
  run_phase(Phase::DelayedCalls);
  // Tweens
  run_phase(Phase::Tweens);
  // Animation
  run_phase(Phase::Animation);
  // Late steps
  w.run_late_update();
  run_phase(Phase::LateUpdate);
  // End of frame
  w.routines().run_end_of_frame();
  run_phase(Phase::EndOfFrame);
  // Main-thread queue
  run_phase(Phase::MainThreadQueue);
  // Destroy sweep
  w.run_destroy_sweep();
  run_phase(Phase::DestroySweep);
  // Scene load
  if (w.run_scene_load()) run_phase(Phase::SceneLoad);
  // Present
  for (size_t i = 0; i < cfg_.screenshots.size(); ++i) {
    if (st.shots_done[i] || Time::now_d() < cfg_.screenshots[i].time - 1e-9) continue;
    st.shots_done[i] = true;
    if (!platform_->screenshot(cfg_.screenshots[i].file))
      log_warning("Screenshot not written: " + cfg_.screenshots[i].file);
  }
  platform_->present();
  run_phase(Phase::Present);
  Time::set_in_frame(false);
  Time::end_frame();

  if (cfg_.max_frames >= 0 && Time::frame() >= cfg_.max_frames) return false;
  if (cfg_.max_seconds >= 0 && Time::now_d() >= cfg_.max_seconds - 1e-9) return false;
  return !quit_requested_;
}

int App::run() {
  if (cfg_.dump_types) {
    register_types();
    const std::string text = registry().dump_json();
    errno = 0;
    const std::string fault = stdout_fault(std::fwrite(text.data(), 1, text.size(), stdout) == text.size());
    modules_.clear();
    if (fault.empty()) return 0;
    std::fprintf(stderr, "[error] %s\n", fault.c_str());  // no log sink is open here
    return kExitOutputFailed;
  }
  if (cfg_.check_content) return check_content();
  int rc = start();
  if (rc != 0) {
    shutdown();
    return rc;
  }
  rc = start_first_scene(*this);
  if (rc != 0) {
    shutdown();
    return rc;
  }
  if (cfg_.max_frames != 0)
    while (frame()) {
    }
  std::ostringstream end;
  char secs[32];
  std::snprintf(secs, sizeof secs, "%.3f", Time::now_d());
  end << "Run ended after " << Time::frame() << " frames, game time " << secs << " s, " << Time::steps()
      << " physics steps";
  log_info(end.str());
  shutdown();
  return output_failed_ ? kExitOutputFailed : 0;
}

int App::check_content() {
  if (cfg_.store.empty()) cfg_.store = ":memory:";
  // A directory without a project file has nothing to check: that is a problem, not clean content.
  const std::string dir = content_dir_of(cfg_);
  std::error_code ec;
  if (!fs::exists(dir + "/project.json", ec)) {
    std::printf("%s: not a content directory (no project.json)\n", dir.c_str());
    std::fflush(stdout);
    return 1;
  }
  const int rc = start();
  if (rc != 0) {
    shutdown();
    // The project file's problems are content problems, named as the others are: relative to the
    // content directory.
    if (project_problems_.empty()) return rc;
    for (const std::string& p : project_problems_)
      std::printf("%s\n", (p.starts_with(dir + "/") ? p.substr(dir.size() + 1) : p).c_str());
    std::fflush(stdout);
    return 1;
  }
  // The problems go to standard output only.
  AppState& st = state();
  log().remove_sink(st.console);
  const ContentCheck check = eng::check_content(content_dir_, project_settings().scenes);
  log().add_sink(st.console);
  errno = 0;
  bool written = true;
  for (const auto& l : check.problems) written = std::printf("%s\n", l.c_str()) >= 0 && written;
  // A clean check says what it went through, so an empty build list or a wrong --content shows.
  if (check.problems.empty())
    written = std::printf("Checked %s: project.json, %zu scenes of the build list, %zu prefabs and %zu other "
                          "descriptors; no problem\n",
                          content_dir_.c_str(), check.scenes, check.prefabs, check.descriptors) >= 0 &&
              written;
  const std::string fault = stdout_fault(written);
  if (!fault.empty()) log_error(fault);
  shutdown();
  if (!fault.empty() || output_failed_) return kExitOutputFailed;
  return check.problems.empty() ? 0 : 1;
}

int start_first_scene(App& app) {
  World& w = app.world();
  std::string name = app.config().first_scene;
  if (name.empty()) {
    if (w.build_list().empty()) {
      log_error("Scene not found: the build list is empty");
      return 3;
    }
    name = w.build_list()[0].name;
  } else if (auto idx = parse_int64(name)) {
    if (*idx < 0 || *idx >= static_cast<int64_t>(w.build_list().size())) {
      log_error("Scene not found: " + name);
      return 3;
    }
    name = w.build_list()[static_cast<size_t>(*idx)].name;
  }
  const LoadReport rep = w.load_scene_now(name);
  return rep.ok ? 0 : 3;
}

void App::write_dump() {
  if (cfg_.dump_file.empty() || !world_) return;
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (Object* o : world_->hierarchy_order(true)) {
    nlohmann::ordered_json e;
    e["path"] = o->path();
    e["active"] = o->active_in_hierarchy();
    const Vec3 p = o->transform().position();
    e["position"] = {p.x, p.y, p.z};
    nlohmann::ordered_json comps = nlohmann::ordered_json::array();
    for (auto& c : o->components())
      if (c->enabled()) comps.push_back(c->class_info().name);
    e["components"] = comps;
    out.push_back(e);
  }
  errno = 0;
  std::ofstream f(cfg_.dump_file);
  if (f) {
    f << out.dump(1) << "\n";
    f.close();
  }
  if (!f) {
    log_error("Cannot write dump file " + cfg_.dump_file + ": " + write_error());
    output_failed_ = true;
  }
}

void App::shutdown() {
  if (shut_down_ || !started_) return;
  shut_down_ = true;
  write_dump();
  for (auto& m : modules_) m->before_shutdown();
  if (world_) world_->teardown_all();
  for (auto it = modules_.rbegin(); it != modules_.rend(); ++it) (*it)->shutdown();
  platform_->shutdown();
  if (trace().enabled()) {
    trace().emit("end", {{"frames", Time::frame()}, {"t", Time::now_d()}, {"steps", Time::steps()}});
  }
  log().flush();
  AppState& st = state();
  if (trace().failed() || (st.file && st.file->failed())) output_failed_ = true;
  world_.reset();
  modules_.clear();
  if (st.trace_sink) log().remove_sink(st.trace_sink);
  if (st.file) log().remove_sink(st.file);
  if (st.console) log().remove_sink(st.console);
  st = AppState();
  trace().close();
  resources().reset();
  Input::get().reset();
}

}  // namespace eng
