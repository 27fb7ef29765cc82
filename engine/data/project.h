// Project settings from content/project.json: build list, layers and their collision matrix,
// sorting layers, tags, gravity, default canvas reference resolution, the name of the user's data
// directory, the default font and the defaults of the run settings. The store module reads its own
// settings ("store_file", services_module.h) from the same file.
// - "data_dir_name": one path component (letters, digits, '.', '_', '-'; not "." or ".."), the
//   directory under the user's data home.
// - "default_font": {"name": ..., "files": [...]}: the font texts use when they name none, and the
//   files searched for it in order (a relative file is taken from the content directory).
// - Every field the engine reads is checked for its kind and its range, "title", "store_file",
//   "settings" (an object of strings, numbers and booleans) and "contacts_to_disabled_components"
//   included; each problem names its field ("scenes[3].file: needs a string, got number"), and a
//   field in fault keeps its default (an array keeps its usable entries). Keys the engine does not
//   read are left alone (our choice: a project may carry notes). The app refuses a project file
//   with any problem (app.h): it ships with the game, so a fault there is the
//   build's, and a run on half of it would hide it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace eng {

struct ProjectSettings {
  std::vector<std::pair<std::string, std::string>> scenes;  // (name, file)
  std::array<std::string, 32> layers{};
  std::array<uint32_t, 32> collision{};  // bit j of row i: layers i and j collide
  std::vector<std::string> sorting_layers{"Default"};
  std::vector<std::string> tags{"Untagged", "MainCamera", "Player"};
  Vec2 gravity{0.0f, -9.81f};
  Vec2 reference_resolution{1920.0f, 1080.0f};
  std::string data_dir_name;            // empty: none named
  std::string default_font;             // empty: none named
  std::vector<std::string> font_files;  // searched in order
  bool contacts_to_disabled_components = true;  // the physics' contact rule (physics.h)
  nlohmann::json raw;

  ProjectSettings();
  // Fills from a parsed project file and returns its problems, "field: message" each (none logged).
  std::vector<std::string> load(const nlohmann::json& doc);
  // -1 when unknown.
  int layer_index(const std::string& name) const;
  int sorting_layer_index(const std::string& name) const;
  // Bit mask of the named layers (unknown names are logged once and skipped).
  uint32_t layer_mask(const std::vector<std::string>& names) const;
  bool layers_collide(int a, int b) const { return (collision[static_cast<size_t>(a)] >> b) & 1u; }
  void set_layers_collide(int a, int b, bool c);
};

ProjectSettings& project_settings();

}  // namespace eng
