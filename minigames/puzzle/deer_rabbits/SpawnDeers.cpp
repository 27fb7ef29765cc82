/*
 * Spawns copies of the animal templates on a randomly drawn period. The update counts time and
 * calls SpawnDeerss when the period is over; that refuses while `stop` is set and otherwise copies
 * whatever Template picks. `stop` begins true, is cleared at the start of play and is set again by
 * the manager's stop event.
 */
#include "minigames/puzzle/deer_rabbits/SpawnDeers.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/puzzle/deer_rabbits/GheinGame1Manager.h"

void SpawnDeers::describe(eng::FieldBinder& b) {
  b.field("Deers", Deers);
  b.field("spawnPos", spawnPos);
  b.field("minRate", minRate);
  b.field("maxRate", maxRate);
  b.field("Period", Period);
  b.field("timer", timer);
  b.field("stop", stop);
  b.field("activeLetter", activeLetter);
}

void SpawnDeers::reflect(eng::ClassBuilder<SpawnDeers>& b) {
  b.method("StartSpawn", &SpawnDeers::StartSpawn)
      .method_fn("SpawnDeerss", eng::ArgKind::None, [](SpawnDeers* s, const eng::MethodArg&) { s->SpawnDeerss(); })
      .method("HandleOnStopGameChanged", &SpawnDeers::HandleOnStopGameChanged);
}

void SpawnDeers::on_first_frame() {
  if (GheinGame1Manager* m = GheinGame1Manager::Ins.get())
    m->OnStopGame.add(this, [this](int v) { HandleOnStopGameChanged(v); });
  Period = eng::random().range_float(minRate, maxRate);
  if (MinigameHost().IsFirstRun(activeLetter)) {
    // The timer already runs during this delay. With the default minRate of 4 the first spawn is
    // due after 5.2 s at the earliest, so the wait costs no spawn.
    invoke("StartSpawn", 2.7f);
  } else {
    stop = false;
  }
}

void SpawnDeers::update() {
  // The division stretches the period: a draw of 4 lasts 5.2 s and a draw of 7 lasts 9.1 s.
  timer += eng::Time::dt() / 1.3f;
  if (timer <= Period) return;
  Period = eng::random().range_float(minRate, maxRate);
  SpawnDeerss();
  timer = 0;
}

eng::Object* SpawnDeers::Template() {
  const int n = static_cast<int>(Deers.size());
  if (n == 0) {
    eng::log_warning_once("SpawnDeers-empty:" + path(), "SpawnDeers: no animal template; nothing spawns", path());
    return nullptr;
  }
  if (n == 1) {
    eng::log_warning_once("SpawnDeers-one:" + path(), "SpawnDeers: one animal template; every spawn takes it", path());
    return Deers[0].get();
  }
  // The first template takes about 57 % of the spawns; with three templates the other two get
  // about 21.5 % each.
  if (eng::random().value() > 0.43f) return Deers[0].get();
  return Deers[static_cast<size_t>(eng::random().range_int(1, n))].get();
}

eng::Object* SpawnDeers::SpawnDeerss() {
  if (stop) return nullptr;
  eng::Object* tmpl = Template();
  if (!tmpl) return nullptr;
  eng::Object* copy = eng::world().instantiate(*tmpl, eng::InstantiateOptions::under(spawnPos.get(), false));
  copy->set_active(true);
  return copy;
}
