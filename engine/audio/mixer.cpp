/*
 * Keeps a list of playing voices and mixes them into a caller's stereo buffer. Control calls edit
 * the list while render() moves each voice's cursor through its sample buffer, all under one
 * mutex, so a control call waits while a block is being mixed. A voice leaves the list when it is
 * stopped, when its id is started again, or when render() finds a non-looping cursor past the end.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Mixer::start(uint64_t voice, std::shared_ptr<const SampleBuffer> buf, float volume, float pitch, bool loop) {
  if (!buf || buf->frames() == 0) return;
  std::lock_guard<std::mutex> l(mutex_);
  // Starting an id that is already playing replaces its voice, so an id occurs at most once in the
  // list.
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; }),
                voices_.end());
  voices_.push_back(Voice{voice, std::move(buf), volume, pitch, loop, 0.0});
}

void Mixer::set(uint64_t voice, float volume, float pitch) {
  std::lock_guard<std::mutex> l(mutex_);
  for (auto& v : voices_)
    if (v.id == voice) {
      v.volume = volume;
      v.pitch = pitch;
    }
}

void Mixer::stop(uint64_t voice) {
  std::lock_guard<std::mutex> l(mutex_);
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; }),
                voices_.end());
}

void Mixer::stop_all() {
  std::lock_guard<std::mutex> l(mutex_);
  voices_.clear();
}

void Mixer::set_master(float v) {
  std::lock_guard<std::mutex> l(mutex_);
  master_ = v;
}

int Mixer::voice_count() const {
  std::lock_guard<std::mutex> l(mutex_);
  return static_cast<int>(voices_.size());
}

void Mixer::render(float* out, int frames, int out_rate) {
  if (frames <= 0 || out_rate <= 0) return;
  std::lock_guard<std::mutex> l(mutex_);
  for (auto& v : voices_) {
    const SampleBuffer& b = *v.buf;
    const int64_t n = b.frames();
    const int ch = b.channels;
    // Source frames per output frame: a 22050 Hz buffer at pitch 1 into 44100 Hz output gives 0.5.
    const double step = static_cast<double>(v.pitch) * b.rate / out_rate;
    const float gain = v.volume * master_;
    auto sample = [&](int64_t i, int c) -> float {
      // The interpolation partner i + 1 can lie just past the end: a loop wraps to its first
      // frames, a one-shot blends into silence.
      if (i >= n) {
        if (!v.loop) return 0.0f;
        i %= n;
      }
      // A mono buffer feeds channel 0 to both outputs, since c is capped at ch - 1.
      return b.data[static_cast<size_t>(i * ch + std::min(c, ch - 1))];
    };
    for (int f = 0; f < frames; ++f) {
      if (!v.loop && v.cursor >= static_cast<double>(n)) break;
      const int64_t i = static_cast<int64_t>(v.cursor);
      const float frac = static_cast<float>(v.cursor - static_cast<double>(i));
      for (int c = 0; c < 2; ++c) {
        const float a = sample(i, c), s = sample(i + 1, c);
        out[2 * f + c] += (a + (s - a) * frac) * gain;
      }
      v.cursor += step;
      // fmod also covers a step longer than the buffer: with n = 4, a cursor of 9.5 becomes 1.5.
      if (v.loop && v.cursor >= static_cast<double>(n)) v.cursor = std::fmod(v.cursor, static_cast<double>(n));
    }
  }
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [](const Voice& v) { return !v.loop && v.cursor >= static_cast<double>(v.buf->frames()); }),
                voices_.end());
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace eng
