// The real RewardScreen on the real persistent root, with a seeded store: the hatched total, the
// hatch counter, the letter's five scores and the worn costumes; time 0 is the screen's first frame.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/selectable.h"
#include "engine/anim/skeleton.h"
#include "framework/PermanentPrefsController.h"
#include "framework/ui/ChestIconController.h"
#include "lessons/reward/FillingEgg.h"
#include "lessons/reward/MonsterAvatar.h"
#include "lessons/reward/RewardController.h"
#include "lessons/reward/RewardDraggable.h"
#include "lessons/reward/RewardEgg.h"
#include "lessons/reward/RewardEggController.h"
#include "tests/lessons/lesson_fixture.h"

namespace reward_fixture {

using RT = PermanentPrefsController::RewardTracker;
using PT = PermanentPrefsController::ProgressTracker;

struct Seed {
  int total = 0;        // eggs hatched so far
  int hatches = 1;      // the hatch counter (0: the first-hatch tutorial has not run)
  bool pending = true;  // HatchEgg set: a letter has just been finished
  int scores[5] = {20, 10, 25, 20, 25};  // comic, cards, tracing, Game1, Game2; < 0: never stored
};

struct Reward : lesson_fixture::Lesson {
  explicit Reward(const Seed& s, eng::TestAppOptions opt = {})
      : Lesson(true, SceneName::RewardScreen, std::move(opt)) {
    seed(s);
  }

  void seed(const Seed& s) {
    for (int i = 0; i < s.total; ++i) RT::UpdateTotalRewardProgress();
    for (int i = 0; i < s.hatches; ++i) RT::HatchCompleted();
    void (*set[])(int, const std::string&, int) = {PT::SetComicbookScore, PT::SetFlashCardsScore, PT::SetTracingScore,
                                                   PT::SetGame1Score, PT::SetGame2Score};
    for (int i = 0; i < 5; ++i)
      if (s.scores[i] >= 0) set[i](s.scores[i], "ba", PT::GetIslandProgress());
    GlobalManager::Prefs()->SetHatchEgg(s.pending);
  }
  // Loads RewardScreen as the scene flow would; the next step is its first frame (time 0).
  void open() {
    EXPECT_TRUE(t.load("RewardScreen").ok);
    flow().isLoading = false;
    flow().currentSceneIndex = static_cast<int>(SceneName::RewardScreen);
    t.step(1);
    t0 = eng::Time::now_d();
  }
  eng::Object* obj(const std::string& name) { return t.world().find_by_name(name); }
  RewardController& rc() { return *t.world().find_first<RewardController>(true); }
  FillingEgg& filling() { return *t.world().find_first<FillingEgg>(true); }
  MonsterAvatar& avatar() { return *rc().monsterAvatar.get(); }
  RewardEgg& egg(int k) { return *rc().eggs[static_cast<size_t>(k)].get(); }
  // A shelf costume by its object's name (shown or not).
  RewardDraggable& costume(const std::string& name) {
    for (auto& h : rc().draggables)
      if (h.get() && h.get()->name() == name) return *h.get();
    ADD_FAILURE() << "no costume " << name;
    return *rc().draggables[0].get();
  }
  float fill() { return filling().fillingMask.get()->fill_amount(); }
  float inner(int k) { return egg(k).innerEgg.get()->fill_amount(); }
  bool door_open() {
    ChestIconController* c = g->GetChestController();
    auto* img = c ? c->object()->get_component<eng::Image>() : nullptr;
    return img && img->sprite && img->sprite == c->chestOpened;
  }
  eng::Object* home() { return flow().homeBtn.get(); }
  bool home_shown() { return home()->active_self(); }
  bool scroll_on() { return rc().scrollable.get()->enabled(); }
  bool going_home() { return flow().isLoading && flow().currentSceneIndex == static_cast<int>(SceneName::MainMenu); }
  int stars() {
    int n = 0;
    t.world().visit_all(false, [&](const eng::Object& o) {
      n += o.name() == "RewardStars(Clone)";
      return true;
    });
    return n;
  }
  eng::Object* hatch() { return obj("HatchEgg(Clone)"); }
  RewardEggController& hatcher() { return *hatch()->get_component<RewardEggController>(); }
  static bool collider_on(eng::Object* o) {
    auto* c = o->get_component<eng::Collider>();
    return c && c->enabled();
  }
  bool shown(eng::Object* o) { return o && o->active_in_hierarchy(); }
  // The ids of the reward avatar's pieces of a slot that are shown.
  std::string worn(MonsterAvatar::CostumeType slot) {
    std::string out;
    const auto& pieces = avatar().Pieces(slot);
    for (size_t i = 0; i < pieces.size(); ++i)
      if (shown(pieces[i].get())) out += std::to_string(i);
    return out;
  }
  // Plays and one-shots of a clip (by its name) so far.
  static int played(const std::string& clip) {
    int n = 0;
    for (const eng::AudioRecord& r : eng::audio().record()) n += r.clip == clip && (r.op == "play" || r.op == "one_shot");
    return n;
  }
  void drag(eng::Vec3 from, eng::Vec3 to, int steps = 20) {
    t.press_world(from);
    t.step(1);
    for (int i = 1; i <= steps; ++i) {
      t.move_world(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      t.step(1);
    }
  }
};

}  // namespace reward_fixture
