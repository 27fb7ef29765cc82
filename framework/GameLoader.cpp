#include "framework/GameLoader.h"

#include "engine/data/field_binder.h"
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
  created_ = eng::Handle<eng::Object>(eng::world().instantiate(*tmpl));
}

void GameLoader::UpdateLetterListTextBox() {
  notes.clear();
  for (ActiveLetter a : eng::Enum<ActiveLetter>::values())
    notes += eng::Enum<ActiveLetter>::name(a) + " " + std::to_string(static_cast<int>(a)) + "\n";
}
