/*
 * Turns a JSON descriptor into a timeline of sprite draws per frame and steps a player through it.
 * Parsing clamps each sequence into the timeline, and the player copies the chosen one into seq_,
 * which bounds playback. play(), stop() and set_sequence() change the playing state, advance()
 * turns elapsed time into frame steps, and draws() looks up the frame reached. routine_wait()
 * polls the playing flag and the play serial to learn that a clip is over.
 */
#include "engine/anim/vector_player.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"

namespace eng {

namespace {
// Absorbs rounding in the summed time: at 10 fps, five float steps of 0.02 add up to just under
// 0.1 and must still count as a full period.
constexpr double kTol = 1e-6;
}

std::shared_ptr<Resource> VectorTimeline::from_json(const nlohmann::json& doc, std::string& error) {
  if (!doc.is_object() || !doc.contains("frame_count") || !doc["frame_count"].is_number_integer() ||
      doc["frame_count"].get<int>() < 1) {
    error = "a vector timeline needs a \"frame_count\" of 1 or more";
    return nullptr;
  }
  auto t = std::make_shared<VectorTimeline>();
  t->frame_count = doc["frame_count"].get<int>();
  FieldBinder fb(FieldBinder::Mode::Read, nullptr, nullptr, nullptr);
  if (doc.contains("size") && !FieldIO<Vec2>::read(doc["size"], t->size, fb)) {
    error = "\"size\" must be [w, h]";
    return nullptr;
  }
  for (const auto& sj : doc.value("sequences", nlohmann::json::array())) {
    Sequence s;
    if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string()) {
      error = "a sequence needs a \"name\"";
      return nullptr;
    }
    s.name = sj["name"].get<std::string>();
    // Keeps 1 <= first <= last <= frame_count: with 30 frames, 11..40 becomes 11..30 and 25..10
    // becomes 25..25.
    s.first = clamp(sj.value("first", 1), 1, t->frame_count);
    s.last = clamp(sj.value("last", t->frame_count), s.first, t->frame_count);
    t->sequences.push_back(s);
  }
  for (const auto& fj : doc.value("frames", nlohmann::json::array())) {
    std::vector<VectorDraw> draws;
    if (fj.is_array())
      for (const auto& dj : fj) {
        if (!dj.is_object()) continue;
        VectorDraw d;
        d.image = dj.value("image", std::string());
        if (dj.contains("position")) FieldIO<Vec2>::read(dj["position"], d.position, fb);
        if (dj.contains("scale")) FieldIO<Vec2>::read(dj["scale"], d.scale, fb);
        d.rotation = dj.value("rotation", 0.0f);
        d.alpha = dj.value("alpha", 1.0f);
        draws.push_back(d);
      }
    // Pushed even when the entry is not an array, so that later frames keep their index.
    t->frames.push_back(std::move(draws));
  }
  return t;
}

std::shared_ptr<VectorTimeline> VectorTimeline::from_doc(const nlohmann::json& doc) {
  std::string err;
  auto t = std::dynamic_pointer_cast<VectorTimeline>(from_json(doc, err));
  if (!t) log_error("Vector timeline: " + err);
  return t;
}

const VectorTimeline::Sequence* VectorTimeline::find(const std::string& name) const {
  for (auto& s : sequences)
    if (s.name == name) return &s;
  return nullptr;
}

ModuleWait routine_wait(const VectorClipEnd& e) {
  const Handle<VectorAnimationPlayer> h(e.player);
  const uint64_t serial = e.play_serial;
  // The handle reads as null once the player is gone, where the raw pointer would dangle. The
  // serial catches a stop and replay between two polls, when is_playing() is true again but for
  // another clip.
  return {WaitPoint::Animation, [h, serial] {
            const VectorAnimationPlayer* p = h.get();
            return !p || !p->is_playing() || p->play_serial() != serial;
          }};
}

void VectorAnimationPlayer::describe(FieldBinder& b) {
  Super::describe(b);
  b.field("timeline", timeline_);
  b.field("sequence", initial_sequence_);
  b.field("fps", fps_);
  b.field("wrap", wrap_);
  b.field("play_automatically", auto_play_);
  if (b.reading()) {
    // advance() divides by fps_, so it must stay above zero.
    if (fps_ <= 0) fps_ = 30.0f;
    wrap_ = wrap_ == kOnce ? kOnce : kLoop;
  }
}

