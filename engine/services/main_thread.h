// The main-thread queue: how work started elsewhere (service answers, background writes) gets
// back to game code. Every service callback reaches game code only through it.
//
// Rules:
// - post() may be called from any thread; callbacks run on the main thread when the queue is
//   drained (the store and services module drains it in the MainThreadQueue phase).
// - One FIFO for all threads: callbacks run in the order their posts took the lock, so each
//   thread's callbacks run in its posting order.
// - A callback posted during a drain runs in the next drain (next frame), never in the same one.
// - post_next_frame() skips one drain: posted before this frame's drain it runs in the next
//   frame's. Services use it so an answer never arrives in the frame that asked (our choice).
// - A callback posted with an owner handle is dropped when the owner is destroyed or
//   destroy-pending by the time it would run. Take the handle on the main thread.
// - Nothing runs outside drain(); an exception escaping a callback is caught, logged once and
//   the drain goes on (our choice: the engine throws nothing across its API).
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/handle.h"

namespace eng {

class MainThreadQueue {
 public:
  using Fn = std::function<void()>;

  // The thread that constructs the queue is its main thread until bind_to_current_thread().
  MainThreadQueue();
  void bind_to_current_thread();
  bool on_main_thread() const { return std::this_thread::get_id() == main_id_; }

  void post(Fn fn);
  void post(Handle<Trackable> owner, Fn fn);
  void post_next_frame(Fn fn);
  void post_next_frame(Handle<Trackable> owner, Fn fn);

  // Runs what was posted before this call (main thread only; a call from another thread is
  // logged once and does nothing). Returns the number of callbacks run.
  size_t drain();
  // Callbacks waiting for a drain (both kinds).
  size_t pending() const;
  // Drops everything waiting (tests, shut-down).
  void clear();

 private:
  struct Item {
    Fn fn;
    bool owned = false;
    Handle<Trackable> owner;
  };
  mutable std::mutex mutex_;
  std::vector<Item> now_;
  std::vector<Item> next_;
  std::thread::id main_id_;
};

}  // namespace eng
