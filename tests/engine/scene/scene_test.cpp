/*
 * Builds small worlds from JSON scenes or by hand and checks what happens to objects, and when:
 * lifecycle hooks, destruction, reparenting, lookups, activation and scene loads. Probe components
 * write their hooks to a shared journal, which tests clear after the setup so that a comparison
 * covers just the action under test. Many checks hinge on what holds right after a call and what
 * waits for the next step: a destroyed object leaves handles and lookups at once, while its
 * disable and destroy hooks run later in the frame. Tests that need no extra component types get
 * their app from make_app.
 */
#include <gtest/gtest.h>

#include "engine/time/time.h"
#include "support/probes.h"
#include "support/test_app.h"

using namespace eng;
using probes::journal;
using probes::Probe;

namespace {

TestApp make_app() { return TestApp({.types = {probes::register_probes}}); }

// Two components on A and one on B let the expected order tell apart running all hooks of one
// component first and running one hook across all components.
const char* kTwoObjects = R"([
  {"id": 1, "name": "A", "parent": null, "components": [
     {"id": 11, "type": "Probe", "fields": {"label": "a1"}},
     {"id": 12, "type": "Probe", "fields": {"label": "a2"}}]},
  {"id": 2, "name": "B", "parent": null, "components": [{"id": 21, "type": "Probe", "fields": {"label": "b"}}]}
])";

}  // namespace

TEST(Lifecycle, SceneLoadOrder) {
  TestApp t({.types = {probes::register_probes}});
  t.add_scene("S", probes::scene_of(kTwoObjects));
  // The listener has to be in place before load, or the notification for this scene would be
  // missed.
  t.world().scene_loaded.add([](const std::string& n, int i) { probes::note("sceneLoaded(" + n + "," + std::to_string(i) + ")"); });
  ASSERT_TRUE(t.load("S").ok);
  t.step(1);
  // A scene outside the build list gets the index after the list's last.
  const std::string loaded = "sceneLoaded(S," + std::to_string(t.app().project()["scenes"].size()) + ")";
  // Create and enable run as a pair, component by component, before the loaded notification.
  // First, update and late each pass over all the components before the next phase begins.
  const std::vector<std::string> expect = {"a1.create", "a1.enable", "a2.create", "a2.enable", "b.create", "b.enable",
                                           loaded, "a1.first", "a2.first", "b.first", "a1.update",
                                           "a2.update", "b.update", "a1.late", "a2.late", "b.late"};
  EXPECT_EQ(journal(), expect);
}

namespace {
// Creates a copy of a template inside update, once.
class Spawner : public Component {
  ENG_COMPONENT(Spawner, Component)
 public:
  Object* tmpl = nullptr;
  Object* copy = nullptr;
  bool done = false;
  // Does nothing until the test sets tmpl between two steps. The notes on both sides of
  // instantiate show which hooks ran inside the call.
  void update() override {
    if (done || !tmpl) return;
    done = true;
    probes::note("before");
    copy = world().instantiate(*tmpl, InstantiateOptions::at({1, 2, 0}));
    probes::note("after");
  }
};
}  // namespace

TEST(Lifecycle, InstantiateRunsCreateAndEnableInsideTheCall) {
  TestApp t({.types = {probes::register_probes, [](Registry& r) { r.add<Spawner>(); }}});
  t.add_scene("S", probes::scene_of(R"([{"id": 1, "name": "T", "components": [{"id": 2, "type": "Probe", "fields": {"label": "c", "log_updates": false}}]},
                                       {"id": 3, "name": "Sp", "components": [{"id": 4, "type": "Spawner"}]}])"));
  t.load("S");
  t.step(1);
  auto* sp = t.world().find_first<Spawner>();
  sp->tmpl = t.world().find_by_name("T");
  // The template's probe carries the same label as its copy, so its own create, enable and first
  // notes must go before the copy is made.
  journal().clear();
  t.step(1);
  EXPECT_EQ(journal(), (std::vector<std::string>{"before", "c.create", "c.enable", "after"}));
  ASSERT_TRUE(sp->copy);
  EXPECT_EQ(sp->copy->name(), "T(Clone)");
  EXPECT_EQ(sp->copy->transform().position(), Vec3(1, 2, 0));
  journal().clear();
  t.step(1);
  // The copy was made during the previous frame's update, yet its first hook waits for this frame.
  // With log_updates off, the updates leave no notes.
  EXPECT_EQ(journal(), (std::vector<std::string>{"c.first"}));

  // An inactive template's copy runs nothing until activated.
  Object* tmpl = sp->tmpl;
  // Deactivating the template notes its own disable, hence the clear that follows. The copy takes
  // over the inactive state, so its create hook is put off until set_active(true).
  tmpl->set_active(false);
  journal().clear();
  Object* copy = t.world().instantiate(*tmpl);
  EXPECT_TRUE(journal().empty());
  EXPECT_EQ(copy->name(), "T(Clone)");
  copy->set_active(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"c.create", "c.enable"}));
  // The suffix is appended to whatever name the source has, so copying a copy stacks it.
  Object* copy2 = t.world().instantiate(*copy);
  EXPECT_EQ(copy2->name(), "T(Clone)(Clone)");
}

