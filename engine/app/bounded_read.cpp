#include "engine/app/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

namespace {

std::string size_text(size_t bytes) {
  if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

// Closes the descriptor on every path out.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

bool read_bounded_file(const std::string& path, ReadLimits limits, std::string& out, std::string& error) {
  out.clear();
  // Non-blocking, so that opening a FIFO with no writer returns at once; fstat then refuses it.
  const Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (f.fd < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = path + ": not a regular file";
    return false;
  }
  const auto too_big = [&] {
    error = path + ": larger than " + size_text(limits.max_bytes);
    return false;
  };
  if (static_cast<unsigned long long>(st.st_size) > limits.max_bytes) return too_big();
  // Read to one byte past the limit: a file that grew since fstat is still caught.
  out.resize(limits.max_bytes + 1);
  size_t got = 0;
  while (got < out.size()) {
    const ssize_t n = ::read(f.fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = path + ": " + std::strerror(errno);
      out.clear();
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  if (got > limits.max_bytes) {
    out.clear();
    return too_big();
  }
  if (limits.max_line > 0) {
    size_t line = 1, start = 0;
    for (;;) {
      const size_t nl = out.find('\n', start);
      const size_t end = nl == std::string::npos ? out.size() : nl;
      if (end - start > limits.max_line) {
        error = path + ":" + std::to_string(line) + ": a line longer than " + size_text(limits.max_line);
        out.clear();
        return false;
      }
      if (nl == std::string::npos) break;
      start = nl + 1;
      ++line;
    }
  }
  return true;
}

}  // namespace eng
