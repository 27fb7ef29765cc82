// The letter a lesson screen shows and the per-letter resource it loads.
//
// Our choice: the letter is the hub's active letter; without the hub (a screen opened on its own with
// --scene) it is the setting "letter" (--set letter=raa), else ba. A call into the hub that has no
// hub is skipped with one log line per call and screen.
#pragma once

#include <string>

#include "engine/app/app.h"
#include "engine/core/enum.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/Enums.h"
#include "framework/GlobalManager.h"
#include "framework/RuntimePrefsController.h"
#include "framework/utils/ExtensionMethods.h"

namespace lessons {

inline ActiveLetter LessonLetter() {
  if (RuntimePrefsController* p = GlobalManager::Prefs()) return p->activeLetter;
  if (eng::App* a = eng::App::current()) {
    const std::string s = a->setting("letter");
    if (auto l = eng::Enum<ActiveLetter>::from_name(s)) return *l;
    if (!s.empty()) eng::log_warning_once("lesson-letter:" + s, "Setting letter=" + s + " is no letter; ba is shown");
  }
  return ActiveLetter::ba;
}

// "Ba" for ba: the folder of a letter's content.
inline std::string LetterFolder(ActiveLetter l) {
  return Vennrit::Utils::ExtensionMethods::FirstCharToUpper(eng::Enum<ActiveLetter>::name(l));
}

// The hub, or null after logging (once per screen and call) that `call` is skipped.
inline GlobalManager* Hub(const eng::Object& screen, const char* call) {
  GlobalManager* g = GlobalManager::Instance();
  if (!g)
    eng::log().write_once(std::string("nohub:") + call + ":" + screen.path(), eng::LogLevel::info,
                          std::string("No hub: ") + call + " skipped", screen.path());
  return g;
}

// The per-letter resource at `path` created under `parent` (keeping its local values) and placed at
// the world origin; null (its path logged once by the loader) when it is missing.
inline eng::Object* LoadLetterResource(eng::Transform& parent, const std::string& path) {
  auto prefab = eng::resources().load<eng::Prefab>(path);
  if (!prefab) return nullptr;
  eng::Object* o = eng::world().instantiate(*prefab, eng::InstantiateOptions::under(&parent, false));
  if (o) o->transform().set_position({0, 0, 0});
  return o;
}

}  // namespace lessons
