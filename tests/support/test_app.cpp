/*
 * Runs a whole App inside a test process: the constructor fills a headless configuration, points
 * the global log at a capture sink and starts the app, and the destructor undoes this. Frames
 * advance through step(), while the pointer, key and text calls only queue input, so a step has to
 * follow before they take effect. The log is shared by the process, so a second TestApp alive at
 * the same time would take the sinks away from the first.
 */
#include "support/test_app.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include "engine/core/resources.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
class EchoSink : public LogSink {
 public:
  void write(const LogRecord& r) override {
    std::fprintf(stderr, "[%s] %s%s%s\n", log_level_name(r.level), r.text.c_str(), r.context.empty() ? "" : " @ ",
                 r.context.c_str());
  }
};
}  // namespace

TestApp::TestApp(TestAppOptions opt) {
  if (opt.data_dir.empty()) {
    static int counter = 0;
    std::random_device rd;
    // The counter keeps apps of one process apart, the random number those of separate processes.
    data_dir_ = (fs::temp_directory_path() / ("eng-test-" + std::to_string(rd()) + "-" + std::to_string(++counter))).string();
    own_data_dir_ = true;
  } else {
    data_dir_ = opt.data_dir;
  }
  AppConfig cfg;
  cfg.headless = true;
  cfg.dt = opt.dt;
  cfg.seed = opt.seed;
  cfg.screen_w = opt.screen_w;
  cfg.screen_h = opt.screen_h;
  cfg.data_dir = data_dir_;
  cfg.store = ":memory:";
  cfg.services = "record";
  cfg.device_id = "test-device";
  cfg.content_dir = opt.content_dir;
  cfg.log_level = opt.log_level;
  cfg.settings = opt.settings;
  capture_ = std::make_shared<CaptureSink>();
  eng::log().reset_once();
  eng::log().clear_sinks();
  // Attached before the App is built, so messages from its construction and start() are captured
  // too.
  eng::log().add_sink(capture_);
  if (opt.echo_log) {
    echo_ = std::make_shared<EchoSink>();
    eng::log().add_sink(echo_);
  }
  app_ = std::make_unique<App>(cfg);
  for (auto& t : opt.types) app_->add_type_registration(t);
  app_->start();
  // start() adds its console sink; tests keep only the capture (and the echo when asked).
  eng::log().clear_sinks();
  eng::log().add_sink(capture_);
  if (echo_) eng::log().add_sink(echo_);
}

TestApp::~TestApp() {
  // The sinks stay until the app is gone, so shutdown messages still reach the capture. A
  // directory passed in by the caller is left on disk.
  app_->shutdown();
  app_.reset();
  eng::log().clear_sinks();
  if (own_data_dir_) {
    std::error_code ec;
    fs::remove_all(data_dir_, ec);
  }
}

void TestApp::add_scene(const std::string& name, const std::string& json_text) {
  world().add_scene_source(name, json_text);
}

void TestApp::add_resource(const std::string& path, const std::string& kind, const std::string& json_text) {
  resources().add_memory(path, kind, json_text);
}

LoadReport TestApp::load(const std::string& name) { return world().load_scene_now(name); }

void TestApp::step(int frames) {
  for (int i = 0; i < frames; ++i) app_->frame();
}

void TestApp::run_seconds(double s) {
  // Rounds to the nearest frame: at 1/60 s, 0.01 s is 0.6 frames and steps one, 0.005 s is 0.3 and
  // steps none.
  const int n = static_cast<int>(s / app_->config().dt + 0.5);
  step(n);
}

int64_t TestApp::frame() const { return Time::frame(); }

void TestApp::pointer_down(Vec2 px) { Input::get().queue_down(px); }
void TestApp::pointer_move(Vec2 px) { Input::get().queue_move(px); }
void TestApp::pointer_up() { Input::get().queue_up(); }

Vec2 TestApp::world_to_screen(Vec3 p) const {
  Camera* cam = Camera::main();
  // With no main camera, world x and y pass through as pixels.
  if (!cam) return {p.x, p.y};
  const Vec3 s = cam->world_to_screen(p);
  return {s.x, s.y};
}

void TestApp::tap_world(Vec3 p) {
  // Computed once, so the release lands on the pressed pixel even if the camera moves meanwhile.
  const Vec2 px = world_to_screen(p);
  pointer_down(px);
  step(2);
  Input::get().queue_up_at(px);
  step(1);
}

void TestApp::key(const std::string& name, bool down) { Input::get().queue_key(name, down); }
void TestApp::text(const std::string& utf8) { Input::get().queue_text(utf8); }

}  // namespace eng
