/*
 * Playback is simulated here on the real clock, and the mixer is only told about it. Each started
 * sound becomes a voice with its own position, advanced once per Clocks phase and ended by its
 * clip's declared length, so timing stays the same when no samples or output exist. Sources hold
 * settings and forward their calls to the single system behind audio(), which owns the voices, the
 * pending delays and the record. The mixer hears of a voice only when its clip has samples.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/config.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/time/time.h"

namespace eng {

namespace {
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 3.0f;
constexpr size_t kRecordCap = 200000;  // a long window run must not grow without bound
// Absorbs rounding when many frame steps are summed: sixty steps of 1/60 may land just under 1,
// and without the tolerance a voice or delay would finish a frame late.
constexpr double kTol = 1e-6;
}  // namespace

// ---- clip ----

std::shared_ptr<Resource> AudioClip::from_json(const nlohmann::json& doc, std::string& error) {
  // The type is tested before the value is read, because get<double>() throws on a non-number.
  if (!doc.is_object() || !doc.contains("length") || !doc["length"].is_number() || doc["length"].get<double>() < 0) {
    error = "an audio clip needs a \"length\" in seconds (0 or more)";
    return nullptr;
  }
  auto c = std::make_shared<AudioClip>();
  c->length_ = doc["length"].get<float>();
  if (doc.contains("file")) {
    if (!doc["file"].is_string()) {
      error = "an audio clip's \"file\" must be a file name";
      return nullptr;
    }
    c->file_ = doc["file"].get<std::string>();
    // Two dots anywhere are refused, so "a..b.wav" fails too. An empty name passes and then counts
    // as having no file.
    if (c->file_.find("..") != std::string::npos || (!c->file_.empty() && c->file_[0] == '/')) {
      error = "an audio clip's \"file\" must lie beside its descriptor";
      return nullptr;
    }
  }
  return c;
}

std::shared_ptr<AudioClip> AudioClip::make(std::string name, float length, std::shared_ptr<const SampleBuffer> samples) {
  auto c = std::make_shared<AudioClip>();
  c->name_ = std::move(name);
  c->length_ = std::max(0.0f, length);
  c->samples_ = std::move(samples);
  // Marks decoding as done, so push() uses the given samples, or silence, and never asks the
  // output.
  c->decode_tried = true;
  return c;
}

std::string AudioClip::name() const {
  if (!name_.empty()) return name_;
  const std::string& p = path();
  const auto slash = p.find_last_of('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

static std::string clip_name(const AudioClip* c) { return c ? c->name() : std::string(); }

// ---- source ----

void AudioSource::describe(FieldBinder& b) {
  Super::describe(b);
  b.field("clip", clip_);
  b.field("volume", volume_);
  b.field("pitch", pitch_);
  b.field("loop", loop_);
  b.field("mute", mute_);
  b.field("play_on_awake", play_on_awake_);
  // Loaded values bypass the setters, so the same limits are applied here, directly on the fields
  // and without adding record entries.
  if (b.reading()) {
    volume_ = clamp01(volume_);
    pitch_ = clamp(pitch_, kMinPitch, kMaxPitch);
  }
}

void AudioSource::reflect(ClassBuilder<AudioSource>& b) {
  b.method("Play", &AudioSource::Play).method("Stop", &AudioSource::Stop).method("PlayDelayed", &AudioSource::PlayDelayed);
}

void AudioSource::on_enable() {
  // The clip test keeps a source without a clip from logging play()'s warning each time it is
  // enabled.
  if (play_on_awake_ && clip_) play();
}
// Passing false records a stop only if something was playing or pending, so a disable followed by
// a destroy leaves one entry at most.
void AudioSource::on_disable() { audio().source_stop(*this, false); }
void AudioSource::on_destroy() { audio().source_stop(*this, false); }

void AudioSource::set_volume(float v) {
  const float c = clamp01(v);
  // Compared after clamping: setting 5 on a source already at 1 changes nothing and records
  // nothing.
  if (c == volume_) return;
  volume_ = c;
  audio().source_changed(*this, "volume");
}
void AudioSource::set_pitch(float p) {
  const float c = clamp(p, kMinPitch, kMaxPitch);
  if (c == pitch_) return;
  pitch_ = c;
  audio().source_changed(*this, "pitch");
}
void AudioSource::set_loop(bool l) { loop_ = l; }
void AudioSource::set_mute(bool m) {
  if (m == mute_) return;
  mute_ = m;
  // The null name updates the mixer but leaves the record alone.
  audio().source_changed(*this, nullptr);
}

void AudioSource::play() { audio().source_play(*this); }
void AudioSource::play_delayed(float s) { audio().source_delayed(*this, s); }
void AudioSource::stop() { audio().source_stop(*this, true); }
bool AudioSource::is_playing() const { return audio().source_playing(*this); }
void AudioSource::play_one_shot(const std::shared_ptr<AudioClip>& c, float scale) { audio().source_one_shot(*this, c, scale); }
float AudioSource::time() const { return audio().source_time(*this); }
int AudioSource::voice_count() const { return audio().source_voices(*this); }

float AudioListener::volume() { return audio().master_volume(); }
void AudioListener::set_volume(float v) { audio().set_master_volume(v); }

// ---- system ----

AudioSystem& audio() {
  static AudioSystem a;
  return a;
}

void AudioSystem::set_master_volume(float v) {
  master_ = clamp01(v);
  mixer_.set_master(master_);
}

// Paths and names are stored as strings, so entries stay readable after the source or clip is
// gone. A full record still lets the trace line through.
void AudioSystem::note(const char* op, const AudioSource* s, const AudioClip* clip, float volume, float pitch,
                       bool trace_it) {
  const std::string src = s && s->object() ? s->object()->path() : "";
  const std::string name = clip_name(clip);
  if (record_.size() < kRecordCap) {
    record_.push_back(AudioRecord{Time::frame(), Time::real_now_d(), op, src, name, volume, pitch});
  } else {
    log_warning_once("audio.record.full", "Audio record full: later entries are dropped");
  }
  if (trace_it && trace().enabled()) trace().emit("audio", {{"op", op}, {"source", src}, {"clip", name}});
}

// Computed afresh from the source on every call. A one-shot of scale 0.5 on a source at 0.8 gives
// 0.4, while a main voice ignores its scale. The master volume is left out because the mixer holds
// it.
float AudioSystem::voice_volume(const Voice& v) const {
  if (!v.has_source) return v.scale;
  const AudioSource* s = v.source.get();
  if (!s || s->mute()) return 0.0f;
  return s->volume() * (v.one_shot ? v.scale : 1.0f);
}

float AudioSystem::voice_pitch(const Voice& v) const {
  if (!v.has_source) return 1.0f;
  const AudioSource* s = v.source.get();
  return s ? s->pitch() : 1.0f;
}

void AudioSystem::push(const Voice& v) {
  std::shared_ptr<const SampleBuffer> buf;
  if (v.clip) {
    if (!v.clip->decode_tried && output_open_ && output_ && !v.clip->file().empty()) {
      // Set before decoding, so a clip that fails is not tried at every play. While no output is
      // open it stays false, which leaves a later attempt possible.
      v.clip->decode_tried = true;
      v.clip->set_samples(output_->decode(*v.clip));
      if (auto s = v.clip->samples(); s && std::fabs(s->seconds() - v.clip->length()) > 0.01)
        log_warning("Audio clip " + v.clip->path() + ": decoded length " + std::to_string(s->seconds()) +
                    " s differs from the declared " + std::to_string(v.clip->length()) + " s");
    }
    buf = v.clip->samples();
  }
  if (buf) mixer_.start(v.id, buf, voice_volume(v), voice_pitch(v), !v.one_shot && v.has_source && v.source.get() && v.source.get()->loop());
}

void AudioSystem::start_voice(AudioSource* s, bool one_shot, const std::shared_ptr<AudioClip>& clip, float scale) {
  Voice v{next_id_++, Handle<AudioSource>(s), s != nullptr, one_shot, clip, 0.0, scale, Time::wait_frame()};
  // Must precede the move below, which empties v.
  push(v);
  voices_.push_back(std::move(v));
}

// Erasing shifts later voices down and invalidates references into the list, so callers that end
// voices in a loop walk it from the back.
void AudioSystem::end_voice(size_t i) {
  mixer_.stop(voices_[i].id);
  voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
}

void AudioSystem::source_play(AudioSource& s) {
  if (!s.is_active_and_enabled() || s.destroy_pending()) return;
  s.delay_pending_ = false;
  for (size_t i = voices_.size(); i-- > 0;)
    if (voices_[i].has_source && !voices_[i].one_shot && voices_[i].source.get() == &s) end_voice(i);
  // Checked after the old main voice has ended, so playing with the clip removed still silences
  // the source.
  if (!s.clip()) {
    log_warning_once("audio.noclip." + std::to_string(s.slot_index()), "Audio source has no clip to play", s.path());
    return;
  }
  start_voice(&s, false, s.clip(), 1.0f);
  note("play", &s, s.clip().get(), s.volume(), s.pitch(), true);
}

void AudioSystem::source_delayed(AudioSource& s, float seconds) {
  if (!s.is_active_and_enabled() || s.destroy_pending()) return;
  // The main voice waits with the delay, so is_playing() reads false until it starts.
  for (size_t i = voices_.size(); i-- > 0;)
    if (voices_[i].has_source && !voices_[i].one_shot && voices_[i].source.get() == &s) end_voice(i);
  s.delay_pending_ = true;
  s.delay_left_ = std::max(0.0f, seconds);
  s.delay_frame_ = Time::wait_frame();
  Handle<AudioSource> h(&s);
  // The wait itself lives on the source, so a repeated call only overwrites it and one handle is
  // enough. A stop leaves the handle listed, and advance() drops it once the flag is false.
  if (std::find(delayed_.begin(), delayed_.end(), h) == delayed_.end()) delayed_.push_back(h);
  note("delayed", &s, s.clip().get(), s.volume(), s.pitch(), true);
}

void AudioSystem::source_stop(AudioSource& s, bool record_it) {
  bool any = s.delay_pending_;
  s.delay_pending_ = false;
  for (size_t i = voices_.size(); i-- > 0;)
    if (voices_[i].has_source && voices_[i].source.get_existing() == &s) {
      end_voice(i);
      any = true;
    }
  if (record_it || any) note("stop", &s, s.clip().get(), s.volume(), s.pitch(), true);
}

void AudioSystem::source_one_shot(AudioSource& s, const std::shared_ptr<AudioClip>& clip, float scale) {
  if (!s.is_active_and_enabled() || s.destroy_pending()) return;
  if (!clip) {
    log_warning_once("audio.noshot." + std::to_string(s.slot_index()), "One-shot without a clip", s.path());
    return;
  }
  // The scale has no upper limit here: 2 on a source at 0.5 plays at 1.
  start_voice(&s, true, clip, std::max(0.0f, scale));
  note("one_shot", &s, clip.get(), s.volume() * std::max(0.0f, scale), s.pitch(), true);
}

void AudioSystem::source_changed(AudioSource& s, const char* what) {
  for (auto& v : voices_)
    if (v.has_source && v.source.get() == &s) mixer_.set(v.id, voice_volume(v), voice_pitch(v));
  if (what) note(what, &s, s.clip().get(), s.volume(), s.pitch(), false);
}

bool AudioSystem::source_playing(const AudioSource& s) const {
  for (auto& v : voices_)
    if (v.has_source && !v.one_shot && v.source.get() == &s) return true;
  return false;
}

float AudioSystem::source_time(const AudioSource& s) const {
  // The first match suffices, since both source_play() and source_delayed() end the earlier main
  // voice.
  for (auto& v : voices_)
    if (v.has_source && !v.one_shot && v.source.get() == &s) return static_cast<float>(v.pos);
  return 0.0f;
}

int AudioSystem::source_voices(const AudioSource& s) const {
  int n = 0;
  for (auto& v : voices_)
    if (v.has_source && v.source.get() == &s) ++n;
  return n;
}

void AudioSystem::play_clip_at_point(const std::shared_ptr<AudioClip>& clip, Vec3, float volume) {
  if (!clip) {
    log_warning_once("audio.nopoint", "Clip at a point without a clip");
    return;
  }
  // With no source the volume is fixed at the start in the voice's scale, and the pitch stays 1.
  start_voice(nullptr, true, clip, clamp01(volume));
  note("one_shot", nullptr, clip.get(), clamp01(volume), 1.0f, true);
}

void AudioSystem::advance(double real_dt) {
  for (size_t i = voices_.size(); i-- > 0;) {
    Voice& v = voices_[i];
    AudioSource* s = v.has_source ? v.source.get() : nullptr;
    // The source is gone, so the voice ends without a record entry.
    if (v.has_source && !s) {
      end_voice(i);
      continue;
    }
    if (Time::frame() <= v.start_frame) continue;
    v.pos += real_dt * voice_pitch(v);
    const double len = v.clip ? v.clip->length() : 0.0;
    const bool loops = s && !v.one_shot && s->loop();
    if (v.pos + kTol >= len) {
      // Wrapping keeps the overshoot: 2.01 in a 2 s clip continues at 0.01. A zero length ends
      // even a looping voice, as fmod by zero gives no number.
      if (loops && len > 0) v.pos = std::fmod(v.pos, len);
      else end_voice(i);
    }
  }
  // Due delayed plays start now (and first advance next frame).
  std::vector<Handle<AudioSource>> keep;
  // Iterating over a copy keeps the loop valid if a delay is added meanwhile; such additions are
  // merged back at the end.
  const auto pending = delayed_;
  delayed_.clear();
  for (const auto& h : pending) {
    AudioSource* s = h.get();
    if (!s || !s->delay_pending_) continue;
    // With 0.02 s frames a 0.05 s delay leaves 0.03, 0.01, then -0.01, so it starts in the third
    // frame counted. A zero delay needs no countdown and starts at the next advance.
    if (Time::frame() > s->delay_frame_) s->delay_left_ -= real_dt;
    if (s->delay_left_ <= kTol) {
      s->delay_pending_ = false;
      // Uses the clip the source holds now, not the one at the time of the call, and adds a "play"
      // entry after the earlier "delayed" one.
      source_play(*s);
    } else {
      keep.push_back(h);
    }
  }
  for (auto& h : delayed_) keep.push_back(h);
  delayed_ = std::move(keep);
}

void AudioSystem::reset() {
  // Comes first because ids restart at 1 below, and a sound left in the mixer could share an id
  // with a new voice.
  mixer_.stop_all();
  voices_.clear();
  delayed_.clear();
  record_.clear();
  next_id_ = 1;
  set_master_volume(1.0f);
}

void AudioSystem::open_output() {
  if (!output_ || output_open_) return;
  std::string err;
  if (output_->open(err)) {
    output_open_ = true;
  } else {
    log_warning("Audio output unavailable, playing silently: " + err);
    // Dropping the failed output makes push() skip decoding, while voices keep their timing.
    output_.reset();
  }
}

void AudioSystem::close_output() {
  mixer_.stop_all();
  if (output_ && output_open_) output_->close();
  output_open_ = false;
  // The output is released, so open_output() does nothing until set_output() supplies another.
  output_.reset();
}

// ---- module ----

void AudioModule::register_types(Registry&) { resources().register_kind<AudioClip>(); }

void AudioModule::init(const ModuleContext&) {
  audio().reset();
  audio().open_output();
}

void AudioModule::phase(Phase p) {
  // Clocks comes before the start and update phases, so is_playing() read there already reflects
  // this frame's endings.
  if (p == Phase::Clocks) audio().advance(Time::real_dt());
}

void AudioModule::shutdown() {
  audio().close_output();
  audio().reset();
}

}  // namespace eng
