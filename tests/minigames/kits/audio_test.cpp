#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "minigames/kits/audio/EventStartGame.h"
#include "minigames/kits/audio/GameAudioManager.h"
#include "minigames/kits/audio/MusicLoopManager.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/catch/GameManager.h"
#include "minigames/kits/hooks/Neighbours.h"
#include "minigames/kits/tapflight/Game1ManagerFaa.h"
#include "tests/minigames/kits/kit_fixture.h"

using kit_fixture::Kit;

namespace {

std::shared_ptr<eng::AudioClip> clip(const std::string& name, float len = 1.0f) {
  return eng::AudioClip::make(name, len);
}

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
    EXPECT_GE(src->volume(), 0.665f - 1e-6f);
    EXPECT_LE(src->volume(), 0.735f + 1e-6f);
    EXPECT_GE(src->pitch(), 0.95f - 1e-6f);
    EXPECT_LE(src->pitch(), 1.05f + 1e-6f);
  }
  // A second call while playing changes volume and pitch without restarting.
  k.step(10);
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
  EXPECT_FALSE(SoundManager::Ins.get());
  auto* next = k.with<SoundManager>("S3");
  EXPECT_EQ(SoundManager::Ins.get(), next);
}

TEST(SoundManager, OneShotsOverlapAndTheStopEventSilencesTheMusic) {
  Kit k;
  auto* gm = k.with<GameManager>("GM");
  auto* raa = k.with<kits::RaaGameManager>("Raa");
  eng::Object* o = k.make("Sounds");
  auto* sm = o->add_component<SoundManager>();
  auto* as = o->add_component<eng::AudioSource>();
  as->set_play_on_awake(false);
  eng::Object* m = k.make("Music");
  auto* music = music_on(m);
  auto* snore = music_on(k.make("Snore"));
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
  EXPECT_EQ(as->voice_count(), 2);
  sm->PlaySound2();  // unset clip: nothing
  EXPECT_EQ(as->voice_count(), 2);

  raa->OnStopGame.raise(1);
  EXPECT_FALSE(music->is_playing());
  EXPECT_FALSE(snore->is_playing());
  EXPECT_FALSE(extra->is_playing());
  EXPECT_EQ(as->voice_count(), 0);
  music->play();
  gm->OnStopGame.raise(1);
  EXPECT_FALSE(music->is_playing());
}

TEST(SoundManagerFaaGame1, StopsOnlyThroughManagersPresentAtItsFirstFrame) {
  Kit k;
  auto* faa = k.with<Game1ManagerFaa>("Faa");
  auto* sm = k.with<SoundManagerFaaGame1>("Sounds");
  auto* music = music_on(k.make("Music"));
  sm->ASBackeGroundMusic = eng::handle_of(music);
  k.step();
  auto* late = k.with<kits::GameManagerKhaaShepGame2>("Late");
  EXPECT_EQ(kits::GameManagerKhaaShepGame2::Instance.get(), late);
  late->OnStopGame.raise(1);
  EXPECT_TRUE(music->is_playing());
  faa->OnStopGame.raise(1);
  EXPECT_FALSE(music->is_playing());
}

TEST(SoundManager, ADestroyedSubscriberIsSkipped) {
  Kit k;
  auto* gm = k.with<GameManager>("GM");
  auto* sm = k.with<SoundManager>("Sounds");
  auto* music = music_on(k.make("Music"));
  sm->ASBackeGroundMusic = eng::handle_of(music);
  k.step();
  k.world().destroy(sm->object());
  k.step();
  gm->OnStopGame.raise(1);
  EXPECT_TRUE(music->is_playing());
}

TEST(NeighbourStatics, ClearedOnDisableOnlyWhereTheyShouldBe) {
  Kit k;
  auto* raa = k.with<kits::RaaGameManager>("Raa");
  auto* ghein = k.with<GheinGame1Manager>("Ghein");
  auto* baa = k.with<kits::GameManagerBaaGame2>("Baa");
  auto* khaa = k.with<kits::GameManagerKhaaShepGame2>("Khaa");
  auto* raa2 = k.with<kits::RaaGameManager>("Raa2");
  EXPECT_EQ(kits::RaaGameManager::Ins.get(), raa);
  raa2->object()->set_active(false);  // not the registered one: nothing changes
  EXPECT_EQ(kits::RaaGameManager::Ins.get(), raa);
  for (eng::Component* c : {static_cast<eng::Component*>(raa), static_cast<eng::Component*>(ghein),
                            static_cast<eng::Component*>(baa), static_cast<eng::Component*>(khaa)})
    c->set_enabled(false);
  EXPECT_FALSE(kits::RaaGameManager::Ins.get());
  EXPECT_FALSE(GheinGame1Manager::Ins.get());
  EXPECT_FALSE(kits::GameManagerBaaGame2::Instance.get());
  EXPECT_EQ(kits::GameManagerKhaaShepGame2::Instance.get(), khaa);
}

TEST(AllLilies, CancelAllowMoveGrantsAtOnceOrClearsWhenFinished) {
  Kit k;
  auto* lilies = k.with<kits::AllLilies>("Lilies");
  EXPECT_EQ(kits::AllLilies::ins.get(), lilies);
  kits::Selectliliess::AllowMove = false;
  kits::Selectliliess::FinishedGame = false;
  lilies->CancelAllowMove();
  EXPECT_TRUE(kits::Selectliliess::AllowMove);
  EXPECT_EQ(kits::AllLilies::ins.get(), lilies);
  kits::Selectliliess::AllowMove = false;
  kits::Selectliliess::FinishedGame = true;
  lilies->CancelAllowMove();
  EXPECT_FALSE(kits::Selectliliess::AllowMove);
  EXPECT_FALSE(kits::AllLilies::ins.get());
  kits::Selectliliess::FinishedGame = false;
}

TEST(AllLilies, ADisabledRegistryLeavesTheSlotToTheNext) {
  Kit k;
  auto* first = k.with<kits::AllLilies>("First");
  first->object()->set_active(false);
  EXPECT_FALSE(kits::AllLilies::ins.get());
  auto* next = k.with<kits::AllLilies>("Next");
  EXPECT_EQ(kits::AllLilies::ins.get(), next);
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
  e->OnStartPlay.add(sub, [&](int v) { got += v; });
  e->StartPlay();
  EXPECT_EQ(got, 1);
  k.world().destroy(sub);
  k.step();
  e->StartPlay();
  EXPECT_EQ(got, 1);

  k.reload();
  auto* auto_start = k.with<EventStartGame>("Start");
  auto_start->startPlay = true;
  int early = 0;
  auto_start->OnStartPlay.add([&](int v) { early += v; });
  k.step();
  EXPECT_EQ(early, 1);
  k.step(5);
  EXPECT_EQ(early, 1);
}
