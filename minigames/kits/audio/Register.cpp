/*
 * Enters the audio kit's six component classes in the caller's registry; Sound is absent because
 * it is a plain struct, described through GameAudioManager's sounds.
 */
#include "minigames/kits/audio/Register.h"

#include "engine/scene/registry.h"
#include "minigames/kits/audio/EventStartGame.h"
#include "minigames/kits/audio/GameAudioManager.h"
#include "minigames/kits/audio/MusicLoopManager.h"
#include "minigames/kits/audio/SoundManager.h"

void register_audio_kit(eng::Registry& r) {
  r.add<SoundManager>();
  r.add<SoundManagerFaaGame1>();
  r.add<MusicLoopManager>();
  r.add<DelayMusic>();
  r.add<GameAudioManager>();
  r.add<EventStartGame>();
}
