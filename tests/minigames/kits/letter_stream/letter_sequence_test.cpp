// The letter-sequence game: its start, the action rule, right and wrong letters, the stream and its
// bag, the speed-up, the enders and the single win, the start button; with the hub, the calls it
// receives in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/trace.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "game/game_registry.h"
#include "minigames/kits/effects/Shared_FloatMotion.h"
#include "minigames/kits/effects/Shared_LetterVanish.h"
#include "minigames/kits/effects/Shared_PickableItem.h"
#include "minigames/kits/letter_stream/Shared_LetterSequenceGameManager.h"
#include "minigames/kits/letter_stream/Shared_LetterStreamer.h"
#include "minigames/kits/letter_stream/Shared_StartButton.h"
#include "support/probes.h"
#include "support/test_app.h"
#include "tests/lessons/lesson_fixture.h"
#include "tests/minigames/kits/kit_fixture.h"
#include "support/end_screen.h"

using namespace eng;

namespace {

// The manager journals its events on "act", "end", "pick"; the templates are inactive scene objects.
std::string objects(const std::string& managerFields, const std::string& streamerFields) {
  // Both arguments are pasted in front of other fields, so each must be empty or end in a comma.
  // The fixed delay range [1, 1] takes the chance out of the spawn times, so tests can count
  // letters by the second. The music does not play on awake, so hearing it means the game started
  // it.
  return R"(
  {"id": 1, "name": "LetterManager", "components": [
    {"id": 2, "type": "AudioSource"},
    {"id": 3, "type": "Shared_LetterSequenceGameManager", "fields": {)" + managerFields + R"(
      "hiveReference": {"ref": 40}, "starsOverHeadReference": {"ref": 30}, "endScreen": {"ref": 31},
      "wrongEffect": {"ref": 50},
      "bubblePopSfx": {"asset": "Sfx/Pop"}, "correctLetterPickupSFX": {"asset": "Sfx/Right"},
      "wrongLetterPickupSFX": {"asset": "Sfx/Wrong"}, "collisionSound": {"asset": "Sfx/Bump"},
      "starPickupSound": {"asset": "Sfx/Star"},
      "actionAnimationEvent": [{"target": {"ref": 11}, "method": "Foo"}],
      "gameEndEvent": [{"target": {"ref": 12}, "method": "Foo"}],
      "onCorrectItemPickup": [{"target": {"ref": 13}, "method": "Foo"}],
      "onWrongItemPickup": [{"target": {"ref": 13}, "method": "Bar"}]}}]},
  {"id": 5, "name": "LetterStreamer", "components": [
    {"id": 6, "type": "Shared_LetterStreamer", "fields": {)" + streamerFields + R"(
      "spawnPosition": {"ref": 7}, "spawnDelayRange": [1, 1], "gameEnderPrefab": {"ref": 60}}}]},
  {"id": 7, "name": "Spawn", "transform": {"p": [8, 1, 0]}},
  {"id": 10, "name": "Journal", "components": [
    {"id": 11, "type": "Probe", "fields": {"label": "act", "log_updates": false}},
    {"id": 12, "type": "Probe", "fields": {"label": "end", "log_updates": false}},
    {"id": 13, "type": "Probe", "fields": {"label": "pick", "log_updates": false}}]},
  {"id": 30, "name": "StarsOverHead", "active": false},
  {"id": 31, "name": "LostScreen", "active": false},
  {"id": 40, "name": "Hive", "components": [{"id": 41, "type": "Animator", "fields": {"controller": {"asset": "Anim/Hive"}}}]},
  {"id": 50, "name": "WrongBurst", "active": false, "components": [{"id": 51, "type": "ParticleSystem"}]},
  {"id": 60, "name": "Ender", "active": false, "components": [
    {"id": 61, "type": "BoxCollider", "fields": {"size": [1, 1], "is_trigger": true}}]},
  {"id": 62, "name": "Glyph", "parent": 60, "components": [{"id": 63, "type": "SpriteRenderer"}]},
  {"id": 70, "name": "RightA", "active": false, "components": [
    {"id": 71, "type": "BoxCollider", "fields": {"size": [1, 1], "is_trigger": true}},
    {"id": 72, "type": "Shared_CorrespondingAudio", "fields": {"correspondingAudio": {"asset": "Sfx/Alf"}}}]},
  {"id": 73, "name": "Glyph", "parent": 70, "components": [{"id": 74, "type": "SpriteRenderer"}]},
  {"id": 75, "name": "RightB", "active": false},
  {"id": 76, "name": "Glyph", "parent": 75, "components": [{"id": 77, "type": "SpriteRenderer"}]},
  {"id": 80, "name": "Wrong", "active": false},
  {"id": 81, "name": "Glyph", "parent": 80, "components": [{"id": 82, "type": "SpriteRenderer"}]},
  {"id": 90, "name": "Music", "components": [
    {"id": 91, "type": "AudioSource", "fields": {"clip": {"asset": "Sfx/Loop"}, "loop": true, "play_on_awake": false}},
    {"id": 92, "type": "MusicLoopManager"}]})";
}

