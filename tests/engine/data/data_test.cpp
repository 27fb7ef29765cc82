#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/json_util.h"
#include "engine/core/resources.h"
#include "engine/data/scene_loader.h"
#include "engine/scene/event_list.h"
#include "engine/scene/registry.h"
#include "support/probes.h"
#include "support/scene_builder.h"
#include "support/test_app.h"

using namespace eng;
using probes::journal;
using probes::Probe;

namespace {

struct Spot {
  float x = 0;
  float y = 0;
  void describe(FieldBinder& b) {
    b.field("x", x);
    b.field("y", y);
  }
};

// A component with an event list, fired on demand.
class Caller : public Component {
  ENG_COMPONENT(Caller, Component)
 public:
  EventList on_fire;
  Handle<Object> child_a, child_b, outside;
  std::vector<Spot> spots;
  void describe(FieldBinder& b) override {
    b.field("on_fire", on_fire);
    b.field("child_a", child_a);
    b.field("child_b", child_b);
    b.field("outside", outside);
    b.field("spots", spots);
  }
};

void reg(Registry& r) {
  probes::register_probes(r);
  r.add<Caller>();
}

Probe* probe_on(World& w, const std::string& name) { return w.find_by_name(name)->get_component<Probe>(); }

}  // namespace

TEST(SceneData, ReferencesResolveAndChildrenKeepFileOrder) {
  TestApp t({.types = {reg}});
  t.add_scene("S", probes::scene_of(R"([
    {"id": 1, "name": "A", "components": [{"id": 10, "type": "Probe",
       "fields": {"label": "a", "other_transform": {"ref": 2}, "other_probe": {"ref": 30}, "speed": 4.25}}]},
    {"id": 2, "name": "B", "parent": 1},
    {"id": 3, "name": "C", "parent": 1, "components": [{"id": 30, "type": "Probe", "fields": {"label": "c"}}]}])"));
  const LoadReport rep = t.load("S");
  ASSERT_TRUE(rep.ok);
  World& w = t.world();
  Probe* a = probe_on(w, "A");
  EXPECT_EQ(a->other_transform.get(), &w.find_by_name("B")->transform());
  EXPECT_EQ(a->other_probe.get(), probe_on(w, "C"));
  EXPECT_EQ(a->speed, 4.25f);
  Transform& at = w.find_by_name("A")->transform();
  ASSERT_EQ(at.child_count(), 2);
  EXPECT_EQ(at.child(0)->object()->name(), "B");
  EXPECT_EQ(at.child(1)->object()->name(), "C");
}

TEST(SceneData, PrefabCopiesPointToTheirOwnChildren) {
  TestApp t({.types = {reg}});
  t.add_scene("S", probes::scene_of(R"([{"id": 1, "name": "Outside"}])"));
  t.load("S");
  t.add_resource("Prefabs/Pair", "prefab", probes::scene_of(R"([
    {"id": 1, "name": "Pair", "components": [{"id": 2, "type": "Caller", "fields": {"child_a": {"ref": 3}, "child_b": {"ref": 3}}}]},
    {"id": 3, "name": "Kid", "parent": 1}])"));
  auto prefab = resources().load<Prefab>("Prefabs/Pair");
  ASSERT_TRUE(prefab);
  World& w = t.world();
  Object* c1 = w.instantiate(*prefab);
  Object* c2 = w.instantiate(*prefab);
  auto* k1 = c1->get_component<Caller>();
  auto* k2 = c2->get_component<Caller>();
  EXPECT_EQ(k1->child_a.get(), c1->transform().child(0)->object());
  EXPECT_EQ(k1->child_b.get(), k1->child_a.get());
  EXPECT_EQ(k2->child_a.get(), c2->transform().child(0)->object());
  EXPECT_EQ(c1->name(), "Pair(Clone)");
  // Copying a live object keeps references that point outside it.
  k1->outside = Handle<Object>(w.find_by_name("Outside"));
  Object* c3 = w.instantiate(*c1);
  EXPECT_EQ(c3->get_component<Caller>()->outside.get(), w.find_by_name("Outside"));
  EXPECT_EQ(c3->get_component<Caller>()->child_a.get(), c3->transform().child(0)->object());
}

TEST(SceneData, EventListCallsInOrderAndSkipsMissingTargets) {
  TestApp t({.types = {reg}});
  t.add_scene("S", probes::scene_of(R"([
    {"id": 1, "name": "A", "components": [
      {"id": 2, "type": "Caller", "fields": {"on_fire": [
         {"target": {"ref": 99}, "method": "Foo"},
         {"target": {"ref": 3}, "method": "SetCount", "arg": {"int": 3}},
         {"target": {"ref": 3}, "method": "SetCount", "arg": {"string": "x"}},
         {"target": {"ref": 3}, "method": "Foo"}]}},
      {"id": 3, "type": "Probe", "fields": {"label": "p", "log_updates": false}}]}])"));
  const LoadReport rep = t.load("S");
  EXPECT_EQ(rep.dangling_refs, 1);
  journal().clear();
  t.world().find_first<Caller>()->on_fire.invoke();
  EXPECT_EQ(journal(), (std::vector<std::string>{"p.SetCount 3", "p.Foo"}));
  EXPECT_EQ(t.world().find_first<Probe>()->count, 3);
  EXPECT_TRUE(t.log().contains("Event entry skipped: target of Foo is missing or destroyed"));
}

