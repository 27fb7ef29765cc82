#include "support/minigame_harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/trace.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/Enums.h"
#include "game/game_registry.h"

namespace minigame_harness {

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& p) {
  std::ifstream in(p);
  if (!in) return {};
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// "IslandN_GameM": island index N - 1 and the screen GameM.
bool parse_scene(const std::string& scene, int& island, SceneName& slot) {
  if (scene.size() != 13 || scene.rfind("Island", 0) != 0 || scene.substr(7, 5) != "_Game") return false;
  island = scene[6] - '1';
  const auto s = eng::Enum<SceneName>::from_name(scene.substr(8));
  if (island < 0 || island > 4 || !s) return false;
  slot = *s;
  return true;
}

}  // namespace

std::vector<SlotRow> game_rows() {
  std::vector<SlotRow> out;
  const std::string text = read_file(fs::path(ENG_SOURCE_DIR) / "tools/content/data/slots.json");
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object() || !doc.contains("slots")) {
    ADD_FAILURE() << "tools/content/data/slots.json: no slot table";
    return out;
  }
  for (const auto& r : doc["slots"])
    if (r.value("prefab", "") != kScaffoldPrefab)
      out.push_back({r.value("scene", ""), r.value("letter", ""), r.value("slot", ""), r.value("game", ""),
                     r.value("prefab", "")});
  return out;
}

std::string row_name(const SlotRow& r) { return r.scene + "_" + r.letter; }

std::string script_path(const std::string& scene, const std::string& letter) {
  return (fs::path(ENG_SOURCE_DIR) / "tests/fixtures/games" / (scene + "_" + letter + ".txt")).string();
}

static eng::TestAppOptions options(const Options& o) {
  eng::TestAppOptions t;
  t.seed = o.seed;
  t.echo_log = o.echo_log;
  t.types.push_back(register_game_types);
  return t;
}

Minigame::Minigame(Options o) : o_(std::move(o)), t_(options(o_)) {
  int island = 0;
  SceneName slot = SceneName::Game1;
  if (!parse_scene(o_.scene, island, slot)) {
    ADD_FAILURE() << "not an island game scene: " << o_.scene;
    return;
  }
  const auto letter = eng::Enum<ActiveLetter>::from_name(o_.letter);
  if (!letter) {
    ADD_FAILURE() << "not a letter: " << o_.letter;
    return;
  }
  // The island scene with the kit samples' host as its first object: the host stores the island,
  // marks the visit, places the hub's root and makes the screen count as the slot before the
  // game's objects are created. tools/row_view.py plays a row from the same scene, built the same
  // way, so both play it alike.
  nlohmann::json scene = nlohmann::json::parse(
      read_file(fs::path(t_.app().content_dir()) / "scenes" / (o_.scene + ".json")), nullptr, false);
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
    ADD_FAILURE() << "no scene " << o_.scene << " in " << t_.app().content_dir();
    return;
  }
  scene["objects"].insert(scene["objects"].begin(),
                          nlohmann::json{{"id", "RowHost"},
                                         {"name", "RowHost"},
                                         {"components",
                                          {{{"id", "RowHost#KitSampleHost"},
                                            {"type", "KitSampleHost"},
                                            {"fields",
                                             {{"slot", eng::Enum<SceneName>::name(slot)},
                                              {"letter", o_.letter},
                                              {"firstVisit", o_.first_visit},
                                              {"island", island},
                                              {"repeatVisit", !o_.first_visit}}}}}}});
  t_.add_scene(o_.scene, scene.dump());
  trace_path_ = (fs::path(t_.data_dir()) / "harness-trace.jsonl").string();
  EXPECT_TRUE(eng::trace().open(trace_path_));
  tail_.reset(trace_path_);
  if (!o_.script.empty()) {
    std::string err;
    EXPECT_TRUE(t_.app().set_input_script("scene " + o_.scene + "\n" + o_.script, o_.scene + "_" + o_.letter, err))
        << err;
  }
  EXPECT_TRUE(t_.load(o_.scene).ok) << o_.scene;
  loaded_frame_ = t_.frame();
  loaded_time_ = eng::Time::now_d();
}

Minigame::~Minigame() { eng::trace().close(); }

std::string winning_script(const std::string& scene, const std::string& letter) {
  const std::string p = script_path(scene, letter);
  std::string s = read_file(p);
  if (s.empty()) ADD_FAILURE() << "no winning script " << p;
  return s;
}

std::optional<std::vector<bool>> expected_end(const std::string& scene, const std::string& letter) {
  std::istringstream in(read_file(script_path(scene, letter)));
  for (std::string line; std::getline(in, line);) {
    std::istringstream w(line);
    std::string hash, call;
    if (!(w >> hash >> call) || hash != "#" || call != "ShowEndScreen") continue;
    std::vector<bool> flags;
    for (std::string f; w >> f;) flags.push_back(f == "true");
    if (flags.size() == 4) return flags;
  }
  return std::nullopt;
}

bool Minigame::play(const std::string& lines) {
  std::string err;
  const bool ok = t_.app().set_input_script(lines, o_.scene + "_" + o_.letter, err);
  EXPECT_TRUE(ok) << err;
  return ok;
}

bool Minigame::run_until(const std::string& call, double seconds) {
  const int frames = static_cast<int>(seconds * 60 + 0.5);
  const auto made = [&] {
    sync();
    for (const HubCall& c : hub_)
      if (c.call == call) return true;
    return false;
  };
  for (int i = 0; i < frames; ++i) {
    if (made()) return true;
    t_.step(1);
  }
  return made();
}

void Minigame::sync() const {
  const auto take = [this](const nlohmann::json& j) {
    const std::string kind = j.value("kind", "");
    if (kind == "hub") {
      hub_.push_back({j.value("call", ""), j.value("f", int64_t{0}), j.value("t", 0.0), j});
    } else if (kind == "audio" && j.value("op", "") == "one_shot") {
      shots_.emplace_back(j.value("f", int64_t{0}), j.value("clip", ""));
    }
  };
  tail_.poll(take, [this] {
    hub_.clear();
    shots_.clear();
  });
}

std::vector<HubCall> Minigame::calls(const std::string& call) const {
  sync();
  std::vector<HubCall> out;
  for (const HubCall& c : hub_)
    if (call.empty() || c.call == call) out.push_back(c);
  return out;
}

std::vector<std::string> Minigame::one_shots(int64_t from_frame) const {
  sync();
  std::vector<std::string> out;
  for (const auto& [f, clip] : shots_)
    if (f >= from_frame) out.push_back(clip);
  return out;
}

}  // namespace minigame_harness
