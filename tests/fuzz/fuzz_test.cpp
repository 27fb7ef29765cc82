// Seeded mutations of the shipped scenes and prefabs, of every game prefab as an island scene's
// GameLoader reads it, and of input scripts, loaded in this process through the loader, the game
// loader and the harness. Each case must end within its time limit without a crash or a
// sanitizer report (the sanitizer build runs this binary too), and a load that fails must say which
// file failed. The seed is fixed, so a failing case repeats; its description is printed before it
// runs, so the last line before a crash names the case.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "framework/GameLoader.h"
#include "game/game_registry.h"
#include "support/test_app.h"

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

constexpr uint64_t kSeed = 20261218;
constexpr int kDocumentCases = 300;
constexpr int kScriptCases = 60;
// A hang guard, not a speed check: generous enough for a loaded machine under the sanitizers.
constexpr auto kCaseLimit = std::chrono::seconds(60);

// Aborts the process, naming the case, when one case runs past the limit.
class Watchdog {
 public:
  Watchdog() : thread_([this] { watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> l(m_);
      stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  void begin(const std::string& what) {
    std::fprintf(stderr, "fuzz case: %s\n", what.c_str());
    std::lock_guard<std::mutex> l(m_);
    current_ = what;
    deadline_ = std::chrono::steady_clock::now() + kCaseLimit;
    armed_ = true;
  }
  void end() {
    std::lock_guard<std::mutex> l(m_);
    armed_ = false;
  }

 private:
  void watch() {
    std::unique_lock<std::mutex> l(m_);
    while (!stop_) {
      cv_.wait_for(l, std::chrono::milliseconds(200));
      if (armed_ && std::chrono::steady_clock::now() > deadline_) {
        std::fprintf(stderr, "fuzz case did not end within %lld s: %s\n",
                     static_cast<long long>(kCaseLimit.count()), current_.c_str());
        std::abort();
      }
    }
  }
  std::mutex m_;
  std::condition_variable cv_;
  std::string current_;
  std::chrono::steady_clock::time_point deadline_;
  bool armed_ = false;
  bool stop_ = false;
  std::thread thread_;
};

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

struct Document {
  std::string path;  // relative to the content directory
  std::string text;
  bool prefab;
};

// The shipped scenes and prefabs, in a fixed order.
std::vector<Document> shipped_documents() {
  const fs::path content = ENG_CONTENT_DIR;
  std::vector<Document> out;
  for (const auto& e : fs::recursive_directory_iterator(content)) {
    if (!e.is_regular_file()) continue;
    const std::string rel = fs::relative(e.path(), content).generic_string();
    const bool scene = rel.rfind("scenes/", 0) == 0 && e.path().extension() == ".json";
    const bool prefab = rel.size() > 12 && rel.ends_with(".prefab.json");
    if (scene || prefab) out.push_back({rel, slurp(e.path()), prefab});
  }
  std::sort(out.begin(), out.end(), [](const Document& a, const Document& b) { return a.path < b.path; });
  return out;
}

// ---- mutations ----

using Rng = std::mt19937_64;

size_t pick(Rng& rng, size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }

struct Node {
  json* value;
  std::string key;  // the key it sits under in its object ("" in an array or at the root)
};

void collect(json& j, const std::string& key, std::vector<Node>& out) {
  out.push_back({&j, key});
  if (j.is_object())
    for (auto it = j.begin(); it != j.end(); ++it) collect(it.value(), it.key(), out);
  else if (j.is_array())
    for (auto& v : j) collect(v, "", out);
}

std::vector<Node> nodes_where(json& doc, const std::function<bool(const Node&)>& keep) {
  std::vector<Node> all, out;
  collect(doc, "", all);
  for (const Node& n : all)
    if (n.value != &doc && keep(n)) out.push_back(n);
  return out;
}

const json& one_of(Rng& rng, const std::vector<json>& v) { return v[pick(rng, v.size())]; }

// Each returns false when the document offers nothing it could change.
bool wrong_type(json& doc, Rng& rng) {
  auto nodes = nodes_where(doc, [](const Node&) { return true; });
  if (nodes.empty()) return false;
  json& v = *nodes[pick(rng, nodes.size())].value;
  static const std::vector<json> values = {"x", 7, -1, 0.5, true, nullptr, json::array(), json::object(),
                                           json::array({1, 2}), json{{"a", 1}}, json{{"ref", 1}}};
  json r = one_of(rng, values);
  while (r.type() == v.type()) r = one_of(rng, values);
  v = r;
  return true;
}

bool missing_key(json& doc, Rng& rng) {
  std::vector<Node> nodes;
  collect(doc, "", nodes);
  std::vector<std::pair<json*, std::string>> keys;
  for (const Node& n : nodes)
    if (n.value->is_object())
      for (auto it = n.value->begin(); it != n.value->end(); ++it) keys.emplace_back(n.value, it.key());
  if (keys.empty()) return false;
  const auto& [o, key] = keys[pick(rng, keys.size())];
  o->erase(key);
  return true;
}

bool huge_number(json& doc, Rng& rng) {
  auto nodes = nodes_where(doc, [](const Node& n) { return n.value->is_number(); });
  if (nodes.empty()) return false;
  static const std::vector<json> values = {
      json(1e308), json(-1e308), json(1e-320), json(-0.0), json(INT64_MAX), json(INT64_MIN), json(UINT64_MAX),
      json(2147483648LL), json(-2147483649LL), json(1e19), json(4e9)};
  *nodes[pick(rng, nodes.size())].value = one_of(rng, values);
  return true;
}

// A value nested 200 to 100,000 arrays deep, spliced in as text: the parsed form would be too deep
// to write out again.
constexpr const char* kDeepMarker = "\u0001deep\u0001";

bool deep_nesting(json& doc, Rng& rng) {
  auto nodes = nodes_where(doc, [](const Node&) { return true; });
  if (nodes.empty()) return false;
  *nodes[pick(rng, nodes.size())].value = kDeepMarker;
  return true;
}

void expand_deep_marker(std::string& text, Rng& rng) {
  const std::string marker = json(kDeepMarker).dump();
  const size_t at = text.find(marker);
  if (at == std::string::npos) return;
  const size_t depth = std::vector<size_t>{200, 10000, 100000}[pick(rng, 3)];
  text.replace(at, marker.size(), std::string(depth, '[') + "1" + std::string(depth, ']'));
}

bool bad_reference(json& doc, Rng& rng) {
  // Now and then an object made its own parent.
  if (pick(rng, 4) == 0 && doc.contains("objects") && doc["objects"].is_array() && !doc["objects"].empty()) {
    json& o = doc["objects"][pick(rng, doc["objects"].size())];
    if (o.is_object() && o.contains("id")) {
      o["parent"] = o["id"];
      return true;
    }
  }
  auto nodes = nodes_where(doc, [](const Node& n) {
    return n.key == "ref" || n.key == "asset" || n.key == "prefab" || n.key == "parent" || n.key == "id";
  });
  if (nodes.empty()) return false;
  static const std::vector<json> values = {0, -1, 999999, 1, "1", "Missing/Nothing", "../../../etc/passwd", "/",
                                           "", nullptr, json{{"ext", json::array({1})}}, json{{"ext", "x"}},
                                           json{{"ref", json::array()}}};
  *nodes[pick(rng, nodes.size())].value = one_of(rng, values);
  return true;
}

// Text mutations.
void truncate(std::string& text, Rng& rng) { text.resize(pick(rng, text.size())); }

void not_utf8(std::string& text, Rng& rng) {
  static const std::vector<std::string> bytes = {"\xff", "\xc3", "\xed\xa0\x80", "\xc0\xaf", "\xf8\x88\x80\x80\x80",
                                                 std::string("\0", 1), "\x80\x80"};
  // Inside a string literal when there is one, else anywhere.
  std::vector<size_t> quotes;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '"') quotes.push_back(i + 1);
  const size_t at = quotes.empty() ? pick(rng, text.size() + 1) : quotes[pick(rng, quotes.size())];
  text.insert(at, bytes[pick(rng, bytes.size())]);
}

struct Mutation {
  const char* name;
  bool (*on_tree)(json&, Rng&);     // a change of the parsed document, or
  void (*on_text)(std::string&, Rng&);  // a change of its bytes
};

const std::vector<Mutation>& mutations() {
  static const std::vector<Mutation> m = {
      {"wrong type", wrong_type, nullptr},     {"missing key", missing_key, nullptr},
      {"huge number", huge_number, nullptr},   {"deep nesting", deep_nesting, nullptr},
      {"bad reference", bad_reference, nullptr}, {"truncation", nullptr, truncate},
      {"not UTF-8", nullptr, not_utf8},
  };
  return m;
}

bool mutate(const Document& d, const Mutation& m, Rng& rng, std::string& out) {
  if (m.on_text) {
    out = d.text;
    m.on_text(out, rng);
    return true;
  }
  json doc = json::parse(d.text);
  if (!m.on_tree(doc, rng)) return false;
  out = doc.dump();
  expand_deep_marker(out, rng);
  return true;
}

// The name a load error must carry: the file's own name without its kind and extension.
std::string stem(const std::string& path) {
  std::string s = fs::path(path).filename().string();
  return s.substr(0, s.find('.'));
}

}  // namespace

