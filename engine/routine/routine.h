// Routines: resumable C++20 coroutines owned by the component they were started on.
//
// Write a routine as a member function returning Routine and start it with
// component.start_routine(MyRoutine(args)). Waits:
//   co_await NextFrame{};            resumes in the next frame (Routines phase)
//   co_await Seconds{d};             scaled time; d <= 0 resumes next frame
//   co_await RealSeconds{d};         unscaled time
//   co_await Until{pred}; While{pred}  tested at once (no suspension when already satisfied),
//                                    then in the Routines phase of every later frame
//   co_await EndOfFrame{};           resumes in the EndOfFrame phase
//   co_await Child(args);            runs another routine of the same component to its end
//   co_await thing;                  a wait another module defines for its own objects (a tween's
//                                    end, a vector clip's end, an animator state's end): see ModuleWait
//   co_await signal;                 a Signal's raise
//   size_t i = co_await FirstOf{w0, w1, ...};  whichever of several waits ends first (its index)
// A wait of d started in frame N resumes in the first frame k > N with clock(k) - clock(N) >= d - 1e-6.
//
// Rules (our choice):
// - start_routine runs the body synchronously up to its first wait before it returns.
// - A routine ends when its owner's object is deactivated or destroyed (at the request), not when
//   the component is only disabled; on persistent objects it survives scene loads.
// - stop_routine / stop_all_routines take effect at once: a stopped routine never resumes and its
//   locals are destroyed at the stop (when a routine stops itself, at its next wait). Stale handles
//   are ignored.
// - Starting a routine on an inactive object is refused with the warning
//   "Routine not started: object <path> is inactive" and an empty handle.
// - Composition: `co_await Child()` starts the child at once (it runs up to its first wait before
//   the parent suspends). The child belongs to the parent's owner; stopping the parent (by handle,
//   by stopping the owner's routines, or through the owner's object) stops the child first, so the
//   child's locals are destroyed before the parent's. A child that ends without waiting does not
//   suspend the parent.
// - Our choice: when a child ends, its parent resumes at once, in the same pass, right after the
//   child's last step (so before the routines started after the child). A parent waits for one
//   child at a time; children may await children of their own.
// - Module waits (our choice): resumed right after the phase of the module that ends them (tweens
//   in the Tweens phase, animation players in the Animation phase) in the frame they end, in start order; tested at once, so a
//   wait on something already ended does not suspend. A tween killed elsewhere (say in an update)
//   resumes its waiter after the next tween phase.
// - Signals (our choice): raise() resumes the routines waiting for the signal at once, inside the
//   raise, in the order they began to wait; a wait on a signal already raised does not suspend. A
//   signal stays raised. Copies of a Signal are the same signal, so a callback may hold one and
//   raise it after the routine or its owner is gone (it then resumes nothing).
// - FirstOf (our choice): its waits are durations (Seconds, RealSeconds, measured from the FirstOf),
//   predicates (Until, While) and signals; at least one. It is tested at once like Until (a raised
//   signal, a true Until, a false While end it without suspending), then in the Routines phase of
//   every later frame, and at once by the raise of any of its signals. It gives the index of the
//   wait that ended it; when several hold at the same test, the first listed. The others are
//   dropped: nothing of them runs on.
// - Never use a capturing lambda as a routine body, and name predicates before the wait
//   (g++ 12 mishandles lambda temporaries inside co_await); name a braced argument of an awaited
//   routine too (`Args a{...}; co_await Child(std::move(a));`): g++ 12 destroys such a
//   temporary twice once it holds shared state.
#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/handle.h"

namespace eng {

struct RoutineRecord;

// The owner of routines and delayed calls as the schedulers see it; the component base
// (scene/component.h) is the one owner. Its routines and calls end once its handles read empty.
class RoutineOwner : public Trackable {
 public:
  // Where it sits, for dumps and log lines.
  virtual std::string owner_path() const = 0;
  // A delayed call by method name has come due.
  virtual void call_delayed(const std::string& method) = 0;
};

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until, While, EndOfFrame, Child, Module, FirstOf };

