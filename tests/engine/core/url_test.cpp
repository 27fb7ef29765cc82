// Web addresses from settings: the rule an address meets before it leaves the process, and the
// masking of credentials in every log and trace line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/url.h"
#include "support/log_capture.h"

using namespace eng;

TEST(WebAddress, SchemeHostPortPathAndQueryByTheWebsRules) {
  const struct {
    std::string url;
    bool ok;
  } rows[] = {
      {"https://example.org", true},
      {"http://127.0.0.1:8080/base/", true},
      {"https://user:secret@db.example.org/x?y=1#z", true},
      {"https://[::1]:443/", true},
      {"https://a_b.example-1.org", true},
      {"", false},
      {"ftp://example.org", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://user@/path", false},
      {"https://bad host/", false},
      {"https://example.org/a b", false},
      {"https://example.org/\nsecond line", false},
      {"https://example.org/\x7f", false},
      {"https://exa*mple.org/", false},
      {"https://example..org/", false},
      {"https://.example.org/", false},
      {"https://example.org:/", false},
      {"https://example.org:99999/", false},
      {"https://example.org:8o/", false},
      {"https://[::1/", false},
      // Host labels: no '-' at either end, 63 bytes at most; a numeric last label is an IPv4 address.
      {"https://-x.example/", false},
      {"https://x-.example/", false},
      {"https://example.-org/", false},
      {"https://x--y.example/", true},
      {"https://" + std::string(63, 'a') + ".org/", true},
      {"https://" + std::string(64, 'a') + ".org/", false},
      {"https://" + std::string(4 * 63 + 3, 'a').replace(63, 1, ".").replace(127, 1, ".").replace(191, 1, "."), false},
      {"https://1password.example/", true},
      {"https://10.0.0.255/", true},
      {"https://999.1.1.1/", false},
      {"https://1.2.3/", false},
      {"https://01.2.3.4/", false},
      {"https://example.123/", false},
      // IPv6 literals: eight groups, or fewer around one "::"; an IPv4 tail counts as two.
      {"https://[2001:db8::8a2e:370:7334]/", true},
      {"https://[::ffff:192.0.2.1]/", true},
      {"https://[1:2:3:4:5:6:7:8]/", true},
      {"https://[1:2:3:4:5:6:7]/", false},
      {"https://[1::2::3]/", false},
      {"https://[12345::1]/", false},
      {"https://[::g]/", false},
      {"https://[]/", false},
      // Path, query and fragment: their own characters and %XX escapes, nothing raw above 0x7F.
      {"https://example.org/caf\xc3\xa9", false},
      {"https://example.org/caf%C3%A9?q=%e2%82%ac", true},
      {"https://example.org/100%", false},
      {"https://example.org/%4g", false},
      {"https://example.org/a\"b", false},
      {"https://example.org/a\\b", false},
      {"https://example.org/{x}", false},
      {"https://example.org/a|b", false},
      {"https://example.org/p;v=1/x:y@z?a=b&c=d/e?f#g?h/i", true},
      {"https://example.org/#a#b", false},
      {"https://example.org?q", true},
      {"https://us%20er:p%40ss@example.org/", true},
      {"https://a@b@example.org/", false},
      {"https://us\xc3\xa9r@example.org/", false},
  };
  for (const auto& r : rows) EXPECT_EQ(usable_web_address(r.url), r.ok) << r.url;
}

TEST(WebAddress, CredentialsAreMaskedWhereverAnAddressStands) {
  const struct {
    const char* text;
    const char* masked;
  } rows[] = {
      {"https://user:secret@db.example.org/x", "https://***@db.example.org/x"},
      {"open \"https://u@h\" and http://a:b@c:1?x=@y", "open \"https://***@h\" and http://***@c:1?x=@y"},
      {"https://example.org/path@not-credentials", "https://example.org/path@not-credentials"},
      {"no address: user:pw@host", "no address: user:pw@host"},
      {"https://a:b@c https://d:e@f", "https://***@c https://***@f"},
      {"://@", "://***@"},
  };
  for (const auto& r : rows) EXPECT_EQ(mask_url_credentials(r.text), r.masked) << r.text;
}

TEST(WebAddress, LogAndTraceLinesNeverShowCredentials) {
  LogCapture cap;
  log_warning("Cannot reach https://user:hunter2@db.example.org/Users", "https://a:hunter2@b/c");
  ASSERT_EQ(cap.sink->records.size(), 1u);
  EXPECT_EQ(cap.sink->records[0].text, "Cannot reach https://***@db.example.org/Users");
  EXPECT_EQ(cap.sink->records[0].context, "https://***@b/c");

  const auto path = std::filesystem::temp_directory_path() / ("url-trace-" + std::to_string(::getpid()) + ".jsonl");
  ASSERT_TRUE(trace().open(path.string()));
  trace().emit("device", {{"call", "open_url"}, {"args", {"https://u:hunter2@h/x"}}, {"nested", {{"u", "http://p:hunter2@q"}}}});
  trace().close();
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  std::filesystem::remove(path);
  EXPECT_EQ(ss.str().find("hunter2"), std::string::npos) << ss.str();
  EXPECT_NE(ss.str().find("https://***@h/x"), std::string::npos) << ss.str();
}
