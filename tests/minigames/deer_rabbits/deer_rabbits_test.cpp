// The deer and rabbits game on gheen's real scene (Island4_Game1), through the minigame harness:
// the spawner's timing and draw, the deer's run and jump, the rabbit's hops, the taps, the end and
// the skip handler's tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/GlobalManager.h"
#include "framework/RuntimePrefsController.h"
#include "framework/TransitionController.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/effects/AnswerType.h"
#include "minigames/puzzle/deer_rabbits/Animals.h"
#include "minigames/puzzle/deer_rabbits/GheinGame1Manager.h"
#include "minigames/puzzle/deer_rabbits/SelectAnimal.h"
#include "minigames/puzzle/deer_rabbits/SpawnDeers.h"
#include "support/end_screen.h"
#include "support/minigame_harness.h"

using namespace minigame_harness;
using Ghein = GheinGame1Manager;

namespace {

// These tests load the real scene through the harness and advance it one fixed frame at a time.
// Each test or case builds its own Meadow, which steps the opening frame. Animals then arrive from
// the spawner's own timer, from a direct call to its draw, or as a copy of a chosen template. A
// copy needs a further step before its drawn values can be read. Results come from component
// state, the calls the harness recorded and the application log.
constexpr double kFrame = 1.0 / 60;

// The order of the members matters: m loads the scene before spawner's initializer searches that
// world, and on_meadow is filled only in the constructor body, after the first step.
struct Meadow {
  Minigame m;
  SpawnDeers* spawner;
  explicit Meadow(bool first_visit = false, const std::string& script = "")
      : m({.scene = "Island4_Game1", .letter = "gheen", .first_visit = first_visit, .script = script}),
        spawner(m.world().find_by_path("DeerRabbits(Clone)/Spawner")->get_component<SpawnDeers>()) {
    m.step();  // the game's first frame
    // This snapshot is the baseline for spawned(). Taken later, it could include an animal the
    // spawner had made, which would then never be reported.
    on_meadow = animals();
  }
  std::vector<eng::Object*> on_meadow;  // the animals the scene opens with
  Ghein& mgr() { return *Ghein::Ins.get(); }
  // Seconds of engine time since the scene loaded, so the checks do not depend on how long loading
  // took.
  double now() const { return eng::Time::now_d() - m.loaded_time(); }
  eng::Transform& herd() { return *spawner->spawnPos.get(); }
  // A copy of template k, as the spawner makes it (its first frame is the next step).
  eng::Object* spawn(size_t k) {
    eng::Object* copy = m.world().instantiate(*spawner->Deers[k].get(), eng::InstantiateOptions::under(&herd()));
    // Activation is explicit so that the copy runs whatever state its template is in, and so that
    // animals() counts it.
    copy->set_active(true);
    return copy;
  }
  // Uses each child's own active flag, so an animal that was tapped or reached its target drops
  // out of the list even though its object still exists.
  std::vector<eng::Object*> animals() {
    std::vector<eng::Object*> out;
    for (eng::Transform* c : herd().children())
      if (c->object()->active_self()) out.push_back(c->object());
    return out;
  }
  // The animals the spawner has made: the herd's children that were not there at the first frame.
  std::vector<eng::Object*> spawned() {
    std::vector<eng::Object*> out;
    for (eng::Object* a : animals())
      if (std::find(on_meadow.begin(), on_meadow.end(), a) == on_meadow.end()) out.push_back(a);
    return out;
  }
  // (deer, right) of an animal, the class the draw is counted in.
  static std::pair<bool, bool> kind(eng::Object* a) { return {a->get_component<DeerWalk>() != nullptr, right(a)}; }
  static bool right(eng::Object* a) { return a->get_component<AnswerType>()->GetAnswerType() == TypeAnswer::True; }
  // Calls the handler directly, without going through input or the collider. An animal with
  // neither component is left alone.
  static void tap(eng::Object* a) {
    if (auto* d = a->get_component<SelectDeer>()) d->OnClicked();
    if (auto* r = a->get_component<SelectRabbit>()) r->OnClicked();
  }
};

}  // namespace

