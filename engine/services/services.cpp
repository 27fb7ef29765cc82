/*
 * Builds one set of service backends around a shared main-thread queue and record, and gives the
 * process a single access point to the installed set. The constructor picks recording or local
 * backends from the setup, and the setters can replace them one at a time. shutdown() stops the
 * database first and drains the queue last, so the final completions still run. services() returns
 * the installed set, or a fallback of its own when none is installed.
 */
#include "engine/services/services.h"

#include "engine/core/log.h"
#include "engine/core/text.h"

namespace eng {

Services::Services() : Services(ServicesSetup{}) {}

Services::Services(const ServicesSetup& setup) {
  device_.init(setup.data_dir, setup.device_id, setup.headless);
  // Anything but "local" selects recording, so a misspelt name such as "locl" logs an error and
  // still gets the recording backends.
  recording_ = setup.backend != "local";
  if (setup.backend != "local" && setup.backend != "record")
    log_error(format("Unknown services backend, using the recording one: {0}", setup.backend));
  if (recording_) {
    analytics_ = std::make_unique<RecordingAnalytics>(record_);
    remote_config_ = std::make_unique<RecordingRemoteConfig>(queue_, record_, setup.remote_defaults);
    auth_ = std::make_unique<RecordingPhoneAuth>(queue_, record_);
    database_ = std::make_unique<RecordingDatabase>(queue_, record_);
    return;
  }
  analytics_ = std::make_unique<LocalAnalytics>(setup.data_dir);
  remote_config_ = std::make_unique<LocalRemoteConfig>(queue_, setup.remote_defaults, setup.remote_origin);
  auth_ = std::make_unique<LocalPhoneAuth>(queue_);
  if (RestDatabase::usable_url(setup.database_url)) {
    database_ = std::make_unique<RestDatabase>(queue_, nullptr, setup.database_url, setup.rest);
  } else {
    // The URL itself is not logged: it may carry credentials.
    if (!setup.database_url.empty())
      log_warning("Database URL is not a usable http or https address; writing the database locally");
    database_ = std::make_unique<LocalDatabase>(queue_, setup.data_dir);
  }
}

Services::~Services() {
  // No drain here: the process-wide set is destroyed at exit, when the log may already be gone.
  if (database_) database_->shutdown();
}

void Services::set_analytics(std::unique_ptr<Analytics> a) {
  if (a) analytics_ = std::move(a);
}
void Services::set_remote_config(std::unique_ptr<RemoteConfig> r) {
  if (r) remote_config_ = std::move(r);
}
void Services::set_auth(std::unique_ptr<PhoneAuth> a) {
  if (a) auth_ = std::move(a);
}
void Services::set_database(std::unique_ptr<RealtimeDatabase> d) {
  if (!d) return;
  // Stopped before it is replaced; completions it posts meanwhile stay on queue_ for the next
  // drain.
  if (database_) database_->shutdown();
  database_ = std::move(d);
}

void Services::shutdown() {
  if (shut_down_) return;
  shut_down_ = true;
  if (database_) database_->shutdown();
  // The cast gives null for any other analytics backend, which then skips the flush.
  if (auto* local = dynamic_cast<LocalAnalytics*>(analytics_.get())) local->flush();
  // Comes after the database shutdown, which may post completions. From another thread the queue
  // is left alone, since its callbacks belong to the main thread.
  if (queue_.on_main_thread()) queue_.drain();
}

namespace {
Services* g_services = nullptr;
}

Services& services() {
  if (g_services) return *g_services;
  // Built on the first call that finds nothing installed, and then kept for the rest of the
  // process.
  static Services fallback;
  return fallback;
}

void set_services(Services* s) { g_services = s; }

}  // namespace eng
