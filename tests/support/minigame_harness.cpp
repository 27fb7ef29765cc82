/*
 * Runs one island minigame inside a test app and lets tests observe it. The constructor edits the
 * scene's JSON in memory, opens the trace and loads the scene; a problem on the way is recorded as
 * a test failure and ends the setup early. Hub calls and one-shot sounds are read back from the
 * trace file, which is polled again at each query, while the letters in sight are worked out from
 * the live cameras and UI. The free functions find slot rows and fixture scripts and generate
 * random input.
 */
#include "support/minigame_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "engine/core/trace.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/selectable.h"
#include "engine/time/time.h"
#include "framework/Enums.h"
#include "game/game_registry.h"
#include "support/screen_box.h"

namespace minigame_harness {

namespace fs = std::filesystem;
using support::ScreenBox;

namespace {

// A file that cannot be opened reads as empty text. The JSON readers here parse without
// exceptions, so that ends up as "not an object" in their checks.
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
  // "Island3_Game1" gives '3' - '1' = 2 and, from index 8, "Game1". The range check below turns
  // away other characters, including '0' and '6' to '9'.
  island = scene[6] - '1';
  const auto s = eng::Enum<SceneName>::from_name(scene.substr(8));
  if (island < 0 || island > 4 || !s) return false;
  slot = *s;
  return true;
}

// The letter and form a sprite resource shows: {"ba", "isolated"} for ".../ba_isolated" (empty
// when none).
std::pair<std::string, std::string> letter_of(const eng::Sprite& s) {
  static const char* forms[] = {"isolated", "initial", "medial", "final", "fatha", "damma"};
  const std::string& p = s.path().empty() ? s.name : s.path();
  const std::string base = p.substr(p.find_last_of('/') + 1);
  // Cuts at the last underscore, so a letter's own name may contain one. Both halves must be known
  // names, which keeps other pictures with an underscore from passing as letters.
  const size_t cut = base.rfind('_');
  if (cut == std::string::npos) return {};
  const std::string form = base.substr(cut + 1), letter = base.substr(0, cut);
  if (std::find(std::begin(forms), std::end(forms), form) == std::end(forms)) return {};
  if (!eng::Enum<ActiveLetter>::from_name(letter)) return {};
  return {letter, form};
}

// The height in pixels of the letter's own sprite of a form (0 when there is none).
float form_height(const std::string& letter, const std::string& form) {
  auto s = eng::resources().load<eng::Sprite>("Sprites/Letters/" + letter + "_" + form);
  // A rect holds x, y, width and height in x, y, z and w, so rect.w is the height.
  return s ? s->rect.w : 0;
}

// The letter's part of the picture, [x, y, w, h] image pixels from the top-left: the descriptor's
// "ink", else the whole rectangle.
eng::Vec4 ink_of(const eng::Sprite& s) {
  // Kept for the whole process, one entry per file. A file without "ink" is remembered too, as an
  // empty value, so it is parsed only once.
  static std::map<std::string, std::optional<eng::Vec4>> cache;
  auto [it, fresh] = cache.try_emplace(s.file());
  if (fresh && !s.file().empty()) {
    const auto doc = nlohmann::json::parse(read_file(s.file()), nullptr, false);
    if (doc.is_object() && doc.contains("ink") && doc["ink"].is_array() && doc["ink"].size() == 4) {
      const auto& a = doc["ink"];
      it->second = eng::Vec4{a[0].get<float>(), a[1].get<float>(), a[2].get<float>(), a[3].get<float>()};
    }
  }
  if (it->second) return *it->second;
  return {0, 0, s.rect.z, s.rect.w};
}

}  // namespace

// Lists the slots that have a game of their own, leaving out rows that use the scaffold prefab. An
// unreadable table fails the test and gives an empty list, so a loop over the rows cannot pass
// unnoticed.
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

// Names the script after the prefab's folder and file: "a/Birds/Game" leads to "Birds_Game.txt".
std::string prefab_script_path(const std::string& prefab) {
  const fs::path p(prefab);
  return (fs::path(ENG_SOURCE_DIR) / "tests/fixtures/games" /
          (p.parent_path().filename().string() + "_" + p.filename().string() + ".txt"))
      .string();
}