TEST(Fuzz, MutatedScenesAndPrefabsLoadOrFailNamingTheFile) {
  const std::vector<Document> docs = shipped_documents();
  ASSERT_FALSE(docs.empty());
  Watchdog dog;
  Rng rng(kSeed);
  int loaded = 0, refused = 0;
  for (int i = 0; i < kDocumentCases; ++i) {
    const Document& d = docs[static_cast<size_t>(i) % docs.size()];
    const Mutation& m = mutations()[pick(rng, mutations().size())];
    std::string text;
    if (!mutate(d, m, rng, text)) continue;
    dog.begin("#" + std::to_string(i) + " " + m.name + " of " + d.path);
    {
      eng::TestApp t({.types = {register_game_types}, .log_level = eng::LogLevel::warning});
      std::string scene = stem(d.path);
      if (d.prefab) {
        const std::string res = d.path.substr(0, d.path.size() - std::string(".prefab.json").size());
        t.add_resource(res, "prefab", text);
        scene = "PrefabHolder";
        t.add_scene(scene, R"({"format": 1, "objects": [{"id": 1, "prefab": ")" + res + R"("}]})");
      } else {
        t.add_scene(scene, text);
      }
      const eng::LoadReport rep = t.load(scene);
      for (const std::string& line : t.log().texts()) std::fprintf(stderr, "   | %s\n", line.c_str());
      if (!rep.ok) {
        ++refused;
        EXPECT_NE(rep.error.find(stem(d.path)), std::string::npos) << "case " << i << ": " << rep.error;
      } else if (d.prefab && t.world().scene_roots().empty()) {
        // The holder loaded without its instance: the prefab was refused, and a message says which.
        ++refused;
        bool named = false;
        for (const std::string& line : t.log().texts()) named = named || line.find(stem(d.path)) != std::string::npos;
        EXPECT_TRUE(named) << "case " << i << ": no message names " << d.path;
      } else {
        ++loaded;
        t.step(3);
      }
    }
    dog.end();
  }
  // Both outcomes occur, or the mutations are too tame or too wild to test anything.
  EXPECT_GT(loaded, 0);
  EXPECT_GT(refused, 0);
}