void VectorAnimationPlayer::reset_sequence() {
  seq_ = {"Default", 1, frame_count()};
  if (timeline_ && !initial_sequence_.empty()) {
    // An unknown initial name leaves the whole-timeline range in place, without a log line.
    if (const auto* s = timeline_->find(initial_sequence_)) seq_ = *s;
  }
  frame_ = seq_.first;
}

void VectorAnimationPlayer::set_timeline(std::shared_ptr<VectorTimeline> t) {
  timeline_ = std::move(t);
  reset_sequence();
}

void VectorAnimationPlayer::on_create() { reset_sequence(); }

void VectorAnimationPlayer::on_enable() {
  if (auto_play_ && !playing_) play();
}

Bounds VectorAnimationPlayer::bounds() const {
  const Vec3 p = transform().position();
  const Vec3 s = transform().lossy_scale();
  const Vec2 sz = timeline_ ? timeline_->size : Vec2{1, 1};
  // The absolute values keep min below max when a negative scale mirrors the object.
  const Vec3 half{std::fabs(sz.x * s.x) * 0.5f, std::fabs(sz.y * s.y) * 0.5f, 0.0f};
  return {p - half, p + half};
}

void VectorAnimationPlayer::play() {
  if (playing_) return;
  frame_ = seq_.first;
  playing_ = true;
  ++play_serial_;
  ended_ = false;
  start_frame_ = Time::wait_frame();
  acc_ = 0;
}

void VectorAnimationPlayer::stop() {
  playing_ = false;
  acc_ = 0;
}

bool VectorAnimationPlayer::set_sequence(const std::string& name, bool play_now) {
  const VectorTimeline::Sequence* s = timeline_ ? timeline_->find(name) : nullptr;
  if (!s) {
    log().write_once("vector.seq." + name + path(), LogLevel::warning, "Vector sequence " + name + " not found", path());
    return false;
  }
  seq_ = *s;
  frame_ = seq_.first;
  playing_ = false;
  ended_ = false;
  acc_ = 0;
  sequence_changed.raise(seq_.name);
  // A handler of the event may have destroyed the object, which must not start playing then.
  if (destroy_pending()) return true;
  if (play_now) play();
  return true;
}

void VectorAnimationPlayer::set_frame(int f) {
  const int n = frame_count();
  // The clamp is to the timeline, not the sequence. With sequence 11..20, frame 25 is shown as
  // set, and the next step while playing goes to 11 (loop) or ends on 20 (once).
  const int c = clamp(f, 1, n);
  if (c != f)
    log().write_once("vector.clamp." + std::to_string(slot_index()), LogLevel::info,
                     "Vector frame " + std::to_string(f) + " clamped to 1.." + std::to_string(n), path());
  frame_ = c;
  acc_ = 0;
}

const std::vector<VectorDraw>& VectorAnimationPlayer::draws() const {
  static const std::vector<VectorDraw> none;
  if (!timeline_ || frame_ < 1 || frame_ > static_cast<int>(timeline_->frames.size())) return none;
  return timeline_->frames[static_cast<size_t>(frame_ - 1)];
}

void VectorAnimationPlayer::advance(float dt) {
  if (!playing_ || Time::frame() <= start_frame_) return;
  acc_ += dt;
  const double period = 1.0 / fps_;
  // The remainder carries over: at 10 fps a dt of 0.25 steps two frames and leaves 0.05.
  while (playing_ && acc_ + kTol >= period) {
    acc_ -= period;
    if (frame_ < seq_.last) {
      ++frame_;
      continue;
    }
    if (wrap_ == kLoop) {
      frame_ = seq_.first;
      continue;
    }
    frame_ = seq_.last;
    playing_ = false;
    ended_ = true;
    acc_ = 0;
    // Raised after the state is settled, so a handler can call play(), which would do nothing were
    // playing_ still true. Returning at once leaves whatever the handler did untouched.
    stopped.raise();
    return;
  }
}

}  // namespace eng
