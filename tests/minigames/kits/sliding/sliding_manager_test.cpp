// The sliding kit's manager and segments: the opening course, the placement and population of new
// segments, the count to the goal, the start of play and skips, and the end of the run.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/RuntimePrefsController.h"
#include "minigames/kits/audio/MusicLoopManager.h"
#include "tests/minigames/kits/sliding/sliding_fixture.h"
#include "support/end_screen.h"

using namespace sliding_fixture;

namespace {

// Clones carry a suffix such as "SlopeA(Clone)". Cutting at the first parenthesis gives back the
// template's name, and a name without one is returned whole.
std::string base_name(const eng::Object* o) {
  const std::string& n = o->name();
  const size_t k = n.find('(');
  return k == std::string::npos ? n : n.substr(0, k);
}

}  // namespace

TEST(SlidingGameManager, LaysTheOpeningCourseAndTheCharacterWithoutPopulatingIt) {
  // These statics outlive a game, so they are dirtied before the course exists. The false values
  // below can then come only from the start of a new run.
  SlidingGameManager::finishedCollecting = true;
  SlidingGameManager::forcePlayerStop = true;
  SlidingPlatformController::passedLastPlatform = true;
  Course c;
  EXPECT_FALSE(SlidingGameManager::finishedCollecting);
  EXPECT_FALSE(SlidingGameManager::forcePlayerStop);
  EXPECT_FALSE(SlidingPlatformController::passedLastPlatform);
  const auto segs = c.live();
  ASSERT_EQ(segs.size(), 3u);
  // Segments lie 19 apart and the course runs toward negative x, so the next one after these
  // belongs at -19 - 19 = -38.
  const std::vector<std::pair<std::string, float>> want = {{"SlopeA", 19}, {"SlopeMiddle", 0}, {"SlopeA", -19}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(base_name(segs[i]->object()), want[i].first) << i;
    EXPECT_EQ(segs[i]->transform().position(), (eng::Vec3{want[i].second, 0, 0})) << i;
    EXPECT_EQ(segs[i]->mngr.get(), c.m) << i;
    EXPECT_EQ(segs[i]->transform().parent()->object()->name(), "Container") << i;
  }
  EXPECT_EQ(c.m->lastXPos, -19.0f);
  ASSERT_NE(c.player(), nullptr);
  EXPECT_EQ(c.m->NeededItems.size(), 3u);
  EXPECT_EQ(c.m->NeededItems[0].get(), c.m->Items[0].get());
  c.to(1.0);
  // A full second is far beyond the tenth of a second after which a passed-in segment is filled,
  // so empty lists here mean not filled at all rather than not filled yet.
  for (auto* s : segs) EXPECT_TRUE(s->Instan.empty() && s->SOInstan.empty());
  SlidingCameraConroller* follow = c.t.world().find_first<SlidingCameraConroller>();
  EXPECT_EQ(follow->Target.get(), &c.player()->transform());
  // The camera stays with the character as it runs.
  const eng::Vec3 p = c.player()->transform().position();
  const eng::Vec3 cam = follow->transform().position();
  EXPECT_NEAR(cam.x, p.x, 1.5f);
  EXPECT_EQ(cam.z, -10.0f);
}