// The table counts islands from 0 and scene names from 1, so island 2 becomes "Island3_Game1". An
// unknown letter gives an empty name, which the constructor then reports as not being a game
// scene.
std::string island_game1_scene(const std::string& letter) {
  const auto doc = nlohmann::json::parse(read_file(fs::path(ENG_SOURCE_DIR) / "tools/content/data/letters.json"), nullptr, false);
  if (doc.is_object() && doc.contains("letters") && doc["letters"].is_array())
    for (const auto& l : doc["letters"])
      if (l.value("name", "") == letter && l.contains("island") && l["island"].is_number_integer())
        return "Island" + std::to_string(l["island"].get<int>() + 1) + "_Game1";
  return {};
}

static eng::TestAppOptions options(const Options& o) {
  eng::TestAppOptions t;
  t.seed = o.seed;
  t.echo_log = o.echo_log;
  t.screen_w = o.screen_w;
  t.screen_h = o.screen_h;
  t.dt = o.dt;
  t.types.push_back(register_game_types);
  return t;
}

// The app's options come from o_ because `o` has already been moved from.
Minigame::Minigame(Options o) : o_(std::move(o)), t_(options(o_)) {
  if (o_.scene.empty() && !o_.prefab.empty()) o_.scene = island_game1_scene(o_.letter);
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
  // The letter's enum value doubles as its index in the loader's list of games.
  if (!o_.prefab.empty() && !play_prefab(scene, static_cast<size_t>(*letter))) return;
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
  // The edited scene goes in under its own name, so the load below gets this version and the
  // content file stays untouched.
  t_.add_scene(o_.scene, scene.dump());
  trace_path_ = (fs::path(t_.data_dir()) / "harness-trace.jsonl").string();
  // Opened before the load so that calls made while the scene starts are recorded too.
  EXPECT_TRUE(eng::trace().open(trace_path_));
  tail_.reset(trace_path_);
  if (!o_.script.empty()) {
    std::string err;
    // The constructor puts a scene line in front of the script, whereas play() passes its lines on
    // unchanged.
    EXPECT_TRUE(t_.app().set_input_script("scene " + o_.scene + "\n" + o_.script, o_.scene + "_" + o_.letter, err))
        << err;
  }
  EXPECT_TRUE(t_.load(o_.scene).ok) << o_.scene;
  // Taken after the load, so times measured from here leave out whatever the load itself took.
  loaded_frame_ = t_.frame();
  loaded_time_ = eng::Time::now_d();
}

// The trace belongs to the engine and not to this object, so it has to be closed here to end with
// the game it records.
Minigame::~Minigame() { eng::trace().close(); }

bool Minigame::play_prefab(nlohmann::json& scene, size_t letter) {
  const std::string file = (fs::path(t_.app().content_dir()) / (o_.prefab + ".prefab.json")).string();
  if (!fs::is_regular_file(file)) {
    ADD_FAILURE() << "no prefab " << o_.prefab << " (" << file << ")";
    return false;
  }
  for (auto& obj : scene["objects"]) {
    if (!obj.contains("components")) continue;
    for (auto& c : obj["components"])
      if (c.value("type", "") == "GameLoader") {
        // Only the first GameLoader found is changed. at() throws when the list has no entry for
        // this letter, where operator[] would quietly lengthen it.
        c["fields"]["games"].at(letter) = {{"asset", o_.prefab}};
        return true;
      }
  }
  ADD_FAILURE() << "no GameLoader in " << o_.scene;
  return false;
}

std::string winning_script(const std::string& scene, const std::string& letter) {
  return winning_script_at(script_path(scene, letter));
}

std::optional<support::EndScreen> expected_end(const std::string& scene, const std::string& letter) {
  return expected_end_at(script_path(scene, letter));
}

std::string winning_script_at(const std::string& path) {
  std::string s = read_file(path);
  if (s.empty()) ADD_FAILURE() << "no winning script " << path;
  return s;
}

