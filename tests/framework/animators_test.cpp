// Press feedback, panel and pop-up animations, the dimmed background and the sound switches, on the
// headless clock.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/ui/graphics.h"
#include "framework/AudioController.h"
#include "framework/GlobalManager.h"
#include "framework/screens/ScreenInterfaces.h"
#include "framework/ui/FadedBG.h"
#include "framework/ui/NavigationButtonAnimator.h"
#include "framework/ui/PopUpController.h"
#include "framework/ui/UIButtonAnimator.h"
#include "framework/ui/UIScreenAnimator.h"
#include "game/game_registry.h"
#include "support/test_app.h"

using namespace eng;
using Vennrit::UIButtonAnimator;
using Vennrit::UIScreenAnimator;

namespace {

// Any island that implements the interface: the animator finds it by that, not by the menu's class.
class ProbeIsland : public Component, public IIslandLetters {
  ENG_COMPONENT(ProbeIsland, Component)
 public:
  std::vector<bool> calls;
  void SetLetterClickState(bool state) override { calls.push_back(state); }
};

void register_probes(Registry& r) { r.add<ProbeIsland>(); }

TestAppOptions opts() {
  TestAppOptions o;
  o.types = {register_game_types, register_probes};
  return o;
}

const char* kCamera = R"({"id": 1, "name": "Cam", "tag": "MainCamera", "transform": {"p": [0, 0, -10]},
  "components": [{"id": 2, "type": "Camera"}]})";

std::string scene(const std::string& objects) {
  return std::string(R"({"format": 1, "objects": [)") + kCamera + ", " + objects + "]}";
}

int one_shots() {
  int n = 0;
  for (const AudioRecord& r : audio().record())
    if (r.op == "one_shot") ++n;
  return n;
}

// A button at the origin pressed by a tap on its collider (so the press runs inside a frame, as in
// play); `extra` is added to its fields, `letter` puts a Letter on it. It sits under an island.
struct Press {
  TestApp t{opts()};
  UIButtonAnimator* b = nullptr;
  ProbeIsland* island = nullptr;
  std::vector<int64_t> starts, callbacks;
  explicit Press(const std::string& extra = "", bool letter = false) {
    std::string comps = R"({"id": 11, "type": "BoxCollider", "fields": {"size": [1, 1]}},
      {"id": 14, "type": "ClickableSprite", "fields": {"onClick": [{"target": {"ref": 12}, "method": "OnClick"}]}},
      {"id": 12, "type": "UIButtonAnimator", "fields": {"prewarm": true)" + extra + "}}";
    if (letter) comps += R"(, {"id": 13, "type": "Letter"})";
    t.add_scene("S", scene(R"({"id": 20, "name": "Island", "components": [{"id": 21, "type": "ProbeIsland"}]},
      {"id": 10, "name": "Btn", "parent": 20, "transform": {"s": [3, 3, 3]}, "components": [)" + comps + "]}"));
    EXPECT_TRUE(t.load("S").ok);
    b = t.world().find_by_name("Btn")->get_component<UIButtonAnimator>();
    island = t.world().find_first<ProbeIsland>();
    b->onStartFn.add_listener([this] { starts.push_back(Time::frame()); });
    b->callBackFn.add_listener([this] { callbacks.push_back(Time::frame()); });
    t.step();
  }
  // Taps the button; the frames stepped afterwards count from the tap's frame.
  int64_t press() {
    t.tap_world({0, 0, 0});
    return Time::frame() - 1;
  }
  float scale() { return b->transform().local_scale().x; }
};

}  // namespace

TEST(UIButtonAnimator, PressTimelineAndSecondPressIgnored) {
  Press p;
  EXPECT_FLOAT_EQ(p.scale(), 1.0f);  // prewarmed to the rest value
  const int64_t f0 = p.press();
  EXPECT_EQ(p.starts, (std::vector<int64_t>{f0}));
  EXPECT_TRUE(p.b->isAnimating);
  p.t.step(6);  // the squash takes 0.1 s
  EXPECT_NEAR(p.scale(), 0.8f, 1e-4);
  p.press();  // during the process: ignored
  p.t.step(20);
  EXPECT_TRUE(p.callbacks.empty());
  p.t.step(1);  // 0.4 x 2 - 0.3 = 0.5 s after the press
  EXPECT_EQ(p.callbacks, (std::vector<int64_t>{f0 + 30}));
  EXPECT_FALSE(p.b->isAnimating);
  EXPECT_FLOAT_EQ(p.scale(), 1.0f);  // the return (0.1 + 0.4 s) ends with it
  p.t.step(30);
  EXPECT_EQ(p.callbacks.size(), 1u);
  EXPECT_EQ(p.starts.size(), 1u);
  p.press();  // pressable again
  EXPECT_EQ(p.starts.size(), 2u);
}

