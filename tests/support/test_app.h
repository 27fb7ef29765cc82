// The in-process test fixture: a headless app built from JSON strings or content files, stepped
// frame by frame at a fixed dt (1/60 s by default), with a captured log, an in-memory store,
// recording services and a fixed seed.
//
//   TestApp t({.types = {register_my_probes}});
//   t.add_scene("S", R"({"format":1,"objects":[...]})");
//   t.load("S");
//   t.step(60);
//   EXPECT_TRUE(t.log().contains("..."));
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace eng {

struct TestAppOptions {
  uint64_t seed = 1;
  double dt = 1.0 / 60.0;
  int screen_w = 1920;
  int screen_h = 1080;
  std::vector<std::function<void(Registry&)>> types;
  std::string content_dir;  // empty: the build's content directory
  LogLevel log_level = LogLevel::debug;
  bool echo_log = false;     // also print the log to standard error
  std::string data_dir;      // empty: a fresh temporary directory
  std::map<std::string, std::string> settings;
};

class TestApp {
 public:
  explicit TestApp(TestAppOptions opt = {});
  ~TestApp();
  TestApp(const TestApp&) = delete;
  TestApp& operator=(const TestApp&) = delete;

  void add_scene(const std::string& name, const std::string& json_text);
  void add_resource(const std::string& path, const std::string& kind, const std::string& json_text);
  // Loads a scene at once, outside the frame (like the start-up load).
  LoadReport load(const std::string& name);
  void step(int frames = 1);
  void run_seconds(double s);
  int64_t frame() const;

  App& app() { return *app_; }
  World& world() { return app_->world(); }
  CaptureSink& log() { return *capture_; }
  const std::string& data_dir() const { return data_dir_; }

  // Pointer in screen pixels (origin bottom-left), applied in the next frame's input phase.
  void pointer_down(Vec2 px);
  void pointer_move(Vec2 px);
  void pointer_up();
  // Through the main camera.
  Vec2 world_to_screen(Vec3 p) const;
  void press_world(Vec3 p) { pointer_down(world_to_screen(p)); }
  void move_world(Vec3 p) { pointer_move(world_to_screen(p)); }
  // Down now, up two frames later (steps three frames in all).
  void tap_world(Vec3 p);
  void key(const std::string& name, bool down);
  void text(const std::string& utf8);

 private:
  std::unique_ptr<App> app_;
  std::shared_ptr<CaptureSink> capture_;
  std::shared_ptr<LogSink> echo_;
  std::string data_dir_;
  bool own_data_dir_ = false;
};

}  // namespace eng
