#include "minigames/kits/hooks/EndOnce.h"

#include "engine/scene/world.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/audio/MusicLoopManager.h"

namespace kits {

namespace {

void stop_music() {
  if (MusicLoopManager* m = eng::world().find_first<MusicLoopManager>()) m->StopMusic();
}

}  // namespace

bool EndOnce::End(bool playEndingSfx, bool playSpeedEnding, bool playSadReaction, bool showMonster, Music music) {
  if (ended_) return false;
  ended_ = true;
  if (music == Music::Stop) stop_music();
  MinigameHost().ShowEndScreen(playEndingSfx, playSpeedEnding, playSadReaction, showMonster);
  if (music == Music::StopAfter) stop_music();
  return true;
}

}  // namespace kits