TEST(UIButtonAnimator, ShortSpeedRunsTheCallbackNextFrameBeforeTheReturnEnds) {
  Press p(R"(, "animationSpeed": 0.15)");
  const int64_t f0 = p.press();
  p.t.step(1);
  EXPECT_EQ(p.callbacks, (std::vector<int64_t>{f0 + 1}));
  EXPECT_GT(std::abs(p.scale() - 1.0f), 1e-3f);  // the squash has not even ended
}

TEST(UIButtonAnimator, PositionMode) {
  Press p(R"(, "isScaleAnimation": false, "startVal": [0, -1, 0], "finalVal": [0, 0, 0])");
  EXPECT_FLOAT_EQ(p.b->transform().local_position().y, 0.0f);
  p.press();
  p.t.step(6);
  EXPECT_NEAR(p.b->transform().local_position().y, -1.0f, 1e-4);
  EXPECT_FLOAT_EQ(p.scale(), 3.0f);  // the scale is left alone
  p.t.step(25);
  EXPECT_FLOAT_EQ(p.b->transform().local_position().y, 0.0f);
}

TEST(UIButtonAnimator, LetterUnderAPopUpOnlySquashes) {
  Press p("", true);
  Object* root = p.t.world().create_object("Root");
  GlobalManager* g = root->add_component<GlobalManager>();
  ASSERT_EQ(GlobalManager::Instance(), g);
  g->popUpActiveInScreen = true;
  p.press();
  EXPECT_FALSE(p.b->isAnimating);  // can be pressed again at once
  EXPECT_TRUE(p.island->calls.empty());
  p.t.step(6);
  EXPECT_NEAR(p.scale(), 0.8f, 1e-4);  // it still squashes
  p.t.step(40);
  EXPECT_TRUE(p.callbacks.empty());
  EXPECT_NEAR(p.scale(), 1.0f, 1e-4);
  // With the pop-up closed the island's letters are locked at once and the callback follows.
  g->popUpActiveInScreen = false;
  p.press();
  EXPECT_EQ(p.island->calls, (std::vector<bool>{false}));
  p.t.step(30);
  EXPECT_EQ(p.callbacks.size(), 1u);
}

TEST(UIButtonAnimator, PressSoundFollowsTheEffectsSwitchAndClickStateTogglesTheCollider) {
  for (bool sfx : {true, false}) {
    Press p(R"(, "audioClip": {"asset": "Audio/Pop"})");
    p.b->audioClip = AudioClip::make("Pop", 0.2f);
    AudioController* a = p.t.world().create_object("Audio")->add_component<AudioController>();
    ASSERT_EQ(AudioController::Instance(), a);
    a->SetSfxState(sfx);
    audio().clear_record();
    p.press();
    EXPECT_EQ(one_shots(), sfx ? 1 : 0) << sfx;
  }
  Press p;
  Collider* c = p.b->object()->get_component<Collider>();
  p.b->SetClickState(false);
  EXPECT_FALSE(c->enabled());
  p.b->SetClickState(true);
  EXPECT_TRUE(c->enabled());
}

TEST(UIScreenAnimator, OpenAndCloseCallbacks) {
  TestApp t(opts());
  t.add_scene("S", scene(R"({"id": 10, "name": "Panel", "components": [{"id": 11, "type": "UIScreenAnimator",
    "fields": {"insideScreenVal": [0, 0, 0], "outsideScreenVal": [0, -20, 0], "preWarmScreen": true}}]})"));
  t.load("S");
  auto* s = t.world().find_first<UIScreenAnimator>();
  EXPECT_FLOAT_EQ(s->transform().local_position().y, -20.0f);  // prewarmed outside
  t.step();
  std::vector<std::pair<bool, int64_t>> got;
  // Called between frames, the time counts from the frame just run.
  const int64_t f0 = Time::frame() - 1;
  s->OpenScreen([&](bool v) { got.emplace_back(v, Time::frame()); });
  t.step(17);
  EXPECT_TRUE(got.empty());
  EXPECT_FALSE(s->insideScreen);
  t.step(1);  // 0.3 s
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], std::make_pair(true, f0 + 18));
  EXPECT_TRUE(s->insideScreen);
  EXPECT_FLOAT_EQ(s->transform().local_position().y, 0.0f);
  s->CloseScreen([&](bool v) { got.emplace_back(v, Time::frame()); });
  EXPECT_FALSE(s->insideScreen);  // at once
  t.step(17);
  EXPECT_EQ(got.size(), 1u);
  t.step(1);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1], std::make_pair(false, f0 + 36));
  EXPECT_FLOAT_EQ(s->transform().local_position().y, -20.0f);
  s->OpenScreen(nullptr);  // no callback is fine
  t.step(20);
  EXPECT_TRUE(s->insideScreen);
}