TEST(SlidingGameManager, PassesPlaceOrdinarySegmentsThenASpecialOneEveryFifthAndKeepFourAlive) {
  Course c;
  std::vector<float> xs;
  std::vector<std::string> kinds;
  // No time is stepped in this loop. Ten passes cover two whole cycles of five, which puts the
  // special segments at indexes 4 and 9.
  for (int i = 0; i < 10; ++i) {
    c.m->PassPlatform();
    auto* s = c.live().back();
    xs.push_back(s->transform().position().x);
    kinds.push_back(base_name(s->object()));
    // The three opening segments and the first pass make four, so from the second pass on each new
    // segment has to push an old one out.
    EXPECT_EQ(c.live().size(), 4u) << i;
  }
  const std::vector<float> wantX = {-38, -57, -76, -95, -114, -133, -152, -171, -190, -209};
  EXPECT_EQ(xs, wantX);
  for (size_t i = 0; i < kinds.size(); ++i) {
    const bool special = i == 4 || i == 9;
    // SlopeB belongs to both groups. What tells them apart is that SlopeA may not fill a special
    // place, and SlopeMiddle and SlopeSpecial may not fill an ordinary one.
    if (special)
      EXPECT_TRUE(kinds[i] == "SlopeB" || kinds[i] == "SlopeMiddle" || kinds[i] == "SlopeSpecial") << i;
    else
      EXPECT_TRUE(kinds[i] == "SlopeA" || kinds[i] == "SlopeB") << i;
  }
  EXPECT_EQ(c.m->rollAllowance, 0);
}

TEST(SlidingGameManager, ASegmentHoldsOneObstacleOrOneLetterOfTheQuestionATenthOfASecondAfterPlacement) {
  for (bool obstacles : {true, false}) {
    Course c({.obstacles = obstacles});
    int letters = 0, logs = 0;
    for (int i = 0; i < 12; ++i) {
      c.m->PassPlatform();
      SlidingPlatformController* s = c.live().back();
      // The offer is copied before the wait because filling the segment takes its letter out of
      // NeededItems. Read afterwards, the list would no longer hold the letter that was placed.
      std::set<std::string> offered;
      for (auto& h : c.m->NeededItems) offered.insert(h->object()->name());
      // This stops one frame short of 0.1 s, at five of six frames, so that the single step after
      // it pins the filling to its exact frame.
      c.t.run_seconds(0.1 - 1.0 / 60);
      EXPECT_TRUE(s->Instan.empty() && s->SOInstan.empty()) << i;
      c.t.step(1);
      // The two lists are added because a segment gets either a letter or an obstacle, and not
      // both.
      ASSERT_EQ(s->Instan.size() + s->SOInstan.size(), 1u) << i;
      if (!s->Instan.empty()) {
        SlidingCollectableItem* it = s->Instan[0].get();
        EXPECT_EQ(it->mngr.get(), c.m);
        EXPECT_EQ(it->transform().parent()->object()->name(), "SpawnPoint1");
        EXPECT_EQ(it->transform().local_position(), eng::Vec3{});
        EXPECT_EQ(offered.count(base_name(it->object())), 1u) << it->object()->name();
        ++letters;
      } else {
        EXPECT_EQ(s->SOInstan[0]->mngr.get(), c.m);
        ++logs;
      }
    }
    // Which kind a segment gets is not fixed, so twelve segments are checked for the presence of
    // logs and letters and not for an exact split. With obstacles off, each segment must carry a
    // letter.
    if (obstacles)
      EXPECT_GT(logs, 0);
    else
      EXPECT_EQ(logs, 0);
    EXPECT_GT(letters, 0);
  }
}

TEST(SlidingGameManager, QuestionIsTheItemAndTwoDrawsAndGetItemTakesThemOut) {
  Course c;
  // The passes follow each other without a frame between them, so no new segment has come to take
  // its letter yet and the question still has all three entries after each pass.
  for (int round = 0; round < 5; ++round) {
    c.m->PassPlatform();
    ASSERT_EQ(c.m->NeededItems.size(), 3u);
    EXPECT_EQ(c.m->NeededItems[0].get(), c.m->Items[0].get());
  }
  // PassPlatform's new segment takes one later; drain here.
  int taken = 0;
  while (c.m->GetItem()) ++taken;
  EXPECT_EQ(taken, 3);
  EXPECT_EQ(c.m->GetItem(), nullptr);
}