TEST(SceneData, UnknownTypesAndBadFieldsAreCountedAndNamed) {
  TestApp t({.types = {reg}});
  t.add_scene("S", probes::scene_of(R"([
    {"id": 1, "name": "Root"},
    {"id": 2, "name": "Thing", "parent": 1, "components": [
      {"id": 3, "type": "Foo"}, {"id": 4, "type": "Probe", "fields": {"speed": "fast", "label": null}}]}])"));
  const LoadReport rep = t.load("S");
  ASSERT_TRUE(rep.ok);
  EXPECT_EQ(rep.unknown_types, 1);
  EXPECT_EQ(rep.bad_fields, 2);
  Object* thing = t.world().find_by_path("Root/Thing");
  ASSERT_TRUE(thing);
  EXPECT_EQ(thing->components().size(), 1u);
  EXPECT_EQ(thing->get_component<Probe>()->speed, 1.5f);
  std::vector<std::string> texts;
  for (const auto& p : rep.problems) texts.push_back(p.text());
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "scene S: Root/Thing: Foo: unknown component type; skipped",
                       "scene S: Root/Thing: Probe.label: bad value: got null, keeping the default",
                       "scene S: Root/Thing: Probe.speed: bad value: got string, keeping the default"}));
  for (const auto& text : texts) EXPECT_TRUE(t.log().contains(text)) << text;
}

TEST(SceneData, MalformedJsonAndDuplicateIdsFailWithNothingCreated) {
  TestApp t({.types = {reg}});
  t.add_scene("Good", probes::scene_of(R"([{"id": 1, "name": "Keep"}])"));
  t.load("Good");
  t.add_scene("Bad", "{\"format\": 1,\n \"objects\": [\n {\"id\": 1 \"name\": \"X\"}]}");
  LoadReport rep = t.load("Bad");
  EXPECT_FALSE(rep.ok);
  EXPECT_NE(rep.error.find(":3:"), std::string::npos) << rep.error;
  EXPECT_TRUE(t.world().find_by_name("Keep"));  // the old scene is kept
  EXPECT_FALSE(t.world().find_by_name("X"));
  t.add_scene("Dup", probes::scene_of(R"([{"id": 1, "name": "D1"}, {"id": 1, "name": "D2"}])"));
  rep = t.load("Dup");
  EXPECT_FALSE(rep.ok);
  EXPECT_NE(rep.error.find("duplicate id 1"), std::string::npos);
  EXPECT_FALSE(t.world().find_by_name("D1"));
}

TEST(Resources, TypeCheckAndCache) {
  TestApp t({.types = {reg}});
  const int reads = resources().file_reads();
  auto p = resources().load<Prefab>("Prefabs/UI/InfoPanel");
  ASSERT_TRUE(p) << "content/Prefabs/UI/InfoPanel.prefab.json";
  EXPECT_EQ(resources().file_reads(), reads + 1);
  auto again = resources().load<Prefab>("Prefabs/UI/InfoPanel");
  EXPECT_EQ(again, p);
  EXPECT_EQ(resources().file_reads(), reads + 1);
  EXPECT_FALSE(resources().load<Prefab>("Prefabs/UI/NoSuchPanel"));
  EXPECT_TRUE(t.log().contains("Resource not found: Prefabs/UI/NoSuchPanel"));
}

TEST(SceneData, PrefabInstanceOverrides) {
  TestApp t({.types = {reg}});
  t.add_resource("Prefabs/Box", "prefab", probes::scene_of(R"([
    {"id": 1, "name": "Box"},
    {"id": 2, "name": "Lid", "parent": 1, "components": [{"id": 3, "type": "Probe", "fields": {"label": "lid", "count": 1}}]},
    {"id": 4, "name": "Grand", "parent": 2}])"));
  t.add_scene("S", probes::scene_of(R"([
    {"id": 1, "prefab": "Prefabs/Box", "parent": null, "name": "MyBox", "transform": {"p": [1, 2, 0]}, "overrides": [
      {"path": "Lid", "component": "Probe", "index": 0, "field": "count", "value": 7},
      {"path": "Lid/Grand", "active": false},
      {"path": "Nope", "active": false}]}])"));
  const LoadReport rep = t.load("S");
  ASSERT_TRUE(rep.ok);
  Object* box = t.world().find_by_name("MyBox");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->transform().position(), Vec3(1, 2, 0));
  EXPECT_EQ(t.world().find_by_path("MyBox/Lid")->get_component<Probe>()->count, 7);
  EXPECT_FALSE(box->transform().find_child("Lid")->find_child("Grand")->object()->active_self());
  bool logged = false;
  for (auto& r : t.log().records)
    if (r.text.find("no child \"Nope\"") != std::string::npos) logged = true;
  EXPECT_TRUE(logged);
}

