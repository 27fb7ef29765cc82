/*
 * Checks the sound components the minigames share, each built on bare objects in a small test
 * world instead of a game scene. Tests add components, fill in their fields and usually step a
 * frame so that start-up work can run before they call anything. Several components register
 * themselves in a static handle where the first one wins, and that handle empties again with its
 * scene. The sound managers also listen for the end of a game, and which game managers they hear
 * depends on the order in which both sides were added.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "minigames/kits/audio/EventStartGame.h"
#include "minigames/kits/audio/GameAudioManager.h"
#include "minigames/kits/audio/MusicLoopManager.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/catch/GameManager.h"
#include "minigames/kits/tapflight/Game1ManagerFaa.h"
#include "minigames/kits/thrown_letters/RaaGameManager.h"
#include "tests/minigames/kits/kit_fixture.h"

using kit_fixture::Kit;

namespace {

std::shared_ptr<eng::AudioClip> clip(const std::string& name, float len = 1.0f) {
  return eng::AudioClip::make(name, len);
}

// The clip is long and looped, so within a test the source does not fall silent by itself: if it
// is found not playing, something stopped it.
eng::AudioSource* music_on(eng::Object* o) {
  auto* s = o->add_component<eng::AudioSource>();
  s->set_clip(clip("music", 30));
  s->set_loop(true);
  s->play();
  return s;
}

Sound pop_entry() {
  Sound s;
  s.name = "pop";
  s.clip = clip("pop");
  return s;
}

}  // namespace

TEST(GameAudioManager, MakesOneQuietSourcePerEntryAndPlaysWithinTheVariation) {
  Kit k;
  auto* g = k.with<GameAudioManager>("Audio");
  Sound looped = pop_entry();
  looped.name = "loop";
  looped.Isloop = true;
  g->sounds = {pop_entry(), looped};
  // The child sources are made during this step, so the list has to be filled before it.
  k.step();
  eng::Transform* child = g->transform().find_child("Sound_0_pop");
  ASSERT_NE(child, nullptr);
  ASSERT_NE(g->transform().find_child("Sound_1_loop"), nullptr);
  auto* src = child->object()->get_component<eng::AudioSource>();
  ASSERT_NE(src, nullptr);
  EXPECT_FALSE(src->is_playing());
  EXPECT_EQ(src->clip(), g->sounds[0].clip);
  EXPECT_FALSE(src->loop());
  EXPECT_TRUE(g->sounds[1].source->loop());

  for (int i = 0; i < 20; ++i) {
    g->PlaySound("pop");
    EXPECT_TRUE(src->is_playing());
    // The bounds are 5 percent either side of the entry's values: 0.7 * 0.95 = 0.665 and 0.7 *
    // 1.05 = 0.735 for volume, 0.95 and 1.05 for a pitch of 1.
    EXPECT_GE(src->volume(), 0.665f - 1e-6f);
    EXPECT_LE(src->volume(), 0.735f + 1e-6f);
    EXPECT_GE(src->pitch(), 0.95f - 1e-6f);
    EXPECT_LE(src->pitch(), 1.05f + 1e-6f);
  }
  // A second call while playing changes volume and pitch without restarting.
  k.step(10);
  // After ten frames the position is well past 0, so a restart would show as a jump back. No step
  // lies between the two readings, so otherwise they must be equal.
  const float before = src->time();
  const float v = src->volume();
  g->PlaySound("pop");
  EXPECT_NE(src->volume(), v);
  EXPECT_FLOAT_EQ(src->time(), before);
  g->StopSound("pop");
  EXPECT_FALSE(src->is_playing());
  g->PlaySound("nothing");  // no match does nothing
}

TEST(GameAudioManager, FirstOfSameNameOnlyAndBadEntriesSkipped) {
  Kit k;
  auto* g = k.with<GameAudioManager>("Audio");
  Sound noclip;
  noclip.name = "silent";
  // Children are named by their index in the list, and a skipped entry keeps its index, so the
  // first pop is still sounds[1].
  g->sounds = {noclip, pop_entry(), pop_entry()};
  k.step();
  EXPECT_TRUE(k.logged("Audio: GameAudioManager.sounds[0] \"silent\" has no clip"));
  EXPECT_EQ(g->transform().find_child("Sound_0_silent"), nullptr);
  g->PlaySound("silent");
  g->PlaySound("pop");
  EXPECT_TRUE(g->sounds[1].source->is_playing());
  EXPECT_FALSE(g->sounds[2].source->is_playing());
}

TEST(SceneServices, SecondInstanceStaysUnregisteredAndNextSceneRegisters) {
  Kit k;
  auto* first = k.with<GameAudioManager>("A1");
  auto* second = k.with<GameAudioManager>("A2");
  // Registration happens as the component is added, since no step has run yet.
  EXPECT_EQ(GameAudioManager::Instance.get(), first);
  EXPECT_EQ(k.t.log().count("More than one AudioManager in the scene."), 1);
  (void)second;

  auto* s1 = k.with<SoundManager>("S1");
  auto* s2 = k.with<SoundManager>("S2");
  auto* e1 = k.with<EventStartGame>("E1");
  k.with<EventStartGame>("E2");
  EXPECT_EQ(SoundManager::Ins.get(), s1);
  EXPECT_EQ(EventStartGame::Ins.get(), e1);
  EXPECT_TRUE(k.logged("More than one SoundManager in the scene: S2 stays unregistered"));
  EXPECT_TRUE(k.logged("More than one EventStartGame in the scene: E2 stays unregistered"));
  // The duplicate is an ordinary object of its scene: it goes with it.
  eng::Handle<SoundManager> dup(s2);
  k.reload();
  k.step();
  EXPECT_FALSE(dup.get());
  // The static handle has to be empty once the scene is gone, or the next scene's manager would be
  // turned away as a duplicate.
  EXPECT_FALSE(SoundManager::Ins.get());
  auto* next = k.with<SoundManager>("S3");
  EXPECT_EQ(SoundManager::Ins.get(), next);
}

TEST(SoundManager, OneShotsOverlapAndTheGameStopSilencesTheMusic) {
  Kit k;
  // Both game managers are added before the SoundManager, because a listener joins those it finds
  // registered.
  auto* gm = k.with<GameManager>("GM");
  auto* raa = k.with<RaaGameManager>("Raa");
  eng::Object* o = k.make("Sounds");
  auto* sm = o->add_component<SoundManager>();
  auto* as = o->add_component<eng::AudioSource>();
  as->set_play_on_awake(false);
  eng::Object* m = k.make("Music");
  auto* music = music_on(m);
  auto* snore = music_on(k.make("Snore"));
  // A second source on the manager's own object, not assigned to any of its fields, to show that
  // the silence at the end reaches it too.
  auto* extra = music_on(o);
  sm->AS = eng::handle_of(as);
  sm->ASBackeGroundMusic = eng::handle_of(music);
  sm->RaccoonSnore = eng::handle_of(snore);
  sm->Sound1 = clip("s1");
  sm->SilentInEnd = true;
  k.step();

  sm->PlaySound1();
  k.step(3);
  sm->PlaySound1();
  // The clip lasts 1 s and the second call comes three frames after the first, so both voices
  // sound at once.
  EXPECT_EQ(as->voice_count(), 2);
  sm->PlaySound2();  // unset clip: nothing
  EXPECT_EQ(as->voice_count(), 2);

  raa->EndGame();
  EXPECT_FALSE(music->is_playing());
  EXPECT_FALSE(snore->is_playing());
  EXPECT_FALSE(extra->is_playing());
  EXPECT_EQ(as->voice_count(), 0);
  // The music is started again to show that the other manager's end is heard as well, and that the
  // first end did not use up the subscription.
  music->play();
  gm->EndGame();
  EXPECT_FALSE(music->is_playing());
}

// The scene's game-stopped event: a listener hears the managers registered when it joined, whichever
// game they belong to; not one registered later, nor a duplicate; one released later still.
TEST(GameStopped, ListenersHearTheManagersRegisteredWhenTheyJoined) {
  Kit k;
  auto* gm = k.with<GameManager>("GM");
  auto* dup = k.with<GameManager>("Duplicate");
  auto* sm = k.with<SoundManagerFaaGame1>("Sounds");
  auto* music = music_on(k.make("Music"));
  sm->ASBackeGroundMusic = eng::handle_of(music);
  // The listener joins in this step, so the manager added below comes too late for it.
  k.step();
  auto* late = k.with<Game1ManagerFaa>("Late");
  EXPECT_EQ(Game1ManagerFaa::Instance.get(), late);
  late->EndGame();
  dup->EndGame();
  EXPECT_TRUE(music->is_playing());
  // Disabling empties the static handle but leaves the existing subscription in place. A listener
  // that looked up the handle at the end of the game would miss this manager.
  gm->set_enabled(false);  // released: Ins is empty, the listener joined before still hears it
  EXPECT_FALSE(GameManager::Ins.get());
  gm->EndGame();
  EXPECT_FALSE(music->is_playing());

  // Joined after the release: only the late manager is registered now.
  auto* second = music_on(k.make("Second music"));
  auto* after = k.with<SoundManager>("After");
  after->ASBackeGroundMusic = eng::handle_of(second);
  k.step();
  // The released manager was no longer registered when the second listener joined, so its end does
  // not reach that listener.
  gm->EndGame();
  EXPECT_TRUE(second->is_playing());
  late->EndGame();
  EXPECT_FALSE(second->is_playing());
}

TEST(SoundManager, ADestroyedSubscriberIsSkipped) {
  Kit k;
  auto* gm = k.with<GameManager>("GM");
  auto* sm = k.with<SoundManager>("Sounds");
  auto* music = music_on(k.make("Music"));
  sm->ASBackeGroundMusic = eng::handle_of(music);
  k.step();
  k.world().destroy(sm->object());
  // The destruction is carried out in this step. The end call after it must pass over the dead
  // listener, and the music plays on because nobody is left to stop it.
  k.step();
  gm->EndGame();
  EXPECT_TRUE(music->is_playing());
}

TEST(MusicLoopManager, StopsOnlyItsOwnObjectsSource) {
  Kit k;
  eng::Object* o = k.make("Music");
  auto* own = music_on(o);
  auto* mlm = o->add_component<MusicLoopManager>();
  auto* other = music_on(k.make("Other"));
  mlm->StopMusic();
  EXPECT_FALSE(own->is_playing());
  EXPECT_TRUE(other->is_playing());
  mlm->PlayMusic();
  EXPECT_TRUE(own->is_playing());
}

TEST(DelayMusic, InsIsFoundByASearchAndDrivesItsSource) {
  Kit k;
  eng::Object* o = k.make("Delay");
  auto* d = o->add_component<DelayMusic>();
  auto* src = o->add_component<eng::AudioSource>();
  src->set_clip(clip("m", 10));
  d->Music = eng::handle_of(src);
  // Ins is a function here and not a stored handle, so it needs no registration and no step before
  // it answers.
  EXPECT_EQ(DelayMusic::Ins(), d);
  DelayMusic::Ins()->playMusic();
  EXPECT_TRUE(src->is_playing());
  d->StopMusic();
  EXPECT_FALSE(src->is_playing());
}

TEST(EventStartGame, RaisesOnlyToSubscribersAndAtTheFirstFrameWhenAsked) {
  Kit k;
  auto* e = k.with<EventStartGame>("Start");
  e->StartPlay();  // no subscriber: nothing
  int got = 0;
  eng::Object* sub = k.make("Spawner");
  // The subscription is tied to the spawner object, so it lapses when that object is destroyed and
  // the count stays at 1.
  e->OnStartPlay.add(sub, [&](int v) { got += v; });
  e->StartPlay();
  EXPECT_EQ(got, 1);
  k.world().destroy(sub);
  k.step();
  e->StartPlay();
  EXPECT_EQ(got, 1);

  k.reload();
  auto* auto_start = k.with<EventStartGame>("Start");
  // Set before the first step, since the flag is acted on in the first frame. The five further
  // frames show that the event is raised once and not every frame.
  auto_start->startPlay = true;
  int early = 0;
  auto_start->OnStartPlay.add([&](int v) { early += v; });
  k.step();
  EXPECT_EQ(early, 1);
  k.step(5);
  EXPECT_EQ(early, 1);
}
