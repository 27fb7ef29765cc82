// A table of named vector animation sequences, each with its own frame rate and loop setting; and
// the relay of a tap on an animated object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/vector_player.h"
#include "engine/scene/component.h"
#include "engine/scene/event_list.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"

// One row of the table. The name serves both as the key PlayGAF looks up and as the sequence name
// handed to the player.
struct Clip {
  std::string name;
  uint32_t FPS = 0;
  bool Loop = false;
  void describe(eng::FieldBinder& b) {
    b.field("name", name);
    b.field("FPS", FPS);
    b.field("Loop", Loop);
  }
  void Play(eng::VectorAnimationPlayer& player) const {
    // Rate and wrap mode belong to the player, so each clip sets both again and nothing carries
    // over from the one before.
    player.set_fps(static_cast<float>(FPS));
    player.set_wrap(Loop ? eng::VectorAnimationPlayer::kLoop : eng::VectorAnimationPlayer::kOnce);
    player.set_sequence(name, true);
  }
};

class ThisGAF : public eng::Component {
  ENG_COMPONENT(ThisGAF, eng::Component)
 public:
  std::vector<Clip> clips;
  eng::Handle<eng::VectorAnimationPlayer> gaf;

  void describe(eng::FieldBinder& b) override { b.field("clips", clips); }
  void on_first_frame() override {
    // The player may sit on a child object. Until this has run the handle is empty and PlayGAF
    // does nothing.
    gaf = eng::Handle<eng::VectorAnimationPlayer>(object()->get_component_in_children<eng::VectorAnimationPlayer>(true));
  }
  virtual void PlayGAF(const std::string& name) {
    eng::VectorAnimationPlayer* p = gaf.get();
    if (!p) return;
    // The first entry with a matching name wins, so a later duplicate is never reached. An unknown
    // name leaves the player as it was.
    for (const Clip& c : clips)
      if (c.name == name) {
        c.Play(*p);
        return;
      }
  }
  static void reflect(eng::ClassBuilder<ThisGAF>& b) { b.method("PlayGAF", &ThisGAF::PlayGAF); }
};

// Passes a tap on to the handlers bound in scene data, and does nothing when none are bound.
class OnGafObjectClicked : public eng::Component {
  ENG_COMPONENT(OnGafObjectClicked, eng::Component)
 public:
  eng::EventList callBackFn;
  void describe(eng::FieldBinder& b) override { b.field("callBackFn", callBackFn); }
  bool wants_pointer() const override { return true; }
  void on_pointer_tap() override {
    if (!callBackFn.empty()) callBackFn.invoke();
  }
};
