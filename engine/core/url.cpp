#include "engine/core/url.h"

namespace eng {

namespace {

bool host_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool valid_port(std::string_view p) {
  if (p.empty() || p.size() > 5) return false;
  unsigned v = 0;
  for (char c : p) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<unsigned>(c - '0');
  }
  return v <= 65535;
}

bool valid_host(std::string_view h) {
  if (h.empty()) return false;
  if (h.front() == '[') {
    if (h.size() < 3 || h.back() != ']') return false;
    for (char c : h.substr(1, h.size() - 2))
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.'))
        return false;
    return true;
  }
  size_t label = 0;
  for (char c : h) {
    if (c == '.') {
      if (label == 0) return false;
      label = 0;
    } else if (host_char(c)) {
      ++label;
    } else {
      return false;
    }
  }
  return label > 0;
}

}  // namespace

bool usable_web_address(std::string_view url) {
  for (char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7F) return false;
  }
  size_t start;
  if (url.starts_with("http://")) start = 7;
  else if (url.starts_with("https://")) start = 8;
  else return false;
  std::string_view authority = url.substr(start, url.find_first_of("/?#", start) - start);
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  // The port follows the last ':' outside an IPv6 literal's brackets.
  const size_t colon = authority.rfind(':');
  if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
    if (!valid_port(authority.substr(colon + 1))) return false;
    authority = authority.substr(0, colon);
  }
  return valid_host(authority);
}

std::string mask_url_credentials(std::string_view text) {
  std::string out;
  size_t from = 0;
  for (size_t sep; (sep = text.find("://", from)) != std::string_view::npos;) {
    const size_t start = sep + 3;
    // The authority ends at a path, query or fragment, or where the address ends in the text.
    size_t end = start;
    while (end < text.size()) {
      const auto c = static_cast<unsigned char>(text[end]);
      if (c == '/' || c == '?' || c == '#' || c <= 0x20 || c == '"' || c == '\'' || c == '<' || c == '>') break;
      ++end;
    }
    const size_t at = text.substr(start, end - start).rfind('@');
    out.append(text.substr(from, start - from));
    if (at != std::string_view::npos) {
      out.append("***");
      from = start + at;  // from the '@' on
    } else {
      from = start;
    }
  }
  out.append(text.substr(from));
  return out;
}

}  // namespace eng
