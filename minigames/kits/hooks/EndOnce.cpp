/*
 * Latches the first end request and orders the music stop around the host's end screen.
 */
#include "minigames/kits/hooks/EndOnce.h"

#include "engine/scene/world.h"
#include "framework/screens/MinigameHost.h"

namespace kits {

namespace {

void stop_music() {
  if (ILoopingMusic* m = eng::world().find_first<ILoopingMusic>()) m->StopMusic();
}

}  // namespace

bool EndOnce::End(const Screen& s) {
  if (ended_) return false;
  // Set before the calls below, so an End made from inside them already returns false.
  ended_ = true;
  if (s.music == Music::Stop) stop_music();
  MinigameHost().ShowEndScreen(s.playEndingSfx, s.playSpeedEnding, s.playSadReaction, s.showMonster);
  if (s.music == Music::StopAfter) stop_music();
  return true;
}

}  // namespace kits