TEST(SceneData, StringIdsAndReferencesMixWithIntegerOnes) {
  TestApp t({.types = {reg}});
  t.add_scene("S", probes::scene_of(R"([
    {"id": "HUD", "name": "HUD"},
    {"id": "HUD/Home", "name": "Home", "parent": "HUD", "components": [{"id": "HUD/Home#Probe", "type": "Probe",
       "fields": {"label": "home", "other_transform": {"ref": 1}, "other_probe": {"ref": 7}}}]},
    {"id": 1, "name": "One", "parent": "HUD", "components": [{"id": 7, "type": "Probe", "fields": {"label": "one"}},
       {"id": "1", "type": "Caller", "fields": {"child_a": {"ref": "HUD/Home"}, "child_b": {"ref": "HUD/Home#Probe"},
         "on_fire": [{"target": {"ref": "HUD/Home#Probe"}, "method": "Foo"}]}}]}])"));
  const LoadReport rep = t.load("S");
  ASSERT_TRUE(rep.ok) << rep.error;
  EXPECT_EQ(rep.dangling_refs, 0);
  World& w = t.world();
  Object* home = w.find_by_path("HUD/Home");
  Object* one = w.find_by_path("HUD/One");
  ASSERT_TRUE(home && one);
  EXPECT_EQ(home->get_component<Probe>()->other_transform.get(), &one->transform());
  EXPECT_EQ(home->get_component<Probe>()->other_probe.get(), one->get_component<Probe>());
  auto* caller = one->get_component<Caller>();
  EXPECT_EQ(caller->child_a.get(), home);
  // A component id names the component's object when an object is asked for.
  EXPECT_EQ(caller->child_b.get(), home);
  journal().clear();
  caller->on_fire.invoke();
  EXPECT_EQ(journal(), (std::vector<std::string>{"home.Foo"}));
}

TEST(SceneData, BadStringIdsFailTheLoad) {
  // Our choice: 1 and "1" are different ids, so the first case is no duplicate.
  struct Case {
    const char* objects;
    const char* error;  // empty: loads
  } cases[] = {
      {R"([{"id": 1, "name": "A"}, {"id": "1", "name": "B", "parent": 1}])", ""},
      {R"([{"id": "A", "name": "A"}, {"id": "A", "name": "B"}])", "duplicate id \"A\""},
      {R"([{"id": "A", "name": "A", "components": [{"id": "A", "type": "Probe"}]}])", "duplicate id \"A\""},
      {R"([{"id": "", "name": "A"}])", "object #0 needs an \"id\" (an integer or a string)"},
      {R"([{"id": 1.5, "name": "A"}])", "object #0 needs an \"id\""},
  };
  for (const Case& c : cases) {
    TestApp t({.types = {reg}});
    t.add_scene("S", probes::scene_of(c.objects));
    const LoadReport rep = t.load("S");
    if (!*c.error) {
      EXPECT_TRUE(rep.ok) << c.objects << ": " << rep.error;
      continue;
    }
    EXPECT_FALSE(rep.ok) << c.objects;
    EXPECT_NE(rep.error.find(c.error), std::string::npos) << rep.error;
  }
}

TEST(Registry, DumpListsFieldsInDescribeOrderAndFlattensMethods) {
  TestApp t({.types = {reg}});
  const std::string text = registry().dump_json();
  EXPECT_EQ(text, registry().dump_json());
  const auto doc = nlohmann::json::parse(text);
  std::vector<std::string> names;
  const nlohmann::json* derived = nullptr;
  const nlohmann::json* caller = nullptr;
  for (const auto& c : doc["classes"]) {
    names.push_back(c["name"]);
    if (c["name"] == "DerivedProbe") derived = &c;
    if (c["name"] == "Caller") caller = &c;
  }
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(names.size(), registry().size());
  ASSERT_TRUE(derived && caller);
  EXPECT_EQ((*derived)["base"], "Probe");
  EXPECT_EQ((*caller)["base"], nullptr);
  // Inherited fields come from the base's describe(), in its order, with the default instance's values.
  EXPECT_EQ((*derived)["fields"], nlohmann::json::parse(R"([
    {"name": "label", "kind": "string", "default": "p"},
    {"name": "log_updates", "kind": "bool", "default": true},
    {"name": "count", "kind": "int", "default": 0},
    {"name": "speed", "kind": "float", "default": 1.5},
    {"name": "other_transform", "kind": "ref:Transform", "default": null},
    {"name": "other_probe", "kind": "ref:Probe", "default": null}])"));
  EXPECT_EQ((*derived)["methods"], nlohmann::json::parse(R"([
    {"name": "Bar", "args": []}, {"name": "Foo", "args": []},
    {"name": "SetCount", "args": ["int"]}, {"name": "SpawnLetters", "args": []}])"));
  EXPECT_EQ((*caller)["fields"][0], nlohmann::json::parse(R"({"name": "on_fire", "kind": "events", "default": []})"));
  EXPECT_EQ((*caller)["fields"][1]["kind"], "ref:Object");
  // Our choice: an abstract class (no default instance) lists no fields.
  int abstract = 0;
  for (const auto& c : doc["classes"]) {
    const ClassInfo* info = registry().find(c["name"]);
    ASSERT_TRUE(info);
    if (info->factory) continue;
    ++abstract;
    EXPECT_EQ(c["fields"], nlohmann::json::array()) << c["name"];
  }
  EXPECT_GT(abstract, 0);
}