namespace {

// Scripts over the real content: the fixtures' scripts, and one line of every verb and timing form.
const std::vector<std::string>& seed_scripts() {
  static const std::vector<std::string> s = [] {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(ENG_FIXTURES_DIR))
      if (e.is_regular_file() && e.path().extension() == ".txt") out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    for (std::string& p : out) p = slurp(p);
    out.push_back(
      "# every form\n0 down 960 540\n2 move 970 550\n4 up\n@0.5 tap 960 540\n+0.2 key space down\n"
      "+0.1 key space up\n+0.1 text \xd8\xa8\xd8\xa7\nscene MainMenu\n+0.3 tap-object ba\n"
      "+0.1 drag-object alef 100 100 0.5\n+1 quit\n");
    return out;
  }();
  return s;
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream ss(text);
  for (std::string l; std::getline(ss, l);) lines.push_back(l);
  return lines;
}

std::string join_lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

std::string mutate_script(const std::string& seed, Rng& rng, std::string& what) {
  std::vector<std::string> lines = split_lines(seed);
  std::string& line = lines[pick(rng, lines.size())];
  static const std::vector<std::string> tokens = {
      "nan", "inf", "-inf", "1e308", "-1e308", "-1", "0", "-0", "+", "@", "+nan", "@inf", "9223372036854775808",
      "", std::string(4096, 'x'), "\xff\xfe", "\xc3", "scene", "tap-object", "quit", "down", "0x10", "1e-320"};
  switch (pick(rng, 5)) {
    case 0: {  // one token replaced
      what = "token";
      std::vector<std::string> words;
      std::stringstream ss(line);
      for (std::string w; ss >> w;) words.push_back(w);
      if (words.empty()) words.push_back("");
      words[pick(rng, words.size())] = tokens[pick(rng, tokens.size())];
      line.clear();
      for (const std::string& w : words) line += (line.empty() ? "" : " ") + w;
      return join_lines(lines);
    }
    case 1: {  // a line repeated many times
      what = "repeated line";
      const std::string copy = line;
      lines.insert(lines.begin() + static_cast<long>(pick(rng, lines.size())), 2000, copy);
      return join_lines(lines);
    }
    case 2: {  // lines out of order
      what = "swapped lines";
      std::swap(lines[pick(rng, lines.size())], lines[pick(rng, lines.size())]);
      return join_lines(lines);
    }
    case 3: {
      what = "truncation";
      std::string t = join_lines(lines);
      truncate(t, rng);
      return t;
    }
    default: {
      what = "not UTF-8";
      std::string t = join_lines(lines);
      not_utf8(t, rng);
      return t;
    }
  }
}

}  // namespace

