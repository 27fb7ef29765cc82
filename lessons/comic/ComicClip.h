// One clip of the comic book, as far as the framework reaches it: a clip's animation takes taps
// only while it is that clip's turn.
#pragma once

#include "engine/data/field_binder.h"
#include "engine/scene/component.h"
#include "framework/screens/ScreenInterfaces.h"

class ComicClip : public eng::Component, public IClipTurn {
  ENG_COMPONENT(ComicClip, eng::Component)
 public:
  bool isMyTurn = false;
  void describe(eng::FieldBinder& b) override { b.field("isMyTurn", isMyTurn); }
  bool IsMyTurn() override { return isMyTurn; }
};
