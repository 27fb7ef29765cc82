#include "engine/services/device.h"

#include <gtest/gtest.h>

#include <fstream>

#include "service_test_util.h"

namespace {

struct FakeEffects : eng::DeviceEffects {
  std::vector<std::string>* log;
  explicit FakeEffects(std::vector<std::string>* l) : log(l) {}
  void disable_screen_saver() override { log->push_back("screen saver off"); }
  void set_target_frame_rate(int fps) override { log->push_back("fps " + std::to_string(fps)); }
  void open_url(const std::string& url) override { log->push_back("open " + url); }
};

}  // namespace

TEST(DeviceServices, ActionsAreRecordedInCallOrderAndOnlyWebAddressesReachThePlatform) {
  LogCapture cap;
  eng::DeviceServices d;
  std::vector<std::string> effects;
  d.set_effects(std::make_unique<FakeEffects>(&effects));
  d.set_screen_sleep_never();
  d.open_url("store-page");
  (void)d.device_id();  // queries are not recorded
  d.vibrate();
  d.set_target_frame_rate(60);
  d.open_url("https://example.org/app");
  // Not a web address by its prefix alone: a second line, an empty host, a bad host.
  d.open_url("https://example.org/app\nsecond");
  d.open_url("https:///app");
  d.open_url("https://user:pw@exa mple.org");
  d.open_url("https://user:pw@example.org/app");
  EXPECT_EQ(d.call_names(), (std::vector<std::string>{"set_screen_sleep_never", "open_url", "vibrate",
                                                       "set_target_frame_rate", "open_url", "open_url", "open_url",
                                                       "open_url", "open_url"}));
  EXPECT_EQ(d.calls()[1].args, std::vector<std::string>{"store-page"});
  EXPECT_EQ(d.calls()[7].args, std::vector<std::string>{"https://***@exa mple.org"});
  EXPECT_EQ(effects, (std::vector<std::string>{"screen saver off", "fps 60", "open https://example.org/app",
                                               "open https://user:pw@example.org/app"}));
  EXPECT_TRUE(d.screen_sleep_never());
  EXPECT_EQ(d.target_frame_rate(), 60);
  EXPECT_EQ(cap.sink->count("Device open_url refused: not a usable http or https address"), 1);
}

TEST(DeviceServices, DeviceIdIsKeptAcrossStartsWithTheSameDataDirectory) {
  test::TempDir dir, other;
  eng::DeviceServices first, second, elsewhere;
  first.init(dir.path, "", false);
  second.init(dir.path, "", false);
  elsewhere.init(other.path, "", false);
  EXPECT_TRUE(eng::DeviceServices::is_uuid(first.device_id())) << first.device_id();
  EXPECT_EQ(first.device_id()[14], '4');  // version 4
  EXPECT_EQ(second.device_id(), first.device_id());
  EXPECT_NE(elsewhere.device_id(), first.device_id());
}

TEST(DeviceServices, OverrideHeadlessAndDamagedIdFile) {
  test::TempDir dir;
  LogCapture cap;
  eng::DeviceServices d;
  d.init(dir.path, "given-id", false);
  EXPECT_EQ(d.device_id(), "given-id");
  d.init(dir.path, "", true);
  EXPECT_EQ(d.device_id(), eng::DeviceServices::kHeadlessDeviceId);
  EXPECT_FALSE(std::filesystem::exists(dir.file(eng::DeviceServices::kIdFile)));  // headless writes nothing

  std::ofstream(dir.file(eng::DeviceServices::kIdFile)) << "not an id";
  d.init(dir.path, "", false);
  EXPECT_TRUE(eng::DeviceServices::is_uuid(d.device_id()));
  EXPECT_EQ(test::read_file(dir.file(eng::DeviceServices::kIdFile)), d.device_id() + "\n");
  EXPECT_EQ(cap.sink->records.size(), 1u);
}

TEST(DeviceServices, ServicesSetupResolvesTheId) {
  test::TempDir dir;
  eng::ServicesSetup setup;
  setup.data_dir = dir.path;
  setup.headless = false;
  eng::Services a(setup), b(setup);
  EXPECT_EQ(a.device().device_id(), b.device().device_id());
  EXPECT_TRUE(eng::DeviceServices::is_uuid(a.device().device_id()));
}