std::vector<std::string> problem_texts(const LoadReport& rep) {
  std::vector<std::string> texts;
  for (const auto& p : rep.problems) texts.push_back(p.text());
  return texts;
}

TEST(SceneData, UnknownFieldsAreNamedWithTheNearestKnownOne) {
  TestApp t({.types = {reg}});
  t.add_resource("Prefabs/Kid", "prefab", probes::scene_of(R"([
    {"id": 1, "name": "Kid", "components": [{"id": 2, "type": "Probe", "fields": {"lable": "k", "count": 2}}]}])"));
  t.add_scene("S", probes::scene_of(R"([
    {"id": 1, "name": "A", "components": [
      {"id": 2, "type": "Probe", "fields": {"spede": 3, "zzz": 1, "label": "a"}},
      {"id": 3, "type": "Caller", "fields": {"spots": [{"x": 1, "yy": 2}, {"x": 2, "z": 3}]}}]},
    {"id": 4, "prefab": "Prefabs/Kid", "parent": 1},
    {"id": 5, "prefab": "Prefabs/Kid", "parent": 1, "overrides": [
      {"path": "", "component": "Probe", "field": "conut", "value": 4}]}])"));
  const LoadReport rep = t.load("S");
  ASSERT_TRUE(rep.ok);
  // The prefab's own slip is one problem however often it is placed.
  EXPECT_EQ(problem_texts(rep), (std::vector<std::string>{
      "Prefabs/Kid.prefab.json: Kid: Probe.lable: unknown field; did you mean \"label\"?",
      "scene S: A: Probe.spede: unknown field; did you mean \"speed\"?",
      "scene S: A: Probe.zzz: unknown field",
      "scene S: A: Caller.spots.yy: unknown field",
      "scene S: A: Caller.spots.z: unknown field",
      "scene S: A/Kid: Probe.conut: unknown field; did you mean \"count\"?"}));
  EXPECT_EQ(rep.unknown_fields, 6);
  EXPECT_EQ(t.world().find_by_path("A")->get_component<Probe>()->label, "a");
  int warnings = 0;
  for (const auto& r : t.log().records)
    if (r.text.find("lable") != std::string::npos) warnings += r.level == LogLevel::warning ? 1 : 100;
  EXPECT_EQ(warnings, 1);
}

TEST(SceneData, ALoadLogsItsFirstHundredProblemsAndListsThemAll) {
  TestApp t({.types = {reg}});
  std::string fields;
  for (int i = 0; i < 150; ++i) fields += (i ? ", " : "") + std::string("\"extra") + std::to_string(i) + "\": 1";
  t.add_scene("S", probes::scene_of(R"([{"id": 1, "name": "A", "components": [{"id": 2, "type": "Probe", "fields": {)" +
                                    fields + "}}]}]"));
  const LoadReport rep = t.load("S");
  EXPECT_EQ(rep.unknown_fields, 150);
  EXPECT_EQ(rep.problems.size(), 150u);
  int warnings = 0;
  for (const auto& r : t.log().records) warnings += r.level == LogLevel::warning;
  EXPECT_EQ(warnings, 101);
  EXPECT_TRUE(t.log().contains("scene S: more problems; they are counted but not logged"));
}

