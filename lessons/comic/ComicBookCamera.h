// Forces the main camera's aspect every frame; a set resetAspect clears itself and gives that one
// frame the screen's own aspect.
#pragma once

#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

class ComicBookCamera : public eng::Component {
  ENG_COMPONENT(ComicBookCamera, eng::Component)
 public:
  float aspect = 0;
  bool resetAspect = false;

  void describe(eng::FieldBinder& b) override {
    b.field("aspect", aspect);
    b.field("resetAspect", resetAspect);
  }
  void update() override {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    cam->set_aspect(aspect);
    if (resetAspect) {
      resetAspect = false;
      cam->reset_aspect();
    }
  }
};
