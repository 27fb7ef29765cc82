// A project file with a field of the wrong kind (or out of its range): the run refuses to start
// (3) and --check-content fails (1), each naming the file and the field; nothing aborts. Every
// field the engine reads is tried with every kind of JSON value.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/app.h"
#include "engine/data/project.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

// A content directory whose project file is `text`, with the one scene the base names.
struct Content {
  // The process id keeps test programs running side by side apart. Within one process every
  // Content uses the same path, so two must not be alive at once: the second would wipe the first
  // one's files.
  fs::path root = fs::temp_directory_path() / ("project-file-" + std::to_string(::getpid()));
  Content() {
    // Clears what an earlier process with the same id may have left behind; a missing directory is
    // no error here.
    fs::remove_all(root);
    fs::create_directories(root / "content" / "scenes");
    std::ofstream(root / "content" / "scenes" / "S.json") << R"({"format": 1, "objects": []})";
  }
  ~Content() { fs::remove_all(root); }
  std::string dir() const { return (root / "content").string(); }
  // The stream is a temporary: it truncates the old file and closes at the end of the statement,
  // so the whole text is on disk before an App reads it.
  void write(const std::string& text) const { std::ofstream(root / "content" / "project.json") << text; }
  AppConfig config(bool check) const {
    AppConfig c;
    c.content_dir = dir();
    c.data_dir = (root / "data").string();
    c.store = ":memory:";
    c.check_content = check;
    return c;
  }
};

// Every field the engine reads, set; a field of an entry is set in its first entry.
const char* kBase = R"({
  "title": "T", "data_dir_name": "d", "store_file": "s.sqlite",
  "default_font": {"name": "F", "files": ["f.ttf"]},
  "scenes": [{"name": "S", "file": "scenes/S.json"}],
  "layers": {"Ground": 8}, "layer_collisions_off": [["Water", "UI"]],
  "sorting_layers": ["Default", "Back"], "tags": ["Untagged", "Hill"],
  "gravity": [0, -9.81], "reference_resolution": [1920, 1080],
  "settings": {"x": "1"}, "contacts_to_disabled_components": false})";

// The kinds of JSON value tried in each place, as they stand in the file.
const char* kKinds[] = {"null", "true", "false", "0", "-1", "2.5", "18446744073709551615", R"("")", R"("x")", "[]", "[null, null]",
                        R"(["x", "y"])", "[1, 2, 3]", "{}", R"({"a": 1})", R"({"name": 3})"};

// One place in the base file and what should happen there. Any kind not listed in `takes` is
// expected to be refused.
struct Field {
  const char* pointer;  // where in the file
  const char* name;     // how a problem names it
  // Compared as text with the entries of kKinds, so each must be spelled exactly as it is there. A
  // spelling that matches none of them would silently turn an accepted kind into an expected
  // refusal.
  std::vector<std::string> takes;  // the kinds above the field takes
};

// An accepted kind can depend on meaning as well as type. "x" is refused in
// layer_collisions_off[0][0] although it is a string, because no layer has that name, while a bare
// "x" is accepted as a whole scene entry. An empty `takes` means all sixteen kinds must be
// refused.
const Field kFields[] = {
    {"/title", "title", {R"("")", R"("x")"}},
    {"/data_dir_name", "data_dir_name", {R"("x")"}},
    {"/store_file", "store_file", {R"("")", R"("x")"}},
    {"/default_font", "default_font", {}},
    {"/default_font/name", "default_font.name", {R"("")", R"("x")"}},
    {"/default_font/files", "default_font.files", {"[]", R"(["x", "y"])"}},
    {"/default_font/files/0", "default_font.files[0]", {R"("")", R"("x")"}},
    {"/scenes", "scenes", {"[]", R"(["x", "y"])"}},
    {"/scenes/0", "scenes[0]", {R"("x")"}},
    {"/scenes/0/name", "scenes[0].name", {R"("x")"}},
    {"/scenes/0/file", "scenes[0].file", {R"("")", R"("x")"}},
    {"/layers", "layers", {"{}", R"({"a": 1})", R"({"name": 3})"}},
    {"/layers/Ground", "layers.Ground", {"0"}},
    {"/layer_collisions_off", "layer_collisions_off", {"[]"}},
    {"/layer_collisions_off/0", "layer_collisions_off[0]", {}},
    {"/layer_collisions_off/0/0", "layer_collisions_off[0][0]", {}},
    {"/sorting_layers", "sorting_layers", {"[]", R"(["x", "y"])"}},
    {"/sorting_layers/1", "sorting_layers[1]", {R"("")", R"("x")"}},
    {"/tags", "tags", {"[]", R"(["x", "y"])"}},
    {"/tags/1", "tags[1]", {R"("")", R"("x")"}},
    {"/gravity", "gravity", {}},
    {"/gravity/0", "gravity[0]", {"0", "-1", "2.5", "18446744073709551615"}},
    {"/reference_resolution", "reference_resolution", {}},
    {"/reference_resolution/1", "reference_resolution[1]", {"2.5", "18446744073709551615"}},
    {"/settings", "settings", {"{}", R"({"a": 1})", R"({"name": 3})"}},
    {"/settings/x", "settings.x", {"true", "false", "0", "-1", "2.5", "18446744073709551615", R"("")", R"("x")"}},
    {"/contacts_to_disabled_components", "contacts_to_disabled_components", {"true", "false"}},
};