TEST(SceneData, EventEntriesAreCheckedAgainstTheTargetsMethods) {
  TestApp t({.types = {reg}});
  t.add_scene("S", probes::scene_of(R"([
    {"id": 1, "name": "A", "components": [
      {"id": 2, "type": "Caller", "fields": {"on_fire": [
         {"target": {"ref": 3}, "method": "Foo"},
         {"target": {"ref": 3}, "method": "NoSuchMethod"},
         {"target": {"ref": 3}, "method": "SetCount", "arg": {"string": "x"}},
         {"target": {"ref": 3}, "method": "SetCount"},
         {"target": {"ref": 1}, "method": "SetActive", "arg": {"bool": true}},
         {"target": {"ref": 1}, "method": "Bar"},
         {"target": {"ref": 4}, "method": "Foo"}]}},
      {"id": 3, "type": "Probe", "fields": {"label": "p"}}]},
    {"id": 4, "name": "Empty"}])"));
  const LoadReport rep = t.load("S");
  ASSERT_TRUE(rep.ok);
  // Once per field: the first bad entry of the list is the one named.
  EXPECT_EQ(problem_texts(rep), (std::vector<std::string>{
      "scene S: A: Caller.on_fire: entry 1: Probe on A has no method \"NoSuchMethod\""}));
  EXPECT_EQ(rep.bad_events, 1);
  // Each kind of fault on a list of its own.
  struct Case {
    const char* entry;
    const char* message;  // empty: no problem
  } cases[] = {
      {R"({"target": {"ref": 3}, "method": "SetCount", "arg": {"string": "x"}})", "entry 0: SetCount takes int, given string"},
      {R"({"target": {"ref": 3}, "method": "SetCount", "arg": {"int": 2}})", ""},
      {R"({"target": {"ref": 3}, "method": "SetCount"})", ""},  // invoke(arg) may give it one
      {R"({"target": {"ref": 1}, "method": "SetActive", "arg": {"bool": true}})", ""},
      {R"({"target": {"ref": 1}, "method": "Bar"})", ""},  // a component of the object has it
      {R"({"target": {"ref": 4}, "method": "Foo"})", "entry 0: no component of Empty has method \"Foo\""},
  };
  for (const Case& c : cases) {
    TestApp u({.types = {reg}});
    u.add_scene("S", probes::scene_of(std::string(R"([
      {"id": 1, "name": "A", "components": [{"id": 2, "type": "Caller", "fields": {"on_fire": [)") + c.entry + R"(]}},
        {"id": 3, "type": "Probe", "fields": {"label": "p"}}]},
      {"id": 4, "name": "Empty"}])"));
    const LoadReport r = u.load("S");
    const std::vector<std::string> want =
        *c.message ? std::vector<std::string>{std::string("scene S: A: Caller.on_fire: ") + c.message}
                   : std::vector<std::string>{};
    EXPECT_EQ(problem_texts(r), want) << c.entry;
  }
}

TEST(SceneData, EntriesOfTheWrongJsonTypeAreReportedAndSkipped) {
  struct Case {
    const char* objects;
    const char* problem;
  } cases[] = {
      {R"([7, {"id": 1, "name": "A"}])", "scene S: objects[0]: needs an object, got number; skipped"},
      {R"([{"id": 1, "name": 5}])", "scene S: objects[0]: name: \"name\" needs a string, got number"},
      {R"([{"id": 1, "name": "A", "tag": []}])", "scene S: A: tag: \"tag\" needs a string, got array"},
      {R"([{"id": 1, "name": "A", "active": "yes"}])", "scene S: A: active: needs true or false, got string"},
      {R"([{"id": 1, "name": "A", "layer": 99}])", "scene S: A: layer: needs 0..31, got 99"},
      {R"([{"id": 1, "name": "A", "transform": [1, 2]}])",
       "scene S: A: transform: not an object (got array), keeping the defaults"},
      {R"([{"id": 1, "name": "A", "components": {"type": "Probe"}}])", "scene S: A: components: needs an array, got object"},
      {R"([{"id": 1, "name": "A", "components": ["Probe"]}])",
       "scene S: A: components[0]: needs an object, got string; skipped"},
      {R"([{"id": 1, "name": "A", "components": [{"type": 3}]}])",
       "scene S: A: components[0]: \"type\" needs a string, got number; skipped"},
      {R"([{"id": 1, "name": "A", "components": [{"type": "Probe", "fields": [1]}]}])",
       "scene S: A: Probe.fields: needs an object, got array"},
      {R"([{"id": 1, "name": "A", "components": [{"type": "Probe", "enabled": 1}]}])",
       "scene S: A: Probe.enabled: needs true or false, got number"},
      {R"([{"id": 1, "prefab": 3}])", "scene S: objects[0]: prefab: \"prefab\" needs a string, got number"},
  };
  for (const Case& c : cases) {
    TestApp t({.types = {reg}});
    t.add_scene("S", probes::scene_of(c.objects));
    const LoadReport rep = t.load("S");
    EXPECT_TRUE(rep.ok) << c.objects << ": " << rep.error;
    EXPECT_EQ(problem_texts(rep), std::vector<std::string>{c.problem}) << c.objects;
    EXPECT_TRUE(t.log().contains(c.problem)) << c.problem;
  }
}

TEST(SceneData, BadOverridesAreReportedAndSkipped) {
  TestApp t({.types = {reg}});
  t.add_resource("Prefabs/Box", "prefab", probes::scene_of(R"([
    {"id": 1, "name": "Box", "components": [{"id": 2, "type": "Probe", "fields": {"count": 1}}]}])"));
  t.add_scene("S", probes::scene_of(R"([
    {"id": 1, "prefab": "Prefabs/Box", "overrides": [
      {"path": 3, "active": false},
      {"path": "", "component": "Probe", "index": "0", "field": "count", "value": 5},
      {"path": "", "component": "Probe", "index": 0, "field": ["count"], "value": 6},
      {"path": "", "component": "Probe", "index": 1, "field": "count", "value": 7},
      "oops",
      {"path": "", "component": "Probe", "index": 0, "field": "count", "value": 8}]}])"));
  const LoadReport rep = t.load("S");
  ASSERT_TRUE(rep.ok);
  EXPECT_EQ(problem_texts(rep), (std::vector<std::string>{
      "scene S: Box: overrides[0]: \"path\" needs a string, got number",
      "scene S: Box: overrides[1]: \"index\" needs an integer, got string; skipped",
      "scene S: Box: overrides[2]: \"field\" needs a string, got array",
      "scene S: Box: overrides[3]: override skipped: no component \"Probe\" #1",
      "scene S: Box: overrides[4]: needs an object, got string; skipped"}));
  EXPECT_EQ(t.world().find_by_name("Box")->get_component<Probe>()->count, 8);
}

// A component whose describe() throws: the loader's last guard must hold.
class Thrower : public Component {
  ENG_COMPONENT(Thrower, Component)
 public:
  void describe(FieldBinder& b) override {
    if (b.reading()) throw std::runtime_error("thrown while reading");
  }
};

std::string nested(int depth, const std::string& inner) {
  return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

TEST(BadContent, DeepNestingIsRefusedAtParseTimeWithAShortMessage) {
  TestApp t({.types = {reg}});
  // A deep "format", a deep field inside a prefab, a deep animator transition.
  t.add_scene("Deep", R"({"format": )" + nested(100000, "1") + R"(, "objects": []})");
  LoadReport rep = t.load("Deep");
  EXPECT_FALSE(rep.ok);
  EXPECT_EQ(rep.error, "scene Deep:1:75: nested deeper than 64 levels; refused");
  t.add_resource("Prefabs/Deep", "prefab", probes::scene_of(
      R"([{"id": 1, "name": "D", "components": [{"id": 2, "type": "Probe", "fields": {"label": )" +
      nested(10000, "") + "}}]}]"));
  t.add_scene("S", probes::scene_of(R"([{"id": 1, "prefab": "Prefabs/Deep"}])"));
  rep = t.load("S");
  EXPECT_TRUE(rep.ok);
  EXPECT_EQ(rep.dangling_refs, 1);
  EXPECT_TRUE(t.log().contains("Prefabs/Deep.prefab.json:1:170: nested deeper than 64 levels; refused"));
  t.add_resource("Animations/Deep", "animator", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": )" +
      nested(50000, "") + "}]}");
  EXPECT_FALSE(resources().load_kind("Animations/Deep", "animator"));
  EXPECT_TRUE(t.log().contains("Animations/Deep.animator.json:1:145: nested deeper than 64 levels; refused"));
  for (const auto& r : t.log().records) EXPECT_LT(r.text.size(), 400u) << r.text.substr(0, 100);
}

TEST(BadContent, MessagesAreShortAndEscapeBytesThatAreNotUtf8) {
  TestApp t({.types = {reg}});
  t.add_scene("Long", R"({"format": 1, "objects": [{"id": 1, "name": ")" + std::string(1 << 20, 'x') + "\xff\"}]}");
  const LoadReport rep = t.load("Long");
  ASSERT_FALSE(rep.ok);
  EXPECT_LT(rep.error.size(), 300u);
  EXPECT_EQ(rep.error.find('\xff'), std::string::npos);
  EXPECT_EQ(safe_text("ok \xff\x01 \xd8\xa8", 100), "ok \\xff\\x01 \xd8\xa8");  // the Arabic letter is kept
  EXPECT_EQ(safe_text("abc\xd8\xa8", 4), "abc...");  // never cut inside a character
  // A long name reaches messages cut short.
  t.add_scene("Named", probes::scene_of(R"([{"id": 1, "name": ")" + std::string(5000, 'n') +
                                        R"(", "components": [{"id": 2, "type": "Probe", "fields": {"bogus": 1}}]}])"));
  const LoadReport named = t.load("Named");
  ASSERT_EQ(named.problems.size(), 1u);
  EXPECT_LT(named.problems[0].text().size(), 400u);
}

