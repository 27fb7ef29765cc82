/*
 * Answers HTTP requests on a loopback port from one background thread, which the constructor
 * starts only once the socket is bound and listening. The thread accepts a connection, reads and
 * records the request, waits out the delay, replies with the current status and a fixed "null"
 * body, and closes it before taking the next. Tests read the recorded requests under a mutex, and
 * change status and delay through atomics. Stopping sets a flag, joins the thread and only then
 * closes the socket, so the thread never polls a closed descriptor.
 */
#include "support/loopback_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace test {

namespace {

// Returns a bound socket that the caller must close, or -1. `port` is written only on success.
int bind_loopback(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname then reads back, so test runs side
  // by side do not collide.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(fd);
    return -1;
  }
  port = ntohs(addr.sin_port);
  return fd;
}

// Reads into `buf` until `done(buf)` or 2 s pass without data.
template <class Done>
bool read_until(int fd, std::string& buf, Done done) {
  char tmp[4096];
  // Tests the buffer before waiting, so data that arrived with an earlier read can satisfy `done`
  // without another recv.
  while (!done(buf)) {
    pollfd p{fd, POLLIN, 0};
    // The 2 s limit starts again with each chunk, so it bounds silence and not the whole transfer.
    if (poll(&p, 1, 2000) <= 0) return false;
    const ssize_t n = recv(fd, tmp, sizeof tmp, 0);
    if (n <= 0) return false;
    buf.append(tmp, static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
  fd_ = bind_loopback(port_);
  if (fd_ >= 0 && listen(fd_, 8) != 0) {
    close(fd_);
    // -1 makes ok() false and keeps the thread from starting.
    fd_ = -1;
  }
  if (fd_ >= 0) thread_ = std::thread(&LoopbackHttpServer::run, this);
}

LoopbackHttpServer::~LoopbackHttpServer() { stop(); }

void LoopbackHttpServer::stop() {
  // Can run twice, as when a test stops the server before the destructor does: the second call
  // finds nothing to join or close.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

int LoopbackHttpServer::closed_port() {
  int port = 0;
  const int fd = bind_loopback(port);
  if (fd >= 0) close(fd);  // bound, never listened, now closed: connections are refused
  return port;
}

std::vector<HttpRequest> LoopbackHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackHttpServer::run() {
  while (!stop_) {
    pollfd p{fd_, POLLIN, 0};
    // The 20 ms timeout is what lets an idle thread notice stop_.
    if (poll(&p, 1, 20) <= 0) continue;
    const int client = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    serve(client);
    close(client);
  }
}

void LoopbackHttpServer::serve(int client) {
  std::string buf;
  if (!read_until(client, buf, [](const std::string& b) { return b.find("\r\n\r\n") != std::string::npos; }))
    return;
  const size_t head_end = buf.find("\r\n\r\n");
  HttpRequest req;
  size_t line_end = buf.find("\r\n");
  const std::string first = buf.substr(0, line_end);
  // Splits at the first and last space: "GET /a HTTP/1.1" has them at 3 and 6, so the target is
  // the two characters from 4, "/a".
  const size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
  req.method = first.substr(0, sp1);
  req.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
  for (size_t pos = line_end + 2; pos < head_end;) {
    const size_t end = buf.find("\r\n", pos);
    const std::string line = buf.substr(pos, end - pos);
    const size_t colon = line.find(':');
    if (colon != std::string::npos) {
      std::string name = line.substr(0, colon);
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      size_t v = colon + 1;
      while (v < line.size() && line[v] == ' ') ++v;
      req.headers[name] = line.substr(v);
    }
    pos = end + 2;
  }
  // Without a Content-Length header the body counts as empty.
  const size_t length = req.headers.count("content-length") ? std::strtoul(req.headers["content-length"].c_str(), nullptr, 10) : 0;
  // A client that sent Expect may hold its body back until it gets this interim reply, and the
  // read below would then time out.
  if (req.headers.count("expect")) {
    const char* cont = "HTTP/1.1 100 Continue\r\n\r\n";
    send(client, cont, strlen(cont), MSG_NOSIGNAL);
  }
  if (!read_until(client, buf, [&](const std::string& b) { return b.size() >= head_end + 4 + length; })) return;
  req.body = buf.substr(head_end + 4, length);
  {
    // The lock is released before the delay, so a test can already see the request while its
    // answer is held back.
    std::lock_guard lock(mutex_);
    requests_.push_back(req);
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay_ms_.load());
  while (!stop_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const std::string answer = "HTTP/1.1 " + std::to_string(status_.load()) +
                             " Status\r\nContent-Type: application/json\r\nContent-Length: 4\r\nConnection: close\r\n\r\nnull";
  // With MSG_NOSIGNAL, a client that has hung up causes a failed send and not a SIGPIPE that would
  // end the test process.
  send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
}

}  // namespace test