namespace {
// Destroys its target inside update and samples, in the same call, what can still be seen of it.
// The result fields start out with the opposite of what the test expects, so a Destroyer that
// never ran would fail the checks. Clearing target at the end makes it act once.
class Destroyer : public Component {
  ENG_COMPONENT(Destroyer, Component)
 public:
  Object* target = nullptr;
  Handle<Object> handle;
  bool handle_empty_after = false;
  Vec3 pos_after{};
  bool found_after = true;
  void update() override {
    if (!target) return;
    handle = Handle<Object>(target);
    world().destroy(target);
    handle_empty_after = handle.get() == nullptr;
    // The raw pointer may still be read here because the object's memory lasts until the sweep
    // later in the frame; it must not be kept beyond that.
    pos_after = target->transform().position();
    found_after = world().find_by_name(target->name()) != nullptr;
    probes::note("destroy requested");
    target = nullptr;
  }
};
}  // namespace

TEST(Destruction, HandlesEmptyAtOnceMemoryUntilSweep) {
  TestApp t({.types = {probes::register_probes, [](Registry& r) { r.add<Destroyer>(); }}});
  t.add_scene("S", probes::scene_of(R"([{"id": 1, "name": "D", "components": [{"id": 2, "type": "Destroyer"}]},
     {"id": 3, "name": "P", "transform": {"p": [3, 0, 0]}},
     {"id": 4, "name": "X", "parent": 3, "transform": {"p": [0, 4, 0]}, "components": [{"id": 5, "type": "Probe", "fields": {"label": "x"}}]}])"));
  t.load("S");
  t.step(1);
  auto* d = t.world().find_first<Destroyer>();
  d->target = t.world().find_by_name("X");
  journal().clear();
  t.step(1);
  EXPECT_TRUE(d->handle_empty_after);
  // The parent's (3, 0, 0) plus the local (0, 4, 0): right after destroy, the object still reports
  // its full world position.
  EXPECT_EQ(d->pos_after, Vec3(3, 4, 0));
  EXPECT_FALSE(d->found_after);
  // Both hooks come after the "destroy requested" note, so destroy itself runs neither of them;
  // they follow before the step returns.
  EXPECT_EQ(journal(), (std::vector<std::string>{"destroy requested", "x.disable", "x.destroy"}));
  EXPECT_EQ(t.world().find_by_name("P")->transform().child_count(), 0);
}

TEST(Destruction, AChildDestroyedBeforeShutdownGoesOnceWithItsParent) {
  {
    TestApp t({.types = {probes::register_probes}});
    t.add_scene("S", probes::scene_of(R"([{"id": 1, "name": "P"},
       {"id": 2, "name": "X", "parent": 1, "components": [{"id": 3, "type": "Probe", "fields": {"label": "x", "log_updates": false}}]}])"));
    t.load("S");
    t.step(1);
    t.world().destroy(t.world().find_by_name("X"));  // no sweep before the app goes
    // Clearing after destroy shows that the two hooks checked below run during the app's teardown,
    // once each, although X is both awaiting its sweep and a child of P.
    journal().clear();
  }
  EXPECT_EQ(journal(), (std::vector<std::string>{"x.disable", "x.destroy"}));
}

