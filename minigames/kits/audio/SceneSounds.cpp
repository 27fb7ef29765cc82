#include "minigames/kits/audio/SceneSounds.h"

namespace kits {

void SceneSounds::describe(eng::FieldBinder& b) {
  b.field("ASBackeGroundMusic", ASBackeGroundMusic);
  b.field("AS", AS);
  b.field("CrrectSFX", CrrectSFX);
  b.field("InCrrectSFX", InCrrectSFX);
  b.field("letterSound", letterSound);
  b.field("EndGameSound", EndGameSound);
  b.field("ParticleGameSound", ParticleGameSound);
}

}  // namespace kits
