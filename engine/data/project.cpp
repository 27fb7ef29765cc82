#include "engine/data/project.h"

#include "engine/core/log.h"

namespace eng {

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

uint32_t ProjectSettings::layer_mask(const std::vector<std::string>& names) const {
  uint32_t m = 0;
  for (const auto& n : names) {
    const int i = layer_index(n);
    if (i < 0) log().write_once("layer:" + n, LogLevel::warning, "Unknown layer " + n);
    else m |= (1u << i);
  }
  return m;
}

void ProjectSettings::load(const nlohmann::json& doc, const std::string& where) {
  raw = doc;
  if (!doc.is_object()) {
    log_error(where + ": the project file is not a JSON object");
    return;
  }
  if (auto it = doc.find("scenes"); it != doc.end() && it->is_array()) {
    scenes.clear();
    for (const auto& s : *it) {
      if (s.is_string()) scenes.emplace_back(s.get<std::string>(), "scenes/" + s.get<std::string>() + ".json");
      else if (s.is_object() && s.contains("name") && s["name"].is_string())
        scenes.emplace_back(s["name"].get<std::string>(),
                            s.value("file", "scenes/" + s["name"].get<std::string>() + ".json"));
      else log_error(where + ": a scene entry needs a name");
    }
  }
  if (auto it = doc.find("layers"); it != doc.end() && it->is_object()) {
    for (auto l = it->begin(); l != it->end(); ++l) {
      if (!l.value().is_number_integer()) continue;
      const int i = l.value().get<int>();
      if (i >= 0 && i < 32) layers[static_cast<size_t>(i)] = l.key();
      else log_error(where + ": layer " + l.key() + " index out of range");
    }
  }
  if (auto it = doc.find("layer_collisions_off"); it != doc.end() && it->is_array()) {
    for (const auto& p : *it) {
      if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string()) continue;
      set_layers_collide(layer_index(p[0].get<std::string>()), layer_index(p[1].get<std::string>()), false);
    }
  }
  if (auto it = doc.find("sorting_layers"); it != doc.end() && it->is_array()) {
    sorting_layers.clear();
    for (const auto& s : *it)
      if (s.is_string()) sorting_layers.push_back(s.get<std::string>());
    if (sorting_layers.empty() || sorting_layers[0] != "Default") sorting_layers.insert(sorting_layers.begin(), "Default");
  }
  if (auto it = doc.find("tags"); it != doc.end() && it->is_array()) {
    for (const auto& s : *it)
      if (s.is_string()) tags.push_back(s.get<std::string>());
  }
  if (auto it = doc.find("gravity"); it != doc.end() && it->is_array() && it->size() == 2 && (*it)[0].is_number() &&
                                     (*it)[1].is_number())
    gravity = {(*it)[0].get<float>(), (*it)[1].get<float>()};
  if (auto it = doc.find("reference_resolution"); it != doc.end() && it->is_array() && it->size() == 2)
    reference_resolution = {(*it)[0].get<float>(), (*it)[1].get<float>()};
  if (auto it = doc.find("data_dir_name"); it != doc.end()) {
    const std::string name = it->is_string() ? it->get<std::string>() : std::string();
    const bool plain = !name.empty() && name != "." && name != ".." &&
                       name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-") ==
                           std::string::npos;
    if (plain) data_dir_name = name;
    else log_error(where + ": data_dir_name must be one plain directory name; ignored");
  }
  if (auto it = doc.find("default_font"); it != doc.end()) {
    if (it->is_object() && it->contains("name") && (*it)["name"].is_string()) {
      default_font = (*it)["name"].get<std::string>();
      if (auto f = it->find("files"); f != it->end() && f->is_array())
        for (const auto& file : *f)
          if (file.is_string()) font_files.push_back(file.get<std::string>());
    } else {
      log_error(where + ": default_font needs a name; ignored");
    }
  }
}

ProjectSettings& project_settings() {
  static ProjectSettings p;
  return p;
}

}  // namespace eng
