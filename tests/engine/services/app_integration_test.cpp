// The store and services module inside a real App: opened at start, drained every frame, closed
// at shut-down, and what it keeps survives into the next start with the same data directory.
#include <gtest/gtest.h>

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
