/*
 * Opens a collect-twelve game on one of two paths, straight to the start signal or through a
 * spoken instruction.
 */
#include "minigames/kits/audio/CollectOpening.h"

#include "engine/audio/audio.h"
#include "engine/render/camera.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/audio/EventStartGame.h"

namespace kits {
void OpenCollectTwelve(ActiveLetter letter, eng::AudioSource* voice, std::function<void()> callBack) {
  IMinigameHost& g = MinigameHost();
  g.EnableChest(eng::Camera::main(), 100, 10);
  if (!g.IsFirstRun(letter)) {
    // callBack is dropped unrun on this path, so work needed on repeat visits must hang on
    // OnStartPlay.
    if (EventStartGame* s = EventStartGame::Ins.get()) s->StartPlay();
    return;
  }
  float talk = 0;
  if (voice) {
    voice->play();
    if (voice->clip()) talk = voice->clip()->length();
  }
  g.PlayMonsterInstruction(1, talk, 1, std::move(callBack));
}
}  // namespace kits