TEST(SlidingGameManager, CountsToTheGoalPlaysTheWinOnceAndItemsHideNextFrame) {
  Course c({.manager = {{"lettersToCollect", 3}}});
  eng::AudioSource* as = c.m->AS.get();
  // Calls four and five come after the goal. The count must stay at min(5, 3) = 3, with no further
  // pick-up line in the log and no second win sound.
  for (int i = 1; i <= 5; ++i) {
    c.m->CollectItem("x");
    EXPECT_EQ(c.m->lettersCollected, std::min(i, 3)) << i;
    EXPECT_EQ(SlidingGameManager::finishedCollecting, i >= 3) << i;
  }
  EXPECT_EQ(c.t.log().count("Letter PickedUp"), 3);
  EXPECT_EQ(as->voice_count(), 1);
  c.m->PassPlatform();
  // Of these nine frames six go to the filling delay, and the rest leave a placed letter time to
  // notice the reached goal and hide itself.
  c.t.run_seconds(0.15);
  SlidingPlatformController* s = c.live().back();
  for (auto& h : s->Instan) EXPECT_FALSE(h->object()->active_self());
}

TEST(SlidingGameManager, FewerThanThreeTemplatesOrNoItemsLayNoCourseAndSaySoOnce) {
  // Each case empties just one list and leaves the rest of the fixture's manager as it is, so
  // either gap alone must be enough to call the course off.
  for (const json& fields : {json{{"platforms", json::array()}}, json{{"Items", json::array()}}}) {
    Course c({.manager = fields});
    EXPECT_TRUE(c.m->currentPlatforms.empty());
    EXPECT_EQ(c.player(), nullptr);
    // A pass without a course must be harmless: it lays nothing and does not repeat the message.
    c.m->PassPlatform();
    c.t.step(10);
    EXPECT_TRUE(c.m->currentPlatforms.empty());
    EXPECT_EQ(lines_with(c.t.log(), "no course is laid"), 1);
  }
}

TEST(SlidingPlatformController, TheCharactersEntryPassesOnceAndOtherObjectsDoNothing) {
  // Without forward speed, and with a kinematic body, the character stays where the test puts it,
  // so each trigger entry happens at a chosen moment.
  Course c({.player = {{"ForwardVelocity", 0}}});
  SlidingPlatformController* ahead = c.live()[2];  // at -19, entry trigger at x -10
  eng::RigidBody* body = c.body();
  body->set_body_type(eng::BodyType::Kinematic);
  // The stranger has a body and a collider and stands inside the same trigger, so only its not
  // being the character can explain why nothing is passed.
  eng::Object* stranger = c.t.world().create_object("Stranger");
  stranger->add_component<eng::RigidBody>()->set_body_type(eng::BodyType::Kinematic);
  stranger->add_component<eng::CircleCollider>();
  stranger->transform().set_position({-10, 2, 0});
  c.t.step(3);
  EXPECT_FALSE(ahead->passed);
  body->transform().set_position({-10, 2, 0});
  c.t.step(3);
  EXPECT_TRUE(ahead->passed);
  EXPECT_EQ(c.m->lastXPos, -38.0f);
  // Leaving and coming back makes a second entry. If that counted, another segment would be laid
  // and lastXPos would go on to -57.
  body->transform().set_position({-5, 2, 0});
  c.t.step(3);
  body->transform().set_position({-10, 2, 0});
  c.t.step(3);
  EXPECT_EQ(c.m->lastXPos, -38.0f);
}

