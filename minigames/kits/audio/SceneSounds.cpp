/*
 * Binds the shared clips and sources to scene data and ties the music's stop to the end of the
 * game.
 */
#include "minigames/kits/audio/SceneSounds.h"

#include "minigames/kits/hooks/GameStopped.h"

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

void SceneSounds::StopWithTheGame() {
  // The lambda holds a bare this, so the owner passed first must be this same player.
  GameStopped::Join(*this, [this](int v) { HandleOnStopGameChanged(v); });
}

}  // namespace kits
