// The platform services game code uses: analytics, remote configuration, phone authentication,
// the realtime database, device services and the main-thread queue, reached through services().
//
// Rules:
// - The backends are chosen once, at start (--services local|record):
//   local: LocalAnalytics, LocalRemoteConfig, LocalPhoneAuth, and RestDatabase when the database
//          URL setting is an http(s) address, else LocalDatabase;
//   record: the recording backends, all writing into one ServiceRecord (record()).
// - Every answer reaches game code through main_thread(), drained in the main-thread queue phase.
// - Until the store and services module installs the run's services, services() answers with a
//   process-wide recording set: nothing leaves the process and nothing is written (our choice).
// - A test installs its own with set_services(&mine) and scripts answers through
//   recording_auth() / recording_remote_config() / recording_database().
// Main thread only, except main_thread().post().
#pragma once

#include <memory>
#include <string>

#include "engine/services/analytics.h"
#include "engine/services/database.h"
#include "engine/services/device.h"
#include "engine/services/main_thread.h"
#include "engine/services/phone_auth.h"
#include "engine/services/remote_config.h"
#include "engine/services/rest_database.h"
#include "engine/services/service_record.h"

namespace eng {

struct ServicesSetup {
  std::string backend = "record";  // "local" or "record"
  std::string data_dir;            // where local backends write; empty: nothing is written
  bool headless = true;
  std::string device_id;           // --device-id; empty: see DeviceServices
  RemoteConfig::Values remote_defaults;
  ConfigOrigin remote_origin = ConfigOrigin::Defaults;  // the local remote config's answers
  std::string database_url;        // http(s) address: REST backend (local only)
  RestOptions rest;
};

class Services {
 public:
  // Recording backends, nothing written.
  Services();
  explicit Services(const ServicesSetup& setup);
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  Analytics& analytics() { return *analytics_; }
  RemoteConfig& remote_config() { return *remote_config_; }
  PhoneAuth& auth() { return *auth_; }
  RealtimeDatabase& database() { return *database_; }
  DeviceServices& device() { return device_; }
  MainThreadQueue& main_thread() { return queue_; }
  ServiceRecord& record() { return record_; }
  bool recording() const { return recording_; }

  // The recording backends (nullptr with local ones).
  RecordingPhoneAuth* recording_auth() { return dynamic_cast<RecordingPhoneAuth*>(auth_.get()); }
  RecordingRemoteConfig* recording_remote_config() { return dynamic_cast<RecordingRemoteConfig*>(remote_config_.get()); }
  RecordingDatabase* recording_database() { return dynamic_cast<RecordingDatabase*>(database_.get()); }

  // Replaces one backend (tests); a null pointer is ignored. Build it on main_thread() and record().
  void set_analytics(std::unique_ptr<Analytics> a);
  void set_remote_config(std::unique_ptr<RemoteConfig> r);
  void set_auth(std::unique_ptr<PhoneAuth> a);
  void set_database(std::unique_ptr<RealtimeDatabase> d);

  // Stops background work, then runs what it left on the queue (completion log lines).
  // Idempotent. The destructor only stops background work.
  void shutdown();

 private:
  // Declared first: the backends hold references to them.
  MainThreadQueue queue_;
  ServiceRecord record_;
  DeviceServices device_;
  bool recording_ = true;
  bool shut_down_ = false;
  std::unique_ptr<Analytics> analytics_;
  std::unique_ptr<RemoteConfig> remote_config_;
  std::unique_ptr<PhoneAuth> auth_;
  std::unique_ptr<RealtimeDatabase> database_;
};

Services& services();
// Installs `s` (not owned); nullptr goes back to the process-wide recording set.
void set_services(Services* s);

}  // namespace eng
