// The hub and the HUD reach the screens through the interfaces of framework/screens, found in the
// scene by type: any component implementing one is reached, whatever screen it belongs to.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/GlobalManager.h"
#include "framework/RuntimePrefsController.h"
#include "framework/screens/ScreenInterfaces.h"
#include "framework/ui/UILoadingScreen.h"
#include "framework/ui/UIMonsterController.h"
#include "game/game_registry.h"
#include "support/test_app.h"

using namespace eng;

namespace {

// The probes are made through the component system and get no arguments from the test, so they log
// into this one shared list. It outlives a single test, and Hub empties it at the start of each.
std::vector<std::string>& calls() {
  static std::vector<std::string> c;
  return c;
}

class ProbeNavigation : public Component, public IIslandNavigation {
  ENG_COMPONENT(ProbeNavigation, Component)
 public:
  void ToNextIsland() override { calls().push_back("next"); }
  void ToPrevIsland() override { calls().push_back("prev"); }
};

// The test sets active to choose between "song not started" and "song playing". The audio source
// is looked up on the probe's own object, so both components must be added to the same one.
class ProbeSong : public Component, public IComicSong {
  ENG_COMPONENT(ProbeSong, Component)
 public:
  bool active = false;
  bool IsSongActive() override { return active; }
  AudioSource* GetSongAudioSource() override { return object()->get_component<AudioSource>(); }
  void JumpToSongClip() override { calls().push_back("jump"); }
};

class ProbeAvatar : public Component, public IAvatarDressing {
  ENG_COMPONENT(ProbeAvatar, Component)
 public:
  void LoadSavedProgress() override { calls().push_back("dress"); }
};

class ProbeFloating : public Component, public IFloatingSwitch {
  ENG_COMPONENT(ProbeFloating, Component)
 public:
  void SetCanFloat(bool on) override { calls().push_back(on ? "float" : "still"); }
};

// Passed to TestApp next to the game's own types, so that add_component can create the probes.
void register_probes(Registry& r) {
  r.add<ProbeNavigation>();
  r.add<ProbeSong>();
  r.add<ProbeAvatar>();
  r.add<ProbeFloating>();
}

struct Hub {
  TestApp t{{.types = {register_game_types, register_probes}}};
  GlobalManager* g = nullptr;
  std::vector<std::string> loads;
  Hub() {
    calls().clear();
    // Added before the first load so that no scene is missed. The handler captures this, so a Hub
    // must stay where it was built.
    t.world().scene_loaded.add([this](const std::string& n, int) { loads.push_back(n); });
    EXPECT_TRUE(t.load("SplashScreen").ok);
    g = GlobalManager::Instance();
  }
  // Steps one frame at a time, at most 1200, and compares only the latest load. It steps before it
  // looks, so at least one frame passes even when the scene is already there.
  bool until_loaded(const std::string& name) {
    for (int i = 0; i < 1200; ++i) {
      t.step(1);
      if (!loads.empty() && loads.back() == name) return true;
    }
    return false;
  }
};

}  // namespace

TEST(ScreenInterfaces, IslandArrowsReachTheMenusNavigation) {
  Hub h;
  ASSERT_TRUE(h.until_loaded("MainMenu"));
  // Without the menu's own navigation in the scene nothing happens.
  h.t.world().destroy(h.t.world().find_by_name("LetterMenu"));
  // Lets the destruction of the menu take effect before the arrow is pressed.
  h.t.step(1);
  h.g->OnNextIslandClicked();
  // From here on the same click finds a navigation by its interface. The press before it left no
  // entry, which is why the list holds a single "next".
  h.t.world().create_object("Menu")->add_component<ProbeNavigation>();
  h.g->OnNextIslandClicked();
  h.g->OnPrevIslandClicked();
  EXPECT_EQ(calls(), (std::vector<std::string>{"next", "prev"}));
}

TEST(ScreenInterfaces, NextBeforeTheSongJumpsToItAndDuringItFadesItAndMovesOn) {
  Hub h;
  ASSERT_TRUE(h.until_loaded("MainMenu"));
  GlobalManager::Prefs()->SetActiveLetter(ActiveLetter::geem);
  h.g->OnGameCompleted(true, true);
  ASSERT_TRUE(h.until_loaded("ComicBook"));
  // The probe stands in for the scene's own story.
  if (IComicSong* own = h.t.world().find_first<IComicSong>(true))
    if (auto* c = dynamic_cast<Component*>(own)) h.t.world().destroy(c);
  // The scene's own story has to be gone before the probe is added, or the search by type could
  // find that one instead.
  h.t.step(1);
  Object* book = h.t.world().create_object("Book");
  AudioSource* song = book->add_component<AudioSource>();
  ProbeSong* story = book->add_component<ProbeSong>();
  h.t.step(1);

  // The song is not active yet, so this press only jumps to it.
  h.g->OnScreenChange(true);
  EXPECT_EQ(calls(), std::vector<std::string>{"jump"});
  // Gives a wrongly started scene change 200 frames to show itself before the check.
  h.t.step(200);
  EXPECT_EQ(h.loads.back(), "ComicBook");  // the press stayed on the story

  story->active = true;
  h.g->OnScreenChange(true);
  // Still the one entry from the first press: with the song active there is no second jump.
  EXPECT_EQ(calls().size(), 1u);
  // At 60 frames a second this is half of the 1 s fade, so the volume has gone from 1 to about
  // 0.5.
  h.t.step(30);
  EXPECT_NEAR(song->volume(), 0.5f, 0.05f);  // faded over 1 s
  EXPECT_TRUE(h.until_loaded("FlashCards"));
}

TEST(ScreenInterfaces, TheHudMonsterDressesTheAvatarAmongItsChildren) {
  Hub h;
  ASSERT_TRUE(h.until_loaded("MainMenu"));
  UIMonsterController* m = h.g->GetMonsterController();
  ASSERT_TRUE(m);
  Object* avatar = h.t.world().create_object("Avatar");
  // The monster looks for the avatar below itself, so the probe must be its child to be found.
  avatar->transform().set_parent(&m->transform(), false);
  avatar->add_component<ProbeAvatar>();
  avatar->transform().set_as_first_sibling();  // ahead of the content's own avatar
  h.g->PlayMonsterInstruction(0.5f, 1.0f, 0.5f, nullptr);
  // Exactly one entry: a single avatar is dressed, once, by this instruction.
  EXPECT_EQ(calls(), std::vector<std::string>{"dress"});
}

TEST(ScreenInterfaces, TheLoadingMonsterSwitchesTheFloatingFoundWhenCreated) {
  Hub h;
  Object* o = h.t.world().create_object("Runner");
  // Kept inactive while it is put together, so the child with the floating probe is in place
  // before the runner wakes and searches for it.
  o->set_active(false);
  Object* body = h.t.world().create_object("Body");
  body->transform().set_parent(&o->transform(), false);
  body->add_component<ProbeFloating>();
  UILoadingMonster* runner = o->add_component<UILoadingMonster>();
  o->set_active(true);
  // Called by name through the component's method table; the two calls must reach the probe as
  // true and then false.
  runner->call_method("StartFloating");
  runner->call_method("EndFloating");
  EXPECT_EQ(calls(), (std::vector<std::string>{"float", "still"}));
}
