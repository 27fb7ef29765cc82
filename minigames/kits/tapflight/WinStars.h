// The win stars of the tap-to-fly family.
// - SpawnStarsForWin (one virtual slot, SpawnWinStar): x of the flyer (the TapContrroller on the same
//   object; the object's own x without one), y of the object with talkPlayerYPos, else Ypos. The star
//   group starts `outscreen` units to the chosen side (Left: to the left) and sweeps in 4 s to
//   4 units past the flyer.
// - StarsObj: AS is its own audio source; a collider entering its trigger plays AS and PS, and
//   "Destroyy" 0.1 s later switches off every sprite renderer of S (the object stays).
#pragma once

#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

class SpawnStarsForWin : public eng::Component {
  ENG_COMPONENT(SpawnStarsForWin, eng::Component)
 public:
  eng::Handle<eng::Object> Stars;
  bool Left = false;
  float Ypos = 0.0f;
  bool talkPlayerYPos = false;
  float outscreen = 20.0f;

  void describe(eng::FieldBinder& b) override;
  virtual void SpawnWinStar();
  static void reflect(eng::ClassBuilder<SpawnStarsForWin>& b) {
    b.method("SpawnWinStar", &SpawnStarsForWin::SpawnWinStar);
  }
};

class StarsObj : public eng::Component {
  ENG_COMPONENT(StarsObj, eng::Component)
 public:
  eng::Handle<eng::ParticleSystem> PS;
  std::vector<eng::Handle<eng::SpriteRenderer>> S;
  eng::Handle<eng::AudioSource> AS;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void on_trigger_enter(const eng::ContactInfo& other) override;
  void Destroyy();
  static void reflect(eng::ClassBuilder<StarsObj>& b) { b.method("Destroyy", &StarsObj::Destroyy); }
};