TEST(DeerRabbits, TheFirstAnimalComesOnePeriodInOnBothVisits) {
  for (bool first : {false, true}) {
    SCOPED_TRACE(first ? "first visit" : "repeat visit");
    Meadow c(first);
    EXPECT_EQ(c.spawner->stop, first);
    // On a first visit -1 means that spawning is still off; the loop replaces it with the time at
    // which stop clears. came uses -1 in the same way, so if no animal arrives within 12 s the
    // lower bound below fails.
    double started = first ? -1 : 0, came = -1;
    for (int f = 0; f < 60 * 12 && came < 0; ++f) {
      c.m.step();
      if (started < 0 && !c.spawner->stop) started = c.now();
      if (!c.spawned().empty()) came = c.now();
    }
    if (first) {
      EXPECT_NEAR(started, 2.7, 2 * kFrame);
    }
    // Period x 1.3 s with the period in [minRate, maxRate]; a draw that ends while spawning is off
    // (the instruction's first 2.7 s) creates nothing and the animal comes one period later.
    const double lo = 1.3 * c.spawner->minRate, hi = 1.3 * c.spawner->maxRate;
    // On a first visit the animal can come neither before spawning starts at 2.7 s nor before one
    // shortest period. The upper bound allows two longest periods, because the first draw may be
    // lost to the instruction.
    EXPECT_GE(came, (first ? std::max(2.7, lo) : lo) - kFrame);
    EXPECT_LE(came, (first ? 2 * hi : hi) + 2 * kFrame);
    const auto chest = c.m.calls("EnableChest");
    ASSERT_EQ(chest.size(), 1u);
    EXPECT_EQ(chest[0].args["distanceFromCamera"], 100);
    EXPECT_EQ(chest[0].args["orderInLayer"], 10);
    const auto talk = c.m.calls("PlayMonsterInstruction");
    ASSERT_EQ(talk.size(), first ? 1u : 0u);
    if (first) {
      EXPECT_EQ(talk[0].args["popInSpeed"], 1);
      EXPECT_NEAR(talk[0].args["talkingDuration"].get<double>(), c.mgr().MonsterInstructionAudio->clip()->length(), 1e-4);
    }
  }
}

TEST(DeerRabbits, TemplateZeroComesFiftySevenPercentOfTheTimeAndTheOthersShareTheRest) {
  // Counted by kind of animal: template 0's kind takes its 57 % and each other template 0.43 / 5.
  Meadow c;
  ASSERT_EQ(c.spawner->Deers.size(), 6u);
  std::map<std::pair<bool, bool>, double> expected;
  // Templates of the same kind add into one entry, since a spawned copy shows its kind but not its
  // index. The shares total 0.57 + 5 x 0.086 = 1.
  for (size_t k = 0; k < c.spawner->Deers.size(); ++k)
    expected[Meadow::kind(c.spawner->Deers[k].get())] += k == 0 ? 0.57 : 0.43 / 5;
  // With 3000 draws the standard deviation of a share is at most about 0.009, so the 0.03
  // tolerance is more than three deviations wide and a sound draw rarely fails.
  const int n = 3000;
  std::map<std::pair<bool, bool>, int> seen;
  for (int k = 0; k < n; ++k) {
    // Calling the draw directly avoids waiting out the periods. It needs a repeat visit, where
    // stop is already false, because a stopped spawner returns null.
    eng::Object* a = c.spawner->SpawnDeerss();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform().parent(), &c.herd());
    ++seen[Meadow::kind(a)];
    c.m.world().destroy(a);
  }
  c.m.step();
  for (const auto& [kind, share] : expected) {
    SCOPED_TRACE(std::string(kind.first ? "deer" : "rabbit") + (kind.second ? ", right" : ", wrong"));
    // A kind that was never drawn reads as 0 here, which fails because even the smallest share,
    // 0.086, exceeds the tolerance.
    EXPECT_NEAR(seen[kind] / double(n), share, 0.03);
  }
}