TEST(UIScreenAnimator, AutoPlayOpensAfterItsDelayWithSound) {
  TestApp t(opts());
  t.add_scene("S", scene(R"({"id": 10, "name": "Panel", "components": [{"id": 12, "type": "AudioSource",
      "fields": {"play_on_awake": false}}, {"id": 11, "type": "UIScreenAnimator",
    "fields": {"insideScreenVal": [1, 1, 1], "outsideScreenVal": [0, 0, 0], "preWarmScreen": true,
               "isScaleAnimation": true, "autoPlay": true, "autoPlayDelay": 0.5}}]})"));
  t.load("S");
  auto* s = t.world().find_first<UIScreenAnimator>();
  s->slideInSfx = AudioClip::make("SlideIn", 1.0f);
  EXPECT_FLOAT_EQ(s->transform().local_scale().x, 0.0f);
  t.step(30);
  EXPECT_FALSE(s->audioSource->is_playing());
  t.step(20);
  EXPECT_TRUE(s->audioSource->is_playing());
  EXPECT_EQ(s->audioSource->clip()->name(), "SlideIn");
  EXPECT_TRUE(s->insideScreen);
  EXPECT_FLOAT_EQ(s->transform().local_scale().x, 1.0f);
}

TEST(PopUpController, ActiveButtonsStartInTurnInactiveOnesSkipped) {
  TestApp t(opts());
  t.add_scene("S", scene(R"({"id": 100, "name": "Overlay", "rect": {}, "components": [{"id": 101, "type": "Canvas"}]},
    {"id": 10, "name": "PopUp", "parent": 100, "rect": {}, "active": false, "components": [{"id": 11, "type": "PopUpController",
      "fields": {"listButtons": [{"ref": 20}, {"ref": 30}, {"ref": 40}], "mask": {"ref": 50}}}]},
    {"id": 20, "name": "A", "parent": 10}, {"id": 30, "name": "B", "parent": 10, "active": false},
    {"id": 40, "name": "C", "parent": 10}, {"id": 50, "name": "Mask", "parent": 10, "rect": {"size": [50, 50]}})"));
  t.load("S");
  auto* pc = t.world().find_first<PopUpController>(true);
  Object* a = t.world().find_by_name("A");
  t.step();
  ASSERT_EQ(a, nullptr);  // the pop-up is still closed
  pc->popUpButtons();
  a = t.world().find_by_name("A");
  Object* b = pc->listButtons[1].get();
  Object* c = t.world().find_by_name("C");
  Object* mask = t.world().find_by_name("Mask");
  ASSERT_TRUE(a && c);
  EXPECT_EQ(mask, nullptr);  // hidden until its growth starts
  auto sx = [](Object* o) { return o->transform().local_scale().x; };
  // Called between frames, the delays count from the frame just run: 0.1 s is the 6th frame after,
  // where the first button and the mask start (the mask shows), and 0.25 s the 15th, for the third.
  t.step(5);
  EXPECT_EQ(t.world().find_by_name("Mask"), nullptr);
  t.step(1);
  EXPECT_NE(t.world().find_by_name("Mask"), nullptr);
  EXPECT_FLOAT_EQ(sx(a), 0.0f);
  t.step(1);
  EXPECT_GT(sx(a), 0.0f);
  t.step(7);
  EXPECT_FLOAT_EQ(sx(c), 0.0f);
  t.step(2);
  EXPECT_GT(sx(c), 0.01f);
  t.step(60);
  EXPECT_FLOAT_EQ(sx(a), 1.0f);
  EXPECT_FLOAT_EQ(sx(c), 1.0f);
  EXPECT_FLOAT_EQ(sx(b), 0.0f);  // the inactive one is skipped
}

TEST(FadedBG, BlocksTouchesOnlyFromTheEndOfItsFadeIn) {
  TestApp t(opts());
  t.add_scene("S", scene(R"({"id": 10, "name": "Dim", "rect": {}, "components": [
      {"id": 11, "type": "Image", "fields": {"raycast_target": false, "color": [0, 0, 0, 0]}},
      {"id": 12, "type": "FadedBG"}]})"));
  t.load("S");
  auto* f = t.world().find_first<FadedBG>();
  Image* img = f->fadedbackground.get();
  ASSERT_NE(img, nullptr);
  t.step();
  f->FadeIn(0.4f);  // between frames: the time counts from the frame just run
  t.step(23);
  EXPECT_FALSE(img->raycast_target);
  EXPECT_GT(img->alpha(), 0.0f);
  t.step(1);
  EXPECT_TRUE(img->raycast_target);
  EXPECT_FLOAT_EQ(img->alpha(), 0.3f);
  f->FadeOut(0.3f);
  t.step(17);
  EXPECT_TRUE(img->raycast_target);  // still blocking while it clears
  t.step(1);
  EXPECT_FALSE(img->raycast_target);
  EXPECT_FLOAT_EQ(img->alpha(), 0.0f);
  // A fade-out started during a fade-in cancels its pending block.
  f->FadeIn(0.4f);
  t.step(12);
  f->FadeOut(0.4f);
  t.step(60);
  EXPECT_FALSE(img->raycast_target);
  EXPECT_FLOAT_EQ(img->alpha(), 0.0f);
}

