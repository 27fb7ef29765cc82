// The letter a lesson screen shows and the per-letter resource it loads. The letter is the session's
// (MinigameHost().GetActiveLetter(): without the hub, a screen opened on its own with --scene, the
// setting "letter", --set letter=raa, else alf).
#pragma once

#include <string>

#include "engine/core/enum.h"
#include "engine/core/resources.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/Enums.h"
#include "framework/screens/MinigameHost.h"
#include "framework/utils/ExtensionMethods.h"

namespace lessons {

inline ActiveLetter LessonLetter() { return MinigameHost().GetActiveLetter(); }

// "Ba" for ba: the folder of a letter's content.
inline std::string LetterFolder(ActiveLetter l) {
  return Vennrit::Utils::ExtensionMethods::FirstCharToUpper(eng::Enum<ActiveLetter>::name(l));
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