// Reads the expected flags from a comment in the script: "# ShowEndScreen true false false true"
// means playEndingSfx and showMonster. The order is that of the EndScreen fields, and any word
// other than "true" counts as false. The first such line with exactly four flags wins; without one
// the result is empty.
std::optional<support::EndScreen> expected_end_at(const std::string& path) {
  std::istringstream in(read_file(path));
  for (std::string line; std::getline(in, line);) {
    std::istringstream w(line);
    std::string hash, call;
    if (!(w >> hash >> call) || hash != "#" || call != "ShowEndScreen") continue;
    std::vector<bool> flags;
    for (std::string f; w >> f;) flags.push_back(f == "true");
    if (flags.size() == 4) return support::EndScreen{flags[0], flags[1], flags[2], flags[3]};
  }
  return std::nullopt;
}

// Both an outer column and an outer row are needed, so the middle of each edge stays playable. On
// a 1000 by 500 screen the top left corner is x below 160 with y below 150.
bool in_hud_corner(double x, double y, double w, double h) {
  return (x < 0.16 * w || x > 0.84 * w) && (y < 0.3 * h || y > 0.7 * h);
}

// Writes an input script of random taps, holds and swipes. A seed repeats its script with the same
// standard library; the distributions may give other numbers with another one.
std::string random_play(uint64_t seed, const RandomPlay& p) {
  std::mt19937_64 rng(seed);
  const auto uniform = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  const double w = p.w, h = p.h;
  // The HUD's buttons sit in the corners: a gesture starting or ending there would leave the game.
  const auto inCorner = [w, h](double x, double y) { return in_hud_corner(x, y, w, h); };
  const auto pause = [&] { return uniform(0.15, 0.7); };
  std::ostringstream out;
  double gap = p.every > 0 ? 0 : pause();  // from the line before to the next gesture's start
  double at = gap;                         // the next gesture's start
  for (int i = 0; at < p.seconds;) {
    // The order and number of draws are part of what a seed means: one draw more or less changes
    // every later gesture.
    const double x = uniform(0, w), y = uniform(0, h), kind = uniform(0, 1);
    // One number picks the kind. With taps 0.6 and holds 0.1, 0.65 is a hold and 0.7 or more a
    // swipe.
    const bool tap = kind < p.taps, hold = !tap && kind < p.taps + p.holds;
    const double dx = tap || hold ? 0 : uniform(-w / 2, w / 2), dy = tap || hold ? 0 : uniform(-h / 2, h / 2);
    // A rejected gesture is drawn again without touching `gap` or `at`, so it leaves no hole in
    // the timing.
    if (inCorner(x, y) || inCorner(x + dx, y + dy)) continue;
    out << "+" << gap << " ";
    double busy = 0;  // how long the gesture lasts
    if (tap) {
      out << "tap " << static_cast<int>(x) << " " << static_cast<int>(y) << "\n";
    } else if (hold) {
      busy = uniform(1, 4);
      out << "hold " << static_cast<int>(x) << " " << static_cast<int>(y) << " " << busy << "\n";
    } else {
      busy = uniform(0.05, p.longest_swipe);
      out << "swipe " << static_cast<int>(x) << " " << static_cast<int>(y) << " " << static_cast<int>(dx) << " "
          << static_cast<int>(dy) << " " << busy << "\n";
    }
    // Gaps run from start to start, so without a fixed interval the gesture's own length is
    // included: a 0.3 s swipe and a 0.4 s pause put the next start 0.7 s later.
    gap = p.every > 0 ? p.every : busy + pause();
    // Multiplying keeps rounding errors from adding up over many fixed intervals: 0.5 gives starts
    // at 0, 0.5, 1.0 and so on.
    at = p.every > 0 ? ++i * p.every : at + gap;
  }
  return out.str();
}

std::vector<std::string> Minigame::errors() {
  // Collects error-level records with their context, except those whose text is exactly
  // "Checking...".
  std::vector<std::string> out;
  for (const eng::LogRecord& rec : t_.log().records)
    if (rec.level == eng::LogLevel::error && rec.text != "Checking...") out.push_back(rec.text + " @ " + rec.context);
  return out;
}

