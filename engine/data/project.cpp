/*
 * Turns the parsed project file into the settings the engine runs with, and answers lookups from
 * layer names to indices and masks. The constructor supplies defaults; load() then overwrites them
 * field by field, collecting problems as text instead of stopping at the first. Small checkers do
 * both the testing and the wording of those problems. One ProjectSettings, returned by
 * project_settings(), is shared by its callers, so it has to be loaded before the project's own
 * layer names can be looked up.
 */
#include "engine/data/project.h"

#include <optional>

#include "engine/core/json_util.h"
#include "engine/core/log.h"

namespace eng {

// Slots not named here, such as 3, stay empty strings. All collision bits start set, so layers
// collide until a pair is switched off.
ProjectSettings::ProjectSettings() {
  layers[0] = "Default";
  layers[1] = "TransparentFX";
  layers[2] = "Ignore Raycast";
  layers[4] = "Water";
  layers[5] = "UI";
  collision.fill(0xFFFFFFFFu);
}

void ProjectSettings::set_layers_collide(int a, int b, bool c) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  if (c) {
    collision[static_cast<size_t>(a)] |= (1u << b);
    collision[static_cast<size_t>(b)] |= (1u << a);
  } else {
    collision[static_cast<size_t>(a)] &= ~(1u << b);
    collision[static_cast<size_t>(b)] &= ~(1u << a);
  }
}

// An empty name is never found: it would otherwise match the first unnamed slot. If two slots
// share a name, the lower index wins.
int ProjectSettings::layer_index(const std::string& name) const {
  for (size_t i = 0; i < layers.size(); ++i)
    if (!name.empty() && layers[i] == name) return static_cast<int>(i);
  return -1;
}

int ProjectSettings::sorting_layer_index(const std::string& name) const {
  for (size_t i = 0; i < sorting_layers.size(); ++i)
    if (sorting_layers[i] == name) return static_cast<int>(i);
  return -1;
}

// Sets bit i for a layer at index i: "Default" at 0 and "UI" at 5 give 1 | 32 = 33. An empty list
// gives 0.
uint32_t ProjectSettings::layer_mask(const std::vector<std::string>& names) const {
  uint32_t m = 0;
  for (const auto& n : names) {
    const int i = layer_index(n);
    if (i < 0) log().write_once("layer:" + n, LogLevel::warning, "Unknown layer " + n);
    else m |= (1u << i);
  }
  return m;
}

namespace {

// The problems of one project file, each "field: message".
class Problems {
 public:
  // Keeps a reference, so the vector must outlive this object; load() declares the vector first.
  explicit Problems(std::vector<std::string>& out) : out_(out) {}
  void add(const std::string& field, const std::string& message) {
    out_.push_back(field.empty() ? message : field + ": " + message);
  }
  // "needs <what>, got <kind>".
  void kind(const std::string& field, const std::string& what, const nlohmann::json& got) {
    add(field, "needs " + what + ", got " + got.type_name());
  }
  // A string at `field`, else the problem and false.
  bool string(const std::string& field, const nlohmann::json& v) {
    if (v.is_string()) return true;
    kind(field, "a string", v);
    return false;
  }
  // An array of two at `field`, else "needs <what>, got <n> values" (or the kind) and false.
  bool pair(const std::string& field, const std::string& what, const nlohmann::json& v) {
    if (v.is_array() && v.size() == 2) return true;
    add(field, "needs " + what + ", got " + (v.is_array() ? std::to_string(v.size()) + " values" : v.type_name()));
    return false;
  }

