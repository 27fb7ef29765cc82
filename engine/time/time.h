// The clocks.
//
// - now(): game clock, scaled seconds since start (monotonic across loads); inside per-step and
//   contact callbacks it reads the step's own time.
// - dt(): scaled seconds of this frame; inside steps it reads the step time 0.02.
// - real_now()/real_dt(): unscaled.
// - Values are exposed in single precision; the clocks are kept in double.
// - time_scale() reads back exactly what was set; negative values are clamped to 0 and logged (our choice).
// - Physics: every frame adds the scaled dt to an accumulator; steps of 0.02 s run while it holds at
//   least 0.02 - 1e-9, at most 10 per frame (the rest is dropped and logged once; our choice).
#pragma once

#include <cstdint>

namespace eng {

class Time {
 public:
  static constexpr float kStep = 0.02f;
  static constexpr double kStepD = 0.02;
  static constexpr int kMaxStepsPerFrame = 10;
  static constexpr double kWaitTolerance = 1e-6;

  static float now() { return static_cast<float>(s().in_step ? s().step_time : s().game); }
  static float dt() { return s().in_step ? kStep : static_cast<float>(s().dt); }
  static float real_now() { return static_cast<float>(s().real); }
  static float real_dt() { return static_cast<float>(s().real_dt); }
  static float step_time() { return kStep; }
  static double now_d() { return s().game; }
  static double real_now_d() { return s().real; }
  static int64_t frame() { return s().frame; }
  // The frame a wait or a delayed call started in: the running frame, or between frames the one
  // that just ended (so it resumes in the next frame either way).
  static int64_t wait_frame() { return s().in_frame ? s().frame : s().frame - 1; }
  static void set_in_frame(bool f) { s().in_frame = f; }
  static int64_t steps() { return s().steps; }
  static float time_scale() { return s().scale; }
  static void set_time_scale(float v);
  static bool in_step() { return s().in_step; }

  // ---- driven by the frame loop ----
  static void reset();
  // Before the Input phase: advances the clocks by real_dt (scaled by the time scale for the game clock).
  static void advance(double real_dt);
  // Physics: number of steps due now (consumes the accumulator).
  static int take_due_steps();
  static void begin_step();
  static void end_step();
  static void end_frame() { ++s().frame; }

 private:
  struct State {
    double game = 0, real = 0, dt = 0, real_dt = 0;
    double accumulator = 0;
    double step_time = 0;
    int64_t frame = 0;
    int64_t steps = 0;
    float scale = 1.0f;
    bool in_step = false;
    bool in_frame = false;
    bool dropped_logged = false;
  };
  static State& s();
};

}  // namespace eng
