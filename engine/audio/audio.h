// Audio: clips with declared lengths, sources with a main voice and one-shots, a listener with the
// master volume, one-shots at a point, the playback record, and the window output seam.
//
// Rules (our choices, each pinned by a test: details the games depend on without stating them):
// - A clip descriptor (<Path>.audio.json) is {"length": seconds, "file": "name.wav"|"name.ogg"}.
//   The declared length drives all timing in both modes; the window decodes the file beside the
//   descriptor and warns when the decoded length differs by more than 0.01 s. A clip without a file
//   is silent with its declared length.
// - Timing: voices advance in the Clocks phase by the real dt x the source's pitch (audio is not
//   slowed by the time scale). A voice does not advance in the frame it starts (between frames: the
//   frame that just ended; so its position is the real-clock difference); a non-looping voice
//   ends in the first frame where its position reaches the clip length. So a 2 s clip played in
//   frame 0 plays in frames 0-119 and is stopped in frame 120, in headless and window alike.
// - play() restarts the main voice from 0 and replaces a pending delayed play. play_delayed(s)
//   starts the main voice s real seconds later: the real dt of the frames after the call's frame is
//   counted, and the voice starts in the Clocks phase of the frame where the sum reaches s (so play_delayed(1) in
//   frame 0 starts in frame 60, the frame a 1 s voice played in frame 0 ends);
//   a main voice already playing stops at the call, so is_playing() is false during the delay; a
//   new play_delayed replaces the pending one (one-shots play on).
// - stop() stops the main voice, every one-shot voice of the source and a pending delayed play.
// - One-shots overlap, are not cut by later clip changes, follow the source's current volume, pitch
//   and mute while they play, and do not count for is_playing().
// - Volume is clamped to [0, 1], pitch to [0.01, 3]; changes apply at once to playing voices. Mute
//   silences without changing timing.
// - A source that is disabled (or whose object leaves the active hierarchy or is destroyed) stops its
//   voices and its pending delayed play, like stop(). play() on a disabled source does nothing.
// - play_clip_at_point makes a voice tied to no object (a 2D sound: the point only names a place);
//   it survives scene loads and ends after the clip length.
// - The master volume (0..1) scales every voice; there is no other global mute.
// - The record keeps every play, one-shot, delayed play, stop, volume and pitch change (frame, real
//   time, source path, clip name, volume, pitch); plays, one-shots, delayed plays and stops are also
//   written to the trace ("audio", op/source/clip).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/mixer.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/core/resources.h"
#include "engine/scene/component.h"

namespace eng {

class AudioClip : public Resource {
 public:
  static constexpr const char* kKind = "audio";
  static constexpr const char* kKindName = "AudioClip";
  static std::shared_ptr<Resource> from_json(const nlohmann::json& doc, std::string& error);
  // A clip made in code (tests, generated sounds).
  static std::shared_ptr<AudioClip> make(std::string name, float length, std::shared_ptr<const SampleBuffer> samples = {});

  // The last part of the path (or the made name).
  std::string name() const;
  float length() const { return length_; }
  const std::string& file() const { return file_; }
  // Decoded samples (window only; empty in headless or without a file).
  std::shared_ptr<const SampleBuffer> samples() const { return samples_; }
  void set_samples(std::shared_ptr<const SampleBuffer> s) { samples_ = std::move(s); }
  bool decode_tried = false;

 private:
  std::string name_;
  float length_ = 0;
  std::string file_;
  std::shared_ptr<const SampleBuffer> samples_;
};

class AudioSource : public Component {
  ENG_COMPONENT(AudioSource, Component)
 public:
  void describe(FieldBinder& b) override;
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  void set_clip(std::shared_ptr<AudioClip> c) { clip_ = std::move(c); }
  float volume() const { return volume_; }
  void set_volume(float v);
  float pitch() const { return pitch_; }
  void set_pitch(float p);
  bool loop() const { return loop_; }
  void set_loop(bool l);
  bool mute() const { return mute_; }
  void set_mute(bool m);
  bool play_on_awake() const { return play_on_awake_; }
  void set_play_on_awake(bool p) { play_on_awake_ = p; }

