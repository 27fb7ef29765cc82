// The frame-addressed vector animation player and its timelines.
//
// A timeline descriptor (<Path>.vector.json):
//   {"frame_count": 30, "size": [2, 2],
//    "sequences": [{"name": "Walk", "first": 11, "last": 20}],
//    "frames": [[{"image": "Monster/arm", "position": [0, 0], "rotation": 0, "scale": [1, 1], "alpha": 1}], ...]}
// Frames are numbered 1..frame_count; frame numbers index the whole timeline. "frames" (optional)
// lists per frame the sprite draws; "size" is the world size of the bounds (default 1 x 1).
//
// Rules (our choices, each pinned by a test: details the games depend on without stating them):
// - Without sequences, or before one is set, the whole timeline is the sequence "Default" (1..N).
// - While playing, the frame advances every 1/fps s of scaled time (several per display frame if
//   needed), counted from the frame after play()'s frame (a play before the animation phase shows
//   the first frame in that frame; between frames, the frame that just ended counts). Past the
//   sequence's last frame it wraps to the first (wrap 1, loop) or stays on the last, stops and raises
//   `stopped` once (wrap 0, once).
// - play() after a stop or after the end restarts from the sequence's first frame; play() while
//   playing continues.
// - set_sequence(name, play_now) shows the sequence's first frame and raises `sequence_changed`;
//   play_now plays from there, otherwise the player is stopped. An unknown name is logged once and
//   changes nothing.
// - set_frame(f) shows f clamped to 1..N (logged once per player when clamped) without changing the
//   play state; the clock restarts from that frame.
// - A destroyed object's player does nothing more: no frame change, no event.
// - Routines await the end of the clip playing now: `co_await player.clip_end();` resumes after the
//   animation phase in which the player stops playing (the end of a once sequence, stop(),
//   set_sequence(), a restart by play() after an end) or is destroyed. Our choice: a looping clip
//   ends only those ways; a player that is not playing at the wait does not suspend; a disabled
//   player's clip has not ended.
// - It is a renderer (sorting layer and order; counts for taps and bounds). Missing images draw
//   placeholders labelled with label() ("<sequence> <frame>").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/resources.h"
#include "engine/render/renderer.h"

namespace eng {

struct VectorDraw {
  std::string image;
  Vec2 position{};
  float rotation = 0;
  Vec2 scale{1, 1};
  float alpha = 1;
};

class VectorTimeline : public Resource {
 public:
  static constexpr const char* kKind = "vector";
  static constexpr const char* kKindName = "VectorTimeline";
  static std::shared_ptr<Resource> from_json(const nlohmann::json& doc, std::string& error);
  static std::shared_ptr<VectorTimeline> from_doc(const nlohmann::json& doc);

  struct Sequence {
    std::string name;
    int first = 1, last = 1;
  };
  int frame_count = 1;
  Vec2 size{1, 1};
  std::vector<Sequence> sequences;
  std::vector<std::vector<VectorDraw>> frames;  // index f - 1; may be shorter than frame_count
  const Sequence* find(const std::string& name) const;
};

class VectorAnimationPlayer;

// The end of the clip a player is playing, for `co_await` in a routine.
struct VectorClipEnd {
  const VectorAnimationPlayer* player;
  uint64_t play_serial;
};
ModuleWait routine_wait(const VectorClipEnd& e);

class VectorAnimationPlayer : public Renderer {
  ENG_COMPONENT(VectorAnimationPlayer, Renderer)
 public:
  static constexpr int kOnce = 0;
  static constexpr int kLoop = 1;

  void describe(FieldBinder& b) override;
  void on_create() override;
  void on_enable() override;
  Bounds bounds() const override;

  const std::shared_ptr<VectorTimeline>& timeline() const { return timeline_; }
  void set_timeline(std::shared_ptr<VectorTimeline> t);

  void play();
  void stop();
  bool is_playing() const { return playing_; }
  bool set_sequence(const std::string& name, bool play_now);
  void set_frame(int f);
  int frame() const { return frame_; }
  int frame_count() const { return timeline_ ? timeline_->frame_count : 1; }
  const std::string& sequence_name() const { return seq_.name; }
  int first_frame() const { return seq_.first; }
  int last_frame() const { return seq_.last; }
  float fps() const { return fps_; }
  void set_fps(float f) { fps_ = f > 0 ? f : fps_; }
  int wrap() const { return wrap_; }
  void set_wrap(int w) { wrap_ = w == kOnce ? kOnce : kLoop; }
  bool play_automatically() const { return auto_play_; }
  void set_play_automatically(bool a) { auto_play_ = a; }
  // The draws of the shown frame (empty when the timeline lists none).
  const std::vector<VectorDraw>& draws() const;
  std::string label() const { return seq_.name + " " + std::to_string(frame_); }

  VectorClipEnd clip_end() const { return {this, play_serial_}; }
  // Counts every play() that started playing.
  uint64_t play_serial() const { return play_serial_; }

  Event<> stopped;
  Event<const std::string&> sequence_changed;

  void advance(float dt);

 private:
  void reset_sequence();
  std::shared_ptr<VectorTimeline> timeline_;
  VectorTimeline::Sequence seq_{"Default", 1, 1};
  std::string initial_sequence_;
  float fps_ = 30.0f;
  int wrap_ = kLoop;
  bool auto_play_ = true;
  bool playing_ = false;
  int64_t start_frame_ = 0;  // the frame play() was called (no advance in it)
  bool ended_ = false;
  int frame_ = 1;
  double acc_ = 0;
  uint64_t play_serial_ = 0;
};

}  // namespace eng
