/*
 * Checks what analytics calls leave behind in the recording backend, in the local backend's file
 * and in the trace. The recording test goes through the shared services object that Frames sets
 * up, while the other two build a LocalAnalytics directly. Files are read after their writer is
 * closed or destroyed.
 */
#include "engine/services/analytics.h"

#include <gtest/gtest.h>

#include "engine/core/trace.h"
#include "service_test_util.h"

using nlohmann::ordered_json;

TEST(Analytics, RecordingKeepsEveryCallWithTypedParametersInOrder) {
  test::Frames frames;
  auto& a = eng::services().analytics();
  a.set_collection_enabled(true);
  a.log_app_open();
  // A float, a string literal and an int go in together, so the record has to keep a type tag for
  // each value. 12.5 is exact in binary and prints without rounding digits.
  a.log_event("Session_Length", {{"Session_Length", 12.5f}, {"Screen_Name", "Game1"}, {"Visited_Screens", 3}});
  a.log_event("Active_Screen", {{"Screen_Name", std::string("All_Islands_Menu")}});
  a.set_current_screen("All Islands Menu", "Floating Menu");
  a.set_user_id("dev1");
  a.set_user_property("Name", "Ali");
  a.log_sign_up();

  const auto calls = eng::services().record().calls("analytics");
  EXPECT_EQ(eng::services().record().names("analytics"),
            (std::vector<std::string>{"set_collection_enabled", "log_app_open", "log_event", "log_event",
                                      "set_current_screen", "set_user_id", "set_user_property", "log_sign_up"}));
  ASSERT_EQ(calls.size(), 8u);
  // Index 2 is the first log_event, after the collection switch and the app-open call. Comparing
  // the dumped text also fixes the key order.
  EXPECT_EQ(calls[2].args.dump(),
            R"(["Session_Length",[{"name":"Session_Length","type":"float","value":12.5},)"
            R"({"name":"Screen_Name","type":"string","value":"Game1"},)"
            R"({"name":"Visited_Screens","type":"int","value":3}]])");
  EXPECT_EQ(calls[4].args, ordered_json::array({"All Islands Menu", "Floating Menu"}));
  EXPECT_EQ(calls[6].args, ordered_json::array({"Name", "Ali"}));
}

TEST(Analytics, LocalBackendAppendsLinesUnlessCollectionIsOff) {
  test::TempDir dir;
  {
    // The inner scopes end each backend before the next opens the same file and before the lines
    // are read.
    eng::LocalAnalytics a(dir.path);
    a.log_event("Island_Completed", {{"Island_Name", "Island_0"}});
    // The switch itself is written even when it turns collection off; just the event between the
    // two switches is missing, so seven calls in both runs leave five lines... counting the ones
    // made here.
    a.set_collection_enabled(false);
    a.log_event("dropped");
    a.set_collection_enabled(true);
    a.set_user_id("dev1");
  }
  {
    eng::LocalAnalytics again(dir.path);  // a second run appends
    again.log_app_open();
  }
  const auto lines = test::read_lines(dir.file(eng::LocalAnalytics::kFile));
  const std::vector<std::string> expected = {
      R"({"call":"log_event","args":["Island_Completed",[{"name":"Island_Name","type":"string","value":"Island_0"}]]})",
      R"({"call":"set_collection_enabled","args":[false]})",
      R"({"call":"set_collection_enabled","args":[true]})",
      R"({"call":"set_user_id","args":["dev1"]})",
      R"({"call":"log_app_open","args":[]})",
  };
  EXPECT_EQ(lines, expected);
}

TEST(Analytics, EveryCallIsTracedWhateverTheBackend) {
  test::TempDir dir;
  ASSERT_TRUE(eng::trace().open(dir.file("trace.jsonl")));
  eng::LocalAnalytics local("");  // no data directory: nothing written, still traced
  local.log_event("Section_Completed", {{"Section_Name", "Ba"}});
  // The trace is global, so it is closed here both to finish the file before reading it and to
  // keep later calls out of it.
  eng::trace().close();
  const auto lines = test::read_lines(dir.file("trace.jsonl"));
  ASSERT_EQ(lines.size(), 1u);
  const auto j = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(j["kind"], "service");
  EXPECT_EQ(j["service"], "analytics");
  EXPECT_EQ(j["call"], "log_event");
  EXPECT_EQ(j["args"][0], "Section_Completed");
}
