// The phonics activity on questions built in code: drag mode and island-1 (tap) mode timelines,
// wrong answers, the end, and the effects' lifetime.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "framework/AudioController.h"
#include "lessons/phonics/PhonicsItems.h"
#include "lessons/phonics/PhonicsManager.h"
#include "tests/lessons/lesson_fixture.h"

using namespace eng;
using lesson_fixture::Builder;
using lesson_fixture::kFrame;
using lesson_fixture::Lesson;
using nlohmann::json;

namespace {

// Three questions of ba (letter 1): drag ones with a slot and pictures of letters 1 and 2, or tap
// ones with a right and a wrong answer.
std::string questions(bool tap) {
  Builder b;
  // The 0.01 scale turns positions in the hundreds into a few world units: a picture at x 300 sits
  // 3 units from its question's centre.
  const int root = b.obj("Instances", 0, {{"transform", {{"s", {0.01, 0.01, 1}}}}});
  for (int q = 0; q < 3; ++q) {
    // Only question 0 starts on screen. With drag spacing, question 1 waits at x 2070 and question
    // 2 at 4140; the slide tests check for exactly these distances.
    const int qo = b.obj("Question" + std::to_string(q), root, {{"transform", Builder::at(q * (tap ? 2180.0f : 2070.0f), 0)}});
    b.comp(qo, "PhonicsInstance");
    b.comp(qo, "AudioSource", {{"play_on_awake", false}});
    // The scale of 100 cancels the root's 0.01, so the collider sizes below read as world units.
    auto item = [&](const std::string& name, float x, float y) {
      return b.obj(name, qo, {{"transform", {{"p", {x, y, 0}}, {"s", {100, 100, 1}}}}});
    };
    if (tap) {
      for (bool right : {true, false}) {
        const int a = item(right ? "AnswerRight" : "AnswerWrong", right ? -300.0f : 300.0f, 0);
        b.comp(a, "SpriteRenderer");
        b.comp(a, "BoxCollider", {{"size", {2, 2}}});
        // This clip lasts 1 s, which is the gap between speech and judgement that the tap tests
        // measure.
        b.comp(a, "AudioSource", lesson_fixture::voice("Fx/Word"));
        const int c = b.comp(a, "PhonicsClickable", {{"isCorrect", right}});
        // The callback refers to the clickable by its id, so that component has to be built first.
        // The end of the animation, not the press, leads on to the speech.
        b.comp(a, "UIButtonAnimator", {{"animationSpeed", 0.4}, {"callBackFn", {{{"target", Builder::ref(c)}, {"method", "OnClickAnimationCompleted"}}}}});
      }
      continue;
    }
    const int slot = item("Slot", 0, 200);
    const int glow = b.obj("Highlight", slot);
    // Built before the droppable, which needs this renderer's id for its highlight.
    const int hl = b.comp(glow, "SpriteRenderer");
    // itemId 1 makes PictureRight, also 1, the match; PictureWrong carries 2.
    b.comp(slot, "PhonicsDroppable", {{"itemId", 1}, {"droppableName", Builder::asset("Fx/Word")}, {"highlight", Builder::ref(hl)}});
    // The slot is 2 units wide and a picture 1, so they touch once their centres are within 1 +
    // 0.5 = 1.5 units on both axes, before the picture is centred on the slot.
    b.comp(slot, "BoxCollider", {{"is_trigger", true}, {"size", {2, 2}}});
    b.comp(slot, "AudioSource", {{"play_on_awake", false}});
    for (auto [name, id, x] : {std::tuple{"PictureRight", 1, -300.0f}, std::tuple{"PictureWrong", 2, 300.0f}}) {
      const int p = item(name, x, -200);
      b.comp(p, "SpriteRenderer");
      b.comp(p, "BoxCollider", {{"size", {1, 1}}});
      b.comp(p, "RigidBody", {{"body_type", "Kinematic"}});
      b.comp(p, "PhonicsDraggable", {{"itemId", id}});
    }
  }
  return b.text();
}

struct Phonics : Lesson {
  explicit Phonics(bool tap) : Lesson(true, SceneName::Game1) {
    // The clip lengths feed the expected times: a slot that speaks at 0.2 s with this 1 s word
    // gives the correct sound at 1.2 s.
    t.add_resource("Fx/Word", "audio", R"({"length": 1})");
    t.add_resource("Fx/Instruction", "audio", R"({"length": 2})");
    t.add_resource("Prefabs/CommonSfx/correctSfx_0", "audio", R"({"length": 0.5})");
    t.add_resource("Prefabs/CommonSfx/inCorrectSfx_0", "audio", R"({"length": 0.5})");
    // A bare named object is enough for an effect, since effects() looks only at the name and
    // whether the object is alive.
    t.add_resource("Prefabs/PhonicsGame/StarPoof", "prefab", R"({"format": 1, "objects": [{"id": 1, "name": "StarPoof"}]})");
    t.add_resource("Prefabs/PhonicsGame/Poof", "prefab", R"({"format": 1, "objects": [{"id": 1, "name": "Poof"}]})");
    // The path and isIsland1 below must follow the same flag, because each mode's questions lack
    // the parts the other mode uses.
    t.add_resource(tap ? "Prefabs/PhonicsGame/V2/Levels/Ba/Instances" : "Prefabs/PhonicsGame/Levels/Ba/Instances", "prefab", questions(tap));
    Builder b;
    lesson_fixture::camera(b);
    const int m = b.obj("Phonics", 0);
    b.comp(m, "PhonicsManager", {{"isIsland1", tap}});
    b.comp(m, "AudioSource", lesson_fixture::voice("Fx/Instruction"));
    open("PhonicsFixture", b.text());
  }
  PhonicsManager& manager() { return *t.world().find_first<PhonicsManager>(true); }
  PhonicsInstance& question(int q) { return *manager().instances[static_cast<size_t>(q)].get(); }
  // The questions live in the instantiated copy under the manager's object, hence "(Clone)". A
  // nested name such as "Slot/Highlight" works too.
  Object& part(int q, const std::string& name) { return *t.world().find_by_path("Phonics/Instances(Clone)/Question" + std::to_string(q) + "/" + name); }
  // Whether question 0's last effect is alive and is the named one.
  int effects(const std::string& name) {
    // The name must match from its first character, so "Poof" accepts "Poof(Clone)" but not
    // "StarPoof(Clone)". An object waiting to be destroyed counts as gone.
    Object* o = question(0).particle.get();
    return o && !o->destroy_pending() && o->name().rfind(name, 0) == 0 ? 1 : 0;
  }
  bool sfx(int q) {
    // The clip is compared as well, so another sound on the same source does not count as the
    // correct one.
    AudioSource* s = question(q).audioSource.get();
    return s->is_playing() && s->clip()->path() == "Prefabs/CommonSfx/correctSfx_0";
  }
  // Presses on the picture and drags it onto the question's slot over a few frames.
  void drag_to_slot(int q, const std::string& picture) {
    t.press_world(part(q, picture).transform().position());
    t.step(2);
    // Both ends are read after the press has been stepped, so the path starts where the picture is
    // by then.
    const Vec3 a = part(q, picture).transform().position(), s = part(q, "Slot").transform().position();
    for (int i = 1; i <= 6; ++i) {
      // Starting at 1 makes the last move land exactly on the slot. The way is 3 units across and
      // 4 up; after move 4 of 6, 1 and 1.33 remain, inside the 1.5 needed to touch. The pointer is
      // left down, so callers release it themselves.
      t.move_world(a + (s - a) * (static_cast<float>(i) / 6));
      t.step(1);
    }
  }
};

}  // namespace