TEST(AudioController, SwitchesRaiseTheirEventsAndInstanceIsFoundAgain) {
  TestApp t(opts());
  t.add_scene("S", scene(R"({"id": 10, "name": "Audio", "components": [{"id": 11, "type": "AudioController"}]})"));
  t.load("S");
  AudioController* a = AudioController::Instance();
  ASSERT_NE(a, nullptr);
  std::vector<bool> music, sfx;
  const EventToken m = AudioController::MusicStateChanged.add([&](bool v) { music.push_back(v); });
  const EventToken s = AudioController::SfxStateChanged.add([&](bool v) { sfx.push_back(v); });
  a->SetMusicState(false);
  EXPECT_EQ(music, (std::vector<bool>{false}));
  EXPECT_TRUE(sfx.empty());
  EXPECT_FALSE(a->GetMusicState());
  EXPECT_TRUE(a->GetSfxState());
  AudioController::MusicStateChanged.remove(m);
  AudioController::SfxStateChanged.remove(s);
  a->SetMusicState(true);
  EXPECT_EQ(music.size(), 1u);
  // Destroyed with its scene, it counts as absent and the next one is found.
  t.world().destroy(a->object());
  t.step();
  EXPECT_EQ(AudioController::Instance(), nullptr);
  EXPECT_TRUE(AudioController::SfxOn());
  AudioController* b = t.world().create_object("Next")->add_component<AudioController>();
  EXPECT_EQ(AudioController::Instance(), b);
}

TEST(NavigationButtonAnimator, PulsesByItsCurveAndHoldsForASecondAfterAClick) {
  TestApp t(opts());
  t.add_scene("S", scene(R"({"id": 10, "name": "Next", "transform": {"s": [2, 2, 1]},
    "components": [{"id": 11, "type": "NavigationButtonAnimator", "fields": {"minScale": 1, "maxScale": 2}}]})"));
  t.load("S");
  auto* n = t.world().find_first<NavigationButtonAnimator>();
  n->curve = AnimationCurve::linear(0, 0, 10, 1);
  t.step(60);
  EXPECT_EQ(n->initScale, (Vec2{2, 2}));
  auto expected = [&] { return 2.0f * (1.0f + Time::now() / 10.0f); };
  EXPECT_NEAR(n->transform().local_scale().x, expected(), 1e-3);
  EXPECT_FLOAT_EQ(n->transform().local_scale().z, 0.0f);
  n->on_ui_pointer_click({});
  const float held = n->transform().local_scale().x;
  t.step(59);
  EXPECT_TRUE(n->pause);
  EXPECT_FLOAT_EQ(n->transform().local_scale().x, held);
  t.step(2);
  EXPECT_FALSE(n->pause);
  EXPECT_NEAR(n->transform().local_scale().x, expected(), 1e-3);
}
