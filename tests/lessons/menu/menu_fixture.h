// A small main-menu scene built in code on the real persistent root: the map camera with sky, cover
// and monster, and the menu with five islands of two letters and three decorations each. Clip
// lengths are fixed (instructions 2.5 s, the tour's 3 s, island tutorials 2 s, the whoosh 4 s) so
// timelines can be pinned.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/GlobalManager.h"
#include "framework/PermanentPrefsController.h"
#include "framework/RuntimePrefsController.h"
#include "framework/TransitionController.h"
#include "game/game_registry.h"
#include "lessons/menu/IslandClick.h"
#include "lessons/menu/LetterIsland.h"
#include "lessons/menu/LetterMenuManager.h"
#include "lessons/menu/MainMenuCamera.h"
#include "support/scene_builder.h"
#include "support/test_app.h"

namespace menu_fixture {

using nlohmann::json;

// The letters of each fixture island (the real map's first two of each island).
inline const std::vector<std::vector<std::string>>& island_letters() {
  // Island 1 carries five letters and the other four carry two, which gives the pop-in test a row
  // of five to time. The outer index is the islandId, and a name serves both as the letter's
  // object name and as its activeLetter value, so it has to be one the Letter field knows.
  static const std::vector<std::vector<std::string>> l = {
      {"ba", "geem", "dal", "raa", "seen"}, {"taa", "zain"}, {"haa", "sadd"}, {"thaa", "khaa"}, {"alf", "dadd"}};
  return l;
}

using Builder = eng::SceneBuilder;

// Ids in the built scene's text, not pointers, and of two kinds: menu, cover and islandClicks are
// component ids, while camera, monster, voice, sky and islands are object ids. scene() appends to
// the two vectors without clearing them, so it needs a fresh struct for a new scene.
struct Ids {
  int menu = 0, camera = 0, cover = 0, monster = 0, voice = 0, sky = 0;
  std::vector<int> islands, islandClicks;
};

inline void add_resources(eng::TestApp& t) {
  t.add_resource("Fx/Tour", "audio", R"({"length": 3})");
  t.add_resource("Fx/Say", "audio", R"({"length": 2.5})");
  for (int i = 0; i < 4; ++i) t.add_resource("Fx/Tutorial" + std::to_string(i), "audio", R"({"length": 2})");
  // Longer than a travel, so that the arrival's fade and stop are what ends it.
  t.add_resource("Fx/Whoosh", "audio", R"({"length": 4})");
  t.add_resource("Fx/Chime", "audio", R"({"length": 0.5})");
  t.add_resource("Fx/Locked", "audio", R"({"length": 0.4})");
  t.add_resource("Fx/Pop", "audio", R"({"length": 0.3})");
  // Frames 1 to 91 are 90 steps, and at 30 frames a second that makes the 3 s after which the
  // first-run test expects the intro object to be switched off.
  t.add_resource("Fx/Intro", "vector", R"({"frame_count": 91, "sequences": [{"name": "Intro", "first": 1, "last": 91}]})");
  t.add_resource("Fx/IslandOpen", "vector", R"({"frame_count": 90})");
  t.add_resource("Fx/Monster", "vector",
                 R"({"frame_count": 60, "sequences": [{"name": "Float", "first": 1, "last": 30},
                                                     {"name": "FloatTalk", "first": 31, "last": 60}]})");
  t.add_resource("Fx/Sky", "material", R"({"shader": "Gradient"})");
}

// Such a source does not start by itself on load, so it adds no play of its own to the audio
// record the tests count. An empty name leaves the clip field out instead of writing a reference
// to an asset without a name.
inline json silent_source(const std::string& clip = "") {
  json f = {{"play_on_awake", false}};
  if (!clip.empty()) f["clip"] = Builder::asset(clip);
  return f;
}

