#include "minigames/puzzle/bubbles/SpawnBubbles.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/GlobalManager.h"
#include "minigames/kits/audio/EventStartGame.h"
#include "minigames/kits/catch/CatchItems.h"
#include "minigames/kits/catch/CatchSpawners.h"
#include "minigames/kits/catch/GameManager.h"
#include "minigames/puzzle/popcorn/FallingCorn.h"
#include "minigames/puzzle/popcorn/RaaGameManager.h"

void SpawnBubbles::describe(eng::FieldBinder& b) {
  b.field("SpawnRate", SpawnRate);
  b.field("LetterEggs", LetterEggs);
  b.field("SpawnPoints", SpawnPoints);
  b.field("countEggs", countEggs);
  b.field("tempPointPos", tempPointPos);
  b.field("IsallowSpawnRate", IsallowSpawnRate);
  b.field("startplay", startplay);
  b.field("endPos", endPos);
  b.field("endPos2", endPos2);
}

void SpawnBubbles::reflect(eng::ClassBuilder<SpawnBubbles>& b) {
  b.method("StartSpawn", &SpawnBubbles::StartSpawn)
      .method("EggSpawn", &SpawnBubbles::EggSpawn)
      .method("StopSpawn", &SpawnBubbles::StopSpawn)
      .method("HandleOnStopGameChanged", &SpawnBubbles::HandleOnStopGameChanged)
      .method("HandleOnStartPlayChanged", &SpawnBubbles::HandleOnStartPlayChanged);
}

void SpawnBubbles::on_first_frame() {
  for (eng::Transform* c : transform().children()) SpawnPoints.emplace_back(c);
  StartSpawn();
  if (kits::RaaGameManager* m = RaaGameManager::Ins.get())
    m->OnStopGame.add(this, [this](int v) { HandleOnStopGameChanged(v); });
  if (GameManager* m = GameManager::Ins.get()) m->OnStopGame.add(this, [this](int v) { HandleOnStopGameChanged(v); });
  if (EventStartGame* s = EventStartGame::Ins.get())
    s->OnStartPlay.add(this, [this](int v) { HandleOnStartPlayChanged(v); });
}

void SpawnBubbles::StartSpawn() { invoke_repeating("EggSpawn", 2.0f, SpawnRate); }
void SpawnBubbles::StopSpawn() { cancel_invoke("EggSpawn"); }

eng::Object* SpawnBubbles::Template() {
  const int n = static_cast<int>(LetterEggs.size());
  if (countEggs < 2 || eng::random().value() + 0.15f > 0.6f) return LetterEggs.back().get();
  if (n == 1) {
    eng::log_warning_once("bubbles-one-template:" + path(),
                          "SpawnBubbles: LetterEggs holds only the right bubble; every bubble is right", path());
    return LetterEggs.back().get();
  }
  return LetterEggs[static_cast<size_t>(eng::random().range_int(0, std::min(4, n - 1)))].get();
}

void SpawnBubbles::EggSpawn() {
  if (SpawnPoints.empty() || !startplay) return;
  if (GlobalManager* g = GlobalManager::Instance(); g && g->tutorialPlaying) return;
  if (LetterEggs.empty()) {
    eng::log_warning_once("bubbles-no-template:" + path(), "SpawnBubbles: LetterEggs is empty; nothing spawns", path());
    return;
  }
  tempPointPos = kits::draw_spawn_index(static_cast<int>(SpawnPoints.size()), tempPointPos);
  eng::Transform* point = SpawnPoints[static_cast<size_t>(tempPointPos)].get();
  const eng::Vec3 at = point ? point->position() : transform().position();
  if (eng::Object* tmpl = Template()) {
    eng::Object* bubble = eng::world().instantiate(*tmpl, eng::InstantiateOptions::at({at.x, at.y, 0.0f}));
    bubble->set_active(true);
    if (FloatBubble* f = bubble->get_component<FloatBubble>()) f->MoveToEndPos(endPos.get(), endPos2);
  }
  if (countEggs > 5 && IsallowSpawnRate) {
    SpawnRate = 1.0f;
    StopSpawn();
    StartSpawn();
    IsallowSpawnRate = false;
  }
  countEggs += 1;
}

void SelectBubble::OnClicked() { popcorn::AnswerTap(*this, true); }

void SelectBubble::DDestroy() { eng::world().destroy(object()); }
