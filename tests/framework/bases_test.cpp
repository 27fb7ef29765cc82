// The component bases: drag, return home and freeze timelines on the headless clock, taps on world
// and UI objects, the animator wrapper, the content copier, and creation by name with defaults.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/data/scene_loader.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/selectable.h"
#include "framework/AudioController.h"
#include "framework/bases/AnimatorController.h"
#include "framework/bases/ClickableSprite.h"
#include "framework/bases/ContentInstantiator.h"
#include "framework/bases/DraggableItem.h"
#include "framework/bases/LevelManager.h"
#include "framework/bases/UIClickableItem.h"
#include "framework/bases/UIDraggableItem.h"
#include "framework/gaf/GafClip.h"
#include "framework/gaf/Shared_AnimationPlayer.h"
#include "framework/text/ArabicText.h"
#include "framework/ui/FadedBG.h"
#include "framework/ui/UIButtonAnimator.h"
#include "framework/ui/UIScreenAnimator.h"
#include "game/game_registry.h"
#include "support/test_app.h"

using namespace eng;
using Vennrit::DraggableItem;

namespace {

// Replaces the screen fitting of LevelManager with a counter. The base class still decides when
// FixScreenRatio is called, so the tally shows how often it does so.
class ProbeLevel : public Vennrit::LevelManager {
  ENG_COMPONENT(ProbeLevel, Vennrit::LevelManager)
 public:
  int fits = 0;
  void FixScreenRatio() override { ++fits; }
};

// Counts the clicks that UIClickableItem reports through OnClicked. The base class keeps the
// pointer state, so an up event without a preceding down must leave the tally unchanged.
class ProbeUIClick : public UIClickableItem {
  ENG_COMPONENT(ProbeUIClick, UIClickableItem)
 public:
  int clicks = 0;
  void OnClicked() override { ++clicks; }
};

// Scene text creates components by type name, so the probes have to be registered before a scene
// can mention them. They stay apart from register_game_types, which lets the registry-wide test
// below walk the game's types without them.
void register_probes(Registry& r) {
  r.add<ProbeLevel>();
  r.add<ProbeUIClick>();
}

TestAppOptions opts() {
  TestAppOptions o;
  o.types = {register_game_types, register_probes};
  return o;
}

// World positions given to press_world, move_world and tap_world need a main camera to relate them
// to the screen. It takes ids 1 and 2, so the objects of a test must use others.
const char* kCamera = R"({"id": 1, "name": "Cam", "tag": "MainCamera", "transform": {"p": [0, 0, -10]},
  "components": [{"id": 2, "type": "Camera", "fields": {"orthographic_size": 5}}]})";

// Puts the camera first and a comma after it, so the argument must hold at least one JSON object,
// with several separated by commas.
std::string scene(const std::string& objects) {
  return std::string(R"({"format": 1, "objects": [)") + kCamera + ", " + objects + "]}";
}

// Compares axis by axis, so a failure names the check and shows which coordinate is off. Callers
// pass the looser 1e-3 where a position has gone through the pointer's screen coordinates.
void expect_vec(Vec3 got, Vec3 want, const std::string& what, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}

// A draggable box at (1, 1) with depth 0.5, under a parent at (1, 0).
struct DragScene {
  TestApp t{opts()};
  DraggableItem* d = nullptr;
  DragScene() {
    // The parent's offset makes the two homes differ: local (0, 1, 0.5) is world (1, 1, 0.5).
    // Without it, a mix-up of originalPos and originalLocalPos would go unnoticed.
    t.add_scene("S", scene(R"({"id": 10, "name": "Holder", "transform": {"p": [1, 0, 0]}},
      {"id": 11, "name": "Item", "parent": 10, "transform": {"p": [0, 1, 0.5]},
       "components": [{"id": 12, "type": "BoxCollider", "fields": {"size": [1, 1]}},
                      {"id": 13, "type": "DraggableItem"}]})"));
    // A fatal ASSERT returns from the enclosing function and cannot be used in a constructor, so a
    // failed load is recorded here and the constructor carries on.
    EXPECT_TRUE(t.load("S").ok);
    d = t.world().find_by_name("Item")->get_component<DraggableItem>();
    t.step();
  }
  Vec3 pos() { return d->transform().position(); }
};

}  // namespace