 private:
  std::vector<std::string>& out_;
};

std::string at(const std::string& field, size_t i) { return field + "[" + std::to_string(i) + "]"; }

// An array of strings at `field`: its usable entries, each other one a problem.
std::vector<std::string> strings(Problems& p, const std::string& field, const nlohmann::json& v) {
  std::vector<std::string> out;
  if (!v.is_array()) {
    p.kind(field, "an array of strings", v);
    return out;
  }
  // The index in a message is the place in the file, not in the result: ["a", 3, "b"] gives a and
  // b, and one problem at [1].
  for (size_t i = 0; i < v.size(); ++i)
    if (p.string(at(field, i), v[i])) out.push_back(v[i].get<std::string>());
  return out;
}

// [x, y] of numbers (above 0 when `positive`), else the problem and nothing.
std::optional<Vec2> pair_of_numbers(Problems& p, const std::string& field, const nlohmann::json& v, bool positive) {
  if (!p.pair(field, "two numbers [x, y]", v)) return std::nullopt;
  // Both numbers are examined before giving up, so [0, "x"] with `positive` set yields two
  // problems in one pass.
  bool ok = true;
  for (size_t i = 0; i < 2; ++i) {
    const nlohmann::json& n = v[i];
    const char* what = positive ? "a number above 0" : "a number";
    if (!n.is_number()) p.kind(at(field, i), what, n);
    else if (positive && !(n.get<double>() > 0)) p.add(at(field, i), std::string("needs ") + what + ", got " + n.dump());
    else continue;
    ok = false;
  }
  if (!ok) return std::nullopt;
  return Vec2{v[0].get<float>(), v[1].get<float>()};
}

}  // namespace

