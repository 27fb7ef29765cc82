#include "framework/GameLoader.h"

#include "engine/data/field_binder.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/Enums.h"
#include "framework/GlobalManager.h"
#include "framework/RuntimePrefsController.h"

void GameLoader::describe(eng::FieldBinder& b) {
  b.field("games", games);
  b.field("notes", notes);
}

void GameLoader::on_create() {
  RuntimePrefsController* prefs = GlobalManager::Prefs();
  const int l = prefs ? static_cast<int>(prefs->activeLetter) : 0;
  if (l < 0 || l >= static_cast<int>(games.size())) return;
  const auto& tmpl = games[static_cast<size_t>(l)];
  if (!tmpl) return;
  eng::Object* game = eng::world().instantiate(*tmpl);
  created_ = eng::Handle<eng::Object>(game);
  if (game) HandOverCamera(*game);
}

namespace {
bool IsMainCamera(const eng::Object& o) { return o.tag() == "MainCamera" && o.get_component<eng::Camera>(); }

bool HasMainCamera(eng::Object& o) {
  if (IsMainCamera(o)) return true;
  for (eng::Transform* c : o.transform().children())
    if (HasMainCamera(*c->object())) return true;
  return false;
}

bool Within(const eng::Object& o, const eng::Object& root) {
  for (const eng::Transform* t = &o.transform(); t; t = t->parent())
    if (t == &root.transform()) return true;
  return false;
}
}  // namespace

void GameLoader::HandOverCamera(eng::Object& game) {
  if (!HasMainCamera(game)) return;
  for (eng::Object* o : eng::world().find_all_by_tag("MainCamera"))
    if (!Within(*o, game) && o->get_component<eng::Camera>()) o->set_active(false);
}

void GameLoader::UpdateLetterListTextBox() {
  notes.clear();
  for (ActiveLetter a : eng::Enum<ActiveLetter>::values())
    notes += eng::Enum<ActiveLetter>::name(a) + " " + std::to_string(static_cast<int>(a)) + "\n";
}