TEST(DeerRabbits, ADeerRunsAtItsDrawnSpeedLeapsAtTheMarkerAndLeavesAtItsTarget) {
  Meadow c;
  eng::Object* a = c.spawn(0);
  c.m.step();
  DeerWalk& deer = *a->get_component<DeerWalk>();
  EXPECT_GE(deer.speed, deer.Runspeed);
  EXPECT_LE(deer.speed, deer.Runspeed + 3);
  EXPECT_EQ(deer.GAfDeer->sequence_name(), "RunAnimation");
  const float ground = a->transform().position().y;
  // Kept because the jump overwrites speed. One frame's travel is this value divided by 60, so a
  // speed of 6 would move the deer 0.1.
  const float run = deer.speed;
  float x0 = a->transform().position().x;
  c.m.step();
  EXPECT_NEAR(a->transform().position().x - x0, run * kFrame, 1e-4);
  // The marker makes it jump: up off the ground line and back down onto it.
  float top = ground;
  const float marker = c.m.world().find_by_path("DeerRabbits(Clone)/JumpMarker")->transform().position().x;
  for (int f = 0; f < 60 * 30 && !deer.IsJump; ++f) c.m.step();
  ASSERT_TRUE(deer.IsJump);
  EXPECT_NEAR(a->transform().position().x, marker, 1.6);  // the marker meets the deer's front
  EXPECT_EQ(deer.GAfDeer->sequence_name(), "JumpAnimation");
  while (deer.IsJump) {
    c.m.step();
    top = std::max(top, a->transform().position().y);
  }
  EXPECT_GT(top, ground + 2);
  EXPECT_NEAR(a->transform().position().y, ground, 0.25);
  // The result does not depend on the speed drawn at the start: the jump sets a new base and the
  // landing adds to it.
  EXPECT_FLOAT_EQ(deer.speed, deer.Jumpspeed + 5 + 3);  // Jumpspeed + 5, then + 3 on the return to the run
  EXPECT_EQ(deer.GAfDeer->sequence_name(), "RunAnimation");
  EXPECT_EQ(deer.GAfDeer->fps(), 50.0f);
  for (int f = 0; f < 60 * 5 && a->active_self(); ++f) c.m.step();
  EXPECT_FALSE(a->active_self());
  // The deer is deactivated rather than destroyed, so its final position can still be read.
  EXPECT_LT(eng::distance(a->transform().position(), deer.target->position()), 0.001f);
}

TEST(DeerRabbits, ARabbitAdvancesOnlyWhileHoppingAndVanishesFiveUnitsBeforeItsTarget) {
  Meadow c;
  eng::Object* a = c.spawn(1);
  c.m.step();
  MoveRabbit& rabbit = *a->get_component<MoveRabbit>();
  int landed_frames = 0, hops = 0;
  bool was_landed = false;
  for (int f = 0; f < 60 * 30 && a->active_self(); ++f) {
    const float x = a->transform().position().x;
    c.m.step();
    // The step that makes the rabbit vanish is left out of the counts, so only frames it finishes
    // active are classified.
    if (!a->active_self()) break;
    const bool landed = rabbit.GAfDeer->sequence_name() == "JumpDownIdle";
    if (landed) {
      ++landed_frames;
      // Exact equality is intended: a frame that ends in the landed pose must not move the rabbit
      // at all.
      EXPECT_EQ(a->transform().position().x, x);
    } else if (was_landed) {
      // A hop is counted when it starts after a landing, so the opening hop is not included and
      // every counted hop has a complete pause before it.
      ++hops;
    }
    was_landed = landed;
  }
  EXPECT_GT(hops, 3);
  // Half a second is 30 frames, so 4 hops, for example, require more than 120 landed frames.
  EXPECT_GT(landed_frames, 30 * hops);  // each pause lasts 0.5 to 0.75 s
  EXPECT_FALSE(a->active_self());
  EXPECT_LT(eng::distance(a->transform().position(), rabbit.target->position()), 5.0f);
  // The lower bound shows that the rabbit vanishes on crossing the 5 unit line, with less than
  // half a unit of overshoot, instead of running on to the target.
  EXPECT_GT(eng::distance(a->transform().position(), rabbit.target->position()), 4.5f);
}

