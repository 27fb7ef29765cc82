// Row bands run at once: a few worker threads and the caller split a loop over [0, n) into bands
// and the call returns when every band is done. For frame work that is the same row by row (the
// CPU image effects), so the result never depends on how the rows were split.
// - The workers (at most 3, one fewer than the processor's threads, none on one processor) start on
//   first use and live as long as the process, never joined, so leaving never waits on one. Between
//   calls they wait a moment busy before they sleep: a frame's passes follow one another closely.
// - A band holds at least `min_band` rows; a loop too short for two bands, a call from inside a band
//   (one that splits its rows again) and a call while another thread's loop is running all run in the
//   caller alone (our choice: never wait for another caller's loop).
#pragma once

#include <functional>

namespace eng {

void parallel_bands(int n, int min_band, const std::function<void(int begin, int end)>& band);
// How many threads share a loop (the workers and the caller).
int parallel_threads();

}  // namespace eng
