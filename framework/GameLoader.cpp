#include "framework/GameLoader.h"

#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/Enums.h"
#include "framework/screens/MinigameHost.h"

void GameLoader::describe(eng::FieldBinder& b) {
  b.field("games", games);
  b.field("notes", notes);
}

void GameLoader::on_create() {
  const int l = static_cast<int>(MinigameHost().GetActiveLetter());
  if (l < 0 || l >= static_cast<int>(games.size())) return;
  const auto& tmpl = games[static_cast<size_t>(l)];
  if (!tmpl) return;
  // Before the game's components are created, so those that take the main camera then get its.
  if (BringsMainCamera(*tmpl)) RetireSceneCameras();
  created_ = eng::Handle<eng::Object>(eng::world().instantiate(*tmpl));
}

namespace {

// A string member equal to `want`. Any other type is read as the loader reads it: not that value
// (the loader keeps the default and reports it naming the file when the game is created).
bool string_is(const nlohmann::json& o, const char* key, const char* want) {
  const auto it = o.find(key);
  return it != o.end() && it->is_string() && it->get_ref<const std::string&>() == want;
}

}  // namespace

bool GameLoader::BringsMainCamera(const eng::Prefab& game) {
  const auto objects = game.doc().find("objects");
  if (objects == game.doc().end() || !objects->is_array()) return false;
  for (const auto& o : *objects) {
    // A prefab instance's own tag is not read by the loader either.
    if (!o.is_object() || o.contains("prefab") || !string_is(o, "tag", "MainCamera")) continue;
    const auto comps = o.find("components");
    if (comps == o.end() || !comps->is_array()) continue;
    for (const auto& c : *comps)
      if (c.is_object() && string_is(c, "type", "Camera")) return true;
  }
  return false;
}

void GameLoader::RetireSceneCameras() {
  for (eng::Object* o : eng::world().find_all_by_tag("MainCamera"))
    if (o->get_component<eng::Camera>()) o->set_active(false);
}

void GameLoader::UpdateLetterListTextBox() {
  notes.clear();
  for (ActiveLetter a : eng::Enum<ActiveLetter>::values())
    notes += eng::Enum<ActiveLetter>::name(a) + " " + std::to_string(static_cast<int>(a)) + "\n";
}