// The base with `kind` at `pointer`, as text.
std::string with(const char* pointer, const std::string& kind) {
  // Parsing the base afresh gives each call its own copy, so one tried value never carries over
  // into the next.
  nlohmann::json doc = nlohmann::json::parse(kBase);
  // The value goes in as a marker string first and is swapped in the dumped text, so the file
  // holds the kind exactly as it is spelled in the table. With "/gravity/0" and 2.5 the result
  // contains "gravity":[2.5,-9.81].
  doc[nlohmann::json::json_pointer(pointer)] = "@KIND@";
  std::string text = doc.dump();
  // The marker is 8 characters long with its two quotes, and they must go too, or each kind would
  // end up inside a string.
  text.replace(text.find("\"@KIND@\""), 8, kind);
  return text;
}

// What `fn` writes on the descriptor `fd` (1 or 2), through a temporary file.
template <class F>
std::string output_of(int fd, F&& fn) {
  // Text already buffered belongs to the real descriptor; left unflushed, it would land in the
  // temporary file and be returned as output of `fn`.
  std::fflush(fd == 1 ? stdout : stderr);
  // Keeps the real target open under another number, since redirecting `fd` closes it there, and
  // it has to be put back afterwards.
  const int saved = ::dup(fd);
  std::FILE* tmp = std::tmpfile();
  ::dup2(::fileno(tmp), fd);
  fn();
  // Must come before the descriptor is restored: whatever `fn` left in the stdio buffer would
  // otherwise go to the real output and be absent from the result.
  std::fflush(fd == 1 ? stdout : stderr);
  ::dup2(saved, fd);
  ::close(saved);
  std::string out;
  // The redirected descriptor shares its file offset with `tmp`, so after the writes the position
  // is at the end and reading has to go back to the start.
  std::rewind(tmp);
  // `c` is an int so that EOF stays distinct from a byte of value 255.
  for (int c; (c = std::fgetc(tmp)) != EOF;) out.push_back(static_cast<char>(c));
  std::fclose(tmp);
  return out;
}

// Splits at newlines and leaves them out. Text after the last newline is dropped: "a\nb" gives
// only "a", and text without a newline gives an empty list.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  for (size_t from = 0, nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
    out.push_back(text.substr(from, nl - from));
  return out;
}

}  // namespace

// The other tests change one place in this base and blame every problem on that place, which holds
// only while the base itself has none.
TEST(ProjectFile, TheBaseIsClean) {
  Content c;
  c.write(kBase);
  ProjectSettings s;
  EXPECT_EQ(s.load(nlohmann::json::parse(kBase)), std::vector<std::string>{});
  EXPECT_FALSE(s.contacts_to_disabled_components);  // the physics reads it from here
  int code = -1;
  const std::string out = output_of(1, [&] { code = App(c.config(true)).run(); });
  EXPECT_EQ(code, 0) << out;
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // output begins with this text. The rest of the line is left open.
  EXPECT_EQ(out.rfind("Checked " + c.dir() + ": project.json, 1 scenes of the build list,", 0), 0u) << out;
}

