/*
 * Plugs bubbles into the thrown-letter schedule: a tick that passes the checks makes one bubble,
 * sends it gliding and advances the count. A tapped bubble goes through the shared AnswerTap,
 * which later calls back DDestroy by name.
 */
#include "minigames/puzzle/bubbles/SpawnBubbles.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/catch/CatchItems.h"
#include "minigames/kits/thrown_letters/SeedFlight.h"

void SpawnBubbles::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("endPos", endPos);
}

void SpawnBubbles::reflect(eng::ClassBuilder<SpawnBubbles>& b) {
  b.method("StartSpawn", &SpawnBubbles::StartSpawn)
      .method("EggSpawn", &SpawnBubbles::EggSpawn)
      .method("StopSpawn", &SpawnBubbles::StopSpawn)
      .method("HandleOnStopGameChanged", &SpawnBubbles::HandleOnStopGameChanged)
      .method("HandleOnStartPlayChanged", &SpawnBubbles::HandleOnStartPlayChanged);
}

void SpawnBubbles::on_first_frame() {
  TakePoints();
  StartSpawn();
  Subscribe();
}

eng::Object* SpawnBubbles::WrongBubble() {
  const int n = static_cast<int>(LetterEggs.size());
  if (n == 1) {
    eng::log_warning_once("bubbles-one-template:" + path(),
                          "SpawnBubbles: LetterEggs holds only the right bubble; every bubble is right", path());
    return RightTemplate();
  }
  // The bound is exclusive: three templates draw from 0 to 1, eight from 0 to 3.
  return LetterEggs[static_cast<size_t>(eng::random().range_int(0, std::min(4, n - 1)))].get();
}

void SpawnBubbles::EggSpawn() {
  if (!CanSpawn()) return;
  // Leaving before DrawPoint and Advance keeps countEggs and tempPointPos as they were, so the two
  // sure right bubbles are still due after the instruction.
  if (MinigameHost().IsTutorialPlaying()) return;
  const int a = DrawPoint();
  eng::Object* bubble = Make(RightDraw() ? RightTemplate() : WrongBubble(), PointPosition(a));
  if (FloatBubble* f = bubble ? bubble->get_component<FloatBubble>() : nullptr) f->MoveToEndPos(endPos.get(), endPos2);
  // Runs even when no bubble was made, so an empty template still counts as a spawn.
  Advance(1.0f);
}

void SelectBubble::OnClicked() { thrown_letters::AnswerTap(*this, true); }

void SelectBubble::DDestroy() { eng::world().destroy(object()); }
