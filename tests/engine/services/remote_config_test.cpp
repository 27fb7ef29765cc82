#include "engine/services/remote_config.h"

#include <gtest/gtest.h>

#include "service_test_util.h"

using eng::ConfigOrigin;

namespace {
struct Listener : eng::Trackable {};
}  // namespace

TEST(RemoteConfig, LocalFetchCompletesNextFrameFromTheDefaults) {
  eng::ServicesSetup setup;
  setup.backend = "local";
  setup.remote_defaults = {{"BundleVersionCode", "7"}};
  test::Frames frames(setup);
  auto& rc = eng::services().remote_config();
  std::vector<std::pair<int64_t, ConfigOrigin>> done;
  Listener l;
  rc.fetch_completed().add(&l, [&](ConfigOrigin o) { done.push_back({frames.frame_number(), o}); });
  int64_t asked = 0;
  frames.frame([&] {
    asked = frames.frame_number();
    rc.fetch();
  });
  EXPECT_TRUE(done.empty());
  frames.frame();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0], std::make_pair(asked + 1, ConfigOrigin::Defaults));
  EXPECT_EQ(rc.get_int("BundleVersionCode", 5), 7);
  EXPECT_EQ(rc.get_int("Missing", 5), 5);
}

TEST(RemoteConfig, RecordingAnswersAsScriptedAndDropsDestroyedListeners) {
  test::Frames frames;
  auto* rec = eng::services().recording_remote_config();
  auto& rc = eng::services().remote_config();
  rec->script_fetch(ConfigOrigin::Server, {{"BundleVersionCode", "6"}, {"Bad", "6.5"}, {"Huge", "99999999999"}});
  std::vector<ConfigOrigin> kept_seen;
  int gone_runs = 0;
  Listener kept;
  auto gone = std::make_unique<Listener>();
  rc.fetch_completed().add(&kept, [&](ConfigOrigin o) { kept_seen.push_back(o); });
  rc.fetch_completed().add(gone.get(), [&](ConfigOrigin) { ++gone_runs; });
  frames.frame([&] {
    rc.fetch(nlohmann::ordered_json::object(), nlohmann::ordered_json::object());
    EXPECT_EQ(rc.get_int("BundleVersionCode", 5), 5);  // not before the answer
  });
  gone.reset();
  frames.frame();
  EXPECT_EQ(kept_seen, std::vector<ConfigOrigin>{ConfigOrigin::Server});
  EXPECT_EQ(gone_runs, 0);
  // Whole 32-bit numbers only; anything else reads the default.
  EXPECT_EQ(rc.get_int("BundleVersionCode", 5), 6);
  EXPECT_EQ(rc.get_int("Bad", 5), 5);
  EXPECT_EQ(rc.get_int("Huge", 5), 5);

  // A second fetch has no script: it is recorded and never answered.
  frames.frame([&] { rc.fetch(); });
  frames.frame();
  frames.frame();
  EXPECT_EQ(kept_seen.size(), 1u);
  EXPECT_EQ(eng::services().record().names("remote_config"),
            (std::vector<std::string>{"fetch", "get_int", "get_int", "get_int", "get_int", "fetch"}));
  EXPECT_EQ(eng::services().record().calls("remote_config")[0].args.dump(), "[{},{}]");
}