// Two right templates and one wrong one, by their ids in the scene above. The comma at the end is
// needed where the text is pasted in.
const char* kTemplates = R"("correctLetterPrefabs": [{"ref": 70}, {"ref": 75}], "wrongLetterPrefabs": [{"ref": 80}],)";

// Must run before the scene loads, since the scene refers to these assets by path. The 2 s clip
// length enters the instruction timing below, and the hive's controller has no transitions, so its
// trigger stays set once fired.
void add_resources(TestApp& t) {
  t.add_resource("Anim/Hive", "animator",
                 R"({"parameters": [{"name": "ItemCollected", "type": "trigger"}], "states": [{"name": "Idle"}]})");
  for (const char* c : {"Sfx/Pop", "Sfx/Right", "Sfx/Wrong", "Sfx/Bump", "Sfx/Star", "Sfx/Alf", "Sfx/Loop", "Sfx/Tutorial"})
    t.add_resource(c, "audio", R"({"length": 2})");
}

// One-shots of a clip, by its name (the last part of its path).
int one_shots(const std::string& clip) {
  int n = 0;
  for (const AudioRecord& r : audio().record())
    if (r.op == "one_shot" && r.clip == clip) ++n;
  return n;
}

// Matches whole journal entries of the form label.method, such as "act.Foo". The journal is shared
// rather than owned by a fixture, so a test that loads several scenes clears it in between.
int count(const std::string& s) { return static_cast<int>(std::count(probes::journal().begin(), probes::journal().end(), s)); }

// Loads the game scene with the given fields and keeps its manager and streamer. The probe types
// are registered beside the game's own because the scene's Journal object is made of probes. No
// step is taken here, so a test can look at the state straight after loading.
struct Stream {
  TestApp t{{.types = {register_game_types, probes::register_probes}}};
  Shared_LetterSequenceGameManager* m = nullptr;
  Shared_LetterStreamer* s = nullptr;
  Stream(const std::string& managerFields, const std::string& streamerFields) {
    add_resources(t);
    t.add_scene("S", R"({"format": 1, "objects": [)" + objects(managerFields, streamerFields) + "]}");
    EXPECT_TRUE(t.load("S").ok);
    m = t.world().find_first<Shared_LetterSequenceGameManager>();
    s = t.world().find_first<Shared_LetterStreamer>();
  }
  Object* obj(const std::string& n) { return t.world().find_by_name(n); }
  // Stays true once the hive has been told of a letter, since nothing here resets the trigger.
  bool hive() { return obj("Hive")->get_component<Animator>()->trigger_set("ItemCollected"); }
  // Holds the press over one step so that a frame sees it. Callers step on afterwards, which lets
  // the release through before the next tap.
  void tap() {
    t.pointer_down({10, 10});
    t.step(1);
    t.pointer_up();
  }
  // The streamer's live copies, oldest first.
  std::vector<Shared_PickableItem*> letters() {
    // A destroyed object can still be found until its removal is carried out, so a letter picked
    // up a moment ago would be listed without the pending check.
    std::vector<Shared_PickableItem*> out;
    for (Shared_PickableItem* p : t.world().find_all<Shared_PickableItem>())
      if (!p->object()->destroy_pending()) out.push_back(p);
    return out;
  }
};

}  // namespace

