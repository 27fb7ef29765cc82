#include "engine/app/cli.h"

#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>

#include "engine/core/text.h"

namespace eng {

namespace {

// Options that take a value, read from the usage text (one place to add an option): a line's
// option followed by one space and a value name ("--frames N"); anything else is a flag or unknown.
const std::set<std::string>& value_options() {
  static const std::set<std::string> s = [] {
    std::set<std::string> out;
    std::istringstream in(usage_text(""));
    for (std::string line; std::getline(in, line);) {
      const size_t at = line.find("--");
      if (at == std::string::npos || line.find_first_not_of(' ') != at) continue;
      const size_t end = line.find(' ', at);
      if (end == std::string::npos || end + 1 >= line.size()) continue;
      if (line[end + 1] != ' ' && line[end + 1] != '|') out.insert(line.substr(at, end - at));
    }
    return out;
  }();
  return s;
}

// A finite number (no NaN, no infinity) or nothing.
std::optional<double> finite_number(const std::string& v) {
  auto f = parse_float(v);
  if (!f || !std::isfinite(*f)) return std::nullopt;
  return static_cast<double>(*f);
}

std::string shown(const std::string& v) { return short_piece(v); }

}  // namespace

std::string short_piece(const std::string& text) {
  constexpr size_t kMax = 40;
  if (text.size() <= kMax) return text;
  size_t end = kMax;
  // Cut at a character boundary (never inside a UTF-8 sequence).
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end) + "...";
}

std::string usage_text(const char* program) {
  std::string p = program ? program : "game";
  return "Usage: " + p + " [options]\n"
         "  --headless | --window        run without a window (scripted harness) or in a window\n"
         "  --frames N                   stop after N frames\n"
         "  --seconds S                  stop after S seconds of game time\n"
         "  --dt S                       headless frame time (0.0001 <= S <= 0.1; default 1/60)\n"
         "  --seed N                     random seed (default 1)\n"
         "  --scene NAME|INDEX           first scene (default build index 0)\n"
         "  --screen WxH                 screen size in pixels (headless default 1920x1080,\n"
         "                               window default 1280x720)\n"
         "  --input FILE                 input script (one event per line: WHEN VERB ARGS)\n"
         "  --trace FILE                 JSON Lines trace of scene, log, store, service, device,\n"
         "                               audio and input events\n"
         "  --data-dir DIR               saved store and local service data\n"
         "  --store PATH|:memory:        the key-value store file\n"
         "  --services local|record      cloud service backends\n"
         "  --bg-load-frames N           frames a background scene load takes (default 1)\n"
         "  --log-level debug|info|warning|error\n"
         "  --log-file PATH              also write the log to PATH\n"
         "  --dump FILE                  at exit, a JSON of every object\n"
         "  --screenshot T:FILE          the frame at game time T as a PNG (repeatable)\n"
         "  --device-id ID               the device identifier to report\n"
         "  --set KEY=VALUE              override a setting (repeatable)\n"
         "  --content DIR                the content directory\n"
         "  --dump-types                 print every registered class as JSON and exit\n"
         "  --check-content              load all content without running it, print each problem\n"
         "                               (exit 1 when there is any)\n"
         "  --help                       this text\n";
}

