// Every manager that announces its win takes part in the scene's game-stopped event while it is
// registered, so the kits' sound players stop its music without naming it.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/catch/GameManager.h"
#include "minigames/kits/letter_row/BaaGame1Manager.h"
#include "minigames/kits/tapflight/Game1ManagerFaa.h"
#include "minigames/kits/thrown_letters/RaaGameManager.h"
#include "minigames/puzzle/deer_rabbits/GheinGame1Manager.h"
#include "minigames/puzzle/running_sheep/GameManagerKhaaShepGame2.h"
#include "minigames/runner/cow_runner/GameManagerBaaGame2.h"
#include "tests/minigames/kits/kit_fixture.h"

using kit_fixture::Kit;

namespace {

enum class OnDisable { Clears, Keeps };

// The manager registers, a sound player joined after it stops the music at its win, and disabling
// it clears its static or keeps it.
template <class Manager>
void expect_announces(const eng::Handle<Manager>& slot, OnDisable rule) {
  SCOPED_TRACE(Manager::kTypeName);
  Kit k;
  auto* m = k.with<Manager>("Manager");
  EXPECT_EQ(slot.get(), m);
  auto* sounds = k.with<SoundManager>("Sounds");
  auto* music = k.make("Music")->add_component<eng::AudioSource>();
  music->set_clip(eng::AudioClip::make("music", 30));
  music->play();
  sounds->ASBackeGroundMusic = eng::handle_of(music);
  k.step();
  EXPECT_TRUE(music->is_playing());
  m->EndGame();
  EXPECT_FALSE(music->is_playing());
  m->set_enabled(false);
  EXPECT_EQ(slot.get() == m, rule == OnDisable::Keeps);
}

}  // namespace

TEST(GameStopped, EveryAnnouncingManagerIsHeardWhileRegistered) {
  expect_announces(GameManager::Ins, OnDisable::Clears);
  expect_announces(RaaGameManager::Ins, OnDisable::Clears);
  expect_announces(Game1ManagerFaa::Instance, OnDisable::Clears);
  expect_announces(BaaGame1Manager::Ins, OnDisable::Clears);
  expect_announces(GheinGame1Manager::Ins, OnDisable::Clears);
  expect_announces(GameManagerBaaGame2::Instance, OnDisable::Clears);
  expect_announces(GameManagerKhaaShepGame2::Instance, OnDisable::Keeps);
}