TEST(LetterSequence, RepeatVisitWithAutoStartPlaysAtOnceAndEachTapActsOnce) {
  // Stands for a pause left over from before: the start of the game has to bring the time scale
  // back to 1.
  Time::set_time_scale(0.0f);
  Stream k(R"("autoStartGameOnAwake": true,)", kTemplates);
  k.t.step(1);
  EXPECT_EQ(Time::time_scale(), 1.0f);
  EXPECT_TRUE(k.m->gameStarted);
  EXPECT_TRUE(k.s->gameStarted);
  EXPECT_TRUE(k.obj("Music")->get_component<AudioSource>()->is_playing());
  k.t.step(30);
  EXPECT_EQ(count("act.Foo"), 1);  // the act that starts play, without a tap
  // The five extra steps after a tap would show up as extra acts if one press counted more than
  // once.
  for (int i = 2; i <= 4; ++i) {
    k.tap();
    k.t.step(5);
    EXPECT_EQ(count("act.Foo"), i);
  }
  // While the toggle is set the actor acts every frame, whatever the game state.
  k.m->gameStarted = false;
  k.m->forcePlayActionToggle = true;
  k.t.step(10);
  // The 4 acts so far plus one for each of the 10 steps.
  EXPECT_EQ(count("act.Foo"), 14);
}

TEST(LetterSequence, WithoutAutoStartItWaitsForTheStartButtonWhichNeedsTheInstructionDone) {
  Stream k("", kTemplates);
  k.t.step(1);
  // On a repeat visit there is nothing to wait for, so the instruction already counts as done;
  // what is missing is the start itself.
  EXPECT_TRUE(k.m->finishedInstructions);
  EXPECT_FALSE(k.m->gameStarted);
  Object* b = k.t.world().create_object("StartButton");
  Shared_StartButton* button = b->add_component<Shared_StartButton>();
  Shared_LetterSequenceGameManager* m = k.m;
  // Takes the place of the listener a scene would supply. The click reaches StartGame through
  // clickEvent, so the button's own check decides whether play starts.
  button->clickEvent.add_listener([m] { m->StartGame(); });
  // Set back by hand to act out a click during the instruction: it must neither start play nor use
  // up the button.
  k.m->finishedInstructions = false;
  button->onClickEvent();
  k.t.step(1);
  EXPECT_FALSE(k.m->gameStarted);
  EXPECT_FALSE(b->destroy_pending());
  k.m->finishedInstructions = true;
  button->onClickEvent();
  // Play starts within the click call itself, without a step; the button stays for about a second
  // more, still there at 0.9 s and gone by 1.1 s.
  EXPECT_TRUE(k.m->gameStarted);
  k.t.run_seconds(0.9);
  EXPECT_NE(k.t.world().find_by_name("StartButton"), nullptr);
  k.t.run_seconds(0.2);
  EXPECT_EQ(k.t.world().find_by_name("StartButton"), nullptr);
}

TEST(LetterSequence, RightLetterPopsGoesToTheHiveOneSecondLaterAndIsDestroyed) {
  for (bool unique : {false, true}) {
    // RightA is the one template used in this test because it carries the letter's own sound,
    // which replaces the general one when the unique option is on.
    Stream k(unique ? R"("autoStartGameOnAwake": true, "uniquePickupSoundForEachLetter": true,)"
                    : R"("autoStartGameOnAwake": true,)",
             R"("correctLetterPrefabs": [{"ref": 70}],)");
    k.t.step(1);
    // The journal still holds entries from the first pass of the loop, which would spoil the count
    // of pickups.
    probes::journal().clear();
    Shared_PickableItem* item = k.letters().at(0);  // spawned on the first frame of play
    ASSERT_TRUE(item->correct);
    audio().clear_record();
    // The pickup is handed over directly, without a collision, so the sounds, event and counter
    // can be read before any step.
    k.m->ItemPicketUp(item->object());
    EXPECT_EQ(one_shots("Pop"), 1);
    EXPECT_EQ(one_shots("Right"), unique ? 0 : 1) << unique;
    EXPECT_EQ(one_shots("Alf"), unique ? 1 : 0) << unique;
    EXPECT_EQ(count("pick.Foo"), 1);
    EXPECT_TRUE(item->object()->destroy_pending());
    EXPECT_EQ(k.m->correctLettersCollected, 1);
    // The letter is already on its way out here, so the hive's delayed reaction cannot depend on
    // it. The loop gives up after 2 s, which then fails the 1 s check.
    const double t0 = Time::now_d();
    while (!k.hive() && Time::now_d() - t0 < 2) k.t.step(1);
    EXPECT_NEAR(Time::now_d() - t0, 1.0, 1.5 / 60) << unique;
  }
}

