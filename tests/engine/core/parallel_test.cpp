#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/parallel.h"

using namespace eng;

// Every row is run exactly once, whatever the loop's length and band size, and from two callers
// at once (one of them may run alone; both finish whole).
TEST(ParallelBands, EveryRowRunsOnceFromAnyCaller) {
  for (const auto& [n, min_band] : {std::pair{1, 1}, {7, 16}, {100, 1}, {1000, 16}, {33, 8}}) {
    std::vector<std::atomic<int>> hits(static_cast<size_t>(n));
    parallel_bands(n, min_band, [&](int begin, int end) {
      ASSERT_LE(0, begin);
      ASSERT_LE(begin, end);
      ASSERT_LE(end, n);
      for (int i = begin; i < end; ++i) hits[static_cast<size_t>(i)].fetch_add(1);
    });
    for (int i = 0; i < n; ++i) ASSERT_EQ(hits[static_cast<size_t>(i)].load(), 1) << "n " << n << " row " << i;
  }
  constexpr int kN = 5000, kRounds = 200;
  auto loops = [](std::vector<int>& rows) {
    for (int r = 0; r < kRounds; ++r) parallel_bands(kN, 16, [&](int b, int e) {
        for (int i = b; i < e; ++i) ++rows[static_cast<size_t>(i)];
      });
  };
  std::vector<int> a(kN), b(kN);
  std::thread other([&] { loops(b); });
  loops(a);
  other.join();
  for (int i = 0; i < kN; ++i) {
    ASSERT_EQ(a[static_cast<size_t>(i)], kRounds);
    ASSERT_EQ(b[static_cast<size_t>(i)], kRounds);
  }
}

// A band that splits its rows again runs the inner loop itself instead of waiting on the workers
// it is one of.
TEST(ParallelBands, ALoopInsideABandRunsInThatBand) {
  std::atomic<int> rows{0};
  parallel_bands(64, 1, [&](int b, int e) {
    for (int i = b; i < e; ++i) {
      const std::thread::id outer = std::this_thread::get_id();
      parallel_bands(8, 1, [&](int ib, int ie) {
        EXPECT_EQ(std::this_thread::get_id(), outer);
        rows.fetch_add(ie - ib);
      });
    }
  });
  EXPECT_EQ(rows.load(), 64 * 8);
}
