/*
 * Turns the command line into an AppConfig through one table of options. The parser looks each
 * argument up there and lets the matching row write to the configuration, and the usage text is
 * printed from the same rows, so a new option needs only a new row. Arguments take effect from
 * left to right, so a later option overwrites what an earlier one set in the same field. The first
 * bad argument ends the parse with a message; the screen size default for a window is settled
 * after the last one.
 */
#include "engine/app/cli.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <vector>

#include "engine/core/text.h"

namespace eng {

namespace {

// A finite number (no NaN, no infinity) or nothing.
std::optional<double> finite_number(const std::string& v) {
  auto f = parse_float(v);
  // NaN has to be stopped here: the callers test only for < 0, which is false for NaN, so it would
  // pass as a valid time.
  if (!f || !std::isfinite(*f)) return std::nullopt;
  return static_cast<double>(*f);
}

std::string shown(const std::string& v) { return short_piece(v); }

// One option: its usage line (the syntax, and the help with its continuation lines; an option
// without a syntax shares another's line), and what it does to the configuration. A flag takes no
// value; an option with a value checks it (false with `error` set when it is refused) or, as
// `text`, is kept as it stands.
struct Option {
  const char* name;
  const char* syntax;
  const char* help;
  // The handlers are plain function pointers, so a lambda in the table cannot capture anything;
  // whatever it needs comes in through its parameters.
  void (*flag)(AppConfig&) = nullptr;
  bool (*value)(const std::string& v, AppConfig& cfg, std::string& error) = nullptr;
  // A pointer to a member: the row names the AppConfig string to fill, and parse_command_line
  // assigns the value to it without any check.
  std::string AppConfig::*text = nullptr;
};

// Its result is always false, so a check can set the message and fail in one return statement.
bool refuse(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

// Built on the first call and kept until the program ends, so the pointers find_option hands out
// stay valid. The order of the rows is the order of the usage text.
const std::vector<Option>& options() {
  static const std::vector<Option> table = {
      {"--headless", "--headless | --window", "run without a window (scripted harness) or in a window",
       [](AppConfig& c) { c.headless = true; }},
      {"--window", "", "", [](AppConfig& c) { c.headless = false; }},
      {"--frames", "--frames N", "stop after N frames", nullptr,
       [](const std::string& v, AppConfig& c, std::string& e) {
         auto n = parse_int64(v);
         if (!n || *n < 0) return refuse(e, "--frames needs a whole number, got " + shown(v));
         c.max_frames = *n;
         return true;
       }},
      {"--seconds", "--seconds S", "stop after S seconds of game time", nullptr,
       [](const std::string& v, AppConfig& c, std::string& e) {
         auto s = finite_number(v);
         if (!s || *s < 0) return refuse(e, "--seconds needs a finite number >= 0, got " + shown(v));
         c.max_seconds = *s;
         return true;
       }},
      {"--dt", "--dt S", "headless frame time (0.0001 <= S <= 0.1; default 1/60)", nullptr,
       [](const std::string& v, AppConfig& c, std::string& e) {
         // Below 0.0001 s a frame would hardly advance game time.
         char* end = nullptr;
         // The end pointer must have reached the terminating null, so trailing text is refused:
         // "0.02s" stops at the "s".
         const double d = std::strtod(v.c_str(), &end);
         if (v.empty() || !end || *end || !std::isfinite(d) || !(d >= 0.0001 && d <= 0.1))
           return refuse(e, "--dt needs 0.0001 <= S <= 0.1, got " + shown(v));
         c.dt = d;
         return true;
       }},
      {"--seed", "--seed N", "random seed (default 1)", nullptr,
       [](const std::string& v, AppConfig& c, std::string& e) {
         auto n = parse_int64(v);
         if (!n || *n < 0) return refuse(e, "--seed needs a whole number, got " + shown(v));
         // The value is known to be >= 0 here, so the cast to unsigned cannot change it.
         c.seed = static_cast<uint64_t>(*n);
         return true;
       }},
      {"--scene", "--scene NAME|INDEX", "first scene (default build index 0)", nullptr, nullptr, &AppConfig::first_scene},
      {"--screen", "--screen WxH", "screen size in pixels (headless default 1920x1080,\nwindow default 1280x720)",
       nullptr,
       [](const std::string& v, AppConfig& c, std::string& e) {
         // Without an "x" both halves are left empty on purpose: npos + 1 wraps to 0, and the
         // second substr would then read the whole text as the height.
         const size_t x = v.find('x');
         auto w = x == std::string::npos ? std::nullopt : parse_int64(v.substr(0, x));
         auto h = x == std::string::npos ? std::nullopt : parse_int64(v.substr(x + 1));
         // The upper bound also keeps both values well inside int for the casts below.
         if (!w || !h || *w <= 0 || *h <= 0 || *w > 16384 || *h > 16384)
           return refuse(e, "--screen needs WxH, got " + shown(v));
         c.screen_w = static_cast<int>(*w);
         c.screen_h = static_cast<int>(*h);
         // Tells the end of parse_command_line to leave this size alone when a window is used.
         c.screen_given = true;
         return true;
       }},
      {"--input", "--input FILE", "input script (one event per line: WHEN VERB ARGS)", nullptr,
       [](const std::string& v, AppConfig& c, std::string& e) {
         // With an error code the test does not throw. A path that does not exist passes here;
         // only a directory is refused.
         std::error_code ec;
         if (std::filesystem::is_directory(v, ec))
           return refuse(e, "--input needs a script file, " + shown(v) + " is a directory");
         c.input_file = v;
         return true;
       }},
      {"--trace", "--trace FILE", "JSON Lines trace of scene, log, store, service, device,\naudio and input events",
       nullptr, nullptr, &AppConfig::trace_file},
      {"--data-dir", "--data-dir DIR", "saved store and local service data", nullptr, nullptr, &AppConfig::data_dir},
      {"--store", "--store PATH|:memory:", "the key-value store file", nullptr, nullptr, &AppConfig::store},
      {"--services", "--services local|record", "cloud service backends", nullptr,
       [](const std::string& v, AppConfig& c, std::string& e) {
         if (v != "local" && v != "record") return refuse(e, "--services needs local or record, got " + shown(v));
         c.services = v;
         return true;
       }},
      {"--bg-load-frames", "--bg-load-frames N", "frames a background scene load takes (default 1)", nullptr,
       [](const std::string& v, AppConfig& c, std::string& e) {
         auto n = parse_int64(v);
         if (!n || *n < 0 || *n > 1000) return refuse(e, "--bg-load-frames needs 0..1000, got " + shown(v));
         c.bg_load_frames = static_cast<int>(*n);
         return true;
       }},
      {"--log-level", "--log-level debug|info|warning|error", "", nullptr,
       [](const std::string& v, AppConfig& c, std::string& e) {
         if (!parse_log_level(v, c.log_level))
           return refuse(e, "--log-level needs debug|info|warning|error, got " + shown(v));
         return true;
       }},
      {"--log-file", "--log-file PATH", "also write the log to PATH", nullptr, nullptr, &AppConfig::log_file},
      {"--dump", "--dump FILE", "at exit, a JSON of every object", nullptr, nullptr, &AppConfig::dump_file},
      {"--screenshot", "--screenshot T:FILE", "the frame at game time T as a PNG (repeatable)", nullptr,
       [](const std::string& v, AppConfig& c, std::string& e) {
         // The first colon splits, so the file name may hold more of them: "2.5:a:b.png" is time
         // 2.5 and file "a:b.png".
         const size_t colon = v.find(':');
         auto t = colon == std::string::npos ? std::nullopt : finite_number(v.substr(0, colon));
         // A missing colon has already left t empty, so colon + 1 is only evaluated for a real
         // position; there it refuses an empty file name.
         if (!t || *t < 0 || colon + 1 >= v.size())
           return refuse(e, "--screenshot needs T:FILE with a finite time T >= 0, got " + shown(v));
         c.screenshots.push_back({*t, v.substr(colon + 1)});
         return true;
       }},
      {"--device-id", "--device-id ID", "the device identifier to report", nullptr, nullptr, &AppConfig::device_id},
      {"--set", "--set KEY=VALUE", "override a setting (repeatable)", nullptr,
       [](const std::string& v, AppConfig& c, std::string& e) {
         // The first "=" splits: "a=b=c" sets "a" to "b=c". An empty value is allowed, an empty
         // key is not, and a repeated key keeps its last value.
         const size_t eq = v.find('=');
         if (eq == std::string::npos || eq == 0) return refuse(e, "--set needs KEY=VALUE, got " + shown(v));
         c.settings[v.substr(0, eq)] = v.substr(eq + 1);
         return true;
       }},
      {"--content", "--content DIR", "the content directory", nullptr,
       [](const std::string& v, AppConfig& c, std::string& e) {
         std::error_code ec;
         if (!std::filesystem::is_directory(v, ec))
           return refuse(e, "--content: the content directory " + shown(v) +
                                (std::filesystem::exists(v, ec) ? " is not a directory" : " does not exist"));
         c.content_dir = v;
         return true;
       }},
      {"--dump-types", "--dump-types", "print every registered class as JSON and exit",
       [](AppConfig& c) {
         c.dump_types = true;
         c.headless = true;
       }},
      {"--check-content", "--check-content",
       "load all content without running it, print each problem\n(exit 1 when there is any)",
       [](AppConfig& c) {
         c.check_content = true;
         c.headless = true;
       }},
      {"--probes", "--probes",
       "also register the diagnostic components the harness checks use\n(InputProbe, RandomProbe, FrameReporter)",
       [](AppConfig& c) { c.probes = true; }},
      {"--help", "--help", "this text"},
  };
  return table;
}

// Compares whole names, so abbreviations and the "--name=value" form are not found. Null when no
// row matches.
const Option* find_option(const std::string& name) {
  for (const Option& o : options())
    if (name == o.name) return &o;
  return nullptr;
}

}  // namespace

std::string short_piece(const std::string& text) {
  constexpr size_t kMax = 40;
  if (text.size() <= kMax) return text;
  // text[end] is the first byte dropped. If a three-byte character fills bytes 39 to 41, byte 40
  // is a continuation byte, so end moves back to 39 and the character is left out whole.
  size_t end = kMax;
  // Cut at a character boundary (never inside a UTF-8 sequence).
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end) + "...";
}

std::string usage_text(const char* program) {
  // The help starts in column 31; a syntax that reaches it stands alone on its line.
  constexpr size_t kHelpColumn = 31;
  std::string out = "Usage: " + std::string(program ? program : "game") + " [options]\n";
  for (const Option& o : options()) {
    // A row with an empty syntax, such as --window, is already covered by another row's line.
    if (!*o.syntax) continue;
    std::string line = std::string("  ") + o.syntax;
    std::istringstream help(o.help);
    bool first = true;
    for (std::string part; std::getline(help, part); first = false) {
      if (!first) line += "\n";
      // The first help line pads the syntax to the column: "  --frames N" has 12 characters and
      // gets 19 spaces. For later ones the line already ends in a newline, so exactly 31 spaces
      // are added after it.
      line.resize(first ? std::max(line.size() + 1, kHelpColumn) : line.size() + kHelpColumn, ' ');
      line += part;
    }
    out += line + "\n";
  }
  return out;
}

// The message is set only when the result is Error, and cfg then still holds what the arguments
// before the bad one changed.
CliResult parse_command_line(int argc, char** argv, AppConfig& cfg, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Handled before the lookup because the --help row has no handler and exists only for the
    // usage text. Later arguments are not looked at.
    if (a == "--help" || a == "-h") return CliResult::Help;
    const Option* o = find_option(a);
    if (o && o->flag) {
      o->flag(cfg);
      continue;
    }
    // Separates a stray word, or a single-dash argument, from a misspelt option, so each gets its
    // own message.
    if (!starts_with(a, "--")) {
      error = "unexpected argument " + shown(a);
      return CliResult::Error;
    }
    if (!o || !(o->value || o->text)) {
      error = "unknown option " + shown(a);
      return CliResult::Error;
    }
    if (i + 1 >= argc) {
      error = "missing value for " + a;
      return CliResult::Error;
    }
    // Steps past the value so the loop does not read it as an option. It is taken even when it
    // starts with a dash, so "--seconds -1" reaches that option's own check.
    const std::string v = argv[++i];
    if (o->text) cfg.*(o->text) = v;
    else if (!o->value(v, cfg, error)) return CliResult::Error;
  }
  // Waits until every argument is read, since --window and --screen may come in either order:
  // --window alone gives 1280x720, while --window with --screen 800x600 keeps 800x600.
  if (!cfg.headless && !cfg.screen_given) {
    cfg.screen_w = 1280;
    cfg.screen_h = 720;
  }
  return CliResult::Run;
}

}  // namespace eng