TEST(LetterSequence, WrongLetterBurstsShowsTheStarsAndCountsNothingRight) {
  Stream k(R"("autoStartGameOnAwake": true,)", R"("correctLetterPrefabs": [{"ref": 70}], "wrongLetterPrefabs": [{"ref": 80}],)");
  k.t.step(1);
  // Asks for a wrong letter outright instead of waiting for the draw; as the newest copy it is
  // last in the list.
  k.s->SpawnLetter(false);
  Shared_PickableItem* wrong = k.letters().back();
  ASSERT_FALSE(wrong->correct);
  // Moved away from the spawn point at (8, 1), so the burst's position shows that it follows the
  // letter and not the spawner.
  wrong->transform().set_position({3, 2, 0});
  audio().clear_record();
  k.m->ItemPicketUp(wrong->object());
  EXPECT_EQ(one_shots("Bump"), 1);
  EXPECT_EQ(one_shots("Wrong"), 1);
  EXPECT_EQ(count("pick.Bar"), 1);
  EXPECT_TRUE(k.m->starsOverHeadReference.get()->active_self());
  // The two counters are separate: a wrong letter raises its own and leaves the progress towards
  // the target alone.
  EXPECT_EQ(k.m->wrongLettersCollected, 1);
  EXPECT_EQ(k.m->correctLettersCollected, 0);
  EXPECT_TRUE(wrong->object()->destroy_pending());
  // The burst is an active copy of the template at the letter, gone 2 s later.
  Object* burst = k.t.world().find_by_name("WrongBurst(Clone)");
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->transform().position(), (Vec3{3, 2, 0}));
  k.t.run_seconds(2.1);
  EXPECT_EQ(k.t.world().find_by_name("WrongBurst(Clone)"), nullptr);
}

TEST(LetterSequence, StreamDrawsFromTheBagForcesTheFirstRightAndLivesTwentyFiveSeconds) {
  Stream k(R"("autoStartGameOnAwake": true,)",
           R"("forceFirstSequenceCorrect": true, "sequenceLength": 1, "spriteLayer": 7, "addFloatMotion": true,
              "horizontalSpeed": -2, "correctLetterPrefabs": [{"ref": 70}, {"ref": 75}],)");
  k.t.step(1);
  std::vector<Shared_PickableItem*> l = k.letters();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_TRUE(l[0]->correct);
  EXPECT_FALSE(l[0]->isPlatformer);
  EXPECT_EQ(l[0]->object()->transform().parent(), &k.s->transform());
  // The renderer sits on the Glyph child, not on the letter's root, so the layer has to be passed
  // down to it.
  EXPECT_EQ(l[0]->object()->get_component_in_children<SpriteRenderer>()->sorting_order(), 7);
  EXPECT_EQ(l[0]->object()->get_component<Shared_FloatMotion>()->horizontalSpeed, -2.0f);
  // No wrong templates: every letter is right; two right templates come once each before repeats.
  k.t.run_seconds(3.5);
  l = k.letters();
  // With a delay of 1 s, letters come at about 0, 1, 2 and 3 s, which makes four by 3.5 s.
  ASSERT_EQ(l.size(), 4u);
  for (Shared_PickableItem* p : l) EXPECT_TRUE(p->correct);
  // The bag holds both templates and is refilled when empty, so the pairs 0-1 and 2-3 each contain
  // A and B. Letters 1 and 2 come from different fillings and may be alike, so they are not
  // compared.
  EXPECT_NE(l[0]->name(), l[1]->name());
  EXPECT_NE(l[2]->name(), l[3]->name());
  // A handle, because it turns null when the letter is destroyed, where a raw pointer would be
  // left dangling.
  Handle<Object> first(l[0]->object());
  // The letter appeared on the first frame, at 1/60 s, so its 25 s end at about 25.017 s. The loop
  // stops shortly before that and three more steps go past it.
  const double born = 1.0 / 60;
  while (Time::now_d() < born + 25 - 2.0 / 60) k.t.step(1);
  EXPECT_NE(first.get(), nullptr);
  k.t.step(3);
  EXPECT_EQ(first.get(), nullptr);
}

