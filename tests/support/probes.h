// Test components that write their lifecycle into one shared journal.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"

namespace probes {

// The journal of the running test: it starts empty in every test, whatever the previous one left.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  // The owner is told by the address of its TestInfo, so the clearing happens at the first
  // journal() call inside a new test, not when that test starts; later calls in the same test keep
  // adding to the list.
  static const ::testing::TestInfo* owner = nullptr;
  const ::testing::TestInfo* now = ::testing::UnitTest::GetInstance()->current_test_info();
  if (now != owner) {
    j.clear();
    owner = now;
  }
  return j;
}
inline void note(const std::string& s) { journal().push_back(s); }

class Probe : public eng::Component {
  ENG_COMPONENT(Probe, eng::Component)
 public:
  std::string label = "p";
  // When false, only the two per-frame notes (update and late) stop; the other hooks and the
  // methods still write.
  bool log_updates = true;
  int count = 0;
  float speed = 1.5f;
  eng::Handle<eng::Transform> other_transform;
  eng::Handle<Probe> other_probe;
  void describe(eng::FieldBinder& b) override {
    b.field("label", label);
    b.field("log_updates", log_updates);
    b.field("count", count);
    b.field("speed", speed);
    b.field("other_transform", other_transform);
    b.field("other_probe", other_probe);
  }
  void on_create() override { note(label + ".create"); }
  void on_enable() override { note(label + ".enable"); }
  void on_first_frame() override { note(label + ".first"); }
  void update() override {
    if (log_updates) note(label + ".update");
  }
  void late_update() override {
    if (log_updates) note(label + ".late");
  }
  void on_disable() override { note(label + ".disable"); }
  void on_destroy() override { note(label + ".destroy"); }
  void Foo() { note(label + ".Foo"); }
  void Bar() { note(label + ".Bar"); }
  // With label "p", SetCount(3) writes "p.SetCount 3".
  void SetCount(int n) { count = n; note(label + ".SetCount " + std::to_string(n)); }
  virtual void SpawnLetters() { note(label + ".SpawnLetters(base)"); }
  static void reflect(eng::ClassBuilder<Probe>& b) {
    b.method("Foo", &Probe::Foo).method("Bar", &Probe::Bar).method("SetCount", &Probe::SetCount);
    // A pointer to a virtual method dispatches on the object, so invoking this entry on a
    // DerivedProbe runs the override and notes "(derived)".
    b.method("SpawnLetters", &Probe::SpawnLetters);
  }
};

// Differs from Probe in this one override, so the suffix in the journal shows which body ran.
class DerivedProbe : public Probe {
  ENG_COMPONENT(DerivedProbe, Probe)
 public:
  void SpawnLetters() override { note(label + ".SpawnLetters(derived)"); }
};

// Has the signature TestAppOptions::types takes, which is how a test's app gets to know both
// types.
inline void register_probes(eng::Registry& r) {
  r.add<Probe>();
  r.add<DerivedProbe>();
}

// A scene text from objects: "[{...},{...}]".
inline std::string scene_of(const std::string& objects) { return R"({"format": 1, "objects": )" + objects + "}"; }

}  // namespace probes