TEST(PhonicsDrag, TheRightPictureLocksSpeaksAndTheNextQuestionSlidesIn) {
  Phonics p(false);
  ASSERT_EQ(p.manager().instances.size(), 3u);
  SpriteRenderer& glow = *p.part(0, "Slot/Highlight").get_component<SpriteRenderer>();
  EXPECT_FLOAT_EQ(glow.color.a, 0.0f);
  const auto start = p.first_times(1.1, {{"instruction", [&] { return p.manager().audioSource.get()->is_playing(); }}});
  ASSERT_TRUE(start.count("instruction"));
  EXPECT_NEAR(start.at("instruction"), 1.0, kFrame + 1e-6);
  p.t.press_world(p.part(0, "PictureRight").transform().position());
  p.to(p.at() + 0.45);
  EXPECT_FLOAT_EQ(glow.color.a, 1.0f);
  // Dragged onto the slot: judged on touching it, with the finger still down.
  p.drag_to_slot(0, "PictureRight");
  Object& slot = p.part(0, "Slot");
  Object& pic = p.part(0, "PictureRight");
  auto* drop = slot.get_component<PhonicsDroppable>();
  ASSERT_FALSE(drop->isEmpty);
  // Read when the drag has finished, which can be a few frames after the contact itself; the
  // checks below allow two frames either way.
  const double T = p.at();
  EXPECT_EQ(pic.transform().position(), slot.transform().position());
  EXPECT_FALSE(pic.get_component<Collider>()->enabled());
  EXPECT_FALSE(slot.get_component<Collider>()->enabled());
  EXPECT_FALSE(pic.get_component<PhonicsDraggable>()->canDrag);
  EXPECT_EQ(p.effects("StarPoof"), 1);
  // The window runs past the slide's end at 4.0 s and also past the effect's 3 s life, which is
  // checked last.
  const auto times = p.first_times(
      T + 4.2, {{"slot speaks", [&] { return drop->audioSource.get()->is_playing(); }},
                {"correct", [&] { return p.sfx(0); }},
                {"completed", [&] { return p.manager().instanceCounter == 1; }},
                {"slide", [&] { return p.question(1).transform().local_position().x < 2070; }},
                {"slid", [&] { return p.question(1).transform().local_position().x == 0.0f; }}});
  // The steps add up: 0.2 s pause, 1 s word, 0.2 s to completion, 2 s wait, then a 0.6 s slide.
  // The slide shows one frame late because x has to have moved first.
  const std::vector<std::pair<const char*, double>> expect = {
      {"slot speaks", T + 0.2}, {"correct", T + 1.2}, {"completed", T + 1.4}, {"slide", T + 3.4 + kFrame}, {"slid", T + 4.0}};
  for (auto& [name, at] : expect) {
    // Stops here if the event never came, since at() would throw on a missing name.
    ASSERT_TRUE(times.count(name)) << name;
    EXPECT_NEAR(times.at(name), at, 2 * kFrame + 1e-6) << name;
  }
  EXPECT_FLOAT_EQ(p.question(0).transform().local_position().x, -2070.0f);
  // The puff copies go 3 s after they were made.
  EXPECT_EQ(p.effects("StarPoof"), 0);
}

