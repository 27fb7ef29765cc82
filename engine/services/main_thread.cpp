/*
 * Carries callbacks from other threads to the main thread through two lists under one mutex. Posts
 * append to now_ or next_; drain takes all of now_, moves next_ into its place and runs the batch
 * with the lock released.
 */
#include "engine/services/main_thread.h"

#include <exception>

#include "engine/core/log.h"

namespace eng {

MainThreadQueue::MainThreadQueue() : main_id_(std::this_thread::get_id()) {}

void MainThreadQueue::bind_to_current_thread() {
  std::lock_guard lock(mutex_);
  main_id_ = std::this_thread::get_id();
}

void MainThreadQueue::post(Fn fn) {
  // An empty std::function would throw when called, so it is never queued.
  if (!fn) return;
  std::lock_guard lock(mutex_);
  now_.push_back(Item{std::move(fn), false, {}});
}

void MainThreadQueue::post(Handle<Trackable> owner, Fn fn) {
  if (!fn) return;
  std::lock_guard lock(mutex_);
  now_.push_back(Item{std::move(fn), true, owner});
}

void MainThreadQueue::post_next_frame(Fn fn) {
  if (!fn) return;
  std::lock_guard lock(mutex_);
  next_.push_back(Item{std::move(fn), false, {}});
}

void MainThreadQueue::post_next_frame(Handle<Trackable> owner, Fn fn) {
  if (!fn) return;
  std::lock_guard lock(mutex_);
  next_.push_back(Item{std::move(fn), true, owner});
}

size_t MainThreadQueue::drain() {
  if (!on_main_thread()) {
    log().write_once("main-thread-queue-drain", LogLevel::error,
                     "Main-thread queue drained from another thread; nothing run");
    return 0;
  }
  std::vector<Item> batch;
  {
    // Held for the swaps only: a callback may post, and locking this mutex again on the same
    // thread would be undefined. If A is posted normally and B for the next frame, this drain runs
    // A and the next runs B, ahead of anything A posts now.
    std::lock_guard lock(mutex_);
    batch.swap(now_);
    // What waited a frame is due at the next drain; what arrives from now on goes behind it.
    now_.swap(next_);
  }
  size_t ran = 0;
  for (Item& item : batch) {
    // Looked up just before each call, so an owner destroyed by an earlier callback of the batch
    // counts as gone. Skipped items are not counted; ones that throw are.
    if (item.owned && !item.owner.get()) continue;
    try {
      item.fn();
    } catch (const std::exception& e) {
      log().write_once("main-thread-queue-exception", LogLevel::error,
                       std::string("Main-thread callback threw: ") + e.what());
    } catch (...) {
      log().write_once("main-thread-queue-exception", LogLevel::error, "Main-thread callback threw");
    }
    ++ran;
  }
  return ran;
}

size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return now_.size() + next_.size();
}

void MainThreadQueue::clear() {
  std::lock_guard lock(mutex_);
  now_.clear();
  next_.clear();
}

}  // namespace eng
