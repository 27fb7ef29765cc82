#include "engine/services/services_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/config.h"
#include "service_test_util.h"

TEST(ServicesModule, StorePathOfARun) {
  LogCapture cap;
  struct Case {
    std::string option, data_dir, file, expected;
  } cases[] = {
      {"/tmp/given.db", "/data", "store.sqlite", "/tmp/given.db"},
      {":memory:", "/data", "store.sqlite", ":memory:"},
      {"", "/data", "progress.db", "/data/progress.db"},
      {"", "/data", "../escape.db", "/data/store.sqlite"},
      {"", "/data", "sub/dir.db", "/data/store.sqlite"},
      {"", "/data", "", "/data/store.sqlite"},
      {"", "", "store.sqlite", ":memory:"},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::resolve_store_path(c.option, c.data_dir, c.file), c.expected) << c.file;
  EXPECT_EQ(cap.sink->count("Store file setting is not a plain file name; using the default"), 3);
}

// Older builds kept the store as "store.sqlite3": where only that file exists, the default name
// opens it; a store under the default name, a name of the content's own or --store wins.
TEST(ServicesModule, TheFormerDefaultFileIsTheStoreWhereOnlyItExists) {
  LogCapture cap;
  struct Case {
    const char* what;
    std::vector<std::string> files;  // in the data directory ("dir/": a directory)
    std::string option, file, expected;
  } cases[] = {
      {"only the former file", {"store.sqlite3"}, "", "store.sqlite", "store.sqlite3"},
      {"both files", {"store.sqlite", "store.sqlite3"}, "", "store.sqlite", "store.sqlite"},
      {"neither", {}, "", "store.sqlite", "store.sqlite"},
      {"a refused name falls back to the default", {"store.sqlite3"}, "", "../x.db", "store.sqlite3"},
      {"a name of its own", {"store.sqlite3"}, "", "progress.db", "progress.db"},
      {"the former name is a directory", {"store.sqlite3/"}, "", "store.sqlite", "store.sqlite"},
      {"--store given", {"store.sqlite3"}, ":memory:", "store.sqlite", ":memory:"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    for (const std::string& f : c.files) {
      if (f.ends_with("/")) std::filesystem::create_directory(dir.file(f));
      else std::ofstream(dir.file(f)) << "x";
    }
    const std::string expected = c.expected == ":memory:" ? c.expected : dir.file(c.expected);
    EXPECT_EQ(eng::resolve_store_path(c.option, dir.path, c.file), expected) << c.what;
  }
}

TEST(ServicesModule, SetupTakesBackendDeviceAndSettings) {
  eng::AppConfig cfg;
  cfg.services = "local";
  cfg.device_id = "dev-7";
  cfg.headless = false;
  cfg.settings = {{"remote_config.FromCommandLine", "3"}, {"unrelated", "x"}};
  const nlohmann::json project = {{"database_url", ""}, {"remote_config.BundleVersionCode", "5"}, {"remote_config.", "?"}};
  const std::map<std::string, std::string> values = {{"database_url", "https://db.example.org"},
                                                     {"remote_config.BundleVersionCode", "8"},
                                                     {"remote_config.FromCommandLine", "3"}};
  auto setting = [&](const std::string& k) {
    auto it = values.find(k);
    return it == values.end() ? std::string() : it->second;
  };
  const eng::ServicesSetup s = eng::make_services_setup(cfg, "/data", project, setting);
  EXPECT_EQ(s.backend, "local");
  EXPECT_EQ(s.data_dir, "/data");
  EXPECT_FALSE(s.headless);
  EXPECT_EQ(s.device_id, "dev-7");
  EXPECT_EQ(s.database_url, "https://db.example.org");
  const eng::RemoteConfig::Values expected = {{"BundleVersionCode", "8"}, {"FromCommandLine", "3"}};
  EXPECT_EQ(s.remote_defaults, expected);
}

// The local remote config answers with the origin the setting names; an unknown one is logged
// and the defaults origin is kept.
TEST(ServicesModule, RemoteConfigOriginSetting) {
  LogCapture cap;
  struct Case {
    std::string value;
    eng::ConfigOrigin origin;
    int warnings;
  } cases[] = {{"", eng::ConfigOrigin::Defaults, 0},
               {"defaults", eng::ConfigOrigin::Defaults, 0},
               {"server", eng::ConfigOrigin::Server, 0},
               {"cache", eng::ConfigOrigin::Cache, 0},
               {"Server", eng::ConfigOrigin::Defaults, 1}};
  int warnings = 0;
  for (const Case& c : cases) {
    eng::AppConfig cfg;
    cfg.services = "local";
    auto setting = [&](const std::string& k) { return k == "remote_config_origin" ? c.value : std::string(); };
    const eng::ServicesSetup s = eng::make_services_setup(cfg, "", nlohmann::json::object(), setting);
    EXPECT_EQ(s.remote_origin, c.origin) << c.value;
    warnings += c.warnings;
    EXPECT_EQ(cap.sink->count("Setting remote_config_origin is not defaults, server or cache; using defaults"), warnings);
    test::Frames frames(s);
    std::vector<eng::ConfigOrigin> got;
    eng::services().remote_config().fetch_completed().add([&](eng::ConfigOrigin o) { got.push_back(o); });
    frames.frame([] { eng::services().remote_config().fetch(); });
    frames.frame();
    EXPECT_EQ(got, std::vector<eng::ConfigOrigin>{c.origin}) << c.value;
  }
}

// The database token is read from --set or the settings file; project.json ships with the app, so a
// token there is ignored (with a warning).
TEST(ServicesModule, DatabaseAuthComesFromTheCommandLineOrTheSettingsFileOnly) {
  LogCapture cap;
  struct Case {
    std::map<std::string, std::string> cli;
    nlohmann::json project;
    std::string settings_file;  // what the settings lookup finds beyond --set ("" none)
    std::string expected;
    int warnings;
  } cases[] = {
      {{{"database_auth", "T1"}}, nlohmann::json::object(), "", "T1", 0},
      {{}, nlohmann::json::object(), "T2", "T2", 0},
      {{}, {{"database_auth", "P"}}, "P", "", 1},
      {{}, {{"database_auth", "P"}}, "T3", "T3", 1},
      {{{"database_auth", "T4"}}, {{"database_auth", "P"}}, "T4", "T4", 1},
  };
  int warnings = 0;
  for (const Case& c : cases) {
    eng::AppConfig cfg;
    cfg.settings = c.cli;
    auto setting = [&](const std::string& k) {
      if (k != "database_auth") return std::string();
      auto it = c.cli.find(k);
      return it != c.cli.end() ? it->second : c.settings_file;
    };
    EXPECT_EQ(eng::make_services_setup(cfg, "", c.project, setting).rest.auth, c.expected);
    warnings += c.warnings;
    EXPECT_EQ(cap.sink->count("Setting database_auth is ignored in project.json; give it with --set or the settings file"),
              warnings);
  }
  EXPECT_FALSE(cap.sink->contains("T1"));
}

TEST(ServicesModule, OnlyF14DrainsAndTheDefaultServicesWriteNothing) {
  eng::StoreServicesModule module;
  int ran = 0;
  eng::services().main_thread().post([&] { ++ran; });
  for (int p = static_cast<int>(eng::Phase::Input); p <= static_cast<int>(eng::Phase::Present); ++p) {
    if (static_cast<eng::Phase>(p) == eng::Phase::MainThreadQueue) {
      EXPECT_EQ(ran, 0);
    }
    module.phase(static_cast<eng::Phase>(p));
  }
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(eng::services().recording());
  EXPECT_STREQ(eng::services().database().kind(), "record");
}

TEST(ServicesModule, UnknownBackendFallsBackToRecording) {
  LogCapture cap;
  eng::ServicesSetup setup;
  setup.backend = "cloud";
  eng::Services s(setup);
  EXPECT_TRUE(s.recording());
  EXPECT_TRUE(cap.sink->contains("Unknown services backend, using the recording one: cloud"));
}
