// The camel slide's manager, on the camera object beside the kit's camera follower: the kit's
// manager with its own course. Segment templates are used by position: 0 to 3 open the run, 5 is
// the second segment and 0 the third, 0 and 1 are the common segments, and 1 and up come as every
// fifth segment from x -114 on.
// - MakeNewGame: a template of 0..3 at 19, template 5 at 0, template 0 at -19 (none stocked), then
//   the camel at playerStartPos pushed by (-70, 0) and followed by the camera.
// - PassPlatform: the kit's question (CurrentNo stays 0), a segment 19 further on (above x -100 a
//   draw of [0, 4); then [0, 2) while rollAllowance <= 3, else [1, n) and rollAllowance back to 0),
//   stocked by Esta; the oldest segment goes 1.2 s later ("Remove"), one on every pass.
// - Every frame unless an instruction plays: the goal reached and the camel not yet frozen, the
//   camera's x offset is -0.6; once frozen the camel's z rotation is held at -17.824 degrees.
// Our choice: a manager with fewer than six segment templates or no letter templates lays no course
// and logs one error naming the list; "Remove" with no segment left does nothing.
// Our choice (a mended fault: a cactus's knock-back carried the camel back over segments already
// removed, and it fell for good): every physics step the camel is stopped from moving back (+x)
// past the rear end of the ground of the last segment it entered; the segment behind that one is
// removed only after the camel enters the next, so there is always ground under it.
#pragma once

#include "minigames/kits/sliding/SlidingGameManager.h"

class SlidingCameraConroller;

class GeemGame2SlidingGameManager : public SlidingGameManager {
  ENG_COMPONENT(GeemGame2SlidingGameManager, SlidingGameManager)
 public:
  static constexpr size_t kTemplatesNeeded = 6;

  eng::Handle<SlidingCameraConroller> slidingCameraConroller;

  void update() override;

 protected:
  void on_first_frame() override;

 public:
  void MakeNewGame() override;
  void PassPlatform() override;
  void Remove();
  static void reflect(eng::ClassBuilder<GeemGame2SlidingGameManager>& b);

 private:
  bool CourseReady();
  bool courseErrorSaid_ = false;
};
