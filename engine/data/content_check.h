// Checking a content directory without running it (the harness's --check-content).
//
// Builds every scene of the build list and every prefab under the directory (without attaching
// them: no component runs), loads every other descriptor of a registered resource kind (animators,
// skeletons, clips, audio, sprites, ...), and returns each problem once, in that order (scenes in
// build order, descriptors by path), as "file: object path: Component.field: message". Besides
// what loading finds, each built component is put to the content checks its class registered
// (registry.h), such as a collider too small for the physics to keep.
// Our choice: file names are given relative to the content directory; a subdirectory holding its
// own project.json is another content root and is not checked with this one; a descriptor's
// problems are the warnings and errors its loading logs.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace eng {

struct ContentCheck {
  std::vector<std::string> problems;
  // What was checked: the scenes of the build list, the prefabs, the other descriptors.
  size_t scenes = 0, prefabs = 0, descriptors = 0;
};

// `scenes`: (name, file relative to the content directory). Needs the registry, the resource
// kinds and the project settings in place.
ContentCheck check_content(const std::string& content_dir, const std::vector<std::pair<std::string, std::string>>& scenes);

}  // namespace eng