TEST(BadContent, WrongTypedValuesAreLoadProblemsNotCrashes) {
  struct Case {
    const char* fields;
    const char* problem;  // for the Probe on "A"
  } cases[] = {
      {R"({"other_transform": {"ext": ["a", 1]}})", "other_transform: bad value: got object"},
      {R"({"other_transform": {"ext": [1]}})", "other_transform: bad value: got object"},
      {R"({"other_transform": {"ext": [-1, 5]}})", "other_transform: bad value: got object"},
      {R"({"other_transform": {"ext": [1e300, 1]}})", "other_transform: bad value: got object"},
      {R"({"count": 1e308})", "count: bad value: got number"},
      {R"({"count": -1e308})", "count: bad value: got number"},
      {R"({"count": 3.5})", "count: bad value: got number"},
      {R"({"count": 4294967296})", "count: bad value: got number"},
      {R"({"count": 18446744073709551615})", "count: bad value: got number"},
      {R"({"speed": 1e300})", "speed: bad value: got number"},
      {R"({"count": 3.0, "speed": -2})", ""},
  };
  for (const Case& c : cases) {
    TestApp t({.types = {reg}});
    t.add_scene("S", probes::scene_of(std::string(R"([{"id": 1, "name": "A", "components": [{"id": 2, "type": "Probe", "fields": )") +
                                      c.fields + "}]}]"));
    const LoadReport rep = t.load("S");
    ASSERT_TRUE(rep.ok) << c.fields;
    const std::vector<std::string> want =
        *c.problem ? std::vector<std::string>{std::string("scene S: A: Probe.") + c.problem + ", keeping the default"}
                   : std::vector<std::string>{};
    EXPECT_EQ(problem_texts(rep), want) << c.fields;
    Probe* p = t.world().find_first<Probe>();
    EXPECT_EQ(p->count, *c.problem ? 0 : 3) << c.fields;
  }
}

