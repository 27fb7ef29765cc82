#include "engine/services/rest_database.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/loopback_http.h"
#include "service_test_util.h"

using namespace std::chrono_literals;

namespace {

// Short time-outs keep every test bounded; the server is always on 127.0.0.1.
eng::RestOptions quick() {
  eng::RestOptions o;
  o.connect_timeout_ms = 1000;
  o.request_timeout_ms = 2000;
  o.shutdown_grace_ms = 200;
  return o;
}

struct Rest {
  explicit Rest(const std::string& url) : db(queue, nullptr, url, quick()) {}
  // Waits for the worker, then runs the queued completion log lines.
  void settle() {
    ASSERT_TRUE(db.wait_idle(5s));
    queue.drain();
  }
  eng::MainThreadQueue queue;
  eng::RestDatabase db;
};

}  // namespace

TEST(RestDatabase, SetIsAPutOfTheJsonAtTheEncodedPath) {
  LogCapture cap;
  test::LoopbackHttpServer server;
  ASSERT_TRUE(server.ok());
  Rest rest(server.url() + "/base/");
  const std::string json = R"({"deviceId":"d","name":"علي","email":"a@b.c","phoneNumber":"+966500000000"})";
  rest.db.root().child("Users").child("+966500000000").set_raw_json(json);
  EXPECT_TRUE(cap.sink->records.empty());  // the call only queues the write
  rest.settle();
  const auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].method, "PUT");
  EXPECT_EQ(reqs[0].target, "/base/Users/%2B966500000000.json");
  EXPECT_EQ(reqs[0].body, json);
  EXPECT_EQ(reqs[0].headers.at("content-type"), "application/json");
  ASSERT_EQ(cap.sink->texts(), std::vector<std::string>{"Database write completed"});
  EXPECT_EQ(cap.sink->records[0].context, "Users/+966500000000");
}

TEST(RestDatabase, ErrorStatusRefusedPathAndServerDownAreLogged) {
  LogCapture cap;
  test::LoopbackHttpServer server;
  ASSERT_TRUE(server.ok());
  server.set_status(401);
  {
    Rest rest(server.url());
    rest.db.root().child("Users").child("+1").set_raw_json("{}");
    rest.db.root().child("Users").child("a.b").set_raw_json("{}");  // refused: nothing sent
    rest.settle();
  }
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_TRUE(cap.sink->contains("Database path refused; nothing sent"));
  EXPECT_TRUE(cap.sink->contains("Database write failed: HTTP 401"));

  Rest down("http://127.0.0.1:" + std::to_string(test::LoopbackHttpServer::closed_port()));
  const auto start = std::chrono::steady_clock::now();
  down.db.root().child("Users").child("+2").set_raw_json("{}");
  down.settle();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
  ASSERT_EQ(cap.sink->records.back().context, "Users/+2");
  EXPECT_EQ(cap.sink->records.back().text, "Database write failed: Couldn't connect to server");
}

TEST(RestDatabase, ShutdownAbortsAHangingWriteAfterTheGrace) {
  LogCapture cap;
  test::LoopbackHttpServer server;
  ASSERT_TRUE(server.ok());
  server.set_delay_ms(10000);
  Rest rest(server.url());
  rest.db.root().child("a").set_raw_json("1");
  rest.db.root().child("b").set_raw_json("2");
  const auto start = std::chrono::steady_clock::now();
  while (server.requests().empty() && std::chrono::steady_clock::now() - start < 2s) std::this_thread::sleep_for(5ms);
  rest.db.shutdown();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  rest.db.root().child("c").set_raw_json("3");  // after shut-down
  rest.queue.drain();
  EXPECT_EQ(cap.sink->count("Database write failed: abandoned at shut-down"), 2);
  EXPECT_EQ(cap.sink->count("Database write failed: the database is shut down"), 1);
  server.stop();
}

TEST(RestDatabase, UsableUrls) {
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://db.example.org", true}, {"http://127.0.0.1:8080/base/", true}, {"", false},
      {"ftp://db.example.org", false},  {"file:///etc/passwd", false},       {"https://", false},
      {"https:///path", false},         {"https://db.example.org/?auth=x", false},
      {"https://db.example.org/#x", false}, {"https://db example.org", false},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::RestDatabase::usable_url(c.url), c.ok) << c.url;
}

TEST(RestDatabase, ServicesChooseTheBackendFromTheUrlSetting) {
  test::TempDir dir;
  LogCapture cap;
  eng::ServicesSetup setup;
  setup.backend = "local";
  setup.data_dir = dir.path;
  setup.database_url = "https://user:secret@db.example.org";
  EXPECT_STREQ(eng::Services(setup).database().kind(), "rest");
  setup.database_url = "";
  EXPECT_STREQ(eng::Services(setup).database().kind(), "local");
  setup.database_url = "db.example.org/?key=secret";
  EXPECT_STREQ(eng::Services(setup).database().kind(), "local");
  setup.backend = "record";
  setup.database_url = "https://db.example.org";
  EXPECT_STREQ(eng::Services(setup).database().kind(), "record");
  ASSERT_EQ(cap.sink->records.size(), 1u);
  for (const auto& r : cap.sink->records) EXPECT_EQ((r.text + r.context).find("secret"), std::string::npos);
}