TEST(DraggableItem, FollowsAtItsDepthThenReturnsAfterDelay) {
  DragScene s;
  expect_vec(s.d->originalPos, {1, 1, 0.5f}, "original");
  expect_vec(s.d->originalLocalPos, {0, 1, 0.5f}, "original local");
  s.t.press_world({1, 1, 0});
  s.t.step();
  EXPECT_TRUE(s.d->mouseDown);
  s.t.move_world({3, -2, 0});
  s.t.step();
  expect_vec(s.pos(), {3, -2, 0.5f}, "dragged, depth kept", 1e-3f);
  // mousePos is kept in screen coordinates, so the world point has to be converted before the two
  // can be compared.
  EXPECT_EQ(s.d->mousePos, s.t.world_to_screen({3, -2, 0}));
  // A move in the release frame is not followed: the release comes first.
  s.t.move_world({4, -3, 0});
  s.t.pointer_up();
  s.t.step();
  EXPECT_FALSE(s.d->mouseDown);
  // The real release position is kept because the half-way check below averages it with the home
  // position.
  const Vec3 dropped = s.pos();
  expect_vec(dropped, {3, -2, 0.5f}, "at release", 1e-3f);
  // 0.2 s of waiting (12 frames), then 0.3 s of linear travel (18 frames) back to the local home.
  s.t.step(12);
  expect_vec(s.pos(), dropped, "still waiting", 1e-3f);
  // Nine of the eighteen travel frames are half of a linear path: from (3, -2) to (1, 1) that is
  // about (2, -0.5), with the depth still 0.5.
  s.t.step(9);
  expect_vec(s.pos(), (dropped + Vec3{1, 1, 0.5f}) * 0.5f, "half way", 1e-3f);
  // This reaches frame 17 of 18. About 0.2 units of the 3.6-unit path remain, well above the
  // threshold, so arriving a frame early would fail here and arriving a frame late would fail
  // after the next step.
  s.t.step(8);
  EXPECT_GT((s.pos() - Vec3{1, 1, 0.5f}).magnitude(), 1e-3f);
  s.t.step(1);
  expect_vec(s.pos(), {1, 1, 0.5f}, "home");
}

// The item has not left its home, yet the release still starts a tween on its object. Forty frames
// outlast the 12 of waiting and 18 of travel, after which the tween must be gone from the count.
TEST(DraggableItem, TapWithoutMovingStillPlaysTheReturn) {
  DragScene s;
  s.t.tap_world({1, 1, 0});
  EXPECT_FALSE(s.d->mouseDown);
  EXPECT_EQ(tweens().count_target(s.d->object()), 1);
  s.t.step(40);
  EXPECT_EQ(tweens().count_target(s.d->object()), 0);
  expect_vec(s.pos(), {1, 1, 0.5f}, "home");
}