// tutorialClips: how many island tutorial clips the menu has (at most 4).
inline std::string scene(Ids& ids, int tutorialClips = 4) {
  // The builder hands out an id as an object or component is made, and a reference needs that id,
  // so parents and targets come first. Two components point at things made after them, the
  // camera's and the menu's; their fields are filled in by searching b.objects once the targets
  // exist.
  Builder b;
  using B = Builder;
  ids.camera = b.obj("Main Camera", 0, {{"tag", "MainCamera"}, {"transform", B::at(0, 0, -10)}});
  b.comp(ids.camera, "Camera", {{"orthographic_size", 5}});
  b.comp(ids.camera, "AudioListener");
  const int cameraComp = b.comp(ids.camera, "MainMenuCamera");  // fields filled below
  const int sky = b.obj("Sky", ids.camera, {{"transform", B::at(0, 0, 20)}});
  ids.sky = sky;
  b.comp(sky, "SpriteRenderer", {{"material", B::asset("Fx/Sky")}});
  json gradients = json::array();
  for (int i = 0; i < 5; ++i) {
    const int g = b.obj("SkyGradient" + std::to_string(i + 1), sky);
    const float v = 0.1f + 0.2f * static_cast<float>(i);
    gradients.push_back(B::ref(b.comp(g, "SkyGradient", {{"topColor", {v, 0, 0, 1}}, {"bottomColor", {0, v, 0, 1}}})));
  }
  b.comp(sky, "SkyGradientController", {{"blendDuration", 2}, {"SkyGradients", gradients}});
  const int fade = b.obj("FadeSprite", ids.camera, {{"transform", B::at(0, 0, 1)}});
  ids.cover = b.comp(fade, "SpriteRenderer", {{"color", {0.8, 0.9, 1, 1}}});
  const int elements = b.obj("SkyElements", ids.camera);
  const int clouds = b.obj("SkyClouds", elements);
  const int fog = b.obj("SkyFog", elements);
  const int skyElements = b.comp(elements, "MainMenuSkyElements", {{"clouds", {B::ref(clouds)}}, {"fog", {B::ref(fog)}}});
  ids.monster = b.obj("Monsterfloating", ids.camera, {{"transform", B::at(-3, -2, 5)}});
  b.comp(ids.monster, "AudioSource", silent_source());
  const int body = b.obj("Body", ids.monster);
  b.comp(body, "VectorAnimationPlayer", {{"timeline", B::asset("Fx/Monster")}, {"sequence", "Float"}});
  const int gaf = b.comp(body, "GafClip", {{"loop", true}, {"automaticallyPlay", true}});
  ids.voice = b.obj("Voice", ids.monster);
  b.comp(ids.voice, "AudioSource", silent_source());
  // The position in this list is the instruction id: 0 to 4 are Say and 5 is Tour. An id of 6 or
  // more has no clip, which the guard test uses with 9.
  json say = json::array();
  for (int i = 0; i < 5; ++i) say.push_back(B::asset("Fx/Say"));
  say.push_back(B::asset("Fx/Tour"));
  b.comp(ids.voice, "FloatingMonster", {{"instructions", say}, {"monsterClip", B::ref(gaf)}});
  for (auto& o : b.objects)
    if (o["id"] == ids.camera)
      for (auto& c : o["components"])
        if (c["id"] == cameraComp)
          c["fields"] = {{"Monsterfloating", B::ref(ids.monster)},
                         {"monsterFloatingSfx", {B::asset("Fx/Chime"), B::asset("Fx/Whoosh")}},
                         {"fadeSprite", B::ref(ids.cover)}};

  const int menuObj = b.obj("LetterMenu", 0);
  b.comp(menuObj, "AudioSource", silent_source());
  const int menuComp = b.next++;  // reserved: the letters' callbacks point at it
  const int intro = b.obj("IntroIslands", menuObj, {{"active", false}});
  const int introClip = b.comp(intro, "VectorAnimationPlayer",
                               {{"timeline", B::asset("Fx/Intro")}, {"sequence", "Intro"}, {"wrap", 0}, {"play_automatically", false}});
  const int open = b.obj("IslandOpen", menuObj, {{"active", false}});
  const int openClip = b.comp(open, "VectorAnimationPlayer",
                              {{"timeline", B::asset("Fx/IslandOpen")}, {"wrap", 0}, {"play_automatically", false}});
  json islands = json::array();
  const float ys[] = {0, 0.6f, -0.4f, 0.5f, 0};
  for (int i = 0; i < 5; ++i) {
    // Islands stand 20 units apart: x is 0, 20, 40, 60 and 80. The tests compare the camera with
    // these values, 80 for the tour's start over island 5 and 20 for an arrival on island 2, so
    // the spacing cannot change alone.
    const int isl = b.obj("Island" + std::to_string(i + 1), menuObj, {{"transform", B::at(20.0f * i, ys[i])}});
    ids.islands.push_back(isl);
    const int bg = b.obj("IslandBg", isl);
    b.comp(bg, "SpriteRenderer", {{"color", {0.55, 0.55, 0.55, 1}}});
    const int hills = b.obj("IslandHills", isl);
    const int click = b.obj("IslandClick", isl);
    b.comp(click, "CircleCollider", {{"radius", 3}});
    b.comp(click, "AudioSource", silent_source());
    ids.islandClicks.push_back(b.comp(click, "IslandClick", {{"clickSfx", {B::asset("Fx/Chime"), B::asset("Fx/Locked")}}}));
    const int character = b.obj("MapCharacter", isl);
    const int ground = b.obj("LetterGround", isl, {{"active", false}});
    json letters = json::array();
    const auto& names = island_letters()[i];
    for (size_t k = 0; k < names.size(); ++k) {
      // Five letters stand at x -3, -1.5, 0, 1.5 and 3. Colliders of radius 0.6 are 1.2 wide, less
      // than the 1.5 step, so at full size neighbours do not overlap and a tap hits one letter.
      // The 0.5 scale is the size from which the pop-in grows to 1.
      const float x = -3.0f + 1.5f * static_cast<float>(k);
      const int l = b.obj(names[k], isl, {{"active", false}, {"transform", {{"p", {x, 1, 0}}, {"s", {0.5, 0.5, 0.5}}}}});
      b.comp(l, "SpriteRenderer", {{"color", {0.2, 0.3, 0.9, 1}}});
      b.comp(l, "CircleCollider", {{"radius", 0.6}});
      b.comp(l, "AudioSource", silent_source("Fx/Pop"));
      letters.push_back(B::ref(b.comp(l, "Letter", {{"activeLetter", names[k]}})));
      // A tap goes from ClickableSprite to the animator's OnClick, and from the animator's
      // callBackFn to OnLetterSelected on the menu, with the letter's object as argument. The menu
      // component does not exist yet at this point; its reserved id is enough for the reference.
      const int anim = b.comp(l, "UIButtonAnimator",
                              {{"prewarm", false},
                               {"callBackFn", {{{"target", B::ref(menuComp)}, {"method", "OnLetterSelected"},
                                                {"arg", {{"object", B::ref(l)}}}}}}});
      b.comp(l, "ClickableSprite", {{"onClick", {{{"target", B::ref(anim)}, {"method", "OnClick"}}}}});
    }
    json deco[3];
    const char* decoNames[] = {"Tree", "Flower", "Bird"};
    for (int d = 0; d < 3; ++d) {
      const int e = b.obj(decoNames[d], isl, {{"active", false}, {"transform", B::at(-4.0f + 4.0f * d, -1.5f)}});
      b.comp(e, "UIButtonAnimator", {{"prewarm", false}});
      b.comp(e, "CircleCollider", {{"radius", 0.5}});
      b.comp(e, "AudioSource", silent_source());
      // The flower, d == 1, is the one decoration with PlayAudioOnAwake; the bird, d == 2, is the
      // one that moves. The bird's start delay grows by 0.5 s per island, from 0 on island 1 to 2
      // s on island 5, so timings taken on island 1 need no offset.
      json f = {{"clips", {B::asset("Fx/Chime"), B::asset("Fx/Pop")}}, {"PlayAudioOnAwake", d == 1}};
      if (d == 2) {
        f["delayOnStart"] = 0.5f * i;
        b.comp(e, "Shared_FloatMotion", {{"horizontalSpeed", 0.03}, {"yRange", 0.15}, {"speed", 0.5}});
      }
      deco[d] = B::ref(b.comp(e, "IslandElement", f));
    }
    islands.push_back(B::ref(b.comp(isl, "LetterIsland",
                                    {{"islandId", i},
                                     {"islandBg", {B::ref(bg), B::ref(hills)}},
                                     {"introLetters", letters},
                                     {"interactiveElements", {deco[0], deco[2]}},
                                     {"backgroundElements", {deco[1]}},
                                     {"itemsToBeHidden", {B::ref(character)}},
                                     {"preLoadItems", {B::ref(ground)}}})));
  }
  json tutorial = json::array();
  for (int i = 0; i < tutorialClips; ++i) tutorial.push_back(B::asset("Fx/Tutorial" + std::to_string(i)));
  for (auto& o : b.objects)
    if (o["id"] == menuObj)
      o["components"].push_back({{"id", menuComp},
                                 {"type", "LetterMenuManager"},
                                 {"fields",
                                  {{"introIslandClip", B::ref(introClip)},
                                   {"introIslandClip_p2", B::ref(openClip)},
                                   {"islands", islands},
                                   {"skyElements", B::ref(skyElements)},
                                   {"menuCamera", B::ref(cameraComp)},
                                   {"tutorial", tutorial}}}});
  ids.menu = menuComp;
  return b.text();
}

