// A small HTTP/1.1 server on 127.0.0.1 for the REST tests: one connection at a time, records
// each request and answers with a chosen status. Only loopback traffic; every wait is bounded.
// (The packaged cpp-httplib needs its shared library, which the test binaries do not link.)
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

struct HttpRequest {
  std::string method;
  std::string target;
  std::map<std::string, std::string> headers;  // names lower-cased
  std::string body;
};

class LoopbackHttpServer {
 public:
  LoopbackHttpServer();
  ~LoopbackHttpServer();
  bool ok() const { return fd_ >= 0; }
  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void set_status(int s) { status_ = s; }
  // Holds each answer back this long (the server stays responsive to stop()).
  void set_delay_ms(int ms) { delay_ms_ = ms; }
  std::vector<HttpRequest> requests() const;
  void stop();

  // A loopback port with nothing listening on it (for "server down").
  static int closed_port();

 private:
  void run();
  void serve(int client);

  int fd_ = -1;
  int port_ = 0;
  std::atomic<int> status_{200};
  std::atomic<int> delay_ms_{0};
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<HttpRequest> requests_;
  std::thread thread_;
};

}  // namespace test