TEST(DeerRabbits, RightAndWrongTapsBothMakeTheAnimalVanish) {
  struct Case {
    size_t tmpl;
    bool right;
  };
  for (const Case k : {Case{0, true}, Case{1, true}, Case{4, false}, Case{5, false}}) {
    SCOPED_TRACE(k.tmpl);
    Meadow c;
    eng::Object* a = c.spawn(k.tmpl);
    // A second of movement takes the animal away from its spawn point, so the trail check can tell
    // the tapped position from the starting one.
    c.m.run_seconds(1);
    ASSERT_EQ(Meadow::right(a), k.right);
    const eng::Vec3 at = a->transform().position();
    Meadow::tap(a);
    // No step is taken after the tap: the animal's disappearance, the score and the recorded calls
    // must all be in place when the handler returns.
    EXPECT_FALSE(a->active_self());
    EXPECT_FALSE(a->get_component<eng::Collider>()->enabled());
    EXPECT_EQ(c.mgr().Score, k.right ? 1 : 0);
    const auto trail = c.m.calls("CollectToChest");
    ASSERT_EQ(trail.size(), k.right ? 1u : 0u);
    if (k.right) {
      EXPECT_NEAR(trail[0].args["x"].get<double>(), at.x, 1e-4);
      EXPECT_NEAR(trail[0].args["y"].get<double>(), at.y, 1e-4);
      EXPECT_NEAR(trail[0].args["duration"].get<double>(), 2.35, 1e-6);
    }
    const auto wrong = c.m.calls("OnIncorrect");
    ASSERT_EQ(wrong.size(), k.right ? 0u : 1u);
    if (!k.right) {
      EXPECT_EQ(wrong[0].args["damage"], 1);
    }
  }
}

TEST(DeerRabbits, TheTwelfthRightTapStopsTheMeadowAndEndsTheScreenOneSecondLater) {
  // The stop reaches the animals still in the scene; one destroyed before it is skipped.
  Meadow c;
  int stops = 0;
  // Adds up the values passed, so a second stop carrying 1 would raise the total to 2.
  c.mgr().OnStopGame.add([&](int v) { stops += v; });
  eng::AudioSource* music = SoundManager::Ins->ASBackeGroundMusic.get();
  // Checked first because the later expectation that the music is silent would otherwise pass
  // without proving anything.
  ASSERT_TRUE(music && music->is_playing());
  eng::Object* deer = c.spawn(2);
  eng::Object* rabbit = c.spawn(3);
  eng::Object* last = c.spawn(0);
  eng::Object* gone = c.spawn(1);  // subscribed at its first frame, then destroyed before the stop
  // Gives every copy its first frames, in which it subscribes to the stop; without them the stop
  // would not reach the deer and the rabbit.
  c.m.run_seconds(1);
  c.m.world().destroy(gone);
  c.m.step();
  // Sets the score directly so that the next right tap takes it from 11 to 12, the count that ends
  // the game.
  c.mgr().Score = 11;
  const float deer_x = deer->transform().position().x;
  Meadow::tap(last);
  const double won = c.now();
  EXPECT_EQ(stops, 1);
  EXPECT_TRUE(c.mgr().gameCompleted);
  EXPECT_TRUE(c.m.app().log().contains("12"));
  EXPECT_TRUE(c.spawner->stop);
  EXPECT_FALSE(music->is_playing());
  // The stop treats the two kinds differently: a rabbit disappears at once, while a deer stays
  // active and only loses its collider.
  EXPECT_FALSE(rabbit->active_self());
  EXPECT_FALSE(deer->get_component<eng::Collider>()->enabled());
  EXPECT_EQ(c.spawner->SpawnDeerss(), nullptr);
  c.m.step();
  EXPECT_TRUE(deer->active_self());
  EXPECT_GT(deer->transform().position().x, deer_x);  // it runs on, untappable
  // A late point still counts, but must not raise the stop again.
  c.mgr().AddScore();
  EXPECT_EQ(c.mgr().Score, 13);
  EXPECT_EQ(stops, 1);
  ASSERT_TRUE(c.m.run_until("ShowEndScreen", 2));
  // Runs past the first end screen so that a repeated one would show up in the count below.
  c.m.run_seconds(2);
  const auto end = c.m.calls("ShowEndScreen");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_NEAR(c.m.since_load(end[0]) - won, 1.0, kFrame + 1e-6);
  EXPECT_TRUE(support::shows_end_screen(end[0].args, {.playEndingSfx = true, .playSpeedEnding = true, .showMonster = true}));
}