CliResult parse_command_line(int argc, char** argv, AppConfig& cfg, std::string& error) {
  auto need = [&](int& i, const std::string& opt, std::string& out) {
    if (i + 1 >= argc) {
      error = "missing value for " + opt;
      return false;
    }
    out = argv[++i];
    return true;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    std::string v;
    if (a == "--help" || a == "-h") return CliResult::Help;
    if (a == "--headless") { cfg.headless = true; continue; }
    if (a == "--window") { cfg.headless = false; continue; }
    if (a == "--dump-types") { cfg.dump_types = true; cfg.headless = true; continue; }
    if (a == "--check-content") { cfg.check_content = true; cfg.headless = true; continue; }
    if (!starts_with(a, "--")) { error = "unexpected argument " + shown(a); return CliResult::Error; }
    if (!value_options().count(a)) { error = "unknown option " + shown(a); return CliResult::Error; }
    if (!need(i, a, v)) return CliResult::Error;
    if (a == "--frames") {
      auto n = parse_int64(v);
      if (!n || *n < 0) { error = "--frames needs a whole number, got " + shown(v); return CliResult::Error; }
      cfg.max_frames = *n;
    } else if (a == "--seconds") {
      auto s = finite_number(v);
      if (!s || *s < 0) { error = "--seconds needs a finite number >= 0, got " + shown(v); return CliResult::Error; }
      cfg.max_seconds = *s;
    } else if (a == "--dt") {
      // Below 0.0001 s a frame would hardly advance game time.
      char* end = nullptr;
      const double d = std::strtod(v.c_str(), &end);
      if (v.empty() || !end || *end || !std::isfinite(d) || !(d >= 0.0001 && d <= 0.1)) {
        error = "--dt needs 0.0001 <= S <= 0.1, got " + shown(v);
        return CliResult::Error;
      }
      cfg.dt = d;
    } else if (a == "--seed") {
      auto n = parse_int64(v);
      if (!n || *n < 0) { error = "--seed needs a whole number, got " + shown(v); return CliResult::Error; }
      cfg.seed = static_cast<uint64_t>(*n);
    } else if (a == "--scene") {
      cfg.first_scene = v;
    } else if (a == "--screen") {
      const size_t x = v.find('x');
      auto w = x == std::string::npos ? std::nullopt : parse_int64(v.substr(0, x));
      auto h = x == std::string::npos ? std::nullopt : parse_int64(v.substr(x + 1));
      if (!w || !h || *w <= 0 || *h <= 0 || *w > 16384 || *h > 16384) {
        error = "--screen needs WxH, got " + shown(v);
        return CliResult::Error;
      }
      cfg.screen_w = static_cast<int>(*w);
      cfg.screen_h = static_cast<int>(*h);
      cfg.screen_given = true;
    } else if (a == "--input") {
      std::error_code ec;
      if (std::filesystem::is_directory(v, ec)) { error = "--input needs a script file, " + shown(v) + " is a directory"; return CliResult::Error; }
      cfg.input_file = v;
    } else if (a == "--trace") {
      cfg.trace_file = v;
    } else if (a == "--data-dir") {
      cfg.data_dir = v;
    } else if (a == "--store") {
      cfg.store = v;
    } else if (a == "--services") {
      if (v != "local" && v != "record") { error = "--services needs local or record, got " + shown(v); return CliResult::Error; }
      cfg.services = v;
    } else if (a == "--bg-load-frames") {
      auto n = parse_int64(v);
      if (!n || *n < 0 || *n > 1000) { error = "--bg-load-frames needs 0..1000, got " + shown(v); return CliResult::Error; }
      cfg.bg_load_frames = static_cast<int>(*n);
    } else if (a == "--log-level") {
      if (!parse_log_level(v, cfg.log_level)) { error = "--log-level needs debug|info|warning|error, got " + shown(v); return CliResult::Error; }
    } else if (a == "--log-file") {
      cfg.log_file = v;
    } else if (a == "--dump") {
      cfg.dump_file = v;
    } else if (a == "--screenshot") {
      const size_t c = v.find(':');
      auto t = c == std::string::npos ? std::nullopt : finite_number(v.substr(0, c));
      if (!t || *t < 0 || c + 1 >= v.size()) {
        error = "--screenshot needs T:FILE with a finite time T >= 0, got " + shown(v);
        return CliResult::Error;
      }
      cfg.screenshots.push_back({*t, v.substr(c + 1)});
    } else if (a == "--device-id") {
      cfg.device_id = v;
    } else if (a == "--set") {
      const size_t eq = v.find('=');
      if (eq == std::string::npos || eq == 0) { error = "--set needs KEY=VALUE, got " + shown(v); return CliResult::Error; }
      cfg.settings[v.substr(0, eq)] = v.substr(eq + 1);
    } else if (a == "--content") {
      std::error_code ec;
      if (!std::filesystem::is_directory(v, ec)) {
        error = "--content: the content directory " + shown(v) + (std::filesystem::exists(v, ec) ? " is not a directory" : " does not exist");
        return CliResult::Error;
      }
      cfg.content_dir = v;
    } else {
      error = "unknown option " + shown(a);
      return CliResult::Error;
    }
  }
  if (!cfg.headless && !cfg.screen_given) {
    cfg.screen_w = 1280;
    cfg.screen_h = 720;
  }
  return CliResult::Run;
}

}  // namespace eng
