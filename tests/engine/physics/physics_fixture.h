// A small 2D world for physics tests: objects built in code, events written to one journal.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/project.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/time/time.h"
#include "support/test_app.h"

namespace phys {

using namespace eng;

// One journal line, stamped with the frame and physics step counters as they stood when it was
// written. Several entries can share a frame yet differ in step.
struct Entry {
  int64_t frame;
  int64_t step;
  std::string text;
};
// Being a static inside an inline function, this is one list for the whole test program. It
// outlives every scene and is emptied only when a Scene2D is constructed.
inline std::vector<Entry>& journal() {
  static std::vector<Entry> j;
  return j;
}
inline void note(const std::string& s) { journal().push_back({Time::frame(), Time::steps(), s}); }
// The journal's texts, optionally only those starting with prefix.
inline std::vector<std::string> texts(const std::string& prefix = {}) {
  std::vector<std::string> out;
  // rfind with position 0 can match only at the start, so "a." finds "a.tap" but not "ba.tap". The
  // empty default matches every entry.
  for (auto& e : journal())
    if (e.text.rfind(prefix, 0) == 0) out.push_back(e.text);
  return out;
}
inline int count(const std::string& text) {
  int n = 0;
  for (auto& e : journal()) n += e.text == text;
  return n;
}

// Writes "label.kind other" for every contact and pointer event.
class Recorder : public Component {
  ENG_COMPONENT(Recorder, Component)
 public:
  std::string label = "r";
  bool stays = false;  // record stays too
  bool pointer = true;
  // Destroys the other object on the first trigger enter (a pickup being collected).
  bool collect = false;
  void on_trigger_enter(const ContactInfo& c) override {
    // Noted before the destroy below, so the enter comes ahead of anything the destroy itself
    // causes to be journaled.
    note(label + ".tenter " + c.name());
    if (collect) world().destroy(c.object());
  }
  void on_trigger_stay(const ContactInfo& c) override {
    if (stays) note(label + ".tstay " + c.name());
  }
  void on_trigger_exit(const ContactInfo& c) override {
    // The other side is readable here even when it is being destroyed.
    note(label + ".texit " + c.name() + (c.object()->destroy_pending() ? " (dying)" : ""));
  }
  void on_collision_enter(const Collision& c) override {
    note(label + ".center " + c.name());
    // Each enter overwrites this; stay and exit leave it alone, so it can still be read after
    // contact ends.
    last_collision = c;
  }
  void on_collision_stay(const Collision& c) override {
    if (stays) note(label + ".cstay " + c.name());
  }
  void on_collision_exit(const Collision& c) override { note(label + ".cexit " + c.name()); }
  bool wants_pointer() const override { return pointer; }
  void on_pointer_press() override { note(label + ".press"); }
  void on_pointer_release() override { note(label + ".release"); }
  void on_pointer_tap() override { note(label + ".tap"); }
  Collision last_collision;
};

inline void register_types(Registry& r) { r.add<Recorder>(); }

class Scene2D {
 public:
  // Takes the options by value, so adding Recorder leaves the caller's copy unchanged. A second
  // Scene2D in the same test wipes the first one's entries.
  explicit Scene2D(TestAppOptions opt = {}) {
    // Cleared before the app exists, so whatever is journaled during loading is kept.
    journal().clear();
    opt.types.push_back(register_types);
    t = std::make_unique<TestApp>(opt);
    t->add_scene("S", R"({"format": 1, "objects": []})");
    t->load("S");
  }
  World& w() { return t->world(); }
  PhysicsWorld& phys() { return *physics(); }

  Object* obj(const std::string& name, Vec3 p = {}, Object* parent = nullptr) {
    Object* o = w().create_object(name, parent ? &parent->transform() : nullptr);
    o->transform().set_position(p);
    return o;
  }
  RigidBody* body(Object* o, BodyType type = BodyType::Dynamic, float gravity_scale = 1.0f) {
    auto* b = o->add_component<RigidBody>();
    b->set_body_type(type);
    b->set_gravity_scale(gravity_scale);
    return b;
  }
  BoxCollider* box(Object* o, Vec2 size = {1, 1}, bool trigger = false) {
    auto* c = o->add_component<BoxCollider>();
    c->set_size(size);
    c->set_trigger(trigger);
    return c;
  }
  CircleCollider* circle(Object* o, float r, bool trigger = false) {
    auto* c = o->add_component<CircleCollider>();
    c->set_radius(r);
    c->set_trigger(trigger);
    return c;
  }
  Recorder* rec(Object* o, const std::string& label) {
    auto* r = o->add_component<Recorder>();
    r->label = label;
    return r;
  }
  Camera* camera(Vec3 p = {0, 0, -10}) {
    Object* o = obj("Main Camera", p);
    o->set_tag("MainCamera");
    return o->add_component<Camera>();
  }
  // Runs frames until n more physics steps have run.
  void steps(int n) {
    // The target is tested only between whole frames, so more than n steps may run: with 0.1 s
    // frames and 0.02 s steps, steps(3) runs 5. Zero or a negative n runs no frame.
    const int64_t target = Time::steps() + n;
    while (Time::steps() < target) t->step(1);
  }
  void frames(int n) { t->step(n); }

  // Owns the app that w() reaches into, so pointers from the helpers above must not outlive this
  // scene.
  std::unique_ptr<TestApp> t;
};

}  // namespace phys