TEST(DeerRabbits, TheSkipAnswersOnlyOnGame1WithTheMapLetterOfTheManager) {
  struct Case {
    const char* name;
    SceneName screen;
    ActiveLetter letter;
    bool acts;
  };
  for (const Case k : {Case{"this screen", SceneName::Game1, ActiveLetter::gheen, true},
                       Case{"another letter", SceneName::Game1, ActiveLetter::kaf, false},
                       Case{"the second game", SceneName::Game2, ActiveLetter::gheen, false}}) {
    SCOPED_TRACE(k.name);
    // A first visit is needed because the instruction audio, whose silencing shows that the skip
    // acted, plays only then.
    Meadow c(true);
    GlobalManager* g = GlobalManager::Instance();
    // The screen and letter are changed after loading, so every case runs the same gheen scene and
    // only the handler's conditions differ.
    g->transitionController->currentSceneIndex = static_cast<int>(k.screen);
    GlobalManager::Prefs()->SetActiveLetter(k.letter);
    ASSERT_TRUE(c.mgr().MonsterInstructionAudio->is_playing());
    c.mgr().OnTutorialSkipped();
    EXPECT_EQ(!c.mgr().MonsterInstructionAudio->is_playing(), k.acts);
    const auto seen = c.m.calls("SetScreenSeen");
    ASSERT_EQ(seen.size(), k.acts ? 1u : 0u);
    if (k.acts) {
      EXPECT_EQ(seen[0].args["letter"], "gheen");
    }
  }
}

TEST(DeerRabbits, ShortTemplateListsAreLoggedOnceAndNeverIndexedPast) {
  Meadow c;
  std::vector<eng::Handle<eng::Object>> all = c.spawner->Deers;
  c.spawner->Deers.resize(1);
  // If the usual 57 % draw still applied, twenty spawns would all pick template 0 only about once
  // in 80,000 runs, so a pick beyond the list would almost surely show.
  for (int k = 0; k < 20; ++k) {
    eng::Object* a = c.spawner->SpawnDeerss();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a->get_component<DeerWalk>(), nullptr);
    EXPECT_TRUE(Meadow::right(a));
  }
  c.spawner->Deers.clear();
  EXPECT_EQ(c.spawner->SpawnDeerss(), nullptr);
  // The second call shows that the message is logged once per spawner and not once per attempt.
  EXPECT_EQ(c.spawner->SpawnDeerss(), nullptr);
  EXPECT_EQ(c.m.app().log().count("SpawnDeers: one animal template; every spawn takes it"), 1);
  EXPECT_EQ(c.m.app().log().count("SpawnDeers: no animal template; nothing spawns"), 1);
}

TEST(DeerRabbits, ASecondManagerStaysUnregisteredWithOneWarning) {
  Meadow c;
  Ghein* first = &c.mgr();
  eng::Object* o = c.m.world().create_object("Second");
  o->add_component<Ghein>();
  EXPECT_EQ(Ghein::Ins.get(), first);
  int warned = 0;
  // Scans the whole log, including the loading of the scene, so the count also shows that the
  // first manager registered without a warning.
  for (const eng::LogRecord& r : c.m.app().log().records)
    if (r.text.starts_with("More than one GheinGame1Manager")) ++warned;
  EXPECT_EQ(warned, 1);
}
