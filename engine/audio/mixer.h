// The engine's own mixer: every voice is resampled (linear interpolation, for pitch), scaled by its
// volume and the master volume, looped or ended at its buffer's end, and summed into interleaved
// stereo float frames clamped to [-1, 1]. It runs without a device: the window output calls
// render() from the audio thread, tests call it directly. All calls are thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace eng {

// Decoded audio: interleaved float samples at `rate` with 1 or 2 channels.
struct SampleBuffer {
  int rate = 44100;
  int channels = 1;
  std::vector<float> data;
  int64_t frames() const { return channels > 0 ? static_cast<int64_t>(data.size()) / channels : 0; }
  double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
};

class Mixer {
 public:
  void start(uint64_t voice, std::shared_ptr<const SampleBuffer> buf, float volume, float pitch, bool loop);
  void set(uint64_t voice, float volume, float pitch);
  void stop(uint64_t voice);
  void stop_all();
  void set_master(float v);
  int voice_count() const;
  // Adds `frames` stereo frames at `out_rate` into `out` (2 x frames floats, not cleared first).
  void render(float* out, int frames, int out_rate);

 private:
  struct Voice {
    uint64_t id;
    std::shared_ptr<const SampleBuffer> buf;
    float volume, pitch;
    bool loop;
    double cursor = 0;  // in source frames
  };
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  float master_ = 1.0f;
};

}  // namespace eng