// Goal reached, the character enters a segment at F, and then another one.
TEST(SlidingGameManager, EndOfTheRunFollowsItsTimelineOnceEvenWhenMoreSegmentsAreEntered) {
  Course c({}, true, SceneName::Game2);
  const std::string path = (std::filesystem::path(c.t.data_dir()) / "trace.jsonl").string();
  ASSERT_TRUE(eng::trace().open(path));
  c.m->lettersToCollect = 1;
  c.m->CollectItem("x");
  c.t.step(2);
  auto segs = c.live();
  // Every segment not passed shows its flag; the camera takes the first finish focus for good.
  for (auto* s : segs) EXPECT_TRUE(s->Flag->active_self());
  EXPECT_TRUE(c.t.world().find_first<SlidingCameraConroller>()->finished);
  MusicLoopManager* music = c.t.world().find_first<MusicLoopManager>();
  eng::AudioSource* loop = music->object()->get_component<eng::AudioSource>();
  ASSERT_TRUE(loop->is_playing());
  // Two clocks are read at the same moment: F is for the conditions polled below, and Fabs is for
  // the traced events, whose times are compared with the engine's own clock.
  const double F = c.at();
  const double Fabs = eng::Time::now_d();
  // Calling Pass directly, instead of letting the character run into the trigger, makes F the
  // exact start of the timeline.
  segs[2]->Pass();
  EXPECT_FALSE(loop->is_playing());
  EXPECT_EQ(c.body()->body_type(), eng::BodyType::Static);
  EXPECT_TRUE(c.player()->forceIdleAnim);
  // Each condition is polled until 5.2 s after F, just past the move to the next scene at 5 s, and
  // the time it first holds is kept under its name.
  auto times = c.first_times(F + 5.2, {
      {"solid", [&] { return !segs[0]->_collider2D->is_trigger(); }},
      {"frozen", [&] { return SlidingGameManager::forcePlayerStop; }},
      {"nosim", [&] { return !c.body()->simulated(); }},
      {"next", [&] { return c.t.log().count("Next Scene") > 0; }},
      {"second", [&] {
         // This condition also acts: half a second into the ending it passes another segment. A
         // timeline started again by that would show up below as a second end screen or a second
         // "Next Scene".
         if (c.at() >= F + 0.5 && !segs[1]->passed) segs[1]->Pass();  // another segment after the goal
         return segs[1]->passed;
       }},
  });
  eng::trace().close();
  EXPECT_NEAR(times["solid"] - F, 0.3, lesson_fixture::kFrame + 1e-6);
  EXPECT_NEAR(times["frozen"] - F, 2.0, lesson_fixture::kFrame + 1e-6);
  EXPECT_NEAR(times["nosim"] - F, 2.0, 2 * lesson_fixture::kFrame + 1e-6);
  EXPECT_NEAR(times["next"] - F, 5.0, 2 * lesson_fixture::kFrame + 1e-6);
  EXPECT_EQ(c.t.log().count("Next Scene"), 1);
  const auto ev = hub_events(path);
  EXPECT_EQ(count_calls(ev, "ShowEndScreen"), 1);
  for (const json& e : ev)
    if (e["call"] == "ShowEndScreen") {
      // The order after F is colliders solid at 0.3 s, end screen at 1 s, character frozen at 2 s
      // and next scene at 5 s.
      EXPECT_NEAR(e["t"].get<double>() - Fabs, 1.0, lesson_fixture::kFrame + 1e-6);
      EXPECT_TRUE(support::shows_end_screen(e, {.playEndingSfx = true, .playSpeedEnding = true, .showMonster = true}));
    }
}

TEST(SlidingPlatformController, ExceptionSegmentDoesNotStopTheCharacterButStillEndsTheRun) {
  Course c;
  c.m->lettersToCollect = 1;
  c.m->CollectItem("x");
  c.t.step(1);
  SlidingPlatformController* s = c.live()[2];
  // With this flag the segment leaves the running character alone, while the shared ending still
  // goes ahead and stops play after its 2 s.
  s->stopPlayerException = true;
  s->Pass();
  EXPECT_FALSE(c.player()->forceIdleAnim);
  c.t.run_seconds(2.05);
  EXPECT_TRUE(SlidingGameManager::forcePlayerStop);
  EXPECT_TRUE(SlidingPlatformController::passedLastPlatform);
}