// The map without tutorials, travels or pop-ups: every island's floating tutorial seen, the intro
// played, the sign-up offer already declined once.
inline void quiet() {
  // Call this after the Menu is built and before open(), so that the flags are stored when the
  // menu's first frame runs. The main-menu-seen flag is left alone, so a first opening of an
  // island still plays its instruction unless the test calls SetMainMenuSeen().
  PermanentPrefsController::AppTracker::SetIntroVideoPlayed();
  for (int i = 0; i < 5; ++i) PermanentPrefsController::ProgressTracker::SetFloatingMenuSeen(i);
  PermanentPrefsController::UserInfo::ResetSkipRegistrationCounter();
}

// The real persistent root from the content, with the menu fixture loaded as the main menu.
struct Menu {
  eng::TestApp t;
  GlobalManager* g = nullptr;
  Ids ids;
  explicit Menu(eng::TestAppOptions opt = {}, int tutorialClips = 4) : t(with_types(std::move(opt))) {
    // EXPECT rather than ASSERT, because an ASSERT returns from the function and cannot be used in
    // a constructor. The splash has to load before the next line, which takes the GlobalManager
    // instance of the persistent root.
    EXPECT_TRUE(t.load("SplashScreen").ok);
    g = GlobalManager::Instance();
    // The splash's own hand-over to the real menu is not wanted here.
    flow().stop_all_routines();
    add_resources(t);
    t.add_scene("MenuFixture", scene(ids, tutorialClips));
  }
  static eng::TestAppOptions with_types(eng::TestAppOptions o) {
    o.types.push_back(register_game_types);
    return o;
  }
  // Loads the menu; its first frame is the next step.
  void open() {
    EXPECT_TRUE(t.load("MenuFixture").ok);
    // The test app loads the scene directly, not through the transition controller, so the
    // controller's state is set by hand. With another scene's index the letters would stay
    // untappable, because SetLetterClickState(true) acts only in MainMenu.
    flow().isLoading = false;
    flow().currentSceneIndex = static_cast<int>(SceneName::MainMenu);
  }
  TransitionController& flow() { return *g->GetTransitionController(); }
  RuntimePrefsController& prefs() { return *GlobalManager::Prefs(); }
  LetterMenuManager* menu() const { return eng::world().find_first<LetterMenuManager>(true); }
  MainMenuCamera* camera() const { return eng::world().find_first<MainMenuCamera>(true); }
  LetterIsland* island(int i) const { return menu()->islands[i].get(); }
  IslandClick* click(int i) const { return island(i)->object()->get_component_in_children<IslandClick>(true); }
  // Finds active objects only, so null also means hidden; the opening test relies on this to see
  // that IslandBg is gone.
  eng::Object* find(const std::string& path) const { return eng::world().find_by_path(path); }
  bool next_arrow() { return flow().nextIsland.get()->active_self(); }
  bool prev_arrow() { return flow().prevIsland.get()->active_self(); }
  // Steps until t seconds after the menu's first frame (frame 0 of the menu is step 1).
  void until(double seconds) {
    while (eng::Time::now_d() - start_ + 1e-9 < seconds) t.step(1);
  }
  // Call once after open(). The zero of until() and since() is the end of this step; before it
  // start_ is 0 and both would count from the zero of the app's clock.
  void first_frame() {
    t.step(1);
    start_ = eng::Time::now_d();
  }
  double since() const { return eng::Time::now_d() - start_; }
  double start_ = 0;
};

}  // namespace menu_fixture
