// The map's sky: a two-colour gradient material ("_color1" top, "_color2" bottom) that takes the
// colours of the island the camera shows, at once or by a blend.
// - At once: both colours are set; a running blend is left alone.
// - Gradual: canBlend and skyIndex are set and a timer clears canBlend 2 x blendDuration later;
//   every start has its own timer, so a later start does not extend the first one.
// - Every frame while canBlend: each colour moves toward its target by min(1, dt x blendDuration)
//   of the remaining difference.
// - An island whose id has no entry in SkyGradients is logged once and leaves the sky as it is.
// Our choice: the material written is the own copy of the renderer on this object when there is
// one (so the sky's colours never leak into other users of the material), else `skyMat`.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace eng {
class Material;
}
class SkyGradient;
class LetterIsland;

class SkyGradientController : public eng::Component {
  ENG_COMPONENT(SkyGradientController, eng::Component)
 public:
  float blendDuration = 0.0f;  // no default of its own: the scene sets it
  std::vector<eng::Handle<SkyGradient>> SkyGradients;
  std::shared_ptr<eng::Material> skyMat;
  int skyIndex = -1;
  bool canBlend = false;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void update() override;

  void BlendSkyGradient(LetterIsland* letterIsland, bool animated);
  void LoadSavedSky(LetterIsland* letterIsland) { BlendSkyGradient(letterIsland, false); }

 private:
  SkyGradient* GradientOf(LetterIsland* letterIsland);
  eng::Routine StopBlendAfter(float seconds);
};
