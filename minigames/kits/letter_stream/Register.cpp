/*
 * Adds the letter-stream kit's classes to the registry the caller passes in: the game manager, the
 * letter streamer, the start button and the four actors (crocodile, fish, goose, monster). The
 * calls are independent and keep no state here.
 */
#include "minigames/kits/letter_stream/Register.h"

#include "engine/scene/registry.h"
#include "minigames/kits/letter_stream/Shared_CrocodileController.h"
#include "minigames/kits/letter_stream/Shared_FishController.h"
#include "minigames/kits/letter_stream/Shared_GooseController.h"
#include "minigames/kits/letter_stream/Shared_LetterSequenceGameManager.h"
#include "minigames/kits/letter_stream/Shared_LetterStreamer.h"
#include "minigames/kits/letter_stream/Shared_MonsterController.h"
#include "minigames/kits/letter_stream/Shared_StartButton.h"

void register_letter_stream_kit(eng::Registry& r) {
  r.add<Shared_LetterSequenceGameManager>();
  r.add<Shared_LetterStreamer>();
  r.add<Shared_StartButton>();
  r.add<Shared_CrocodileController>();
  r.add<Shared_FishController>();
  r.add<Shared_GooseController>();
  r.add<Shared_MonsterController>();
}