// Where module waits are tested (right after that phase has run).
enum class WaitPoint { Tweens, Animation };

class Routine;

struct NextFrame {};
struct Seconds { double d; };
struct RealSeconds { double d; };
struct Until { std::function<bool()> pred; };
struct While { std::function<bool()> pred; };
struct EndOfFrame {};

struct SignalState;

// A one-way signal routines wait for (see the rules above).
class Signal {
 public:
  Signal();
  // Sets the signal for good and resumes its waiters; a second raise does nothing.
  void raise();
  bool raised() const;
  const std::shared_ptr<SignalState>& state() const { return state_; }

 private:
  std::shared_ptr<SignalState> state_;
};

// Whichever of several waits ends first (see the rules above).
struct FirstOf {
  using Wait = std::variant<Seconds, RealSeconds, Until, While, Signal>;
  template <class... W>
    requires(sizeof...(W) > 0 && (std::constructible_from<Wait, W &&> && ...))
  FirstOf(W&&... w) {
    waits.reserve(sizeof...(W));
    (waits.emplace_back(std::forward<W>(w)), ...);
  }
  std::vector<Wait> waits;
};

// A wait a module defines for its own objects: declare `ModuleWait routine_wait(const T&)` beside T
// (found by argument-dependent lookup) and routines can `co_await` a T. `done` is tested at the wait
// and after the phase named by `point`; the routine resumes once it holds.
struct ModuleWait {
  WaitPoint point;
  std::function<bool()> done;
};

template <class T>
concept ModuleAwaitable = requires(const T& t) {
  { routine_wait(t) } -> std::same_as<ModuleWait>;
};

// Awaiter used for every wait kind: records the wait on the routine's record.
struct WaitAwaiter {
  RoutineRecord* record;
  WaitKind kind;
  double amount;
  std::function<bool()> pred;
  bool await_ready();
  void await_suspend(std::coroutine_handle<>) {}
  void await_resume() {}
};

// Awaiter of FirstOf (and of a single signal): gives the index of the wait that ended it.
struct FirstOfAwaiter {
  RoutineRecord* record;
  std::vector<FirstOf::Wait> waits;
  size_t first = 0;
  bool suspended = false;
  bool await_ready();
  void await_suspend(std::coroutine_handle<>) {}
  size_t await_resume();
};

// Awaiter of a child routine: starts it at once; suspends the parent while the child lives.
struct ChildAwaiter {
  RoutineRecord* record;
  std::coroutine_handle<> child;
  bool await_ready();
  void await_suspend(std::coroutine_handle<>) {}
  void await_resume() {}
};

class Routine {
 public:
  struct promise_type {
    RoutineRecord* record = nullptr;
    const char* fn_name = "";
    promise_type() = default;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(Seconds s);
    WaitAwaiter await_transform(RealSeconds s);
    WaitAwaiter await_transform(Until u);
    WaitAwaiter await_transform(While w);
    WaitAwaiter await_transform(EndOfFrame);
    FirstOfAwaiter await_transform(FirstOf f);
    FirstOfAwaiter await_transform(const Signal& s);
    ChildAwaiter await_transform(Routine child);
    template <ModuleAwaitable T>
    WaitAwaiter await_transform(const T& t) {
      ModuleWait w = routine_wait(t);
      return {record, WaitKind::Module, static_cast<double>(w.point), std::move(w.done)};
    }
  };
  using handle_type = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(handle_type h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();
  handle_type release() {
    auto h = h_;
    h_ = {};
    return h;
  }
  bool valid() const { return static_cast<bool>(h_); }

 private:
  handle_type h_;
};

// A started routine; empty when refused. Stale once the routine ended.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};


}  // namespace eng