std::vector<std::string> ProjectSettings::load(const nlohmann::json& doc) {
  // The whole document is kept, even when it is refused below, so fields that are merely checked
  // here (title, store_file, settings) can still be read from raw.
  raw = doc;
  std::vector<std::string> found;
  Problems p(found);
  if (!doc.is_object()) {
    p.kind("", "a JSON object", doc);
    return found;
  }
  // A missing field gives null and its default stands without a problem. A field present as JSON
  // null is not missing: it goes on to fail its kind check.
  const auto field = [&doc](const char* name) -> const nlohmann::json* {
    const auto it = doc.find(name);
    return it == doc.end() ? nullptr : &*it;
  };
  if (const auto* v = field("title")) p.string("title", *v);
  if (const auto* v = field("scenes")) {
    if (!v->is_array()) {
      p.kind("scenes", "an array", *v);
    } else {
      // An array replaces the list built so far, even when all its entries turn out bad. The entry
      // "Menu" becomes ("Menu", "scenes/Menu.json").
      scenes.clear();
      for (size_t i = 0; i < v->size(); ++i) {
        const nlohmann::json& s = (*v)[i];
        const std::string f = at("scenes", i);
        if (s.is_string()) {
          if (s.get_ref<const std::string&>().empty()) p.add(f, "a scene name cannot be empty");
          else scenes.emplace_back(s.get<std::string>(), "scenes/" + s.get<std::string>() + ".json");
        } else if (!s.is_object()) {
          p.kind(f, "a scene name or {\"name\": ..., \"file\": ...}", s);
        } else if (!s.contains("name")) {
          p.add(f, "a scene entry needs a name");
        } else if (p.string(f + ".name", s["name"])) {
          const std::string name = s["name"].get<std::string>();
          if (name.empty()) p.add(f + ".name", "a scene name cannot be empty");
          else if (!s.contains("file")) scenes.emplace_back(name, "scenes/" + name + ".json");
          else if (p.string(f + ".file", s["file"])) scenes.emplace_back(name, s["file"].get<std::string>());
        }
      }
    }
  }
  if (const auto* v = field("layers")) {
    if (!v->is_object()) {
      p.kind("layers", "an object of layer indices", *v);
    } else {
      for (auto l = v->begin(); l != v->end(); ++l) {
        const nlohmann::json& i = l.value();
        // The range is tested on 64 bits before the value becomes an index. An unsigned number too
        // large for int64_t converts to a negative one and is refused as well.
        if (i.is_number_integer() && i.get<int64_t>() >= 0 && i.get<int64_t>() < 32)
          layers[static_cast<size_t>(i.get<int64_t>())] = l.key();
        else
          p.add("layers." + l.key(), "needs a whole number from 0 to 31, got " + (i.is_number() ? i.dump() : i.type_name()));
      }
    }
  }
  // Must come after "layers", because the names are resolved through layer_index and may be ones
  // that block has just set.
  if (const auto* v = field("layer_collisions_off")) {
    if (!v->is_array()) {
      p.kind("layer_collisions_off", "an array of layer name pairs", *v);
    } else {
      for (size_t k = 0; k < v->size(); ++k) {
        const nlohmann::json& pair = (*v)[k];
        const std::string f = at("layer_collisions_off", k);
        if (!p.pair(f, "a pair of layer names", pair)) continue;
        // Both names are checked before the pair is used, so two unknown names give two problems.
        // A -1 left in either slot keeps the matrix as it was.
        int index[2] = {-1, -1};
        for (size_t j = 0; j < 2; ++j) {
          if (!p.string(at(f, j), pair[j])) continue;
          index[j] = layer_index(pair[j].get<std::string>());
          if (index[j] < 0) p.add(at(f, j), "no layer named " + quote_text(pair[j].get<std::string>()));
        }
        if (index[0] >= 0 && index[1] >= 0) set_layers_collide(index[0], index[1], false);
      }
    }
  }
  if (const auto* v = field("sorting_layers")) {
    sorting_layers = strings(p, "sorting_layers", *v);
    // "Default" has to sit at index 0: ["Back", "Front"] becomes Default, Back, Front, which makes
    // Back 1. A value that is not an array yields an empty list and so ends as Default alone.
    if (sorting_layers.empty() || sorting_layers[0] != "Default") sorting_layers.insert(sorting_layers.begin(), "Default");
  }
  // These go after the tags already present, not in place of them, and duplicates are kept.
  if (const auto* v = field("tags"))
    for (std::string& t : strings(p, "tags", *v)) tags.push_back(std::move(t));
  if (const auto* v = field("gravity"))
    if (const auto g = pair_of_numbers(p, "gravity", *v, false)) gravity = *g;
  if (const auto* v = field("reference_resolution"))
    if (const auto r = pair_of_numbers(p, "reference_resolution", *v, true)) reference_resolution = *r;
  if (const auto* v = field("data_dir_name"); v && p.string("data_dir_name", *v)) {
    const std::string name = v->get<std::string>();
    // "." and ".." consist of permitted characters, so they need their own test. Separators and
    // spaces are outside the set, which holds the name to one path component.
    const bool plain = !name.empty() && name != "." && name != ".." &&
                       name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-") ==
                           std::string::npos;
    if (plain) data_dir_name = name;
    else p.add("data_dir_name", "must be one plain directory name (letters, digits, '.', '_', '-'), got " + quote_text(name));
  }
  if (const auto* v = field("default_font")) {
    if (!v->is_object()) {
      p.kind("default_font", "an object {\"name\": ..., \"files\": [...]}", *v);
    } else if (!v->contains("name")) {
      p.add("default_font", "needs a name");
    } else if (p.string("default_font.name", (*v)["name"])) {
      default_font = (*v)["name"].get<std::string>();
      // The files are looked at once the name has proved to be a string; a bad or missing name
      // leaves both font fields as they were.
      if (const auto f = v->find("files"); f != v->end()) font_files = strings(p, "default_font.files", *f);
    }
  }
  if (const auto* v = field("store_file")) p.string("store_file", *v);
  if (const auto* v = field("settings")) {
    if (!v->is_object()) {
      p.kind("settings", "an object of settings", *v);
    } else {
      // is_primitive() is true for null too, hence the second test.
      for (auto s = v->begin(); s != v->end(); ++s)
        if (!s.value().is_primitive() || s.value().is_null())
          p.kind("settings." + s.key(), "a string, a number or true/false", s.value());
    }
  }
  if (const auto* v = field("contacts_to_disabled_components")) {
    if (v->is_boolean()) contacts_to_disabled_components = v->get<bool>();
    else p.kind("contacts_to_disabled_components", "true or false", *v);
  }
  return found;
}

// Built on the first call and kept until the program ends, so the reference stays valid and later
// callers see changes made through it.
ProjectSettings& project_settings() {
  static ProjectSettings p;
  return p;
}

}  // namespace eng