TEST(Destruction, DelayedDestroyBelongsToTheTarget) {
  TestApp t({.types = {probes::register_probes}});
  t.add_scene("S", probes::scene_of(R"([{"id": 1, "name": "X", "components": [{"id": 2, "type": "Probe", "fields": {"label": "x", "log_updates": false}}]},
     {"id": 3, "name": "Y"}])"));
  t.load("S");
  Object* x = t.world().find_by_name("X");
  Handle<Object> hx(x);
  t.world().destroy(x, 2.0f);  // requested before frame 0, at game time 0
  // Destroying another object meanwhile must not disturb the pending request for X.
  t.world().destroy(t.world().find_by_name("Y"));
  // Frames 0 to 118 end at 119/60 s, just short of 2 s; the next one reaches 120/60 s.
  t.step(119);
  EXPECT_TRUE(hx.get());
  t.step(1);  // the first frame with elapsed >= 2 s
  EXPECT_FALSE(hx.get());
}

TEST(Transform, ReparentKeepsWorldOrLocal) {
  TestApp t = make_app();
  World& w = t.world();
  Object* parent = w.create_object("Parent");
  parent->transform().set_position({5, 0, 0});
  parent->transform().set_local_scale({2, 2, 2});
  Object* child = w.create_object("Child");
  child->transform().set_position({1, 1, 0});
  child->transform().set_parent(&parent->transform(), true);
  EXPECT_EQ(child->transform().position(), Vec3(1, 1, 0));
  // The parent sits at x = 5 with scale 2, so keeping world (1, 1, 0) needs local ((1 - 5) / 2, 1
  // / 2, 0), and keeping world scale 1 needs local scale 0.5.
  EXPECT_EQ(child->transform().local_position(), Vec3(-2, 0.5f, 0));
  EXPECT_EQ(child->transform().local_scale(), Vec3(0.5f, 0.5f, 0.5f));

  Object* other = w.create_object("Other");
  other->transform().set_position({1, 1, 0});
  other->transform().set_parent(&parent->transform(), false);
  // Without a parent, local and world position are the same, so (1, 1, 0) is the local value
  // carried over. Under the new parent it lands at world (5 + 2, 2, 0).
  EXPECT_EQ(other->transform().local_position(), Vec3(1, 1, 0));
  EXPECT_EQ(other->transform().position(), parent->transform().transform_point({1, 1, 0}));
  EXPECT_EQ(other->path(), "Parent/Other");
  // Other was attached after Child; index 0 moves it in front.
  other->transform().set_sibling_index(0);
  EXPECT_EQ(parent->transform().child(0), &other->transform());
}

TEST(Lookups, OrderInactiveDerivedAndScope) {
  TestApp t = make_app();
  t.add_scene("S", probes::scene_of(R"([
    {"id": 1, "name": "R"},
    {"id": 2, "name": "P", "parent": 1, "active": false, "components": [{"id": 3, "type": "Probe", "fields": {"label": "c1"}}]},
    {"id": 4, "name": "Q", "parent": 1, "components": [{"id": 5, "type": "Probe", "enabled": false, "fields": {"label": "c2"}},
                                                       {"id": 6, "type": "DerivedProbe", "fields": {"label": "c3"}}]}])"));
  t.load("S");
  World& w = t.world();
  Object* r = w.find_by_name("R");
  EXPECT_EQ(r->get_component_in_children<Probe>()->label, "c2");  // P skipped; disabled still found
  EXPECT_EQ(r->get_component_in_children<Probe>(true)->label, "c1");
  // The index counts from zero over c1, c2, c3 once inactive objects are included, so 1 gives c2.
  EXPECT_EQ(r->get_nth_component_in_children<Probe>(1, true)->label, "c2");
  EXPECT_EQ(r->get_component_in_children<probes::DerivedProbe>()->label, "c3");
  EXPECT_EQ(r->get_components_in_children<Probe>().size(), 2u);  // derived matches the base type
  // The upward search begins with the object itself, so Q finds its own probe.
  EXPECT_EQ(w.find_by_name("Q")->get_component_in_parent<Probe>()->label, "c2");

  // Scene instance before a persistent one.
  Object* keep = w.create_object("Keep");
  keep->add_component<Probe>()->label = "persistent";
  w.keep_across_loads(keep);
  // Keep was created later but c2 would also have to win by scene: persistent objects come last in
  // both find_first and find_all. Being disabled does not hide c2 either.
  EXPECT_EQ(w.find_first<Probe>()->label, "c2");
  EXPECT_EQ(w.find_all<Probe>().back()->label, "persistent");

  // Tags and names.
  Object* pl = w.create_object("Hero");
  pl->set_tag("Player");
  EXPECT_EQ(w.find_by_tag("Player"), pl);
  pl->set_tag("Untagged");
  EXPECT_EQ(w.find_by_tag("Player"), nullptr);
  EXPECT_EQ(w.find_by_path("R/Q"), w.find_by_name("Q"));
  EXPECT_EQ(w.find_by_name("P"), nullptr);  // inactive
}

