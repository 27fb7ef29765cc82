/*
 * Drives routines and delayed method calls. Starting a routine wraps its coroutine in a record and
 * runs it to its first wait; the awaiters write that wait onto the record, and the scheduler's
 * passes later test it and resume the routine. Signals bypass the passes and wake their waiters
 * inside the raise. Stopping marks a record and frees its coroutine frame, while the record itself
 * stays until compact() runs with no routine on the stack. Delayed calls live in a separate list,
 * fired in order of due time.
 */
#include "engine/routine/scheduler.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/time/time.h"

namespace eng {

// ---- Routine ----

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    // The frame held so far is destroyed first, or it would leak; the source is then emptied so
    // that only one Routine destroys the new one.
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

// Returning normally sends the coroutine to its final suspend, so resume() treats it as finished
// and a waiting parent continues.
void Routine::promise_type::unhandled_exception() {
  log_error("Routine ended by an exception");
}

WaitAwaiter Routine::promise_type::await_transform(NextFrame) { return {record, WaitKind::NextFrame, 0, {}}; }
WaitAwaiter Routine::promise_type::await_transform(Seconds s) { return {record, WaitKind::Seconds, s.d, {}}; }
WaitAwaiter Routine::promise_type::await_transform(RealSeconds s) { return {record, WaitKind::RealSeconds, s.d, {}}; }
WaitAwaiter Routine::promise_type::await_transform(Until u) { return {record, WaitKind::Until, 0, std::move(u.pred)}; }
WaitAwaiter Routine::promise_type::await_transform(While w) { return {record, WaitKind::While, 0, std::move(w.pred)}; }
WaitAwaiter Routine::promise_type::await_transform(EndOfFrame) { return {record, WaitKind::EndOfFrame, 0, {}}; }
// release() takes the frame out of the parameter, whose destructor would otherwise destroy the
// child before it ran.
ChildAwaiter Routine::promise_type::await_transform(Routine child) { return {record, child.release()}; }
FirstOfAwaiter Routine::promise_type::await_transform(FirstOf f) { return {record, std::move(f.waits)}; }
// A lone signal is a FirstOf with one entry, so it is recorded as WaitKind::FirstOf and the await
// gives index 0.
FirstOfAwaiter Routine::promise_type::await_transform(const Signal& s) { return {record, {FirstOf::Wait(s)}}; }

// ---- Signal ----

Signal::Signal() : state_(std::make_shared<SignalState>()) {}

bool Signal::raised() const { return state_->raised; }

void Signal::raise() {
  if (state_->raised) return;
  // Set before the wakes, so a woken routine that raises again returns at once and one that awaits
  // this signal again does not suspend.
  state_->raised = true;
  // Keep the state alive through the wakes: a woken routine may drop the last other copy.
  const std::shared_ptr<SignalState> keep = state_;
  const std::vector<SignalState::Waiter> waiters = std::move(keep->waiters);
  keep->waiters.clear();
  // Waiters are held by id, and the scheduler pointer is used only while its token is alive, so
  // entries that outlived their routine or scheduler do nothing.
  for (const SignalState::Waiter& w : waiters)
    if (auto alive = w.alive.lock()) w.scheduler->wake(w.id, keep.get());
}

namespace {

// The first of a FirstOf's waits that holds, or -1, tested as a lone wait of its kind is: at the
// wait (`r` null) only its predicates and signals, a missing predicate holding not; in the Routines
// phase (`r` the waiting record) its durations too, from the wait's start, and a missing predicate
// holds.
int first_holding(const std::vector<FirstOf::Wait>& waits, const RoutineRecord* r) {
  for (size_t i = 0; i < waits.size(); ++i) {
    const FirstOf::Wait& w = waits[i];
    bool holds = false;
    if (const auto* game = std::get_if<Seconds>(&w))
      holds = r && (game->d <= 0 || Time::now_d() - r->start_clock >= game->d - Time::kWaitTolerance);
    else if (const auto* real = std::get_if<RealSeconds>(&w))
      holds = r && (real->d <= 0 || Time::real_now_d() - r->start_real >= real->d - Time::kWaitTolerance);
    else if (const auto* u = std::get_if<Until>(&w))
      holds = u->pred ? u->pred() : r != nullptr;
    else if (const auto* v = std::get_if<While>(&w))
      holds = v->pred ? !v->pred() : r != nullptr;
    else if (const auto* g = std::get_if<Signal>(&w))
      holds = g->raised();
    if (holds) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

bool FirstOfAwaiter::await_ready() {
  // Suspends without recording a wait; resume() then sees the stopped mark and destroys the frame.
  // This is how a routine that stopped itself ends at its next wait.
  if (!record || record->stopped) return false;
  if (const int i = first_holding(waits, nullptr); i >= 0) {
    first = static_cast<size_t>(i);
    return true;
  }
  record->wait = WaitKind::FirstOf;
  record->any = std::move(waits);
  record->first = 0;
  record->wait_frame = Time::wait_frame();
  // Both clocks are kept because one FirstOf can mix scaled and real durations.
  record->start_clock = Time::now_d();
  record->start_real = Time::real_now_d();
  // These entries stay with a signal even if another wait ends the FirstOf first; wake() ignores
  // them unless the routine is still waiting on that signal.
  for (const FirstOf::Wait& w : record->any)
    if (const auto* s = std::get_if<Signal>(&w))
      s->state()->waiters.push_back({record->scheduler, record->scheduler->alive_token(), record->id});
  suspended = true;
  return false;
}

size_t FirstOfAwaiter::await_resume() {
  // Without a suspension the index comes from the test in await_ready(); otherwise is_due() or
  // wake() has put it on the record.
  if (!suspended) return first;
  record->any.clear();  // the waits that did not end are dropped with their predicates
  return record->first;
}

bool ChildAwaiter::await_ready() {
  auto h = Routine::handle_type::from_address(child.address());
  if (!record || record->stopped || !record->scheduler) {
    if (h) h.destroy();
    return false;
  }
  const bool alive = record->scheduler->start_child(record, Routine(h));
  if (record->stopped) return false;  // stopped by the child: suspend and be destroyed
  if (!alive) return true;
  // Set only after the child's first step. Until then the parent's wait is None, so a child that
  // ends at once does not make resume() re-enter the parent, which is still running.
  record->wait = WaitKind::Child;
  record->wait_frame = Time::wait_frame();
  return false;
}

bool WaitAwaiter::await_ready() {
  if (!record || record->stopped) return false;
  if (kind == WaitKind::Until && pred && pred()) return true;
  if (kind == WaitKind::While && pred && !pred()) return true;
  // A module wait without a predicate ends here, whereas an Until or While without one suspends
  // and ends at a later Routines test.
  if (kind == WaitKind::Module && (!pred || pred())) return true;
  record->wait = kind;
  record->amount = amount;
  record->pred = std::move(pred);
  record->wait_frame = Time::wait_frame();
  // The start is taken from the clock that is_due() compares it with.
  record->start_clock = (kind == WaitKind::RealSeconds) ? Time::real_now_d() : Time::now_d();
  return false;
}

// ---- RoutineScheduler ----

RoutineScheduler::~RoutineScheduler() { stop_all(); compact(); }

// Records are held by unique_ptr, so pointers to them stay valid when a routine starts others and
// the vector grows.
RoutineRecord* RoutineScheduler::add(Handle<RoutineOwner> owner, Routine r, RoutineRecord* parent) {
  auto rec = std::make_unique<RoutineRecord>();
  rec->id = ++next_id_;
  rec->scheduler = this;
  rec->parent = parent;
  rec->h = r.release();
  rec->owner = owner;
  // Must be set before the first resume, because await_transform() copies this pointer into each
  // awaiter.
  rec->h.promise().record = rec.get();
  RoutineRecord* raw = rec.get();
  records_.push_back(std::move(rec));
  return raw;
}

RoutineHandle RoutineScheduler::start(RoutineOwner* owner, Routine r) {
  if (!r.valid()) return {};
  RoutineRecord* raw = add(Handle<RoutineOwner>(owner), std::move(r), nullptr);
  // Taken before the body runs, so a routine that ends in its first step still returns its id;
  // stop() then finds the record stopped and does nothing.
  const RoutineHandle handle{raw->id};
  resume(raw);
  return handle;
}

bool RoutineScheduler::start_child(RoutineRecord* parent, Routine child) {
  if (!child.valid()) return false;
  RoutineRecord* raw = add(parent->owner, std::move(child), parent);
  parent->child = raw->id;
  resume(raw);
  // The record can still be read after the child ended: the parent's own resume() keeps depth_
  // above zero, which holds compact() back.
  if (raw->stopped) {
    parent->child = 0;
    return false;
  }
  return true;
}

void RoutineScheduler::resume(RoutineRecord* r) {
  if (!r->h || r->stopped) return;
  r->running = true;
  // Cleared so that a running routine carries no old wait; its next awaiter sets a new one.
  r->wait = WaitKind::None;
  ++depth_;
  r->h.resume();
  --depth_;
  r->running = false;
  // Still suspended at a wait, so the record stays for a later pass. Otherwise the body ended, or
  // it was stopped while running and can be destroyed now that it is suspended.
  if (!r->h.done() && !r->stopped) return;
  const bool finished = !r->stopped;
  destroy_record(r);
  // A parent waiting on this child continues at once.
  RoutineRecord* p = r->parent;
  // Only a child that ran to its end continues its parent. If A awaits B and B awaits Seconds{1},
  // the pass that finds B due runs B to its end, frees its frame and resumes A, all in this call.
  if (finished && p && !p->stopped && p->wait == WaitKind::Child && p->child == r->id) {
    p->child = 0;
    resume(p);
  }
}

void RoutineScheduler::destroy_record(RoutineRecord* r) {
  // Marked first, so a stop issued by the destructor of one of its locals skips this record.
  r->stopped = true;
  // Children first, so their locals go before the parent's.
  for (size_t i = 0; i < records_.size(); ++i) {
    RoutineRecord* c = records_[i].get();
    if (c->parent == r && !c->stopped) destroy_record(c);
  }
  // Destroying a coroutine that is not suspended is undefined behaviour, so a running one only
  // keeps the mark.
  if (r->running) return;  // destroyed when it next suspends
  if (r->h) {
    auto h = r->h;
    // Emptied before destroy(), so code run by the locals' destructors cannot reach the frame
    // through the record.
    r->h = {};
    h.destroy();
  }
}

void RoutineScheduler::stop(const RoutineHandle& h) {
  if (!h) return;
  for (auto& r : records_)
    if (r->id == h.id && !r->stopped) {
      destroy_record(r.get());
      // Returns at once, since destructors of the locals may start routines and invalidate the
      // loop's iterator.
      return;
    }
}

// Records are marked and their frames freed, but none is erased, so a pass under way keeps its
// indexes.
void RoutineScheduler::stop_owned_by(const RoutineOwner* c) {
  for (size_t i = 0; i < records_.size(); ++i) {
    RoutineRecord* r = records_[i].get();
    if (!r->stopped && r->owner.get_existing() == c) destroy_record(r);
  }
}

void RoutineScheduler::stop_all() {
  for (size_t i = 0; i < records_.size(); ++i)
    if (!records_[i]->stopped) destroy_record(records_[i].get());
}

static bool is_due(RoutineRecord& r) {
  // A wait cannot end in the frame it was recorded for, so Seconds{0} still gives up one frame.
  if (Time::frame() <= r.wait_frame) return false;
  switch (r.wait) {
    case WaitKind::NextFrame: return true;
    case WaitKind::Seconds:
      // The tolerance absorbs rounding in the clock: a wait of 0.5 begun at 10.0 ends in the first
      // later frame whose clock reaches 10.5, less the tolerance.
      return r.amount <= 0 || Time::now_d() - r.start_clock >= r.amount - Time::kWaitTolerance;
    case WaitKind::RealSeconds:
      return r.amount <= 0 || Time::real_now_d() - r.start_clock >= r.amount - Time::kWaitTolerance;
    case WaitKind::Until: return !r.pred || r.pred();
    case WaitKind::While: return !r.pred || !r.pred();
    case WaitKind::FirstOf: {
      const int i = first_holding(r.any, &r);
      if (i < 0) return false;
      r.first = static_cast<size_t>(i);
      return true;
    }
    // Child, module and end-of-frame waits are ended elsewhere: by resume(), run_module_waits()
    // and run_end_of_frame().
    default: return false;
  }
}

void RoutineScheduler::run_due() {
  const size_t n = records_.size();  // routines started during the pass wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    RoutineRecord* r = records_[i].get();
    if (r->stopped || r->running || !r->h) continue;
    // Tested before the wait kind, so a routine waiting for a child or the end of the frame is
    // also destroyed here once its owner is gone.
    RoutineOwner* owner = r->owner.get();
    if (!owner) { destroy_record(r); continue; }
    if (r->wait == WaitKind::EndOfFrame || r->wait == WaitKind::None) continue;
    if (is_due(*r)) resume(r);
  }
  compact();
}

// There is no frame test, so a wait begun earlier in the frame ends in the same frame. A routine
// that awaits EndOfFrame again is not revisited in this pass.
void RoutineScheduler::run_end_of_frame() {
  const size_t n = records_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineRecord* r = records_[i].get();
    if (r->stopped || r->running || !r->h || r->wait != WaitKind::EndOfFrame) continue;
    if (!r->owner.get()) { destroy_record(r); continue; }
    resume(r);
  }
  compact();
}

void RoutineScheduler::run_module_waits(WaitPoint p) {
  const size_t n = records_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineRecord* r = records_[i].get();
    if (r->stopped || r->running || !r->h || r->wait != WaitKind::Module) continue;
    // For module waits the amount field carries the WaitPoint, stored as a double by
    // await_transform().
    if (static_cast<WaitPoint>(static_cast<int>(r->amount)) != p) continue;
    if (!r->owner.get()) { destroy_record(r); continue; }
    if (!r->pred || r->pred()) resume(r);
  }
  compact();
}

void RoutineScheduler::compact() {
  // Erasing while a routine is on the stack would free records that resume() still uses and shift
  // the indexes of a running pass.
  if (depth_ > 0) return;
  std::erase_if(records_, [](const std::unique_ptr<RoutineRecord>& r) { return r->stopped && !r->running && !r->h; });
}

void RoutineScheduler::wake(uint64_t id, const SignalState* s) {
  RoutineRecord* r = nullptr;
  for (auto& rec : records_)
    if (rec->id == id) {
      r = rec.get();
      break;
    }
  // Drops stale entries, such as a FirstOf already ended by its duration or a routine that has
  // since been stopped.
  if (!r || r->stopped || r->running || !r->h || r->wait != WaitKind::FirstOf) return;
  size_t i = 0;
  while (i < r->any.size()) {
    const auto* g = std::get_if<Signal>(&r->any[i]);
    if (g && g->state().get() == s) break;
    ++i;
  }
  if (i == r->any.size()) return;
  if (!r->owner.get()) {
    destroy_record(r);
    compact();
    return;
  }
  r->first = i;
  resume(r);
  // Does nothing when the raise came from inside a routine; the pass or the outer call cleans up
  // later.
  compact();
}

int RoutineScheduler::live_count() const {
  int n = 0;
  for (auto& r : records_)
    if (!r->stopped) ++n;
  return n;
}

std::vector<std::string> RoutineScheduler::dump() const {
  // Indexed by WaitKind, so the order must match the enum.
  static const char* kinds[] = {"none",  "next-frame",   "seconds", "real-seconds", "until",
                                "while", "end-of-frame", "child",   "module",       "first-of"};
  std::vector<std::string> out;
  for (auto& r : records_) {
    if (r->stopped) continue;
    RoutineOwner* c = r->owner.get_existing();
    out.push_back((c ? c->owner_path() : std::string("?")) + " " + r->name + " " + kinds[static_cast<int>(r->wait)]);
  }
  return out;
}

// ---- InvokeScheduler ----

void InvokeScheduler::schedule(RoutineOwner* target, const std::string& method, double delay, double period,
                               bool repeating) {
  // With a period of zero the due time would never advance, and the call would fire every frame.
  if (repeating && period <= 0) {
    log_warning("InvokeRepeating of " + method + " with period " + std::to_string(period) +
                    " runs once",
                target->owner_path());
    repeating = false;
  }
  // The positional values must follow Entry's field order. The -1 is a last fire frame that
  // matches no real frame.
  entries_.push_back(Entry{Handle<RoutineOwner>(target), target, method, Time::now_d(), delay, period, repeating, 0,
                           Time::wait_frame(), -1, ++seq_, false});
}

void InvokeScheduler::cancel(const RoutineOwner* target, const std::string& method) {
  for (auto& e : entries_)
    if (e.raw == target && e.method == method) e.dead = true;
}

void InvokeScheduler::cancel_all(const RoutineOwner* target) {
  for (auto& e : entries_)
    if (e.raw == target) e.dead = true;
}

bool InvokeScheduler::is_invoking(const RoutineOwner* target, const std::string& method) const {
  for (auto& e : entries_)
    if (!e.dead && e.raw == target && e.method == method && e.target.get()) return true;
  return false;
}

bool InvokeScheduler::is_invoking(const RoutineOwner* target) const {
  for (auto& e : entries_)
    if (!e.dead && e.raw == target && e.target.get()) return true;
  return false;
}

// Works in two steps: collect the due entries, then call them. Calls scheduled meanwhile are not
// in the collected list, so they wait for a later frame.
void InvokeScheduler::run_due() {
  const double now = Time::now_d();
  const int64_t frame = Time::frame();
  struct Due {
    size_t index;
    double due;
    uint64_t seq;
  };
  std::vector<Due> due;
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.dead) continue;
    if (!e.target.get()) { e.dead = true; continue; }
    // An entry never fires in the frame it was scheduled for, even with no delay, and fires at
    // most once a frame.
    if (frame <= e.sched_frame || frame == e.last_fire_frame) continue;
    // Counted from the start, not from the last firing, so late frames add no drift. With delay 1
    // and period 0.5, a jump to 2.1 seconds fires the call for 1.0 now and those for 1.5 and 2.0
    // in the next two frames.
    const double at = e.first + static_cast<double>(e.fires) * e.period;
    const bool ready = (at <= 0) || (now - e.start >= at - Time::kWaitTolerance);
    if (ready) due.push_back({i, e.start + at, e.seq});
  }
  // Earlier due times go first whatever the order of scheduling; the sequence number settles ties.
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
    if (a.due != b.due) return a.due < b.due;
    return a.seq < b.seq;
  });
  // Entries may be added while calling; index stays valid because we copy what we need first.
  for (const Due& d : due) {
    Entry& e0 = entries_[d.index];
    // An earlier call in this loop may have cancelled this entry.
    if (e0.dead) continue;
    RoutineOwner* c = e0.target.get();
    if (!c) { e0.dead = true; continue; }
    e0.last_fire_frame = frame;
    ++e0.fires;
    // Marked before the call, so inside its own method a one-shot call no longer counts as
    // invoking.
    if (!e0.repeating) e0.dead = true;
    // Copied because the method may schedule calls, which can reallocate entries_ and leave e0
    // dangling.
    const std::string method = e0.method;
    c->call_delayed(method);
  }
  // Erased only after the loop, since the collected indexes refer to positions in entries_.
  std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

}  // namespace eng