TEST(LetterSequence, EmptyTemplateListsLogAndSpawnWrongLettersOrNothing) {
  {
    Stream k(R"("autoStartGameOnAwake": true,)", R"("wrongLetterPrefabs": [{"ref": 80}],)");
    // Read without a step, so the message comes from loading the scene and not from an attempt to
    // spawn.
    EXPECT_TRUE(k.t.log().count("CorrectLetterPrefabs array shouldn't be empty!") == 1);
    k.t.run_seconds(3.1);
    const std::vector<Shared_PickableItem*> l = k.letters();
    // Four spawn times pass in 3.1 s, and with no right template to draw from they all give wrong
    // letters.
    EXPECT_EQ(l.size(), 4u);
    for (Shared_PickableItem* p : l) EXPECT_FALSE(p->correct);
  }
  {
    // With both lists empty the stream runs through the same spawn times and leaves nothing
    // behind.
    Stream k(R"("autoStartGameOnAwake": true,)", "");
    k.t.run_seconds(3.1);
    EXPECT_TRUE(k.letters().empty());
  }
}

TEST(LetterSequence, SpeedUpApproachesTheTargetByTenPerSecondAndSkipsIgnoringFloats) {
  Stream k(R"("autoStartGameOnAwake": true, "correctLettersToCollect": 4,)",
           R"("addFloatMotion": true, "horizontalSpeed": 2, "spawnDelayRange": [100, 100], "correctLetterPrefabs": [{"ref": 70}],)");
  k.t.step(1);
  Shared_FloatMotion* rider = k.letters().at(0)->object()->get_component<Shared_FloatMotion>();
  Object* other = k.t.world().create_object("Floater");
  Shared_FloatMotion* own = other->add_component<Shared_FloatMotion>();
  // This floater opts out of the shared speed, and its different value of 0.5 would reveal any
  // overwrite.
  own->ignoreGlobalSpeedChange = true;
  own->horizontalSpeed = 0.5f;
  EXPECT_EQ(k.s->HorizontalSpeed(), 2.0f);
  k.m->correctLettersCollected = 2;  // target 2 x (1 + 2/4) = 3, at most 0.2 per 0.02 s step
  float last = k.s->HorizontalSpeed();
  for (int i = 0; i < 3; ++i) {
    k.t.step(1);
    EXPECT_LE(k.s->HorizontalSpeed() - last, 0.2f + 1e-5f);
    last = k.s->HorizontalSpeed();
  }
  // Going from 2 to 3 at 10 a second takes 0.1 s. Three frames are 0.05 s, so the speed is still
  // on its way; after 0.15 s it has arrived.
  EXPECT_LT(last, 3.0f);
  k.t.run_seconds(0.1);
  EXPECT_NEAR(k.s->HorizontalSpeed(), 3.0f, 1e-5);
  // Exact equality, because the letter is given the streamer's current speed and does no easing of
  // its own.
  EXPECT_EQ(rider->horizontalSpeed, k.s->HorizontalSpeed());
  EXPECT_EQ(own->horizontalSpeed, 0.5f);
}

