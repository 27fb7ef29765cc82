/*
 * Advances a clip frame by frame from the physics step. Scaled time gathers in deltaTimeTotal, and
 * passing playFrameEach moves frm on by one and shows it. Past the end of the range a queued clip
 * takes over; otherwise onFinish runs once and the current range repeats. PlayClipManually and
 * SetFrame pause this stepping and show a frame directly.
 */
#include "framework/gaf/Shared_AnimationPlayer.h"

#include <algorithm>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"

void Shared_AnimationPlayer::describe(eng::FieldBinder& b) {
  b.field("clip", clip);
  b.field("nextClip", nextClip);
  b.field("speed", speed);
  b.field("playFrameEach", playFrameEach);
  b.field("deltaTimeTotal", deltaTimeTotal);
  b.field("frm", frm);
  b.field("pauseAnimation", pauseAnimation);
  b.field("hasNext", hasNext);
}

void Shared_AnimationPlayer::on_create() {
  gaf = eng::Handle<eng::VectorAnimationPlayer>(object()->get_component<eng::VectorAnimationPlayer>());
  // A random start frame, so like characters in one scene start out of step.
  const float span = static_cast<float>(EndOf(clip) - clip.startFrame);
  // For frames 10 to 20 the span is 10, so a random value of 0.5 starts at frame 15.
  frm = clip.startFrame + static_cast<uint32_t>(eng::round_to_int(eng::random().value() * span));
  eng::VectorAnimationPlayer* p = gaf.get();
  if (!p) return;
  // The player's own clock would fight the stepping.
  p->set_play_automatically(false);
  if (p->created()) {
    p->stop();
    Show(frm);
  } else {
    show_on_first_frame_ = true;  // a player created after this one would reset the frame
  }
}

void Shared_AnimationPlayer::on_first_frame() {
  if (!show_on_first_frame_) return;
  show_on_first_frame_ = false;
  Show(frm);
}

void Shared_AnimationPlayer::Show(uint32_t f) {
  if (eng::VectorAnimationPlayer* p = gaf.get()) p->set_frame(static_cast<int>(f));
}

void Shared_AnimationPlayer::on_physics_step() {
  if (pauseAnimation) return;
  deltaTimeTotal += eng::Time::dt() * speed;
  if (deltaTimeTotal <= playFrameEach) return;
  // The remainder is carried over to keep the average rate. At speed 1, steps of 0.02 s against
  // 0.05 reach 0.06 on the third step, leaving 0.01.
  deltaTimeTotal -= playFrameEach;
  ++frm;
  if (frm > EndOf(clip)) {
    if (hasNext) {
      clip = nextClip;
      frm = clip.startFrame;
      hasNext = false;
    } else {
      if (onFinish) {
        // Moved out and cleared before the call, so the callback can start another sequence and
        // set a new onFinish without losing it.
        auto fn = std::move(onFinish);
        onFinish = nullptr;
        fn();
      }
      frm = clip.startFrame;
    }
  }
  Show(frm);
}

// Drops any queued clip but leaves the pause state and onFinish as they are.
void Shared_AnimationPlayer::PlayClip(SubClip c) {
  clip = c;
  frm = c.startFrame;
  hasNext = false;
}

void Shared_AnimationPlayer::PlayClipSequence(SubClip c, SubClip next, bool resume) {
  clip = c;
  nextClip = next;
  hasNext = true;
  frm = c.startFrame;
  if (resume) pauseAnimation = false;
}

void Shared_AnimationPlayer::PlayClipSequence(SubClip c, SubClip next, std::function<void()> callBackOnFinish) {
  clip = c;
  nextClip = next;
  hasNext = true;
  frm = c.startFrame;
  // This runs when the second clip ends, not at the switch from the first.
  onFinish = std::move(callBackOnFinish);
}

void Shared_AnimationPlayer::PlayClipManually(float t, SubClip c) {
  pauseAnimation = true;
  const uint32_t end = EndOf(c);
  // Progress below 0 stays at the start frame rather than wrapping below it.
  const int n = std::max(0, eng::round_to_int(static_cast<float>(end - c.startFrame) * t));
  // For frames 10 to 30, t = 0.25 gives 10 + 5 = 15, while t = 1.5 gives 40 and is capped at 30.
  frm = std::min(end, c.startFrame + static_cast<uint32_t>(n));
  Show(frm);
}

// frm is left alone, so CurrentFrame() still gives the stepping position and resuming continues
// from there.
void Shared_AnimationPlayer::SetFrame(uint32_t f) {
  pauseAnimation = true;
  Show(f);
}
