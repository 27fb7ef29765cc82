// The clouds and fog drawn over the map, hidden when an island's letter view opens.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace eng {
class Object;
}

class MainMenuSkyElements : public eng::Component {
  ENG_COMPONENT(MainMenuSkyElements, eng::Component)
 public:
  std::vector<eng::Handle<eng::Object>> clouds;
  std::vector<eng::Handle<eng::Object>> fog;

  void describe(eng::FieldBinder& b) override;
  void SetCloudsState(bool state);
  void SetFogState(bool state);
  static void reflect(eng::ClassBuilder<MainMenuSkyElements>& b) {
    b.method("SetCloudsState", &MainMenuSkyElements::SetCloudsState).method("SetFogState", &MainMenuSkyElements::SetFogState);
  }
};
