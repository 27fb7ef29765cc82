// The realtime database over its REST form: a raw JSON value written at a child path is an
// HTTP PUT <url>/<path>.json with the JSON as the body (Content-Type application/json), sent by a
// worker thread through libcurl, never blocking a frame. The completion ("HTTP <status>" for a
// non-2xx answer, libcurl's error text otherwise) is logged through the main-thread queue.
//
// Rules and our choice:
// - The URL setting must be a usable web address (core/url.h) without a query or fragment
//   (usable_url); trailing "/" are dropped. The URL is never logged (it may carry credentials).
// - With RestOptions::auth set, every write goes to <url>/<path>.json?auth=<token>.
// - Only http and https are spoken; redirects are not followed.
// - Writes go out one at a time, in call order, on one worker started by the first write.
// - Time-outs: connecting 5 s, a whole request 15 s (RestOptions).
// - shutdown(): writes still queued get up to `shutdown_grace_ms` (2 s) in total to go out; past
//   that the request in flight is aborted and the rest are logged as "abandoned at shut-down".
//   Completions are logged through the queue, so the owner drains it once after shutdown().
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "engine/services/database.h"

namespace eng {

struct RestOptions {
  long connect_timeout_ms = 5000;
  long request_timeout_ms = 15000;
  long shutdown_grace_ms = 2000;
  // Sent as the "auth" query parameter of every write (percent-encoded) when not empty. A secret:
  // never logged, traced or recorded.
  std::string auth;
};

class RestDatabase : public RealtimeDatabase {
 public:
  static bool usable_url(const std::string& url);

  RestDatabase(MainThreadQueue& queue, ServiceRecord* record, std::string url, RestOptions options = {});
  ~RestDatabase() override;
  const char* kind() const override { return "rest"; }
  void shutdown() override;
  // Waits until every write so far has finished (tests); true when idle in time.
  bool wait_idle(std::chrono::milliseconds timeout);

 protected:
  void do_set(const std::string& path_text, const std::string& encoded, const std::string& json) override;

 private:
  struct Job {
    std::string path_text;
    std::string address;
    std::string body;
  };
  void run();
  void send(const Job& job);
  bool past_deadline();

  std::string base_;
  RestOptions options_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  bool stopped_ = false;
  std::chrono::steady_clock::time_point deadline_;
  std::thread worker_;
};

}  // namespace eng
