// Device services: the device's unique id, the screen sleep time-out, the target frame rate,
// opening an external address and vibration.
//
// Rules:
// - device_id(): the --device-id value when given; in headless runs a fixed id; otherwise a UUID
//   (version 4) generated once and kept in "<data dir>/device_id".
// - Every action (set_screen_sleep_never, set_target_frame_rate, open_url, vibrate) is recorded in
//   call order and emitted to the trace as kind "device"; queries (device_id, target_frame_rate)
//   are not recorded (our choice: they are read every frame by some callers).
// - The platform's effects go through DeviceEffects (the window installs one: SDL_OpenURL,
//   SDL_DisableScreenSaver, frame pacing); headless has none. Vibration has no device effect on
//   desktop.
//
// Our choice:
// - open_url hands only usable web addresses (core/url.h: http or https, a valid host, no control
//   byte or space) to the platform; anything else is recorded, logged once and not opened (an
//   address from settings must not start programs nor smuggle a second line). The record and the
//   trace show the address with its credentials masked.
// - A kept id file whose content is not a UUID is replaced by a new id (logged).
// - When the id cannot be written (or there is no data directory) the id lives for this run
//   only (logged once).
// - target_frame_rate() is -1 until set (the platform's own pacing).
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

struct DeviceCall {
  std::string call;
  std::vector<std::string> args;
};

class DeviceEffects {
 public:
  virtual ~DeviceEffects() = default;
  virtual void disable_screen_saver() {}
  virtual void set_target_frame_rate(int) {}
  virtual void open_url(const std::string&) {}
};

class DeviceServices {
 public:
  static constexpr const char* kHeadlessDeviceId = "00000000-0000-4000-8000-000000000000";
  static constexpr const char* kIdFile = "device_id";

  DeviceServices() = default;
  // Resolves the id (see the rules). Call again to re-resolve.
  void init(const std::string& data_dir, const std::string& id_override, bool headless);
  const std::string& device_id() const { return id_; }

  void set_screen_sleep_never();
  bool screen_sleep_never() const { return sleep_never_; }
  void set_target_frame_rate(int fps);
  int target_frame_rate() const { return fps_; }
  void open_url(const std::string& url);
  void vibrate();

  void set_effects(std::unique_ptr<DeviceEffects> e) { effects_ = std::move(e); }

  const std::vector<DeviceCall>& calls() const { return calls_; }
  std::vector<std::string> call_names() const;
  void clear_calls() { calls_.clear(); }

  static std::string new_uuid();
  static bool is_uuid(const std::string& s);

 private:
  void note(const char* call, std::vector<std::string> args);

  std::string id_ = kHeadlessDeviceId;
  bool sleep_never_ = false;
  int fps_ = -1;
  std::unique_ptr<DeviceEffects> effects_;
  std::vector<DeviceCall> calls_;
};

}  // namespace eng
