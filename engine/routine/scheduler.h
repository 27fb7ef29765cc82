// The runners of routines (Routines and EndOfFrame phases) and delayed calls by method name
// (DelayedCalls phase).
//
// Delayed calls (our choice where open):
// - invoke(name, delay) resolves the name through the class's method table (inherited entries
//   included; an override runs); an unknown name is logged once and nothing is scheduled.
// - Timing follows the wait rule on scaled time; a call never fires in the frame it was scheduled.
// - Repeating calls keep phase (next due = previous due + period), at most one call per frame;
//   a period <= 0 is treated as a single call and logged.
// - Calls keep running while the object is inactive and are dropped once the component is
//   destroy-pending. Due calls run by due time, then scheduling order.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/routine/routine.h"

namespace eng {

class RoutineScheduler;

// What a Signal keeps: whether it was raised and who waits for it.
struct SignalState {
  struct Waiter {
    RoutineScheduler* scheduler;
    std::weak_ptr<const void> alive;  // the scheduler's
    uint64_t id;
  };
  bool raised = false;
  std::vector<Waiter> waiters;
};

struct RoutineRecord {
  uint64_t id = 0;
  RoutineScheduler* scheduler = nullptr;
  RoutineRecord* parent = nullptr;  // the routine awaiting this one (it outlives its children)
  uint64_t child = 0;               // the child this one awaits (WaitKind::Child)
  std::coroutine_handle<Routine::promise_type> h;
  Handle<RoutineOwner> owner;
  WaitKind wait = WaitKind::None;
  double amount = 0;
  double start_clock = 0;  // game or real clock at the wait start
  int64_t wait_frame = 0;
  std::function<bool()> pred;
  std::vector<FirstOf::Wait> any;  // WaitKind::FirstOf
  double start_real = 0;           // the real clock at the wait start (FirstOf)
  size_t first = 0;                // the FirstOf wait that ended it
  bool stopped = false;
  bool running = false;
  const char* name = "";
};

class RoutineScheduler {
 public:
  ~RoutineScheduler();
  RoutineHandle start(RoutineOwner* owner, Routine r);
  void stop(const RoutineHandle& h);
  void stop_owned_by(const RoutineOwner* c);
  void stop_all();
  // Starts `child` for `parent` (same owner) and runs it to its first wait. False when it already ended.
  bool start_child(RoutineRecord* parent, Routine child);
  // Routines phase: resumes due routines in start order.
  void run_due();
  // EndOfFrame phase: resumes routines waiting for the end of the frame.
  void run_end_of_frame();
  // After the phase of `p`: resumes routines whose module wait of that point now holds.
  void run_module_waits(WaitPoint p);
  // A signal was raised: resumes routine `id` when it still waits for that signal.
  void wake(uint64_t id, const SignalState* s);
  std::weak_ptr<const void> alive_token() const { return alive_; }
  int live_count() const;
  // One line per live routine: owner path, name, current wait.
  std::vector<std::string> dump() const;

 private:
  RoutineRecord* add(Handle<RoutineOwner> owner, Routine r, RoutineRecord* parent);
  void resume(RoutineRecord* r);
  void destroy_record(RoutineRecord* r);
  void compact();
  std::vector<std::unique_ptr<RoutineRecord>> records_;
  std::shared_ptr<const void> alive_ = std::make_shared<int>(0);  // signals' waiters look at it
  uint64_t next_id_ = 0;
  int depth_ = 0;
};

class InvokeScheduler {
 public:
  void schedule(RoutineOwner* target, const std::string& method, double delay, double period, bool repeating);
  void cancel(const RoutineOwner* target, const std::string& method);
  void cancel_all(const RoutineOwner* target);
  bool is_invoking(const RoutineOwner* target, const std::string& method) const;
  bool is_invoking(const RoutineOwner* target) const;
  int pending() const { return static_cast<int>(entries_.size()); }
  void run_due();

 private:
  struct Entry {
    Handle<RoutineOwner> target;
    const RoutineOwner* raw;
    std::string method;
    double start;
    double first;
    double period;
    bool repeating;
    int64_t fires = 0;
    int64_t sched_frame;
    int64_t last_fire_frame = -1;
    uint64_t seq;
    bool dead = false;
  };
  std::vector<Entry> entries_;
  uint64_t seq_ = 0;
};

}  // namespace eng