TEST(Fuzz, MutatedInputScriptsRunOrFailNamingTheFile) {
  const fs::path dir = fs::temp_directory_path() / ("fuzz-scripts-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  Watchdog dog;
  Rng rng(kSeed + 1);
  int ran = 0, refused = 0;
  for (int i = 0; i < kScriptCases; ++i) {
    std::string what;
    const std::string text = mutate_script(seed_scripts()[static_cast<size_t>(i) % seed_scripts().size()], rng, what);
    const fs::path file = dir / ("script" + std::to_string(i) + ".txt");
    std::ofstream(file, std::ios::binary) << text;
    dog.begin("#" + std::to_string(i) + " " + what + " of script " + std::to_string(i % seed_scripts().size()));
    auto capture = std::make_shared<eng::CaptureSink>();
    eng::log().clear_sinks();
    eng::log().add_sink(capture);
    int code;
    {
      eng::AppConfig cfg;
      cfg.headless = true;
      cfg.max_seconds = 5;
      cfg.input_file = file.string();
      cfg.data_dir = (dir / "data").string();
      cfg.store = ":memory:";
      cfg.services = "record";
      cfg.log_level = eng::LogLevel::warning;
      eng::App app(cfg);
      app.add_type_registration(register_game_types);
      code = app.run();
    }
    eng::log().clear_sinks();
    if (code == 0) {
      ++ran;
    } else {
      ++refused;
      EXPECT_EQ(code, 2) << "case " << i;
      bool named = false;
      for (const std::string& l : capture->texts()) named = named || l.find(file.filename().string()) != std::string::npos;
      EXPECT_TRUE(named) << "case " << i << ": no message names " << file;
    }
    dog.end();
  }
  EXPECT_GT(ran, 0);
  EXPECT_GT(refused, 0);
  fs::remove_all(dir);
}

namespace {

// Every prefab a game scene's GameLoader names, in a fixed order (resource paths).
std::vector<std::string> loader_prefabs() {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(fs::path(ENG_CONTENT_DIR) / "scenes")) {
    const json scene = json::parse(slurp(e.path()), nullptr, false);
    if (!scene.is_object() || !scene.contains("objects")) continue;
    for (const json& o : scene["objects"])
      for (const json& c : o.value("components", json::array()))
        if (c.value("type", "") == "GameLoader")
          for (const json& g : c["fields"].value("games", json::array()))
            if (g.is_object() && g.contains("asset")) out.push_back(g["asset"].get<std::string>());
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// The prefab's object entries that carry their own tag and components (not prefab instances).
std::vector<json*> plain_objects(json& doc) {
  std::vector<json*> out;
  if (doc.contains("objects") && doc["objects"].is_array())
    for (json& o : doc["objects"])
      if (o.is_object() && !o.contains("prefab")) out.push_back(&o);
  return out;
}

const std::vector<json>& non_strings() {
  static const std::vector<json> v = {7, nullptr, json::array({"MainCamera"}), json{{"a", 1}}, true, 0.5};
  return v;
}

// What the game loader reads of a prefab before the loader does: an object's "tag", and the
// components' "type" of an object tagged MainCamera.
bool tag_not_a_string(json& doc, Rng& rng) {
  auto objs = plain_objects(doc);
  if (objs.empty()) return false;
  (*objs[pick(rng, objs.size())])["tag"] = one_of(rng, non_strings());
  return true;
}

bool camera_type_not_a_string(json& doc, Rng& rng) {
  auto objs = plain_objects(doc);
  if (objs.empty()) return false;
  json& o = *objs[pick(rng, objs.size())];
  o["tag"] = "MainCamera";
  if (!o.contains("components") || !o["components"].is_array() || o["components"].empty())
    o["components"] = json::array({json{{"id", "fuzz-camera"}, {"type", "Camera"}}});
  o["components"][pick(rng, o["components"].size())]["type"] = one_of(rng, non_strings());
  return true;
}

}  // namespace

// Each game prefab through an island scene's GameLoader, as a game is created: its tag and camera
// entries of the wrong type, then one mutation of the table. The game is still created from a
// wrong-typed tag or type, with a warning naming the file and the field.
TEST(Fuzz, MutatedGamePrefabsLoadThroughTheGameLoader) {
  const std::vector<std::string> prefabs = loader_prefabs();
  ASSERT_GT(prefabs.size(), 10u);
  Watchdog dog;
  Rng rng(kSeed + 2);
  const Mutation fields[] = {{"tag not a string", tag_not_a_string, nullptr},
                             {"camera type not a string", camera_type_not_a_string, nullptr}};
  int created = 0, refused = 0;
  for (const std::string& res : prefabs) {
    const fs::path file = fs::path(ENG_CONTENT_DIR) / (res + ".prefab.json");
    const Document d{res, slurp(file), true};
    ASSERT_FALSE(d.text.empty()) << file;
    for (int k = 0; k < 3; ++k) {
      const Mutation& m = k < 2 ? fields[k] : mutations()[pick(rng, mutations().size())];
      std::string text;
      if (!mutate(d, m, rng, text)) continue;
      dog.begin(std::string(m.name) + " of " + res);
      {
        eng::TestApp t({.types = {register_game_types}, .log_level = eng::LogLevel::warning});
        t.add_resource(res, "prefab", text);
        // The island scene's camera, which a game bringing its own retires, and the loader.
        t.add_scene("Island", R"({"format": 1, "objects": [
          {"id": 1, "name": "Main Camera", "tag": "MainCamera", "components": [{"id": 2, "type": "Camera"}]},
          {"id": 3, "name": "GameLoader", "components": [
            {"id": 4, "type": "GameLoader", "fields": {"games": [{"asset": ")" + res + R"("}]}}]}]})");
        ASSERT_TRUE(t.load("Island").ok) << res;
        const auto* loader = t.world().find_first<GameLoader>();
        ASSERT_NE(loader, nullptr);
        const std::vector<std::string> log = t.log().texts();
        const auto says = [&](const std::string& what) {
          return std::any_of(log.begin(), log.end(), [&](const std::string& l) {
            return l.find(res) != std::string::npos && l.find(what) != std::string::npos;
          });
        };
        if (k < 2) {
          EXPECT_NE(loader->created(), nullptr) << m.name << " of " << res;
          EXPECT_TRUE(says(k == 0 ? "\"tag\"" : "\"type\"")) << m.name << " of " << res << ": no warning names it";
        }
        if (loader->created()) {
          ++created;
          t.step(3);
        } else {
          ++refused;
          EXPECT_TRUE(says("")) << m.name << " of " << res << ": refused without a message naming it";
        }
      }
      dog.end();
    }
  }
  EXPECT_GT(created, 0);
}