namespace {
// An interface that is no component: the lookups reach a component through it.
class ISwitch {
 public:
  virtual ~ISwitch() = default;
  virtual void Set(bool on) = 0;
};
// Component is the first base and ISwitch the second, so a pointer to the interface differs from
// the component's own address and a lookup has to convert it properly.
class Switched : public Component, public ISwitch {
  ENG_COMPONENT(Switched, Component)
 public:
  bool on = false;
  void Set(bool v) override { on = v; }
};
}  // namespace

TEST(Lookups, ByAnInterfaceAComponentImplements) {
  TestApp t({.types = {probes::register_probes, [](Registry& r) { r.add<Switched>(); }}});
  t.add_scene("S", probes::scene_of(R"([
    {"id": 1, "name": "R", "components": [{"id": 2, "type": "Probe"}]},
    {"id": 3, "name": "C", "parent": 1, "components": [{"id": 4, "type": "Probe"}, {"id": 5, "type": "Switched"}]},
    {"id": 6, "name": "D", "parent": 3, "components": [{"id": 7, "type": "Switched"}]}])"));
  t.load("S");
  World& w = t.world();
  Object* r = w.find_by_name("R");
  Object* c = w.find_by_name("C");
  Object* d = w.find_by_name("D");
  auto* first = c->get_component<Switched>();
  // R has just a Probe, and get_component does not descend to C, whose Switched the children
  // lookup below does reach.
  EXPECT_EQ(r->get_component<ISwitch>(), nullptr);
  EXPECT_EQ(c->get_component<ISwitch>(), first);  // after a component that does not implement it
  EXPECT_EQ(r->get_component_in_children<ISwitch>(), first);
  // D's own component wins over the one on its parent C.
  EXPECT_EQ(d->get_component_in_parent<ISwitch>(), d->get_component<Switched>());
  EXPECT_EQ(w.find_first<ISwitch>(), first);
  EXPECT_EQ(w.find_all<ISwitch>().size(), 2u);

  // The handle keeps what was found and empties with the component.
  InterfaceHandle<ISwitch> h = w.find_first<ISwitch>();
  h.get()->Set(true);
  EXPECT_TRUE(first->on);
  w.destroy(first);
  // The handle empties as soon as the component is destroyed, before any step has swept it. D's
  // component then becomes the first match.
  EXPECT_EQ(h.get(), nullptr);
  EXPECT_EQ(InterfaceHandle<ISwitch>().get(), nullptr);
  t.step();
  EXPECT_EQ(w.find_first<ISwitch>(), d->get_component<Switched>());
}

TEST(Activation, DisableStepsInOrderAndNoSecondCreate) {
  TestApp t = make_app();
  t.add_scene("S", probes::scene_of(R"([
    {"id": 1, "name": "Top", "components": [{"id": 2, "type": "Probe", "fields": {"label": "top", "log_updates": false}}]},
    {"id": 3, "name": "K1", "parent": 1, "components": [{"id": 4, "type": "Probe", "fields": {"label": "k1", "log_updates": false}}]},
    {"id": 5, "name": "K2", "parent": 1, "components": [{"id": 6, "type": "Probe", "fields": {"label": "k2", "log_updates": false}}]}])"));
  t.load("S");
  t.step(1);
  Object* top = t.world().find_by_name("Top");
  Object* k1 = t.world().find_by_name("K1");
  journal().clear();
  top->set_active(false);
  // Parent first, then the children in sibling order; enabling below uses the same order.
  EXPECT_EQ(journal(), (std::vector<std::string>{"top.disable", "k1.disable", "k2.disable"}));
  // A child keeps its own flag when an ancestor goes inactive. That is how the later
  // set_active(true) on Top brings both children back.
  EXPECT_TRUE(k1->active_self());
  EXPECT_FALSE(k1->active_in_hierarchy());
  journal().clear();
  top->set_active(true);
  // Activating again runs enable alone: create belongs to the first activation and is not
  // repeated.
  EXPECT_EQ(journal(), (std::vector<std::string>{"top.enable", "k1.enable", "k2.enable"}));
}