bool Minigame::play(const std::string& lines) {
  std::string err;
  const bool ok = t_.app().set_input_script(lines, o_.scene + "_" + o_.letter, err);
  EXPECT_TRUE(ok) << err;
  return ok;
}

// Steps until the hub call shows up in the trace. A call made earlier counts as well, in which
// case no frame is run.
bool Minigame::run_until(const std::string& call, double seconds) {
  // Adding 0.5 rounds to the nearest frame, as a quotient like 119.9999 would otherwise lose one.
  const int frames = static_cast<int>(seconds / o_.dt + 0.5);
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
  // The loop checks before each step, so the last frame's calls still need this look.
  return made();
}

// Brings the cached lists up to date with the trace. Each query calls it first, which is why it is
// const although the lists change.
void Minigame::sync() const {
  const auto take = [this](const nlohmann::json& j) {
    const std::string kind = j.value("kind", "");
    if (kind == "hub") {
      // The whole event is kept as the call's arguments, so tests can look up any field by name.
      hub_.push_back({j.value("call", ""), j.value("f", int64_t{0}), j.value("t", 0.0), j});
    } else if (kind == "audio" && j.value("op", "") == "one_shot") {
      shots_.emplace_back(j.value("f", int64_t{0}), j.value("clip", ""));
    }
  };
  // The second callback empties both lists together, so they cover the same stretch of the trace.
  tail_.poll(take, [this] {
    hub_.clear();
    shots_.clear();
  });
}

// An empty name selects every call. The result is a copy, so a later sync() does not disturb it.
std::vector<HubCall> Minigame::calls(const std::string& call) const {
  sync();
  std::vector<HubCall> out;
  for (const HubCall& c : hub_)
    if (call.empty() || c.call == call) out.push_back(c);
  return out;
}

