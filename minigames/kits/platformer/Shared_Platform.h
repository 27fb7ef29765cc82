// Placement data the platform and prop spawners read from their templates; no behaviour.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

class Shared_Platform : public eng::Component {
  ENG_COMPONENT(Shared_Platform, eng::Component)
 public:
  float spawnHeight = 0.0f;
  float coverDistance = 0.0f;
  void describe(eng::FieldBinder& b) override {
    b.field("spawnHeight", spawnHeight);
    b.field("coverDistance", coverDistance);
  }
};

class Shared_PlatformProp : public eng::Component {
  ENG_COMPONENT(Shared_PlatformProp, eng::Component)
 public:
  float spawnHeight = 0.0f;
  void describe(eng::FieldBinder& b) override { b.field("spawnHeight", spawnHeight); }
};