TEST(BadContent, SelfParentsAndSecondRootsAreRefusedAndFreed) {
  TestApp t({.types = {reg}});
  t.add_scene("S", probes::scene_of(R"([
    {"id": 1, "name": "Self", "parent": 1, "components": [{"id": 3, "type": "Probe", "fields": {"label": "self"}}]},
    {"id": 2, "name": "Kid", "parent": 1}])"));
  LoadReport rep = t.load("S");
  ASSERT_TRUE(rep.ok);
  EXPECT_EQ(problem_texts(rep), (std::vector<std::string>{
      "scene S: Self: parent: an object cannot be its own parent; refused",
      "scene S: Kid: parent: parent not found (objects list parents first); kept at the top"}));
  EXPECT_FALSE(t.world().find_by_name("Self"));
  EXPECT_TRUE(t.world().find_by_path("Kid"));
  // A refused prefab instance takes its overrides with it.
  t.add_resource("Prefabs/One", "prefab", probes::scene_of(R"([{"id": 1, "name": "One"}])"));
  t.add_scene("I", probes::scene_of(R"([{"id": 1, "prefab": "Prefabs/One", "parent": 1, "overrides": [
    {"path": "", "name": "Renamed"}]}])"));
  rep = t.load("I");
  ASSERT_TRUE(rep.ok);
  EXPECT_EQ(problem_texts(rep), std::vector<std::string>{"scene I: One: parent: an object cannot be its own parent; refused"});
  EXPECT_TRUE(t.world().hierarchy_order(true).empty());
  // A prefab whose second object names a missing parent has two roots once parents are resolved.
  t.add_resource("Prefabs/Two", "prefab", probes::scene_of(R"([
    {"id": 1, "name": "Root"}, {"id": 2, "name": "Stray", "parent": 99}])"));
  auto two = resources().load<Prefab>("Prefabs/Two");
  ASSERT_TRUE(two);
  EXPECT_EQ(t.world().instantiate(*two), nullptr);
  EXPECT_TRUE(t.log().contains("Prefabs/Two.prefab.json: a prefab needs exactly one root object, found 2"));
  t.add_scene("P", probes::scene_of(R"([{"id": 1, "name": "Holder"}, {"id": 2, "prefab": "Prefabs/Two", "parent": 1}])"));
  rep = t.load("P");
  ASSERT_TRUE(rep.ok);
  EXPECT_EQ(t.world().find_by_name("Holder")->transform().child_count(), 0);
  EXPECT_FALSE(t.world().find_by_name("Stray"));
  EXPECT_EQ(t.world().hierarchy_order(true).size(), 1u);
  EXPECT_EQ(problem_texts(rep), (std::vector<std::string>{
      "Prefabs/Two.prefab.json: Stray: parent: parent not found (objects list parents first); kept at the top",
      "scene P: objects[1]: prefab: prefab instance skipped: "
      "Prefabs/Two.prefab.json: a prefab needs exactly one root object, found 2"}));
}

TEST(BadContent, NothingThrownLeavesTheLoader) {
  TestApp t({.types = {reg, [](Registry& r) { r.add<Thrower>(); }}});
  t.add_scene("Good", probes::scene_of(R"([{"id": 1, "name": "Keep"}])"));
  t.load("Good");
  t.add_scene("Bad", probes::scene_of(R"([{"id": 1, "name": "X", "components": [
    {"id": 2, "type": "Probe"}, {"id": 3, "type": "Thrower", "fields": {}}]}])"));
  const LoadReport rep = t.load("Bad");
  EXPECT_FALSE(rep.ok);
  EXPECT_EQ(rep.error, "scene Bad: cannot be loaded: thrown while reading");
  EXPECT_TRUE(t.world().find_by_name("Keep"));
  EXPECT_FALSE(t.world().find_by_name("X"));
  // A resource loader that throws on a malformed descriptor fails that load only.
  t.add_resource("Sprites/Bad", "sprite", R"({"image": 5})");
  EXPECT_FALSE(resources().load_kind("Sprites/Bad", "sprite"));
  bool named = false;
  for (const auto& r : t.log().records)
    if (r.level == LogLevel::error && r.text.rfind("Sprites/Bad.sprite.json: ", 0) == 0) named = true;
  EXPECT_TRUE(named);
}