// With canDrag off, the release neither clears mouseDown nor starts a return, so the item stays at
// the pointer's (2, 2). ResetPosition is what ends this state: it clears mouseDown as well as
// moving the item.
TEST(DraggableItem, CanDragClearedMidDragIgnoresTheReleaseUntilReset) {
  DragScene s;
  s.t.press_world({1, 1, 0});
  s.t.step();
  s.t.move_world({2, 2, 0});
  s.t.step();
  s.d->canDrag = false;
  s.t.pointer_up();
  s.t.step(40);
  EXPECT_TRUE(s.d->mouseDown);
  EXPECT_EQ(tweens().count_target(s.d->object()), 0);
  expect_vec(s.pos(), {2, 2, 0.5f}, "still following", 1e-3f);
  // Without a tween the callback runs before ResetPosition returns; with one, at its end only.
  int done = 0;
  s.d->ResetPosition(false, false, 0.3f, Ease::Linear, 0, [&] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(s.d->mouseDown);
  expect_vec(s.pos(), {1, 1, 0.5f}, "world home at once");
  // Moves the item away from home again so that the tweened reset has a distance to cover.
  s.d->transform().set_position({0, 0, 0});
  s.d->ResetPosition(true, true, 0.5f, Ease::Linear, 0, [&] { ++done; });
  EXPECT_EQ(done, 1);
  // At 60 frames a second the 0.5 s tween takes 30 frames. After 29 the callback must not have run
  // again; the two steps that follow pass the end with one frame to spare.
  s.t.step(29);
  EXPECT_EQ(done, 1);
  s.t.step(2);
  EXPECT_EQ(done, 2);
  expect_vec(s.pos(), {1, 1, 0.5f}, "tweened home");
}

TEST(UIDraggableItem, FreezeIgnoresPointerAndReset) {
  TestApp t(opts());
  t.add_scene("S", scene(R"({"id": 10, "name": "Tile", "transform": {"p": [2, 3, 4]},
    "components": [{"id": 11, "type": "UIDraggableItem"}]})"));
  t.load("S");
  auto* u = t.world().find_by_name("Tile")->get_component<UIDraggableItem>();
  t.step();
  // The handlers are called directly with a default event, so this scene needs no canvas and no
  // hit test to reach them.
  const UiPointerEvent ev;
  u->Freeze();
  u->on_ui_pointer_down(ev);
  EXPECT_FALSE(u->mouseDown);
  u->transform().set_position({0, 0, 0});
  u->ResetPosition(true, false, 0.3f, Ease::Linear, 0);
  expect_vec(u->transform().position(), {0, 0, 0}, "frozen");
  u->UnFreeze();
  u->on_ui_pointer_down(ev);
  EXPECT_TRUE(u->mouseDown);
  t.step();  // follows the pointer on the plane z = 0
  EXPECT_FLOAT_EQ(u->transform().position().z, 0.0f);
  // Set after the following step and before the release, with no frame in between, so the pointer
  // cannot pull the tile away and the return starts from a known place.
  u->transform().set_position({-1, -1, 0});
  u->on_ui_pointer_up(ev);
  EXPECT_FALSE(u->mouseDown);
  // The return goes to the stored x and y at depth 0, 0.2 s late, in 0.3 s.
  t.step(12);
  expect_vec(u->transform().position(), {-1, -1, 0}, "waiting");
  // Eighteen frames cover the 0.3 s of travel and one more is slack. The tile began at depth 4,
  // but its home for the return is (2, 3, 0).
  t.step(19);
  expect_vec(u->transform().position(), {2, 3, 0}, "home at depth 0");
}

TEST(UIClickableItem, ClickNeedsDownThenUpOnTheElement) {
  TestApp t(opts());
  t.add_scene("S", scene(R"({"id": 100, "name": "Overlay", "rect": {},
      "components": [{"id": 101, "type": "Canvas"}, {"id": 102, "type": "CanvasScaler",
                      "fields": {"reference_resolution": [1920, 1080]}}]},
    {"id": 20, "name": "Card", "parent": 100, "rect": {"size": [200, 200]},
     "components": [{"id": 21, "type": "Image"}, {"id": 22, "type": "ProbeUIClick"}]})"));
  t.load("S");
  auto* c = t.world().find_by_name("Card")->get_component<ProbeUIClick>();
  t.step();
  c->on_ui_pointer_up({});  // an up without a down on it
  EXPECT_EQ(c->clicks, 0);
  // The middle of the 1920 by 1080 reference resolution, where the 200 by 200 card lies.
  t.pointer_down({960, 540});
  t.step();
  EXPECT_TRUE(c->mouseDown);
  t.pointer_up();
  t.step();
  EXPECT_FALSE(c->mouseDown);
  EXPECT_EQ(c->clicks, 1);
}

// The sprite, the level, the animator wrapper and the content copier, each on its own object.
struct BasesScene {
  TestApp t{opts()};
  BasesScene() {
    // The template is a child of Maker, so a copy that kept its parent can be told from one placed
    // at the scene root.
    t.add_scene("S", scene(R"({"id": 10, "name": "Sprite", "components": [
          {"id": 11, "type": "BoxCollider", "fields": {"size": [1, 1]}}, {"id": 12, "type": "ClickableSprite"}]},
        {"id": 20, "name": "Level", "components": [{"id": 21, "type": "ProbeLevel"}]},
        {"id": 30, "name": "Hive", "components": [{"id": 31, "type": "Animator"}, {"id": 32, "type": "AnimatorController"}]},
        {"id": 40, "name": "Maker", "components": [{"id": 41, "type": "ContentInstantiator", "fields": {"instance": {"ref": 50}}}]},
        {"id": 50, "name": "Template", "parent": 40, "transform": {"p": [2, 0, 0]}})"));
    EXPECT_TRUE(t.load("S").ok);
  }
  // The name must exist in the scene, because the object found is used without a null check.
  template <class T>
  T* get(const char* object) {
    return t.world().find_by_name(object)->get_component<T>();
  }
};

TEST(ClickableSprite, TapRaisesOnClick) {
  BasesScene s;
  int taps = 0;
  s.get<ClickableSprite>("Sprite")->onClick.add_listener([&] { ++taps; });
  s.t.step();
  s.t.tap_world({0, 0, 0});
  EXPECT_EQ(taps, 1);
  s.t.tap_world({3, 3, 0});  // beside the collider
  EXPECT_EQ(taps, 1);
}

TEST(LevelManager, FitsTheScreenOnceOnCreation) {
  BasesScene s;
  // Ten frames tell a single call on creation from a call per frame, which would leave a higher
  // count.
  s.t.step(10);
  EXPECT_EQ(s.get<ProbeLevel>("Level")->fits, 1);
}