TEST(SceneLoads, AtOnceBackgroundAndStaleHandles) {
  TestApp t = make_app();
  t.add_scene("A", probes::scene_of(R"([{"id": 1, "name": "OldThing"}])"));
  t.add_scene("B", probes::scene_of(R"([{"id": 1, "name": "NewThing"}])"));
  t.load("A");
  // Static storage lets the handle outlast the scene its object belongs to; it must read as empty
  // after the load, not point at freed memory.
  static Handle<Object> stat;
  stat = Handle<Object>(t.world().find_by_name("OldThing"));
  std::vector<int64_t> loaded_frames;
  t.world().scene_loaded.add([&](const std::string&, int) { loaded_frames.push_back(Time::frame()); });
  // Runs frames 0 to 9, so the load requested next is reported in frame 10.
  t.step(10);
  t.world().load_scene("B", LoadMode::AtOnce);  // requested between frames 9 and 10
  t.step(1);
  ASSERT_EQ(loaded_frames.size(), 1u);
  EXPECT_EQ(loaded_frames[0], 10);
  EXPECT_FALSE(stat.get());
  EXPECT_EQ(t.world().active_scene_name(), "B");
  // Requested after frame 10: frame 11 still runs scene B, and the switch to A is reported in
  // frame 12.
  t.world().load_scene("A", LoadMode::Background);
  t.step(1);
  EXPECT_EQ(t.world().active_scene_name(), "B");  // the old scene runs on for one frame
  t.step(1);
  EXPECT_EQ(t.world().active_scene_name(), "A");
  EXPECT_EQ(loaded_frames.back(), 12);
}

TEST(Lookups, CachedListFollowsEveryStructuralChange) {
  TestApp t = make_app();
  World& w = t.world();
  // Asking while the world is empty fills the cache with an empty list, which the later additions
  // have to invalidate.
  EXPECT_TRUE(w.find_all_cached<Probe>().empty());
  Object* a = w.create_object("A");
  a->add_component<Probe>()->log_updates = false;
  EXPECT_EQ(w.find_all_cached<Probe>().size(), 1u);
  Object* b = w.create_object("B");
  b->add_component<Probe>()->log_updates = false;
  EXPECT_EQ(w.find_all_cached<Probe>().size(), 2u);
  a->set_active(false);
  EXPECT_EQ(w.find_all_cached<Probe>().size(), 1u);
  // Lists with and without inactive objects have to be kept apart: A is missing from one and
  // present in the other.
  EXPECT_EQ(w.find_all_cached<Probe>(true).size(), 2u);
  w.destroy(b);
  // A is inactive and B has just been destroyed, so the active list is empty without waiting for a
  // step.
  EXPECT_TRUE(w.find_all_cached<Probe>().empty());
  t.step(1);
  a->set_active(true);
  EXPECT_EQ(w.find_all_cached<Probe>(), w.find_all<Probe>());
}

namespace {
// Known to the class chain only through its base's registration: never registered itself.
class UnregisteredProbe : public Probe {
  ENG_COMPONENT(UnregisteredProbe, Probe)
};
// Declares no class of its own: its class is its base's.
class UndeclaredProbe : public Probe {};
// An interface a component implements.
struct Greeter {
  virtual ~Greeter() = default;
  virtual std::string greet() const = 0;
};
// Declared with Probe as its class base; Greeter is no part of that class chain, so a lookup by
// Greeter must go through the C++ type.
class GreeterProbe : public Probe, public Greeter {
  ENG_COMPONENT(GreeterProbe, Probe)
 public:
  std::string greet() const override { return "hi " + label; }
};
}  // namespace