TEST(LetterSequence, TheTargetBringsEndersAndTheFirstEnderTakenWinsOnce) {
  Stream k(R"("autoStartGameOnAwake": true,)",
           R"("vanishSpawnedItemsOnEnd": true, "correctLetterPrefabs": [{"ref": 70}], "spawnDelayRange": [1, 1],)");
  k.t.step(1);
  // The target is not set in the fields, so the manager's default applies, and the test counts on
  // it being 7. Six letters are taken here, with a second after each for the next to spawn; the
  // seventh is left for below.
  for (int i = 1; i <= 7; ++i) {
    Shared_PickableItem* p = k.letters().back();
    ASSERT_TRUE(p->correct);
    if (i < 7) {
      k.m->ItemPicketUp(p->object());
      k.t.run_seconds(1.0);
    }
  }
  // The 7th is taken while another letter floats: that one fades, nothing wins.
  k.s->SpawnLetter(true);
  // The older letter is at the front and stays afloat, while the one just spawned is at the back
  // and is taken as the seventh.
  Shared_PickableItem* floating = k.letters().front();
  k.m->ItemPicketUp(k.letters().back()->object());
  EXPECT_FALSE(k.t.log().count("Win"));
  // Static, so it is read through the class: reaching the target ends the collecting phase, but
  // the win still waits for an ender.
  EXPECT_TRUE(Shared_LetterSequenceGameManager::finishedCollectingLetters);
  EXPECT_TRUE(floating->object()->get_component<Shared_LetterVanish>()->hide);
  // Only enders come, every 1.5 x delay, and they are spared while the stream runs.
  std::vector<double> enderTimes;
  size_t seen = 0;
  // Watches each step for a rise in the number of live enders, which marks a spawn. Two of them
  // are needed to measure the interval, 1.5 x the 1 s delay.
  while (enderTimes.size() < 2) {
    k.t.step(1);
    std::vector<Shared_PickableItem*> l = k.letters();
    size_t enders = 0;
    for (Shared_PickableItem* p : l) {
      if (p->isEnder) {
        ++enders;
        EXPECT_FALSE(p->object()->get_component<Shared_LetterVanish>()->hide);
      }
    }
    if (enders > seen) enderTimes.push_back(Time::now_d());
    seen = enders;
  }
  EXPECT_NEAR(enderTimes[1] - enderTimes[0], 1.5, 1.5 / 60);
  std::vector<Shared_PickableItem*> enders;
  for (Shared_PickableItem* p : k.letters())
    if (p->isEnder) enders.push_back(p);
  ASSERT_EQ(enders.size(), 2u);
  audio().clear_record();
  k.m->ItemPicketUp(enders[0]->object());
  EXPECT_EQ(one_shots("Star"), 1);
  EXPECT_EQ(k.t.log().count("Win"), 1);
  // The win stops the stream, and that is what removes the enders' protection: the one not taken
  // now fades as well.
  EXPECT_FALSE(k.s->gameStarted);
  EXPECT_TRUE(enders[1]->object()->get_component<Shared_LetterVanish>()->hide);  // the stream stopped: enders fade too
  EXPECT_EQ(count("end.Foo"), 1);
  // The second ender taken (its collider is gone, but a scene event may still hand it over).
  k.m->ItemPicketUp(enders[1]->object());
  // The win must be safe to trigger twice: a repeated pickup may not raise the end event or log
  // the win again.
  EXPECT_EQ(count("end.Foo"), 1);
  EXPECT_EQ(k.t.log().count("Win"), 1);
  ASSERT_TRUE(k.obj("Music")->get_component<AudioSource>()->is_playing());
  k.t.run_seconds(4.45);
  // The move to the next scene comes between 4.45 s and 4.55 s after the win. The music plays on
  // until then and stops with it.
  EXPECT_EQ(k.t.log().count("Next Scene"), 0);
  k.t.run_seconds(0.1);
  EXPECT_EQ(k.t.log().count("Next Scene"), 1);
  EXPECT_FALSE(k.obj("Music")->get_component<AudioSource>()->is_playing());
  k.t.run_seconds(3);
  // Three seconds later the faded items are really gone, not just invisible.
  EXPECT_TRUE(k.letters().empty());
}

