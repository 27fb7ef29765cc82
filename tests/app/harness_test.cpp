// The executable's harness: exit codes, pacing, determinism, scripted input, trace and dump.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/command.h"

namespace fs = std::filesystem;

namespace {

using Outcome = support::CommandResult;

// The function-local static is set up once, on the first call, so all tests of one process share
// the directory, and the process id in its name keeps test processes running side by side apart.
// Files left by earlier tests stay visible here; a test that needs an empty place takes fresh()
// instead.
fs::path scratch() {
  static fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("harness-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// The arguments go into a shell command unquoted, so they split at spaces. Standard error is
// merged into the output, which lets a test find log and usage messages in Outcome.out whichever
// stream carried them.
Outcome run(const std::string& args) {
  const std::string cmd = std::string(ENG_GAME_EXE) + " --headless --content " + ENG_FIXTURES_DIR + "/harness --data-dir " +
                          scratch().string() + "/data --store :memory: " + args + " 2>&1";
  return support::run_command(cmd);
}

std::string slurp(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Trailing line breaks go first, since otherwise rfind would stop at the last one and return an
// empty string: "a\nb\n" gives "b". Text with no line break inside is returned whole.
std::string last_line(const std::string& s) {
  std::string t = s;
  while (!t.empty() && t.back() == '\n') t.pop_back();
  const size_t nl = t.rfind('\n');
  return nl == std::string::npos ? t : t.substr(nl + 1);
}

}  // namespace

TEST(Harness, FramesTimeAndSteps) {
  // 120 frames making 2.000 s means a default frame of 1/60 s, and 100 physics steps in that time
  // means a step of 0.02 s.
  Outcome r = run("--scene TwoObjects --frames 120");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(last_line(r.out), "[info] Run ended after 120 frames, game time 2.000 s, 100 physics steps");
  // With frames of 1/600 s, one second takes 600 frames but still 50 physics steps: the steps
  // follow game time, not the number of frames.
  r = run("--scene TwoObjects --dt 0.0016666667 --seconds 1");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(last_line(r.out), "[info] Run ended after 600 frames, game time 1.000 s, 50 physics steps");
}

TEST(Harness, BadArgumentsAndMissingScene) {
  // The exit codes are part of the contract: 3 for a scene that cannot be found, 2 for arguments
  // that cannot be used.
  Outcome r = run("--scene NoSuchScene --frames 1");
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.out.find("Scene not found: NoSuchScene"), std::string::npos) << r.out;
  r = run("--frames x");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("Usage:"), std::string::npos);
  // Syntax alone does not catch these: nan reads as a floating-point number and 1e-300 is above
  // zero, yet neither can drive a clock. The last row puts an unknown option behind a valid one,
  // so the whole command line has to be checked.
  for (const char* args : {"--seconds nan", "--dt 1e-300", "--screenshot nan:shot.png", "--frames 1 --bogus"}) {
    r = run(args);
    EXPECT_EQ(r.code, 2) << args << "\n" << r.out;
  }
  r = run("--help");
  EXPECT_EQ(r.code, 0);
  for (const char* opt : {"--input", "--trace", "--dump", "--screenshot", "--seed", "--bg-load-frames"})
    EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
}

TEST(Harness, DiagnosticProbesAreRegisteredOnlyWhenAsked) {
  // The quotes belong to the search text, so that only a complete JSON string matches and not a
  // longer name containing it.
  EXPECT_EQ(run("--dump-types").out.find("\"InputProbe\""), std::string::npos);
  const Outcome r = run("--probes --dump-types");
  for (const char* probe : {"\"InputProbe\"", "\"RandomProbe\"", "\"FrameReporter\""})
    EXPECT_NE(r.out.find(probe), std::string::npos) << probe;
}

TEST(Harness, SeedsRepeatAndDiffer) {
  const fs::path a = scratch() / "a.log", b = scratch() / "b.log", c = scratch() / "c.log";
  // Two runs share seed 7 and the third has 8. Comparing whole logs works only while log lines
  // carry nothing else that varies between runs, such as the wall-clock time or the log's own
  // path.
  run("--probes --scene Draws --frames 3 --seed 7 --log-file " + a.string());
  run("--probes --scene Draws --frames 3 --seed 7 --log-file " + b.string());
  run("--probes --scene Draws --frames 3 --seed 8 --log-file " + c.string());
  EXPECT_EQ(slurp(a), slurp(b));
  EXPECT_NE(slurp(a), slurp(c));
  // Without this check the test could pass on logs that never recorded a random draw.
  EXPECT_NE(slurp(a).find("draw "), std::string::npos);
}

TEST(Harness, ScriptedInputAndTrace) {
  const fs::path script = scratch() / "in.txt", tr = scratch() / "trace.jsonl";
  // The temporary stream closes at the end of the statement, so the script is complete on disk
  // before the game starts. The "up" line gives no position; the release is expected where the
  // press was, at (100, 200).
  std::ofstream(script) << "# presses\n10 down 100 200\n12 up\n";
  Outcome r = run("--probes --scene Probe --frames 20 --input " + script.string());
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("pressed 10 at (100, 200)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("released 12 at (100, 200)"), std::string::npos);
  // This replaces the first script. Times with a plus sign count from the line before, here from
  // the loading of the scene, whereas the bare numbers above were frames.
  std::ofstream(script) << "scene Probe   # the start-up load counts\n+0.5 tap-object Button\n";
  r = run("--probes --scene Probe --frames 40 --input " + script.string() + " --trace " + tr.string());
  ASSERT_EQ(r.code, 0) << r.out;
  std::ifstream f(tr);
  std::string line;
  bool loaded = false, tap = false, probe_line = false, end = false;
  int64_t tap_frame = -1;
  // The trace holds one JSON object per line, and each must carry the frame, both times and the
  // kind before anything else in it is looked at.
  while (std::getline(f, line)) {
    auto j = nlohmann::json::parse(line);
    ASSERT_TRUE(j.contains("f") && j.contains("t") && j.contains("rt") && j.contains("kind"));
    const std::string k = j["kind"];
    if (k == "scene" && j["op"] == "loaded" && j["name"] == "Probe") loaded = true;
    if (k == "input" && j["event"] == "down" && j["object"] == "Button") {
      tap = true;
      tap_frame = j["f"];
    }
    // rfind with position 0 tests for a prefix. The probe's own log line must name frame 29, the
    // same frame the trace gives for the tap below, so the script, the input and the game agree on
    // the clock.
    if (k == "log" && j["text"].get<std::string>().rfind("pressed 29", 0) == 0 && j["context"] == "Probe") probe_line = true;
    if (k == "end") end = j["frames"] == 40;
  }
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(tap);
  EXPECT_EQ(tap_frame, 29);  // 0.5 s after the start-up load (frame 0 is the first frame)
  EXPECT_TRUE(probe_line);
  EXPECT_TRUE(end);
}

TEST(Harness, DumpListsEveryObject) {
  const fs::path d = scratch() / "dump.json";
  Outcome r = run("--scene TwoObjects --frames 1 --dump " + d.string());
  ASSERT_EQ(r.code, 0) << r.out;
  auto j = nlohmann::json::parse(slurp(d));
  // The size is asserted first because the checks below address objects by index: the camera's
  // object comes first and Thing second.
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j[1]["path"], "Thing");
  EXPECT_EQ(j[1]["position"], nlohmann::json({1.0, 2.0, 0.0}));
  EXPECT_EQ(j[0]["components"], nlohmann::json({"Camera"}));
}

TEST(Harness, DumpTypesPrintsTheRegistryAndExits) {
  // Standard output only: the JSON must be readable by the content tools as it stands.
  const auto [code, out] = support::run_command(std::string(ENG_GAME_EXE) + " --dump-types 2>/dev/null");
  EXPECT_EQ(code, 0);
  // With exceptions turned off, bad JSON gives a discarded value, so the assertion can show the
  // start of the output instead of the test ending in a parse error.
  const auto doc = nlohmann::json::parse(out, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << out.substr(0, 200);
  std::map<std::string, nlohmann::json> by_name;
  // Looking classes up by name keeps the test independent of the order in which the registry lists
  // them.
  for (const auto& c : doc["classes"]) by_name[c["name"]] = c;
  // This has to be an assertion, as operator[] on the map would quietly insert a null entry for a
  // missing class.
  ASSERT_TRUE(by_name.count("Button") && by_name.count("Camera") && by_name.count("GlobalManager"));
  EXPECT_EQ(by_name["Button"]["base"], "Selectable");
  bool has_on_click = false;
  for (const auto& f : by_name["Button"]["fields"])
    if (f["name"] == "on_click") has_on_click = f["kind"] == "events";
  EXPECT_TRUE(has_on_click);
  // Field order counts here: orthographic_size must stay the first field listed for Camera, with
  // exactly these three properties.
  EXPECT_EQ(by_name["Camera"]["fields"][0], nlohmann::json::parse(
      R"({"name": "orthographic_size", "kind": "float", "default": 5.0})"));
}

TEST(Harness, ConsoleLineWithANulByteKeepsItsEnd) {
  // A NUL inside a message must not swallow the rest of its line and the line break with it.
  const fs::path script = scratch() / "nul.txt";
  // The NUL is added as a single character because a string literal converted from a plain pointer
  // would end at it.
  const std::string text = std::string("+0.1 tap-object Gh") + '\0' + "st\n+0.1 tap-object Nobody\n";
  std::ofstream(script, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
  const Outcome r = run("--probes --scene Probe --frames 30 --input " + script.string());
  std::istringstream lines(r.out);
  std::string line;
  int messages = 0;
  bool ghost_whole = false;
  // Each tap on a missing object must give one line. If the NUL cut the first message short, its
  // line break would be lost too, both messages would share a line and the count would be 1
  // instead of 2.
  while (std::getline(lines, line)) {
    if (line.find("no active object") == std::string::npos) continue;
    ++messages;
    // The script's path leads the message, so look for the end of the pattern after its start.
    if (const size_t gh = line.find("Gh"); gh != std::string::npos && line.find("st", gh) != std::string::npos)
      ghost_whole = true;
  }
  EXPECT_EQ(messages, 2) << r.out;
  EXPECT_TRUE(ghost_whole) << r.out;
}

TEST(Harness, AScriptLineOutsideTheClocksRangeExitsTwoNamingFileAndLine) {
  const fs::path script = scratch() / "far.txt";
  // The number is the largest int64_t, so it still fits the type and only a range check can refuse
  // it. The valid first line makes the expected line number 2, which shows that lines are really
  // counted.
  std::ofstream(script) << "0 up\n9223372036854775807 tap 1 1\n";
  const Outcome r = run("--probes --scene Probe --frames 5 --input " + script.string());
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find(script.string() + ":2: bad frame number"), std::string::npos) << r.out;
}

namespace {

// A fresh empty directory under the scratch directory.
fs::path fresh(const std::string& name) {
  // remove_all accepts a path that does not exist, so the first use of a name works as well.
  // Calling again with the same name empties the directory, which loops rely on to give each row a
  // clean start.
  const fs::path d = scratch() / name;
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// The executable run from `cwd` with only `args` (none of the fixture's), its environment changed
// by `env` (env(1) words); a hang guard stops it after 20 s.
Outcome run_in(const fs::path& cwd, const std::string& env, const std::string& args) {
  // An expired timeout exits with 124, which matches none of the expected codes, so a hang shows
  // up as a failed check. An empty `env` leaves the environment as it is, and the single frame
  // lets a run that is wrongly accepted end soon.
  return support::run_command("cd '" + cwd.string() + "' && env " + env + " timeout 20 " + ENG_GAME_EXE +
                              " --headless --frames 1 " + args + " 2>&1");
}

// The order matters: is_empty throws on a path that does not exist, while is_directory just
// returns false.
bool empty_dir(const fs::path& d) { return fs::is_directory(d) && fs::is_empty(d); }

}  // namespace

TEST(Harness, CheckContentOnADirectoryThatIsNotContentExitsOneNamingIt) {
  const fs::path dir = fresh("not-content");
  std::ofstream(dir / "readme.txt") << "no project here\n";
  // Standard error is dropped and the output compared whole, so the message must be on standard
  // output with nothing beside it.
  const auto [code, out] =
      support::run_command(std::string(ENG_GAME_EXE) + " --check-content --content " + dir.string() + " 2>/dev/null");
  EXPECT_EQ(code, 1);
  EXPECT_EQ(out, dir.string() + ": not a content directory (no project.json)\n");
}

TEST(Harness, UnusableContentOrNoDataHomeWritesNothing) {
  // Each run must fail before any data directory or store exists: not in the working directory,
  // not in the data home.
  const fs::path not_content = fresh("bare-content"), unnamed = fresh("unnamed-content"),
                 named = fresh("named-content");
  std::ofstream(unnamed / "project.json") << R"({"scenes": ["TwoObjects"]})";
  std::ofstream(named / "project.json") << R"({"scenes": ["TwoObjects"], "data_dir_name": "some-game"})";
  // The first two rows have a usable home and fail on the content itself; the third has good
  // content but no home at all. No row passes --data-dir, since that would bypass the choice being
  // tested.
  const struct Row {
    fs::path content;
    std::string env, says;
  } rows[] = {
      {not_content, "XDG_DATA_HOME= HOME=", "Not a content directory (no project.json): " + not_content.string()},
      {unnamed, "XDG_DATA_HOME= HOME=", "No data directory: the project names no data directory"},
      {named, "-u HOME -u XDG_DATA_HOME", "No data directory: neither XDG_DATA_HOME nor HOME is set"},
  };
  for (const Row& r : rows) {
    // Both directories are renewed for each row, so a stray file can only come from this run. For
    // the rows ending in "HOME=" the fresh home's path is appended, which is why that word must
    // stay last in them.
    const fs::path cwd = fresh("cwd"), home = fresh("home");
    // HOME= takes the fresh home; env(1)'s -u words come first.
    const std::string env = r.env.ends_with("HOME=") ? r.env + home.string() : r.env;
    const Outcome o = run_in(cwd, env, "--content " + r.content.string());
    EXPECT_EQ(o.code, 3) << r.says << "\n" << o.out;
    EXPECT_NE(o.out.find(r.says), std::string::npos) << o.out;
    EXPECT_TRUE(empty_dir(cwd)) << r.says;
    EXPECT_TRUE(empty_dir(home)) << r.says;
  }
}

TEST(Harness, AnEndlessOrHugeInputScriptIsRefusedUnread) {
  // /dev/zero or a pipe would be read until memory ran out; a huge file or line is no script.
  const fs::path dir = fresh("big-scripts");
  const fs::path fifo = dir / "pipe.txt", huge = dir / "huge.txt", wide = dir / "wide.txt";
  // Opening a pipe for reading blocks until a writer appears, and this one has none, so the kind
  // of file must be checked before it is opened.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(huge).close();
  // One byte over the limit: 16 x 1,048,576 + 1 = 16,777,217. Resizing an empty file sets its
  // length without writing that much data.
  fs::resize_file(huge, (std::uintmax_t{16} << 20) + 1);
  std::ofstream(wide) << "0 up\n1 text " << std::string(64 << 10, 'a') << "\n";
  const struct Row {
    std::string file, says;
  } rows[] = {
      {"/dev/zero", "Input script /dev/zero: not a regular file"},
      {fifo.string(), "Input script " + fifo.string() + ": not a regular file"},
      {huge.string(), "Input script " + huge.string() + ": larger than 16 MiB"},
      {wide.string(), "Input script " + wide.string() + ":2: a line longer than 64 KiB"},
  };
  for (const Row& r : rows) {
    const Outcome o = run_in(dir, "", "--content " + std::string(ENG_FIXTURES_DIR) + "/harness --data-dir " +
                                          (dir / "data").string() + " --store :memory: --input " + r.file);
    EXPECT_EQ(o.code, 2) << r.file << "\n" << o.out;
    EXPECT_NE(o.out.find(r.says), std::string::npos) << o.out;
  }
}

TEST(Harness, AnEndlessHugeOrPipedProjectFileIsRefusedUnread) {
  // Read whole, /dev/zero or a 2 GiB file would grow the process until it was killed, and a pipe
  // with no writer would hang it.
  const struct Row {
    std::string name;
    // A plain function pointer is enough because the lambdas capture nothing. They must return
    // void, as ASSERT_EQ leaves the function with a bare return.
    void (*make)(const fs::path& file);
    std::string says;
  } rows[] = {
      {"zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "not a regular file"},
      {"pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "not a regular file"},
      {"huge",
       [](const fs::path& f) {
         std::ofstream(f).close();
         fs::resize_file(f, std::uintmax_t{2} << 30);
       },
       "larger than 1 MiB"},
  };
  for (const Row& r : rows) {
    const fs::path content = fresh("project-" + r.name);
    r.make(content / "project.json");
    // A normal run exits with 3 and logs the full path; the content check below exits with 1 and
    // prints the path relative to the content directory on standard output.
    const Outcome o = run_in(content, "", "--content " + content.string() + " --data-dir " + (content / "data").string());
    EXPECT_EQ(o.code, 3) << r.name << "\n" << o.out;
    EXPECT_NE(o.out.find("[error] " + (content / "project.json").string() + ": " + r.says), std::string::npos) << o.out;
    const Outcome check = support::run_command("timeout 20 " + std::string(ENG_GAME_EXE) + " --check-content --content " +
                                               content.string() + " 2>/dev/null");
    EXPECT_EQ(check.code, 1) << r.name;
    EXPECT_EQ(check.out, "project.json: " + r.says + "\n") << r.name;
    // remove_all deletes a symbolic link itself and does not follow it, so /dev/zero is left
    // alone.
    fs::remove_all(content);
  }
}

TEST(Harness, AnOutputThatCannotBeWrittenIsSaidOnceAndFailsTheRun) {
  // On Linux, every write to /dev/full fails as on a full disk, which gives the error text
  // expected below.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const std::string harness = std::string(" --content ") + ENG_FIXTURES_DIR + "/harness --data-dir " +
                              (scratch() / "data").string() + " --store :memory:";
  // This string hides the helper run() for the rest of the test. Thirty frames give the trace and
  // log many chances to fail, so a message repeated for each write would be noticed.
  const std::string run = "--headless --scene TwoObjects --frames 30" + harness;
  const std::string full = ": No space left on device";
  const struct Row {
    std::string args;
    bool to_stdout;  // the output is standard output, sent to the full disk
    std::string says;
  } rows[] = {
      {run + " --trace /dev/full", false, "Trace file /dev/full not written" + full},
      {run + " --log-file /dev/full", false, "Log file /dev/full not written" + full},
      {run + " --dump /dev/full", false, "Cannot write dump file /dev/full" + full},
      {"--dump-types", true, "Standard output not written" + full},
      {"--check-content --probes" + harness, true, "Standard output not written" + full},
  };
  // The order of the redirections below is essential: 2>&1 first ties standard error to the
  // captured output, and only then is standard output sent away. The other way round, both would
  // go to the device and nothing could be read.
  for (const Row& r : rows) {
    // Standard error is read; standard output goes to the full disk where it is the output.
    const Outcome o = support::run_command("timeout 20 " + std::string(ENG_GAME_EXE) + " " + r.args + " 2>&1" +
                                           (r.to_stdout ? " >/dev/full" : " >/dev/null"));
    EXPECT_EQ(o.code, 5) << r.args << "\n" << o.out;
    size_t said = 0;
    // Each search resumes after the previous match, so `said` counts separate occurrences; both
    // silence and repetition fail the check.
    for (size_t at = 0; (at = o.out.find(r.says, at)) != std::string::npos; at += r.says.size()) ++said;
    EXPECT_EQ(said, 1u) << r.args << "\n" << o.out;
  }
}

TEST(Harness, WithoutASoundDeviceTheGameSaysSoInOneLine) {
  // No card 77 anywhere: ALSA's search fails as on a machine without sound, and printed each of
  // its steps before the game's own warning.
  const Outcome o = support::run_command(
      "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa AUDIODEV=hw:77 timeout 20 " + std::string(ENG_GAME_EXE) +
      " --window --frames 3 --content " + ENG_FIXTURES_DIR + "/harness --scene TwoObjects --data-dir " +
      (scratch() / "data").string() + " --store :memory: 2>&1");
  // A missing sound device is no failure of the run, so the exit code stays 0.
  EXPECT_EQ(o.code, 0) << o.out;
  EXPECT_EQ(o.out.find("ALSA lib"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.rfind("[warning] Audio output unavailable, playing silently: ", 0), 0u) << o.out;
  // The phrase begins at position 10, after "[warning] ", so a search from position 20 passes over
  // that first one and finds only a repetition.
  EXPECT_EQ(o.out.find("Audio output unavailable", 20), std::string::npos) << o.out;
}