TEST(PhonicsDrag, AWrongPicturePuffsAndSlidesHomeWhileTheSlotStaysOpen) {
  Phonics p(false);
  p.to(1.5);
  Object& pic = p.part(0, "PictureWrong");
  const Vec3 home = pic.transform().position();
  p.drag_to_slot(0, "PictureWrong");
  EXPECT_EQ(p.effects("Poof"), 1);
  EXPECT_TRUE(p.part(0, "Slot").get_component<PhonicsDroppable>()->isEmpty);
  // The collider stays off on the way home and is expected back on once the picture has arrived.
  EXPECT_FALSE(pic.get_component<Collider>()->enabled());
  p.t.pointer_up();
  p.to(p.at() + 0.6);
  EXPECT_EQ(pic.transform().position(), home);
  EXPECT_TRUE(pic.get_component<Collider>()->enabled());
  EXPECT_EQ(p.t.log().count("OnResetDraggableCompleted"), 1);
  EXPECT_EQ(p.manager().instanceCounter, 0);
}

TEST(PhonicsDrag, TheLastAnswerEndsTheScreen) {
  Phonics p(false);
  p.to(1.5);
  for (int q = 0; q < 2; ++q) {
    p.to(p.at() + 0.2);
    p.drag_to_slot(q, "PictureRight");
    p.t.pointer_up();
    // 4.5 s outlasts the 4.0 s until the next question is in place, so the next drag presses a
    // picture that is at rest.
    p.to(p.at() + 4.5);
  }
  p.drag_to_slot(2, "PictureRight");
  const double T = p.at();
  const auto times = p.first_times(T + 3, {{"ended", [&] { return p.g->IsGameCompleted(ActiveLetter::ba); }}});
  ASSERT_TRUE(times.count("ended"));
  // Completion at 1.4 s, as in the first drag test, plus 1 s more before the game counts as
  // completed.
  EXPECT_NEAR(times.at("ended"), T + 2.4, 2 * kFrame + 1e-6);
  EXPECT_EQ(p.manager().instanceCounter, 3);
}

