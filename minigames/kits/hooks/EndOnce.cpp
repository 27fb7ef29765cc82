#include "minigames/kits/hooks/EndOnce.h"

#include "engine/scene/world.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/audio/MusicLoopManager.h"

namespace kits {

bool EndOnce::End(bool playEndingSfx, bool playSpeedEnding, bool playSadReaction, bool showMonster, Music music) {
  if (ended_) return false;
  ended_ = true;
  if (music == Music::Stop)
    if (MusicLoopManager* m = eng::world().find_first<MusicLoopManager>()) m->StopMusic();
  MinigameHost().ShowEndScreen(playEndingSfx, playSpeedEnding, playSadReaction, showMonster);
  return true;
}

}  // namespace kits