// `levels` objects, each the child of the one before (L1, L2, ...), and under the last an instance
// of `prefab` when one is named.
std::string chain_of(int levels, const char* prefab = nullptr) {
  SceneBuilder b;
  int parent = 0;
  for (int i = 1; i <= levels; ++i) parent = b.obj("L" + std::to_string(i), parent);
  if (prefab) b.obj("I", parent, {{"prefab", prefab}});
  return b.text();
}

TEST(BadContent, DeepHierarchiesLoadInLinearTimeUpToTheirLimit) {
  // The limit is deep enough that a loader costing the square or the cube of the depth takes
  // minutes here; a linear one takes milliseconds.
  TestApp t({.types = {reg}});
  t.add_resource("Prefabs/Three", "prefab", probes::scene_of(R"([{"id": 1, "name": "P1"},
    {"id": 2, "name": "P2", "parent": 1}, {"id": 3, "name": "P3", "parent": 2}])"));
  const int limit = kMaxObjectDepth;
  struct Case {
    const char* what;
    std::string text;
    int deepest;  // 0: refused
    const char* error;
  } cases[] = {
      {"a chain at the limit", chain_of(limit), limit, ""},
      {"one level more", chain_of(limit + 1), 0, "scene S: object #10000 is nested deeper than 10000 levels"},
      {"a prefab instance reaching the limit", chain_of(limit - 3, "Prefabs/Three"), limit, ""},
      {"a prefab instance one level past it", chain_of(limit - 2, "Prefabs/Three"), 0,
       "scene S: object #9998 is nested deeper than 10000 levels"},
  };
  for (const Case& c : cases) {
    const size_t before = t.world().hierarchy_order(true).size();
    t.add_scene("S", c.text);
    const LoadReport rep = t.load("S");
    if (!c.deepest) {
      // Refused whole: the scene before stays.
      EXPECT_FALSE(rep.ok) << c.what;
      EXPECT_EQ(rep.error, c.error) << c.what;
      EXPECT_EQ(t.world().hierarchy_order(true).size(), before) << c.what;
      continue;
    }
    ASSERT_TRUE(rep.ok) << c.what << ": " << rep.error;
    const std::vector<Object*> all = t.world().hierarchy_order(true);
    ASSERT_EQ(static_cast<int>(all.size()), c.deepest) << c.what;
    int levels = 0;
    for (const Object* o = all.back(); o; o = o->parent_object()) ++levels;
    EXPECT_EQ(levels, c.deepest) << c.what;
  }
}

TEST(BadContent, APrefabInsideItselfIsSkippedNotFollowedForever) {
  TestApp t({.types = {reg}});
  t.add_resource("Prefabs/Loop", "prefab", probes::scene_of(R"([{"id": 1, "name": "Loop"},
    {"id": 2, "prefab": "Prefabs/Loop", "parent": 1}])"));
  t.add_resource("Prefabs/Ping", "prefab", probes::scene_of(R"([{"id": 1, "name": "Ping"},
    {"id": 2, "prefab": "Prefabs/Pong", "parent": 1}])"));
  t.add_resource("Prefabs/Pong", "prefab", probes::scene_of(R"([{"id": 1, "name": "Pong"},
    {"id": 2, "prefab": "Prefabs/Ping", "parent": 1}])"));
  t.add_scene("S", probes::scene_of(R"([{"id": 1, "prefab": "Prefabs/Loop"}, {"id": 2, "prefab": "Prefabs/Ping"}])"));
  const LoadReport rep = t.load("S");
  ASSERT_TRUE(rep.ok) << rep.error;
  EXPECT_EQ(problem_texts(rep), (std::vector<std::string>{
      "Prefabs/Loop.prefab.json: objects[1]: prefab: prefab instance skipped: \"Prefabs/Loop\" is inside itself",
      "Prefabs/Pong.prefab.json: objects[1]: prefab: prefab instance skipped: \"Prefabs/Ping\" is inside itself"}));
  EXPECT_EQ(t.world().find_by_name("Loop")->transform().child_count(), 0);
  EXPECT_TRUE(t.world().find_by_path("Ping/Pong"));
  // A copy made by the world is held to the same.
  EXPECT_TRUE(t.world().instantiate(*resources().load<Prefab>("Prefabs/Loop")));
}