TEST(PhonicsTap, AnswersSpeakWhenTheirButtonAnimationEndsAndAreJudgedAClipLater) {
  Phonics p(true);
  p.to(2);
  EXPECT_FALSE(p.manager().audioSource.get()->is_playing());  // no instruction
  Object& wrong = p.part(0, "AnswerWrong");
  Object& right = p.part(0, "AnswerRight");
  wrong.get_component<PhonicsClickable>()->OnClicked();
  const double W = p.at();
  const auto w = p.first_times(W + 2, {{"speaks", [&] { return wrong.get_component<AudioSource>()->is_playing(); }},
                                      {"puff", [&] { return p.effects("Poof") > 0; }}});
  ASSERT_TRUE(w.count("speaks") && w.count("puff"));
  // Measured between the two events, so the length of the button animation does not matter.
  EXPECT_NEAR(w.at("puff") - w.at("speaks"), 1.0, 2 * kFrame + 1e-6);
  EXPECT_TRUE(wrong.get_component<Collider>()->enabled());  // may be tapped again
  EXPECT_EQ(p.manager().instanceCounter, 0);
  right.get_component<PhonicsClickable>()->OnClicked();
  const auto r = p.first_times(p.at() + 4.5,
                               {{"speaks", [&] { return right.get_component<AudioSource>()->is_playing(); }},
                                {"frozen", [&] { return !right.get_component<Collider>()->enabled(); }},
                                {"correct", [&] { return p.sfx(0); }},
                                {"completed", [&] { return p.manager().instanceCounter == 1; }}});
  ASSERT_TRUE(r.count("speaks") && r.count("frozen") && r.count("correct") && r.count("completed"));
  // The collider going off marks the judgement, and the later times are counted from it.
  const double J = r.at("frozen");
  EXPECT_NEAR(J - r.at("speaks"), 1.0, 2 * kFrame + 1e-6);
  EXPECT_NEAR(r.at("correct"), J + 0.2, 2 * kFrame + 1e-6);
  EXPECT_NEAR(r.at("completed"), J + 0.4, 2 * kFrame + 1e-6);
  // The drag timeline takes 2.6 s from completion to the end of the slide, so 2.7 leaves 0.1 s to
  // spare.
  p.to(J + 0.4 + 2.7);
  EXPECT_FLOAT_EQ(p.question(0).transform().local_position().x, -2180.0f);
  EXPECT_FLOAT_EQ(p.question(1).transform().local_position().x, 0.0f);
}

TEST(PhonicsTap, WithEffectsOffTheAnswerIsSilentButStillJudgedAClipLater) {
  Phonics p(true);
  // Switched off after the scene is open but before the tap, so it is in force when the answer
  // would speak.
  AudioController::Instance()->sfxState = false;
  p.to(1);
  Object& right = p.part(0, "AnswerRight");
  right.get_component<PhonicsClickable>()->OnClicked();
  const auto r = p.first_times(p.at() + 3, {{"speaks", [&] { return right.get_component<AudioSource>()->is_playing(); }},
                                           {"frozen", [&] { return !right.get_component<Collider>()->enabled(); }}});
  EXPECT_FALSE(r.count("speaks"));
  ASSERT_TRUE(r.count("frozen"));
  // The tap comes at about 1 s and the clip lasts 1 s, so a judgement made without waiting for the
  // animation would land near 2.0 instead of clearly after it.
  EXPECT_GT(r.at("frozen"), 1.0 + 1.0);  // the button animation, then the clip's length
}
