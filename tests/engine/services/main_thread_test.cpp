#include "engine/services/main_thread.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/handle.h"
#include "service_test_util.h"

using eng::Phase;

TEST(MainThreadQueue, FourThreadsRunOnTheMainThreadInF14InPostingOrder) {
  test::Frames frames;
  const std::thread::id main_id = std::this_thread::get_id();
  struct Ran {
    int thread, index;
    bool on_main;
    Phase phase;
  };
  std::vector<Ran> ran;  // written by the main thread only
  std::vector<std::thread> posters;
  for (int t = 0; t < 4; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < 1000; ++i)
        eng::services().main_thread().post(
            [&, t, i] { ran.push_back({t, i, std::this_thread::get_id() == main_id, frames.phase}); });
    });
  }
  for (auto& th : posters) th.join();
  EXPECT_TRUE(ran.empty());  // nothing runs outside the drain

  frames.frame();
  ASSERT_EQ(ran.size(), 4000u);
  int next[4] = {0, 0, 0, 0};
  for (const Ran& r : ran) {
    EXPECT_TRUE(r.on_main);
    EXPECT_EQ(r.phase, Phase::MainThreadQueue);
    EXPECT_EQ(r.index, next[r.thread]++) << "thread " << r.thread;
  }
}

TEST(MainThreadQueue, APostDuringTheDrainRunsOneFrameLater) {
  test::Frames frames;
  auto& q = eng::services().main_thread();
  std::vector<std::pair<int64_t, char>> ran;
  q.post([&] {
    ran.push_back({frames.frame_number(), 'a'});
    q.post([&] { ran.push_back({frames.frame_number(), 'b'}); });
  });
  q.post([&] { ran.push_back({frames.frame_number(), 'c'}); });
  frames.frame();
  const int64_t first = frames.frame_number();
  frames.frame();
  frames.frame();
  const std::vector<std::pair<int64_t, char>> expected = {{first, 'a'}, {first, 'c'}, {first + 1, 'b'}};
  EXPECT_EQ(ran, expected);
}

TEST(MainThreadQueue, PostNextFrameSkipsOneDrain) {
  eng::MainThreadQueue q;
  std::vector<int> ran;
  q.post_next_frame([&] { ran.push_back(2); });
  q.post([&] { ran.push_back(1); });
  q.drain();
  EXPECT_EQ(ran, std::vector<int>{1});
  q.post([&] { ran.push_back(3); });  // posted later, runs after what waited a frame
  q.drain();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(q.pending(), 0u);
}

TEST(MainThreadQueue, CallbacksOfADestroyedOwnerAreDropped) {
  eng::MainThreadQueue q;
  struct Owner : eng::Trackable {};
  int ran = 0;
  auto kept = std::make_unique<Owner>();
  auto gone = std::make_unique<Owner>();
  auto pending = std::make_unique<Owner>();
  q.post(eng::Handle<eng::Trackable>(kept.get()), [&] { ran += 1; });
  q.post(eng::Handle<eng::Trackable>(gone.get()), [&] { ran += 10; });
  q.post(eng::Handle<eng::Trackable>(pending.get()), [&] { ran += 100; });
  gone.reset();
  pending->release_handles();  // destroy-pending counts as gone
  EXPECT_EQ(q.drain(), 1u);
  EXPECT_EQ(ran, 1);
}

TEST(MainThreadQueue, AThrowingCallbackIsLoggedAndTheDrainGoesOn) {
  LogCapture cap;
  eng::MainThreadQueue q;
  int ran = 0;
  q.post([] { throw std::runtime_error("boom"); });
  q.post([&] { ++ran; });
  q.drain();
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(cap.sink->contains("Main-thread callback threw: boom"));
}

TEST(MainThreadQueue, DrainFromAnotherThreadRunsNothing) {
  LogCapture cap;
  eng::MainThreadQueue q;
  int ran = 0;
  q.post([&] { ++ran; });
  std::thread([&] { EXPECT_EQ(q.drain(), 0u); }).join();
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(cap.sink->records.size(), 1u);
  q.drain();
  EXPECT_EQ(ran, 1);
}
