// The store and services module inside a real App: opened at start, drained every frame, closed
// at shut-down, and what it keeps survives into the next start with the same data directory; a
// write the file refused is retried from the frame on the app's clock.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/app/app.h"
#include "engine/core/datetime.h"
#include "engine/core/text.h"
#include "service_test_util.h"

TEST(StoreServicesInApp, StoreAndDeviceIdOutliveAnAppStart) {
  test::TempDir dir;
  std::string first_id;
  for (int run = 0; run < 2; ++run) {
    eng::AppConfig cfg;
    cfg.headless = false;  // the kept id file is used only outside headless runs
    cfg.data_dir = dir.path;
    cfg.services = "local";
    cfg.settings["remote_config.BundleVersionCode"] = "9";
    eng::App app(cfg);
    ASSERT_EQ(app.start(), 0);
    EXPECT_FALSE(eng::store().in_memory());
    EXPECT_FALSE(eng::services().recording());
    const std::string id = eng::services().device().device_id();
    if (run == 0) {
      first_id = id;
      eng::store().set_int("runs", 1);
    } else {
      EXPECT_EQ(id, first_id);
      EXPECT_EQ(eng::store().get_int("runs", 0), 1);
    }
    bool ran = false;
    eng::services().main_thread().post([&] { ran = true; });
    app.frame();
    EXPECT_TRUE(ran);
    EXPECT_EQ(eng::services().remote_config().get_int("BundleVersionCode", 0), 9);
    app.shutdown();
    EXPECT_TRUE(eng::store().in_memory());  // the run's store is closed and uninstalled
    EXPECT_TRUE(eng::services().recording());
  }
  EXPECT_TRUE(eng::DeviceServices::is_uuid(first_id));
  EXPECT_EQ(eng::trim(test::read_file(dir.file(eng::DeviceServices::kIdFile))), first_id);
  EXPECT_TRUE(std::filesystem::exists(dir.file("store.sqlite")));  // the project's store file name
  eng::DateTime::use_fixed_clock(true);
  eng::log().clear_sinks();
}

TEST(StoreServicesInApp, ProgressSavedUnderTheFormerFileNameIsStillReadAndKept) {
  test::TempDir dir;
  const std::string former = dir.file("store.sqlite3");
  { eng::KeyValueStore(former).set_int("stars", 7); }
  eng::AppConfig cfg;
  cfg.data_dir = dir.path;
  eng::App app(cfg);
  ASSERT_EQ(app.start(), 0);
  EXPECT_EQ(eng::store().get_int("stars", 0), 7);
  eng::store().set_int("stars", 8);
  app.frame();
  app.shutdown();
  EXPECT_EQ(eng::KeyValueStore(former).get_int("stars", 0), 8);
  EXPECT_FALSE(std::filesystem::exists(dir.file("store.sqlite")));
  eng::log().clear_sinks();
}

TEST(StoreServicesInApp, AWriteTheFileRefusedIsRetriedOnTheAppsClockUntilItLands) {
  test::TempDir dir;
  const std::string path = dir.file("store.sqlite");
  { eng::KeyValueStore(path).set_int("old", 1); }
  // Another connection holds the write lock: the store opens and reads, but cannot write.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  eng::AppConfig cfg;
  cfg.data_dir = dir.path;
  eng::App app(cfg);
  ASSERT_EQ(app.start(), 0);
  eng::store().set_int("k", 2);
  EXPECT_EQ(eng::store().kept(), 1u);
  app.frame();
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  // Headless frames take exactly 1/60 s of the app's real time; the retry is due 3 s after the
  // failure, at the same frame in every run.
  for (int i = 0; i < 178; ++i) app.frame();
  EXPECT_EQ(eng::store().kept(), 1u);
  app.frame();
  app.frame();
  EXPECT_EQ(eng::store().kept(), 0u);
  app.shutdown();
  sqlite3_close(other);
  EXPECT_EQ(eng::KeyValueStore(path).get_int("k", 0), 2);
  eng::log().clear_sinks();
}
