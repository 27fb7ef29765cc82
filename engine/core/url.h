// Web addresses from settings: the one rule an address must meet before it leaves the process (a
// database's base address, a page the device opens), and the masking of credentials in any text
// the log or the trace writes.
//
// usable_web_address: "http://" or "https://", then a host (letters, digits, "-", "_" and "."
// in non-empty labels, or a bracketed IPv6 literal) with an optional port of 1 to 5 digits up to
// 65535, optionally after "user[:password]@"; no byte of the whole address is a control byte,
// a space or DEL.
// mask_url_credentials: every "scheme://user[:password]@" in a text becomes "scheme://***@"; the
// rest of the text is unchanged.
#pragma once

#include <string>
#include <string_view>

namespace eng {

bool usable_web_address(std::string_view url);
std::string mask_url_credentials(std::string_view text);

}  // namespace eng