TEST(Lookups, ByTypeAlongTheClassChainAndThroughInterfaces) {
  TestApp t({.types = {probes::register_probes, [](Registry& r) { r.add<GreeterProbe>(); }}});
  t.add_scene("S", probes::scene_of("[]"));
  t.load("S");
  World& w = t.world();
  Object* plain = w.create_object("Plain");
  plain->add_component<Probe>()->label = "plain";
  Object* derived = w.create_object("Derived");
  derived->add_component<probes::DerivedProbe>()->label = "derived";
  Object* unreg = w.create_object("Unregistered");
  unreg->add_component<UnregisteredProbe>()->label = "unregistered";
  Object* undecl = w.create_object("Undeclared");
  undecl->add_component<UndeclaredProbe>()->label = "undeclared";
  Object* greeter = w.create_object("Greeter");
  greeter->add_component<GreeterProbe>()->label = "greeter";

  // Each row states, for one object, which of the five lookup types must find its component.
  struct Row {
    Object* o;
    bool probe, derived_probe, unregistered, undeclared, greets;
  };
  const Row rows[] = {
      {plain, true, false, false, false, false},   {derived, true, true, false, false, false},
      {unreg, true, false, true, false, false},    {undecl, true, false, false, true, false},
      {greeter, true, false, false, false, true},
  };
  // UndeclaredProbe shares its class with Probe, so matching by class alone would also return the
  // plain probe for it. The rows demand a match on the undeclared object alone.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.o->name());
    EXPECT_EQ(r.o->get_component<Probe>() != nullptr, r.probe);
    EXPECT_EQ(r.o->get_component<probes::DerivedProbe>() != nullptr, r.derived_probe);
    EXPECT_EQ(r.o->get_component<UnregisteredProbe>() != nullptr, r.unregistered);
    EXPECT_EQ(r.o->get_component<UndeclaredProbe>() != nullptr, r.undeclared);
    EXPECT_EQ(r.o->get_component<Greeter>() != nullptr, r.greets);
    // Asking for the common base matches whatever component comes first on the object.
    EXPECT_EQ(r.o->get_component<Component>(), r.o->components().front().get());
  }
  EXPECT_EQ(greeter->get_component<Greeter>()->greet(), "hi greeter");
  EXPECT_EQ(w.find_all<Greeter>().size(), 1u);
}

// Builds a single chain of 20,000 nested objects with one probe at the far end. A walk that called
// itself once per level would need 20,000 nested calls, so activation, visiting, activity checks
// and freeing are all exercised at that depth.
TEST(Hierarchy, ChainsTwentyThousandDeepWalkActivateAndFree) {
  TestApp t = make_app();
  t.add_scene("S", probes::scene_of("[]"));
  t.load("S");
  World& w = t.world();
  const int depth = 20000;
  Object* root = w.create_object("Root");
  // With the root inactive while the chain grows, the leaf's create and enable are held back until
  // the whole chain is activated in one call.
  root->set_active(false);
  std::vector<Object*> chain{root};
  for (int i = 1; i < depth; ++i) chain.push_back(w.create_object("N", &chain.back()->transform()));
  chain.back()->add_component<Probe>()->label = "leaf";
  journal().clear();
  root->set_active(true);  // the whole chain activates
  EXPECT_EQ(journal(), (std::vector<std::string>{"leaf.create", "leaf.enable"}));
  int seen = 0;
  // The callback returns true on every visit, so the walk is not cut short and seen must equal the
  // depth.
  w.visit_all(false, [&](const Object&) { return ++seen > 0; });
  EXPECT_EQ(seen, depth);
  EXPECT_TRUE(chain.back()->active_in_hierarchy());
  EXPECT_EQ(w.find_first<Probe>()->label, "leaf");

  // Activity follows every change of a flag or a parent on the way up.
  Object* mid = chain[depth / 2];
  // Object 10000 goes inactive: the leaf below it follows, while object 9999 just above stays
  // active.
  mid->set_active(false);
  EXPECT_FALSE(chain.back()->active_in_hierarchy());
  EXPECT_TRUE(chain[depth / 2 - 1]->active_in_hierarchy());
  // Hanging object 10001 directly under the root takes the lower half out from under mid, so the
  // leaf is active again while mid is not. Moving it back reverses that.
  chain[depth / 2 + 1]->transform().set_parent(&root->transform());
  EXPECT_TRUE(chain.back()->active_in_hierarchy());
  EXPECT_FALSE(mid->active_in_hierarchy());
  chain[depth / 2 + 1]->transform().set_parent(&mid->transform());
  EXPECT_FALSE(chain.back()->active_in_hierarchy());
  mid->set_active(true);
  EXPECT_TRUE(chain.back()->active_in_hierarchy());

  t.step(2);
  // Drops the notes from the toggling and the two frames. The leaf still logs updates, so the list
  // below also shows that it gets none in the frame after destroy.
  journal().clear();
  w.destroy(root);
  t.step(1);
  EXPECT_EQ(journal(), (std::vector<std::string>{"leaf.disable", "leaf.destroy"}));
  EXPECT_EQ(w.find_first<Probe>(), nullptr);
}