TEST(LetterSequence, HidingSparesNothingWithoutAPickupAndLogsItOnce) {
  Stream k(R"("autoStartGameOnAwake": true,)", R"("vanishSpawnedItemsOnEnd": true, "correctLetterPrefabs": [{"ref": 70}],)");
  k.t.step(1);
  // These have the fading component but no pickup, so the streamer cannot ask them whether they
  // are enders. They must fade like the rest.
  for (const char* n : {"Cloud1", "Cloud2"}) k.t.world().create_object(n)->add_component<Shared_LetterVanish>();
  k.s->HideAllSpawnedItems();
  k.s->HideAllSpawnedItems();
  for (Shared_LetterVanish* v : k.t.world().find_all<Shared_LetterVanish>()) EXPECT_TRUE(v->hide) << v->name();
  int lines = 0;
  for (const std::string& l : k.t.log().texts())
    if (l.find("without Shared_PickableItem") != std::string::npos) ++lines;
  // Two such objects over two calls make four occasions, yet the line is logged once.
  EXPECT_EQ(lines, 1);
}

TEST(LetterSequence, EndGameLostLogsFailAndShowsTheEndScreen) {
  Stream k(R"("autoStartGameOnAwake": true, "gameLostSFX": {"asset": "Sfx/Wrong"},)", kTemplates);
  k.t.step(1);
  audio().clear_record();
  // Called directly, since losing does not depend on the letters collected. The end screen started
  // inactive, so seeing it active is the result of this call.
  k.m->EndGame(false);
  EXPECT_EQ(k.t.log().count("Fail"), 1);
  EXPECT_EQ(one_shots("Wrong"), 1);
  EXPECT_TRUE(k.m->endScreen.get()->active_self());
  EXPECT_FALSE(k.m->gameStarted);
}