// Works in three passes: gather the letters and whatever may cover them in draw order, add letters
// and buttons from the UI, then drop letters hidden by scenery and measure how much of each other
// one is covered.
std::vector<LetterSight> Minigame::letters_in_sight() {
  const float sw = static_cast<float>(o_.screen_w), sh = static_cast<float>(o_.screen_h);
  struct Cover {
    ScreenBox box;
    const eng::Object* o;
    size_t after;  // its place in the draw order; SIZE_MAX: over everything
  };
  std::vector<LetterSight> out;
  std::vector<size_t> out_at;  // each letter's place in the draw order (SIZE_MAX - 1: a UI image)
  size_t drawn = 0;
  std::vector<Cover> covers;
  // A picture scaled to (nearly) nothing is not in sight.
  const auto on_screen = [&](const ScreenBox& b) {
    return b.x1 > 0 && b.x0 < sw && b.y1 > 0 && b.y0 < sh && b.x1 - b.x0 >= 2 && b.y1 - b.y0 >= 2;
  };
  for (const eng::Camera* cam : eng::Camera::all_in_draw_order()) {
    for (const eng::DrawEntry& e : eng::build_draw_list(*cam)) {
      const auto* sr = dynamic_cast<const eng::SpriteRenderer*>(e.renderer);
      // Sprites under half opacity are neither letters nor covers.
      if (!sr || !sr->sprite || sr->color.a < 0.5f) continue;
      const eng::Object& o = *sr->object();
      const auto [letter, form] = letter_of(*sr->sprite);
      // A letter is measured by its ink, so empty margins in its picture do not count; other
      // sprites use their full box.
      const ScreenBox box = support::sprite_box(*sr, *cam, letter.empty() ? std::nullopt : std::optional(ink_of(*sr->sprite)));
      if (!on_screen(box)) continue;
      if (!letter.empty() && eng::visible_at(*sr, sr->transform().transform_point({0, 0, 0}))) {
        out.push_back({&o, o.path(), letter, form, box.x0, box.y0, box.x1, box.y1});
        // Stored before `drawn` goes up, so a letter shares its place with its own cover entry.
        // Only accepted sprites are counted, which keeps the places comparable.
        out_at.push_back(drawn);
      }
      covers.push_back({box, &o, drawn++});
    }
  }
  // Letters on UI images, and the HUD's buttons over everything.
  for (eng::Image* img : world().find_all_cached<eng::Image>()) {
    if (!img->enabled() || !img->sprite || img->color.a < 0.5f) continue;
    const auto [letter, form] = letter_of(*img->sprite);
    const bool button = img->object()->get_component<eng::Button>() != nullptr;
    // UI pictures that are neither letters nor buttons are ignored, also as covers.
    if (letter.empty() && !button) continue;
    eng::Vec2 c[4];
    if (!eng::screen_corners(*img->object(), c)) continue;
    const ScreenBox box = ScreenBox::around(c);
    if (!on_screen(box)) continue;
    if (button) covers.push_back({box, img->object(), SIZE_MAX});
    if (!letter.empty()) {
      out.push_back({img->object(), img->object()->path(), letter, form, box.x0, box.y0, box.x1, box.y1});
      // One below SIZE_MAX puts a UI letter above every sprite but still under the buttons.
      out_at.push_back(SIZE_MAX - 1);
    }
  }
  // The covered share, on a grid of points inside the box. A letter under a picture that covers
  // the whole screen lies under the scenery (a game's stand-in kept out of view) and is left out.
  const auto drawn_over = [&](const Cover& c, size_t k) {
    // A letter is not covered by its own picture or by its children, which move along with it.
    return (c.after == SIZE_MAX || c.after > out_at[k]) && c.o != out[k].object &&
           !c.o->transform().is_child_of(&out[k].object->transform());
  };
  const auto under_scenery = [&](size_t k) {
    for (const Cover& c : covers)
      if (drawn_over(c, k) && c.box.x0 <= 0 && c.box.y0 <= 0 && c.box.x1 >= sw && c.box.y1 >= sh) return true;
    return false;
  };
  constexpr int kGrid = 12;
  std::vector<LetterSight> shown;
  for (size_t k = 0; k < out.size(); ++k) {
    if (under_scenery(k)) continue;
    LetterSight& l = out[k];
    const float own = form_height(l.letter, l.form);
    // Converts the height on screen to what the isolated form would have at the same scale, so
    // that forms can be compared. A form 50 pixels high on screen, from a sprite 100 high whose
    // isolated form is 200, counts as 100.
    l.size = own > 0 ? l.height() * form_height(l.letter, "isolated") / own : l.height();
    std::map<const eng::Object*, int> by;
    int hit = 0;
    for (int i = 0; i < kGrid; ++i)
      for (int j = 0; j < kGrid; ++j) {
        // Samples the middle of each of the 144 cells, so no point lies on the box's edge.
        const float x = l.x0 + (l.x1 - l.x0) * (i + 0.5f) / kGrid, y = l.y0 + (l.y1 - l.y0) * (j + 0.5f) / kGrid;
        bool any = false;
        // Does not stop at the first cover: each one is credited in `by`, while the point itself
        // counts once in `hit`.
        for (const Cover& c : covers) {
          if (!drawn_over(c, k) || !c.box.contains(x, y)) continue;
          any = true;
          ++by[c.o];
        }
        hit += any;
      }
    // With 36 of the 144 points under something, the share is 0.25.
    l.covered = static_cast<float>(hit) / (kGrid * kGrid);
    // Names the object that covers the most points. On a tie the first in the map stays, and that
    // order follows addresses, so tests should not rely on it.
    int most = 0;
    for (const auto& [o, n] : by)
      if (n > most) most = n, l.cover = o->path();
    shown.push_back(l);
  }
  return shown;
}

// Clips from `from_frame` on, that frame included, in trace order and with repeats kept.
std::vector<std::string> Minigame::one_shots(int64_t from_frame) const {
  sync();
  std::vector<std::string> out;
  for (const auto& [f, clip] : shots_)
    if (f >= from_frame) out.push_back(clip);
  return out;
}

}  // namespace minigame_harness
