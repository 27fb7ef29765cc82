/*
 * Advances one shared State: advance() feeds scaled time to the accumulator, take_due_steps()
 * turns it into a step count, and begin_step() and end_step() bracket each step so the clock
 * getters switch to step time.
 */
#include "engine/time/time.h"

#include "engine/core/frame_info.h"
#include "engine/core/log.h"

namespace eng {

Time::State& Time::s() {
  static State st;
  return st;
}

void Time::reset() {
  s() = State{};
  frame_info() = FrameInfo{};
}

void Time::set_time_scale(float v) {
  if (v < 0.0f) {
    log_warning("Time scale " + std::to_string(v) + " is negative; using 0");
    v = 0.0f;
  }
  s().scale = v;
}

void Time::advance(double real_dt) {
  State& st = s();
  st.real_dt = real_dt;
  st.dt = real_dt * static_cast<double>(st.scale);
  st.real += real_dt;
  st.game += st.dt;
  st.accumulator += st.dt;
  FrameInfo& fi = frame_info();
  fi.frame = st.frame;
  fi.game_time = st.game;
  fi.real_time = st.real;
}

int Time::take_due_steps() {
  State& st = s();
  int n = 0;
  // Beyond the limit the loop still subtracts, so no backlog carries over: 0.25 s returns 10 steps
  // and leaves about 0.01.
  while (st.accumulator >= kStepD - 1e-9) {
    st.accumulator -= kStepD;
    if (n < kMaxStepsPerFrame) {
      ++n;
    } else if (!st.dropped_logged) {
      st.dropped_logged = true;
      log_warning("Physics fell behind: steps beyond 10 in one frame were dropped");
    }
  }
  if (st.accumulator < 0) st.accumulator = 0;
  return n;
}

void Time::begin_step() {
  State& st = s();
  ++st.steps;
  // Multiplying the count avoids the rounding drift of repeated addition.
  st.step_time = static_cast<double>(st.steps) * kStepD;
  st.in_step = true;
}

void Time::end_step() { s().in_step = false; }

}  // namespace eng