TEST(SlidingPlayer, StopPlayerWithoutAnActiveFlagStandsWhereItIs) {
  Course c;
  c.t.step(5);
  const eng::Vec3 p = c.player()->transform().position();
  c.player()->StopPlayer();  // every "Flag" is still hidden
  // With no visible flag to go to, the particle place is worked out from the character's own
  // position, 1 to the right and 4 up.
  EXPECT_NEAR(c.player()->particleSpawnPos.x, p.x + 1, 1e-4);
  EXPECT_NEAR(c.player()->particleSpawnPos.y, p.y + 4, 1e-4);
  EXPECT_EQ(c.player()->maxSpeed, 0.0f);
}

TEST(SlidingGameManager, SkipStartsPlayOnceOnAGame2ScreenForItsLetterOnly) {
  struct Case {
    SceneName screen;
    ActiveLetter hubLetter;
    bool acts;
  };
  // The two refused cases each change one thing from the accepted one: the screen, or the letter
  // the hub has active.
  for (const Case k : {Case{SceneName::Game2, ActiveLetter::ba, true}, Case{SceneName::Game1, ActiveLetter::ba, false},
                       Case{SceneName::Game2, ActiveLetter::taa, false}}) {
    // No ground under the character: only the push moves it.
    Course c({.player = {{"ForwardVelocity", 0}}}, true, k.screen);
    GlobalManager::Prefs()->SetActiveLetter(k.hubLetter);
    c.body()->set_gravity_scale(0);
    ASSERT_TRUE(c.g->tutorialPlaying);
    const std::string path = (std::filesystem::path(c.t.data_dir()) / "trace.jsonl").string();
    ASSERT_TRUE(eng::trace().open(path));
    c.g->SkipTutorial();
    c.t.step(2);
    // The speed is sampled right after the skip and compared again once the instruction's planned
    // end has gone by. A second start of play would push again and change it.
    const float vx = c.body()->velocity().x;
    eng::AudioSource* voice = c.m->MonsterInstructionAudio.get();
    EXPECT_EQ(voice->delay_pending() || voice->is_playing(), !k.acts);  // the spoken instruction stops
    c.t.run_seconds(5);  // past the instruction's planned end
    eng::trace().close();
    const auto ev = hub_events(path);
    if (k.acts) {
      EXPECT_LT(vx, -0.1f);
      EXPECT_TRUE(c.body()->is_dynamic());
      EXPECT_NEAR(c.body()->velocity().x, vx, 1e-3);  // one push only
      // The skip marks the screen as seen, and the planned end of the instruction must not mark it
      // again.
      EXPECT_EQ(count_calls(ev, "SetScreenSeen"), 1);
    } else {
      EXPECT_EQ(vx, 0.0f);
      EXPECT_EQ(count_calls(ev, "SetScreenSeen"), 1) << "the instruction's own end";
    }
  }
}

TEST(SlidingPlatformController, EnabledAfterTheGoalSaysStopAndDisabledTakesItsLetterOrObstacleAlong) {
  Course c;
  c.m->PassPlatform();
  c.t.run_seconds(0.2);
  SlidingPlatformController* s = c.live().back();
  ASSERT_EQ(s->Instan.size() + s->SOInstan.size(), 1u);
  // The pointer is taken now because disabling the segment empties both lists. No frame runs
  // before the check, so the object is still there with its destruction pending.
  eng::Object* placed = s->Instan.empty() ? s->SOInstan[0]->object() : s->Instan[0]->object();
  s->object()->set_active(false);
  EXPECT_TRUE(placed->destroy_pending());
  EXPECT_TRUE(s->Instan.empty() && s->SOInstan.empty());
  // A count of zero before the goal ties the single "stop" below to the segment placed after it.
  EXPECT_EQ(c.t.log().count("stop"), 0);
  c.m->lettersToCollect = 1;
  c.m->CollectItem("x");
  c.m->PassPlatform();  // a segment placed after the goal
  EXPECT_EQ(c.t.log().count("stop"), 1);
}