TEST(ProjectFile, EveryFieldOfAWrongKindStopsTheRunAndFailsTheCheckNamingIt) {
  Content c;
  int tried = 0;
  for (const Field& f : kFields)
    for (const std::string kind : kKinds) {
      const std::string text = with(f.pointer, kind), where = std::string(f.name) + " = " + kind;
      c.write(text);
      // Both sides are std::string, so this compares the text and not the addresses of literals.
      const bool takes = std::find(f.takes.begin(), f.takes.end(), kind) != f.takes.end();
      // A new capture for each value, so that errors logged for an earlier one cannot satisfy the
      // checks below.
      LogCapture cap;
      int started = -1;
      output_of(2, [&] { started = App(c.config(false)).start(); });  // the errors are read from the capture
      if (takes) {
        EXPECT_EQ(started, 0) << where;
        // An accepted value is tried with start() only. The content directory holds no scene but
        // S.json, so a scene called "x" is a valid field whose file does not exist.
        continue;
      }
      ++tried;
      EXPECT_EQ(started, 3) << where;
      std::vector<std::string> errors;
      for (const LogRecord& r : cap.sink->records)
        if (r.level == LogLevel::error) errors.push_back(r.text);
      // Without this the loop below would pass on an empty list, and a refusal that logged nothing
      // would go unnoticed.
      ASSERT_FALSE(errors.empty()) << where;
      // Only the beginning has to match, so a problem may name a place inside the field: [null,
      // null] for reference_resolution is reported at its elements [0] and [1].
      for (const std::string& e : errors) EXPECT_EQ(e.rfind(c.dir() + "/project.json: " + f.name, 0), 0u) << where << ": " << e;

      int code = -1;
      const std::string out = output_of(1, [&] { code = App(c.config(true)).run(); });
      EXPECT_EQ(code, 1) << where;
      ASSERT_FALSE(lines(out).empty()) << where;
      for (const std::string& l : lines(out)) EXPECT_EQ(l.rfind(std::string("project.json: ") + f.name, 0), 0u) << where << ": " << l;
    }
  // 27 fields times 16 kinds is 432, less the 49 accepted pairs leaves 383 refusals. The bound
  // allows small changes to the tables but catches a loop that skips much of them.
  EXPECT_GT(tried, 340);
}

TEST(ProjectFile, ProblemsSayWhatTheFieldNeeds) {
  // Each row lists all problems in the order load() returns them, so an extra, missing or
  // reordered one fails. For the layer number, 32 is the first value past the upper end of the
  // range.
  const struct {
    const char* pointer;
    const char* kind;
    std::vector<std::string> problems;
  } rows[] = {
      {"/reference_resolution", "[null, null]",
       {"reference_resolution[0]: needs a number above 0, got null", "reference_resolution[1]: needs a number above 0, got null"}},
      {"/reference_resolution", R"(["x", "y"])",
       {"reference_resolution[0]: needs a number above 0, got string", "reference_resolution[1]: needs a number above 0, got string"}},
      {"/reference_resolution/0", "0", {"reference_resolution[0]: needs a number above 0, got 0"}},
      {"/gravity", "[1, 2, 3]", {"gravity: needs two numbers [x, y], got 3 values"}},
      {"/layers/Ground", "18446744073709551615", {"layers.Ground: needs a whole number from 0 to 31, got 18446744073709551615"}},
      {"/scenes/0/file", "7", {"scenes[0].file: needs a string, got number"}},
      {"/scenes/0", "{}", {"scenes[0]: a scene entry needs a name"}},
      {"/layers/Ground", "32", {"layers.Ground: needs a whole number from 0 to 31, got 32"}},
      {"/layer_collisions_off/0/1", R"("Sky")", {"layer_collisions_off[0][1]: no layer named \"Sky\""}},
      {"/scenes/0", R"("")", {"scenes[0]: a scene name cannot be empty"}},
      {"/settings/x", "[]", {"settings.x: needs a string, a number or true/false, got array"}},
      {"", "[]", {"needs a JSON object, got array"}},
  };
  for (const auto& r : rows) {
    // An empty pointer means the whole document: the row's value is then parsed as it stands
    // instead of being placed in the base.
    std::string text = *r.pointer ? with(r.pointer, r.kind) : r.kind;
    ProjectSettings s;
    EXPECT_EQ(s.load(nlohmann::json::parse(text)), r.problems) << r.pointer << " = " << r.kind;
  }
}
