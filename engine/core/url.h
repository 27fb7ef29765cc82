// Web addresses from settings: the one rule an address must meet before it leaves the process (a
// database's base address, a page the device opens), and the masking of credentials in any text
// the log or the trace writes.
//
// usable_web_address: "http://" or "https://", optionally "user[:password]@", a host, an optional
// port of 1 to 5 digits up to 65535, then an optional path, query and fragment; the rules are the
// web's own (RFC 3986 for the parts, RFC 1123 for host names), so an address the device or a
// server would read otherwise than we do never leaves the process:
// - a host name is dot-separated labels of 1 to 63 letters, digits, '-' and '_' (our choice: '_'
//   is kept, as names of real servers carry it), no label beginning or ending with '-', 253 bytes
//   at most; a name whose last label is all digits is an IPv4 address (four parts of 0 to 255);
//   or a bracketed IPv6 literal;
// - the user part, the path, the query and the fragment hold only the characters those parts
//   allow unescaped (letters, digits, "-._~!$&'()*+,;=:", and '@' '/' '?' after the host, '#' once)
//   and "%XX" escapes: no space, control byte, DEL or raw byte above 0x7F anywhere.
// mask_url_credentials: every "scheme://user[:password]@" in a text becomes "scheme://***@"; the
// rest of the text is unchanged.
#pragma once

#include <string>
#include <string_view>

namespace eng {

bool usable_web_address(std::string_view url);
std::string mask_url_credentials(std::string_view text);

}  // namespace eng
