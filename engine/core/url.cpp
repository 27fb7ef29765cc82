#include "engine/core/url.h"

namespace eng {

namespace {

bool alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool digit(char c) { return c >= '0' && c <= '9'; }
bool hex(char c) { return digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool unreserved(char c) { return alpha(c) || digit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool sub_delim(char c) {
  switch (c) {
    case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+': case ',': case ';': case '=':
      return true;
    default:
      return false;
  }
}

// Every byte is `allowed` or starts a "%XX" escape.
template <class Allowed>
bool escaped_text(std::string_view s, Allowed allowed) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%') {
      if (i + 2 >= s.size() || !hex(s[i + 1]) || !hex(s[i + 2])) return false;
      i += 2;
    } else if (!allowed(s[i])) {
      return false;
    }
  }
  return true;
}

bool valid_port(std::string_view p) {
  if (p.empty() || p.size() > 5) return false;
  unsigned v = 0;
  for (char c : p) {
    if (!digit(c)) return false;
    v = v * 10 + static_cast<unsigned>(c - '0');
  }
  return v <= 65535;
}

// Four decimal parts of 0 to 255, without leading zeros.
bool ipv4(std::string_view h) {
  int parts = 0;
  for (size_t from = 0; parts < 4; ++parts) {
    const size_t dot = h.find('.', from);
    const std::string_view p = h.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from);
    if (p.empty() || p.size() > 3 || (p.size() > 1 && p[0] == '0')) return false;
    unsigned v = 0;
    for (char c : p) {
      if (!digit(c)) return false;
      v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v > 255) return false;
    if (dot == std::string_view::npos) return parts == 3;
    from = dot + 1;
  }
  return false;
}

// Eight groups of one to four hex digits, or fewer around one "::" standing for at least one group
// of zeros; the last two groups may be written as an IPv4 address.
bool ipv6(std::string_view h) {
  const size_t gap = h.find("::");
  if (gap != std::string_view::npos && h.find("::", gap + 1) != std::string_view::npos) return false;
  int groups = 0;
  const auto side = [&groups](std::string_view s, bool last) {
    if (s.empty()) return true;
    for (size_t from = 0;;) {
      const size_t colon = s.find(':', from);
      const std::string_view g = s.substr(from, colon == std::string_view::npos ? std::string_view::npos : colon - from);
      if (colon == std::string_view::npos && last && g.find('.') != std::string_view::npos) {
        if (!ipv4(g)) return false;
        groups += 2;
        return true;
      }
      if (g.empty() || g.size() > 4) return false;
      for (char c : g)
        if (!hex(c)) return false;
      ++groups;
      if (colon == std::string_view::npos) return true;
      from = colon + 1;
    }
  };
  if (gap == std::string_view::npos) return side(h, true) && groups == 8;
  return side(h.substr(0, gap), false) && side(h.substr(gap + 2), true) && groups <= 7;
}

// A host name: dot-separated labels of 1 to 63 letters, digits, '-' and '_', none beginning or
// ending with '-', 253 bytes at most; one whose last label is all digits is an IPv4 address.
bool host_name(std::string_view h) {
  if (h.empty() || h.size() > 253) return false;
  size_t from = 0;
  std::string_view label;
  for (;;) {
    const size_t dot = h.find('.', from);
    label = h.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
      if (!alpha(c) && !digit(c) && c != '-' && c != '_') return false;
    if (dot == std::string_view::npos) break;
    from = dot + 1;
  }
  bool numeric = true;
  for (char c : label) numeric = numeric && digit(c);
  return !numeric || ipv4(h);
}

bool valid_host(std::string_view h) {
  if (!h.empty() && h.front() == '[') return h.size() > 2 && h.back() == ']' && ipv6(h.substr(1, h.size() - 2));
  return host_name(h);
}

}  // namespace

bool usable_web_address(std::string_view url) {
  size_t start;
  if (url.starts_with("http://")) start = 7;
  else if (url.starts_with("https://")) start = 8;
  else return false;
  const size_t end = url.find_first_of("/?#", start);
  std::string_view authority = url.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
    const auto user_char = [](char c) { return unreserved(c) || sub_delim(c) || c == ':'; };
    if (!escaped_text(authority.substr(0, at), user_char)) return false;
    authority.remove_prefix(at + 1);
  }
  // The port follows the last ':' outside an IPv6 literal's brackets.
  const size_t colon = authority.rfind(':');
  if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
    if (!valid_port(authority.substr(colon + 1))) return false;
    authority = authority.substr(0, colon);
  }
  if (!valid_host(authority)) return false;
  if (end == std::string_view::npos) return true;
  // Path, query and fragment: a '?' may stand anywhere after the path, a '#' once.
  const std::string_view rest = url.substr(end);
  const size_t hash = rest.find('#');
  if (hash != std::string_view::npos && rest.find('#', hash + 1) != std::string_view::npos) return false;
  const auto path_char = [](char c) {
    return unreserved(c) || sub_delim(c) || c == ':' || c == '@' || c == '/' || c == '?' || c == '#';
  };
  return escaped_text(rest, path_char);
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
