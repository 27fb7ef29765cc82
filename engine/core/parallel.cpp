#include "engine/core/parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace eng {

namespace {

// One loop at a time. Bands are handed out under the lock, stamped with the loop's generation, so a
// worker still leaving one loop never takes a band of the next; the caller returns only once every
// band it handed out is done, so no band outlives its loop.
class Pool {
 public:
  // The pool is never destroyed and its workers are never joined: the process's end takes them,
  // so leaving never waits on a worker (one that had not even started, or one a fork left behind).
  explicit Pool(int workers) {
    for (int i = 0; i < workers; ++i) std::thread([this] { run(); }).detach();
  }

  void run_loop(int n, int bands, const std::function<void(int, int)>& band) {
    unsigned generation = 0;
    {
      std::lock_guard<std::mutex> lock(m_);
      n_ = n;
      bands_ = bands;
      band_ = &band;
      next_ = 0;
      done_.store(0);
      generation = generation_.fetch_add(1) + 1;
    }
    wake_.notify_all();
    take_bands(generation);
    while (done_.load(std::memory_order_acquire) < bands) std::this_thread::yield();
  }

  // Set while this thread runs a band, whether it is a worker or the caller.
  static thread_local bool in_band;

 private:
  void take_bands(unsigned generation) {
    for (;;) {
      int b = 0, n = 0, bands = 0;
      const std::function<void(int, int)>* band = nullptr;
      {
        std::lock_guard<std::mutex> lock(m_);
        if (generation_.load() != generation || next_ >= bands_) return;
        b = next_++;
        n = n_;
        bands = bands_;
        band = band_;
      }
      const long long total = n;
      in_band = true;
      (*band)(static_cast<int>(total * b / bands), static_cast<int>(total * (b + 1) / bands));
      in_band = false;
      done_.fetch_add(1, std::memory_order_release);
    }
  }
  void run() {
    unsigned seen = generation_.load();
    for (;;) {
      // A short busy wait first: a frame's next pass usually comes within microseconds.
      const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(300);
      while (generation_.load() == seen && std::chrono::steady_clock::now() < until) std::this_thread::yield();
      {
        std::unique_lock<std::mutex> lock(m_);
        wake_.wait(lock, [&] { return generation_.load() != seen; });
        seen = generation_.load();
      }
      take_bands(seen);
    }
  }

  std::mutex m_;
  std::condition_variable wake_;
  std::atomic<unsigned> generation_{0};
  int n_ = 0, bands_ = 0, next_ = 0;                      // under m_
  const std::function<void(int, int)>* band_ = nullptr;   // under m_
  std::atomic<int> done_{0};
};

thread_local bool Pool::in_band = false;

int worker_count() {
  const int hw = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(hw - 1, 0, 3);
}

Pool& pool() {
  static Pool* p = new Pool(worker_count());
  return *p;
}

std::mutex& loop_lock() {
  static std::mutex m;
  return m;
}

}  // namespace

int parallel_threads() { return worker_count() + 1; }

void parallel_bands(int n, int min_band, const std::function<void(int, int)>& band) {
  if (n <= 0) return;
  const int bands = std::min(parallel_threads(), n / std::max(1, min_band));
  if (bands < 2 || Pool::in_band) return band(0, n);
  std::unique_lock<std::mutex> lock(loop_lock(), std::try_to_lock);
  if (!lock.owns_lock()) return band(0, n);
  pool().run_loop(n, bands, band);
}

}  // namespace eng