TEST(AnimatorController, FindsTheAnimatorOnItsObjectWhateverItIsGiven) {
  BasesScene s;
  auto* ac = s.get<Vennrit::AnimatorController>("Hive");
  Animator* own = s.get<Animator>("Hive");
  // Belongs to no object. Passing it in shows that the argument has no influence: the result is
  // the Animator beside the controller, for this pointer and for null alike.
  Animator other;
  EXPECT_EQ(ac->GetAnimator(&other), own);
  EXPECT_EQ(ac->GetAnimator(nullptr), own);
}

TEST(ContentInstantiator, CopiesAtTheSceneRootOrNothingWithoutATemplate) {
  BasesScene s;
  auto* maker = s.get<Vennrit::ContentInstantiator>("Maker");
  Object* copy = maker->InstantiateInstances();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent_object(), nullptr);
  expect_vec(copy->transform().position(), {2, 0, 0}, "copy");
  maker->instance = {};
  EXPECT_EQ(maker->InstantiateInstances(), nullptr);
}

TEST(Bases, EveryGameComponentIsCreatedByNameFromTheRegistry) {
  // A separate registry filled with the game's types alone, so the loop does not visit the probes
  // that opts() also registers.
  Registry r;
  register_game_types(r);
  // An empty registry would skip the loop and let the test pass without checking anything.
  ASSERT_GT(r.size(), 0u);
  for (const auto& [name, info] : r.classes()) {
    if (!info->factory) continue;  // abstract
    TestApp t(opts());
    t.add_scene("S", scene(R"({"id": 10, "name": "Holder", "components": [{"id": 11, "type": ")" + name + R"("}]})"));
    const LoadReport rep = t.load("S");
    EXPECT_TRUE(rep.ok) << name;
    // The report counts unknown types and bad fields separately from ok, so these are checked as
    // well as the load result.
    EXPECT_EQ(rep.unknown_types, 0) << name;
    EXPECT_EQ(rep.bad_fields, 0) << name;
    Object* holder = t.world().find_by_name("Holder");
    ASSERT_TRUE(holder) << name;
    bool found = false;
    for (const auto& c : holder->components()) found = found || c->class_info().name == name;
    EXPECT_TRUE(found) << name;
    // Two frames run the component with default fields and no references set, so a type that
    // cannot cope with a bare object fails here.
    t.step(2);
  }
}

TEST(Bases, FieldDefaultsSurviveCreationByName) {
  // A component made by name from scene data that sets none of its fields holds the defaults its
  // class states, as --dump-types lists them in tools/content/data/types.json (the list the
  // content is written against, kept equal to the executable's by the content check).
  std::ifstream in(std::string(ENG_FIXTURES_DIR) + "/../../tools/content/data/types.json");
  // With exceptions turned off, a missing or malformed file gives a discarded value. That is not
  // an object, so the next check reports it instead of a throw.
  const nlohmann::json types = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(types.is_object() && types.contains("classes"));
  TestApp t(opts());
  int fields = 0;
  for (const nlohmann::json& c : types["classes"]) {
    if (c["fields"].empty()) continue;
    const std::string name = c["name"];
    BuiltObjects built =
        build_objects_from_text(R"({"format": 1, "objects": [{"id": 1, "name": "A", "components": [{"id": 2, "type": ")" +
                                    name + R"("}]}]})",
                                name);
    // Both sizes are asserted before roots[0] and components()[0] are indexed below.
    ASSERT_EQ(built.roots.size(), 1u) << name;
    ASSERT_EQ(built.roots[0]->components().size(), 1u) << name;
    std::vector<FieldListing> listing;
    nlohmann::json out = nlohmann::json::object();
    LoadContext ctx;
    // In Write mode describe() sends the component's current values out instead of loading them,
    // and the listing collects them as it goes. This reads the defaults through the same
    // description that scene loading uses.
    FieldBinder b(FieldBinder::Mode::Write, nullptr, &out, &ctx);
    b.set_listing(&listing);
    built.roots[0]->components()[0]->describe(b);
    // Entries are compared by position, so the counts must agree first, and the file must list
    // fields in the order in which describe() visits them.
    ASSERT_EQ(listing.size(), c["fields"].size()) << name;
    for (size_t i = 0; i < listing.size(); ++i, ++fields)
      EXPECT_EQ(nlohmann::json(listing[i].value), c["fields"][i]["default"]) << name << "." << listing[i].name;
    // These objects were never attached to a world, so the test has to free them itself.
    free_unattached(built.roots);
  }
  // Guards against a types file that parses but lists next to nothing, which the loop would
  // accept.
  EXPECT_GT(fields, 1000);
}
