/*
 * Turns each write into a queued job and sends the jobs as HTTP PUT requests from a single worker
 * thread. do_set() builds the address and queues the job, run() takes jobs in order, and send()
 * performs one transfer and posts its result to the main-thread queue. The job queue and the busy
 * and stopping flags are shared under mutex_, while cv_ wakes both the worker and wait_idle().
 * shutdown() sets a deadline that run() checks between jobs and send() checks during a transfer,
 * then joins the worker.
 */
#include "engine/services/rest_database.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/url.h"
#include "engine/services/main_thread.h"

namespace eng {

namespace {

// libcurl treats a return value other than the byte count it passed as a write error, so the full
// size is reported although the data is dropped.
size_t discard(char*, size_t size, size_t n, void*) { return size * n; }

// do_set() adds its own "/" after the base, so "host/db//" is cut to "host/db" to avoid an empty
// path segment.
std::string trim_slashes(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

}  // namespace

bool RestDatabase::usable_url(const std::string& url) {
  // Paths and the auth query are appended to it, so it carries neither a query nor a fragment.
  return usable_web_address(url) && url.find_first_of("?#") == std::string::npos;
}

RestDatabase::RestDatabase(MainThreadQueue& queue, ServiceRecord* record, std::string url, RestOptions options)
    : RealtimeDatabase(queue, record), base_(trim_slashes(std::move(url))), options_(options) {
  // Not thread-safe by libcurl's rules, so it runs here, on the main thread, before any worker.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The worker uses the members, so it is joined before they go; destroying a std::thread that is
// still joinable would end the process.
RestDatabase::~RestDatabase() { shutdown(); }

void RestDatabase::do_set(const std::string& path_text, const std::string& encoded, const std::string& json) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      jobs_.push_back(Job{path_text, base_ + "/" + encoded + ".json" +
                              (options_.auth.empty() ? std::string() : "?auth=" + percent_encode(options_.auth)),
                          json});
      // Started under the same lock that guards stopping_, so no worker can appear after
      // shutdown() has set the flag. The new thread waits in run() until this lock is released.
      if (!worker_.joinable()) worker_ = std::thread(&RestDatabase::run, this);
      cv_.notify_all();
      return;
    }
  }
  post_completion(queue_, path_text, false, "the database is shut down");
}

void RestDatabase::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    cv_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    // Tests the queue rather than stopping_, so writes queued before the shut-down still get their
    // turn until the deadline.
    if (jobs_.empty()) break;  // stopping with nothing left
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // deadline_ has a value only once stopping_ is set; shutdown() writes both under mutex_.
    if (stopping_ && std::chrono::steady_clock::now() >= deadline_) {
      lock.unlock();
      post_completion(queue_, job.path_text, false, "abandoned at shut-down");
      lock.lock();
      continue;
    }
    // Set before unlocking: the job has already left jobs_, so without the flag wait_idle() would
    // report idle during the transfer.
    busy_ = true;
    lock.unlock();
    send(job);
    lock.lock();
    busy_ = false;
    cv_.notify_all();
  }
}

bool RestDatabase::past_deadline() {
  std::lock_guard lock(mutex_);
  return stopping_ && std::chrono::steady_clock::now() >= deadline_;
}

// Runs on the worker without mutex_ held, so do_set() can queue more writes meanwhile. Each path
// through it posts exactly one completion.
void RestDatabase::send(const Job& job) {
  CURL* curl = curl_easy_init();
  CURLM* multi = curl ? curl_multi_init() : nullptr;
  if (!multi) {
    if (curl) curl_easy_cleanup(curl);
    return post_completion(queue_, job.path_text, false, "no HTTP client");
  }
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  curl_easy_setopt(curl, CURLOPT_URL, job.address.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
  // libcurl does not copy this buffer; it stays valid because job outlives the transfer. The size
  // is given separately, so the body is not measured as a C string.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for time-outs, which is unsuitable in a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options_.connect_timeout_ms);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options_.request_timeout_ms);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discard);
  curl_multi_add_handle(multi, curl);
  // The multi interface lets the worker look at the shut-down deadline every 50 ms.
  CURLcode rc = CURLE_OK;
  bool aborted = false;
  for (int running = 1;;) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      rc = CURLE_FAILED_INIT;
      break;
    }
    if (!running) {
      int left = 0;
      // The multi interface reports a transfer's own result through these messages;
      // curl_multi_perform() returning CURLM_OK says nothing about it.
      while (CURLMsg* m = curl_multi_info_read(multi, &left))
        if (m->msg == CURLMSG_DONE) rc = m->data.result;
      break;
    }
    if (past_deadline()) {
      aborted = true;
      break;
    }
    // Returns earlier on socket activity, so 50 ms is the longest pause between two looks at the
    // deadline, not a fixed delay.
    curl_multi_poll(multi, nullptr, 0, 50, nullptr);
  }
  long status = 0;
  // Read while the handle still exists; the status stays 0 when no answer came.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_multi_remove_handle(multi, curl);
  curl_multi_cleanup(multi);
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  if (aborted) {
    post_completion(queue_, job.path_text, false, "abandoned at shut-down");
  } else if (rc != CURLE_OK) {
    post_completion(queue_, job.path_text, false, curl_easy_strerror(rc));
  } else if (status < 200 || status > 299) {
    // An HTTP error is still a completed transfer for libcurl, so a 404 arrives here with
    // CURLE_OK. So does a 301, since redirects are not followed.
    post_completion(queue_, job.path_text, false, "HTTP " + std::to_string(status));
  } else {
    post_completion(queue_, job.path_text, true, {});
  }
}

bool RestDatabase::wait_idle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return cv_.wait_for(lock, timeout, [this] { return jobs_.empty() && !busy_; });
}

void RestDatabase::shutdown() {
  {
    std::lock_guard lock(mutex_);
    // A second call, such as the destructor's after an explicit shutdown(), returns here and does
    // not extend the deadline.
    if (stopped_) return;
    stopping_ = true;
    stopped_ = true;
    deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.shutdown_grace_ms);
    cv_.notify_all();
  }
  // Joined outside the lock, because run() needs mutex_ to finish. Without any write there is no
  // worker to join.
  if (worker_.joinable()) worker_.join();
}

}  // namespace eng