// A first visit: the instruction with or without its clip, then right and wrong letters and the win,
// read from the hub's trace events.
TEST(LetterSequence, FirstVisitInstructionAndTheHubCallsOfAWholeGame) {
  for (bool clip : {false, true}) {
    lesson_fixture::Lesson l(true, SceneName::Game2, {.types = {probes::register_probes}});
    add_resources(l.t);
    // The trace is opened before the scene, or the hub calls made while it starts would be lost.
    const std::string path = (std::filesystem::path(l.t.data_dir()) / "trace.jsonl").string();
    ASSERT_TRUE(trace().open(path));
    // With a target of 1, a single right letter finishes the collecting, and the next ender wins.
    std::string fields = R"("autoStartGameOnAwake": true, "gameType": "Game2", "correctLettersToCollect": 1, "gameCorrespondingLetter": "seen",)";
    if (clip) fields += R"("tutorialAudio": {"asset": "Sfx/Tutorial"},)";
    l.open("Game", R"({"format": 1, "objects": [)" + objects(fields, kTemplates) + "]}");
    Shared_LetterSequenceGameManager* m = l.t.world().find_first<Shared_LetterSequenceGameManager>();
    Shared_LetterStreamer* s = l.t.world().find_first<Shared_LetterStreamer>();
    // Ready after 0.5 s + the clip's 0.65 s and length, or 0.5 s + 1 s without a clip.
    const double ready = clip ? 0.5 + 0.65 + 2 : 1.5;
    // Without a clip the instruction ends at 1.5 s, with it at 0.5 + 0.65 + 2 = 3.15 s. The checks
    // 0.05 s to either side pin that moment down.
    l.to(ready - 0.05);
    EXPECT_FALSE(m->finishedInstructions) << clip;
    l.to(ready + 0.05);
    EXPECT_TRUE(m->gameStarted) << clip;
    // The newest live copy that matches.
    const auto newest = [&l](bool correct, bool ender) {
      // The scan keeps the last match. The stream goes on spawning letters of its own meanwhile,
      // so the copy just asked for has to be told apart from older ones.
      Shared_PickableItem* found = nullptr;
      for (Shared_PickableItem* p : l.t.world().find_all<Shared_PickableItem>())
        if (p->correct == correct && p->isEnder == ender && !p->object()->destroy_pending()) found = p;
      return found;
    };
    s->SpawnLetter(false);
    ASSERT_NE(newest(false, false), nullptr);
    m->ItemPicketUp(newest(false, false)->object());
    // A step between pickups lets the taken letter be removed and keeps the hub calls of one
    // pickup apart from the next.
    l.t.step(1);
    s->SpawnLetter(true);
    Shared_PickableItem* right = newest(true, false);
    ASSERT_NE(right, nullptr);
    // Distinct coordinates, so the chest event can be traced back to this letter's place.
    right->transform().set_position({2, 3, 0});
    m->ItemPicketUp(right->object());
    l.t.step(1);
    // Spawns the ender at once instead of waiting for the stream to bring it.
    s->SpawnGameEnderItem();
    Shared_PickableItem* ender = newest(true, true);
    ASSERT_NE(ender, nullptr);
    m->ItemPicketUp(ender->object());
    // Long enough to pass the roughly 4.5 s between the win and the end screen.
    l.to(l.at() + 4.6);
    // Closed before reading, so that the last events are in the file.
    trace().close();

    std::vector<std::string> calls;
    nlohmann::json chest, end;
    for (const nlohmann::json& e : kit_fixture::hub_events(path)) {
      calls.push_back(e["call"]);
      // Both the right letter and the ender go to the chest. The first call is kept because the
      // letter was taken first and its position is known.
      if (e["call"] == "CollectToChest" && chest.is_null()) chest = e;
      if (e["call"] == "ShowEndScreen") end = e;
    }
    // The order follows the steps above: the instruction, the wrong letter's two calls, one chest
    // call each for the right letter and the ender, then the end screen. The screen is marked as
    // seen only when there was a clip.
    std::vector<std::string> want = {"EnableChest", "PlayMonsterInstruction"};
    if (clip) want.push_back("SetScreenSeen");
    for (const char* c : {"OnIncorrect", "OnHitObstacle", "CollectToChest", "CollectToChest", "ShowEndScreen"}) want.push_back(c);
    EXPECT_EQ(calls, want) << clip;
    EXPECT_EQ(chest["x"], 2);
    EXPECT_EQ(chest["y"], 3);
    EXPECT_EQ(chest["duration"], 1.5);
    EXPECT_TRUE(support::shows_end_screen(end, {.playEndingSfx = true, .showMonster = true}));
  }
}

// A skip while the monster talks starts play and its music at once, and once: the instruction's end
// later starts nothing more, with or without a clip.
TEST(LetterSequence, ASkipStartsPlayAndTheMusicOnce) {
  for (bool clip : {false, true}) {
    lesson_fixture::Lesson l(true, SceneName::Game2, {.types = {probes::register_probes}});
    add_resources(l.t);
    std::string fields = R"("autoStartGameOnAwake": true, "gameCorrespondingLetter": "seen",)";
    if (clip) fields += R"("tutorialAudio": {"asset": "Sfx/Tutorial"},)";
    l.open("Game", R"({"format": 1, "objects": [)" + objects(fields, kTemplates) + "]}");
    Shared_LetterSequenceGameManager* m = l.t.world().find_first<Shared_LetterSequenceGameManager>();
    // At 0.8 s the instruction has begun, at 0.5 s, and is not over in either case: it would end
    // at 1.5 s without a clip and at 3.15 s with one.
    l.to(0.8);
    EXPECT_FALSE(m->gameStarted) << clip;
    audio().clear_record();
    l.g->SkipTutorial();
    // Read straight after the skip, without a step, so play must start within that call.
    EXPECT_TRUE(m->finishedInstructions) << clip;
    EXPECT_TRUE(m->gameStarted) << clip;
    // Runs past both possible ends of the instruction, where a second start of play would show.
    l.to(5);
    int music = 0;
    // A start of the loop is recorded as "play", unlike the one-shots. The comparison adds 1 for
    // each such entry, so a second start would give 2.
    for (const AudioRecord& r : audio().record()) music += r.op == "play" && r.clip == "Loop";
    EXPECT_EQ(music, 1) << clip;
  }
}