  void play();
  void play_delayed(float seconds);
  void stop();
  bool is_playing() const;
  void play_one_shot(const std::shared_ptr<AudioClip>& clip, float volume_scale = 1.0f);
  // Seconds into the main voice (0 when not playing).
  float time() const;
  bool delay_pending() const { return delay_pending_; }
  int voice_count() const;

  void Play() { play(); }
  void Stop() { stop(); }
  void PlayDelayed(float s) { play_delayed(s); }
  static void reflect(ClassBuilder<AudioSource>& b);

 private:
  friend class AudioSystem;
  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool play_on_awake_ = true;
  bool delay_pending_ = false;
  double delay_left_ = 0;     // real seconds still to wait
  int64_t delay_frame_ = 0;  // the call's frame; counting starts after it
};

// The listener: one per scene, found by search. The master volume lives in the audio system.
class AudioListener : public Component {
  ENG_COMPONENT(AudioListener, Component)
 public:
  static float volume();
  static void set_volume(float v);
};

struct AudioRecord {
  int64_t frame = 0;
  double time = 0;  // real seconds
  std::string op;   // play, one_shot, delayed, stop, volume, pitch
  std::string source;
  std::string clip;
  float volume = 1;
  float pitch = 1;
};

// The window's sound device (SDL_mixer); absent in headless.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual bool open(std::string& error) = 0;
  virtual void close() = 0;
  // Decodes the clip's file (a path beside its descriptor); null when it cannot.
  virtual std::shared_ptr<const SampleBuffer> decode(const AudioClip& clip) = 0;
};

class AudioSystem {
 public:
  Mixer& mixer() { return mixer_; }
  void set_output(std::unique_ptr<AudioOutput> o) { output_ = std::move(o); }
  AudioOutput* output() const { return output_.get(); }

  float master_volume() const { return master_; }
  void set_master_volume(float v);

  void play_clip_at_point(const std::shared_ptr<AudioClip>& clip, Vec3 point, float volume = 1.0f);
  // All live voices (main, one-shot and at-point).
  int voice_count() const { return static_cast<int>(voices_.size()); }
  const std::vector<AudioRecord>& record() const { return record_; }
  void clear_record() { record_.clear(); }

  // Clocks phase: advance voices by real dt, end them, start due delayed plays.
  void advance(double real_dt);
  // Start of a run / end of a run.
  void reset();
  void open_output();
  void close_output();

  // ---- used by AudioSource ----
  void source_play(AudioSource& s);
  void source_delayed(AudioSource& s, float seconds);
  void source_stop(AudioSource& s, bool record_it);
  void source_one_shot(AudioSource& s, const std::shared_ptr<AudioClip>& clip, float scale);
  void source_changed(AudioSource& s, const char* what);
  bool source_playing(const AudioSource& s) const;
  float source_time(const AudioSource& s) const;
  int source_voices(const AudioSource& s) const;

 private:
  struct Voice {
    uint64_t id;
    Handle<AudioSource> source;
    bool has_source;
    bool one_shot;
    std::shared_ptr<AudioClip> clip;
    double pos = 0;
    float scale = 1;  // one-shot volume scale, or the at-point volume
    int64_t start_frame = 0;  // the frame it started in (no advance in it)
  };
  void start_voice(AudioSource* s, bool one_shot, const std::shared_ptr<AudioClip>& clip, float scale);
  void end_voice(size_t i);
  void push(const Voice& v);
  void note(const char* op, const AudioSource* s, const AudioClip* clip, float volume, float pitch, bool trace_it);
  float voice_volume(const Voice& v) const;
  float voice_pitch(const Voice& v) const;

  Mixer mixer_;
  std::unique_ptr<AudioOutput> output_;
  bool output_open_ = false;
  std::vector<Voice> voices_;
  std::vector<AudioRecord> record_;
  uint64_t next_id_ = 1;
  float master_ = 1.0f;
  std::vector<Handle<AudioSource>> delayed_;
};

AudioSystem& audio();

inline void play_clip_at_point(const std::shared_ptr<AudioClip>& clip, Vec3 point, float volume = 1.0f) {
  audio().play_clip_at_point(clip, point, volume);
}

class AudioModule : public EngineModule {
 public:
  const char* name() const override { return "audio"; }
  void register_types(Registry& r) override;
  void init(const ModuleContext& ctx) override;
  void phase(Phase p) override;
  void shutdown() override;
};

}  // namespace eng
