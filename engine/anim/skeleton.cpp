/*
 * Loads bone skeletons and plays one animation at a time on them. from_json resolves bone and slot
 * names to indexes; SkeletonPlayback moves time_ in advance() and rebuilds the whole pose in
 * compute_pose(), in skeleton space. bone_pose() reads that stored pose, world_of() carries it
 * through the player's transform, and BoneFollower copies the result to its own object. A follower
 * therefore sees the pose of the last compute_pose() and has to run after the player to be
 * current.
 */
#include "engine/anim/skeleton.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"

namespace eng {

namespace {

// A key is an array of a time followed by exactly `values` numbers, so a translate key such as
// [0.5, 10, 20] has three entries. On failure `out` may be partly filled; from_json then rejects
// the whole skeleton.
bool read_keys(const nlohmann::json& j, int values, std::vector<SkeletonData::Key>& out) {
  if (!j.is_array()) return false;
  for (const auto& k : j) {
    if (!k.is_array() || static_cast<int>(k.size()) != values + 1) return false;
    SkeletonData::Key key;
    for (int i = 0; i <= values; ++i)
      if (!k[static_cast<size_t>(i)].is_number()) return false;
    key.time = k[0].get<float>();
    for (int i = 0; i < values; ++i) key.v[i] = k[static_cast<size_t>(i + 1)].get<float>();
    out.push_back(key);
  }
  // sample_keys() searches in time order. The stable sort keeps keys of equal time as authored,
  // which gives a step: the first applies at that time, the last just after it.
  std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.time < b.time; });
  return true;
}

// Linear between keys, held outside them; `def` without keys.
void sample_keys(const std::vector<SkeletonData::Key>& keys, float t, float def0, float def1, float out[2]) {
  out[0] = def0;
  out[1] = def1;
  if (keys.empty()) return;
  if (t <= keys.front().time) {
    out[0] = keys.front().v[0];
    out[1] = keys.front().v[1];
    return;
  }
  // The first key at or after t closes the segment. With keys 10 at time 0 and 30 at time 2, t =
  // 0.5 gives u = 0.25 and the value 15.
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const auto& a = keys[i - 1];
      const auto& b = keys[i];
      const float u = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0f;
      out[0] = a.v[0] + (b.v[0] - a.v[0]) * u;
      out[1] = a.v[1] + (b.v[1] - a.v[1]) * u;
      return;
    }
  }
  out[0] = keys.back().v[0];
  out[1] = keys.back().v[1];
}

}  // namespace

int SkeletonData::find_bone(const std::string& name) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<Resource> SkeletonData::from_json(const nlohmann::json& doc, std::string& error) {
  if (!doc.is_object() || !doc.contains("bones") || !doc["bones"].is_array() || doc["bones"].empty()) {
    error = "a skeleton needs a non-empty \"bones\" array";
    return nullptr;
  }
  auto s = std::make_shared<SkeletonData>();
  FieldBinder fb(FieldBinder::Mode::Read, nullptr, nullptr, nullptr);
  for (const auto& bj : doc["bones"]) {
    Bone b;
    if (!bj.is_object() || !bj.contains("name") || !bj["name"].is_string()) {
      error = "a bone needs a \"name\"";
      return nullptr;
    }
    b.name = bj["name"].get<std::string>();
    if (bj.contains("parent")) {
      // The search covers just the bones read so far, so a parent's index is below its child's and
      // cycles cannot occur. compute_pose() depends on this order.
      b.parent = s->find_bone(bj.value("parent", std::string()));
      if (b.parent < 0) {
        error = "bone " + b.name + " names a parent that is not listed before it";
        return nullptr;
      }
    }
    b.position = {bj.value("x", 0.0f), bj.value("y", 0.0f)};
    b.rotation = bj.value("rotation", 0.0f);
    if (bj.contains("scale")) FieldIO<Vec2>::read(bj["scale"], b.scale, fb);
    s->bones.push_back(b);
  }
  for (const auto& sj : doc.value("slots", nlohmann::json::array())) {
    Slot sl;
    sl.name = sj.value("name", std::string());
    sl.bone = s->find_bone(sj.value("bone", std::string()));
    if (sl.bone < 0) {
      error = "slot " + sl.name + " names an unknown bone";
      return nullptr;
    }
    sl.attachment = sj.value("attachment", std::string());
    s->slots.push_back(sl);
  }
  if (doc.contains("animations") && doc["animations"].is_object()) {
    for (const auto& [name, aj] : doc["animations"].items()) {
      Animation a;
      // A missing or negative duration becomes 0. Without looping, such an animation stays at time
      // 0 and is complete at once.
      a.duration = std::max(0.0f, aj.value("duration", 0.0f));
      if (aj.contains("bones") && aj["bones"].is_object())
        for (const auto& [bn, tj] : aj["bones"].items()) {
          const int bi = s->find_bone(bn);
          if (bi < 0) {
            error = "animation " + name + " names an unknown bone " + bn;
            return nullptr;
          }
          BoneTimeline bt;
          // A missing timeline is fine and stays empty, so sampling returns its neutral default. A
          // malformed one fails the load.
          if ((tj.contains("rotate") && !read_keys(tj["rotate"], 1, bt.rotate)) ||
              (tj.contains("translate") && !read_keys(tj["translate"], 2, bt.translate)) ||
              (tj.contains("scale") && !read_keys(tj["scale"], 2, bt.scale))) {
            error = "animation " + name + " has bad keys on bone " + bn;
            return nullptr;
          }
          a.bones[bi] = std::move(bt);
        }
      if (aj.contains("slots") && aj["slots"].is_object())
        for (const auto& [sn, kj] : aj["slots"].items()) {
          int si = -1;
          // The loop runs to the end, so of several slots with the same name the last is used,
          // whereas find_bone() returns the first.
          for (size_t i = 0; i < s->slots.size(); ++i)
            if (s->slots[i].name == sn) si = static_cast<int>(i);
          if (si < 0 || !kj.is_array()) {
            error = "animation " + name + " names an unknown slot " + sn;
            return nullptr;
          }
          auto& keys = a.slots[si];
          // Malformed slot keys are skipped instead of failing the load, and the list is not
          // sorted: compute_pose() lets later entries win, so authored order counts.
          for (const auto& k : kj)
            if (k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_string())
              keys.emplace_back(k[0].get<float>(), k[1].get<std::string>());
        }
      s->animations[name] = std::move(a);
    }
  }
  return s;
}

std::shared_ptr<SkeletonData> SkeletonData::from_doc(const nlohmann::json& doc) {
  std::string err;
  auto s = std::dynamic_pointer_cast<SkeletonData>(from_json(doc, err));
  if (!s) log_error("Skeleton: " + err);
  return s;
}

// ---- playback ----

bool SkeletonPlayback::set_animation(int track, const std::string& name, bool loop, const std::string& where) {
  if (track != 0) {
    log().write_once("skeleton.track." + std::to_string(track), LogLevel::warning,
                     "Skeleton track " + std::to_string(track) + " is not supported; only track 0 plays", where);
    return false;
  }
  if (!skeleton || !skeleton->animations.count(name)) {
    log().write_once("skeleton.anim." + name + where, LogLevel::warning, "Skeleton animation " + name + " not found", where);
    return false;
  }
  // Reached only after both checks pass, so a refused call leaves the current animation running.
  // Setting the same name again restarts it at 0.
  current_ = name;
  loop_ = loop;
  time_ = 0;
  start_frame_ = Time::wait_frame();
  // Posing now makes bone_pose() answer for the new animation before the next advance().
  compute_pose();
  return true;
}

bool SkeletonPlayback::complete() const {
  if (current_.empty() || !skeleton) return false;
  auto it = skeleton->animations.find(current_);
  return it != skeleton->animations.end() && !loop_ && time_ + 1e-6 >= it->second.duration;
}

// A negative time_scale runs backwards and stops at 0. Without looping the time also stops at the
// duration; with looping it keeps growing and is wrapped in compute_pose().
void SkeletonPlayback::advance(float dt) {
  if (current_.empty() || !skeleton) return;
  if (Time::frame() > start_frame_) {
    time_ += static_cast<double>(dt) * time_scale;
    if (time_ < 0) time_ = 0;
    auto it = skeleton->animations.find(current_);
    if (it != skeleton->animations.end() && !loop_) time_ = std::min<double>(time_, it->second.duration);
  }
  compute_pose();
}

// The pose and attachments are rebuilt from the setup values on every call, so nothing from an
// earlier animation or time lingers. With no animation set, the result is the setup pose.
void SkeletonPlayback::compute_pose() {
  if (!skeleton) return;
  const auto& bones = skeleton->bones;
  pose_.assign(bones.size(), BonePose{});
  attachments_.clear();
  for (auto& s : skeleton->slots) attachments_.push_back(s.attachment);
  const SkeletonData::Animation* a = nullptr;
  float t = 0;
  if (!current_.empty()) {
    auto it = skeleton->animations.find(current_);
    if (it != skeleton->animations.end()) {
      a = &it->second;
      // A looping animation of duration 1 at time 2.25 is sampled at 0.25. The test for a positive
      // duration keeps fmod from dividing by zero.
      t = static_cast<float>(loop_ && a->duration > 0 ? std::fmod(time_, static_cast<double>(a->duration)) : time_);
    }
  }
  // Local poses, then parents first (bones list parents before children).
  std::vector<BonePose> local(bones.size());
  for (size_t i = 0; i < bones.size(); ++i) {
    BonePose p{bones[i].position, bones[i].rotation, bones[i].scale};
    if (a) {
      auto bt = a->bones.find(static_cast<int>(i));
      if (bt != a->bones.end()) {
        float v[2];
        // Keys are relative to the setup pose: rotation and translation are added, scale is
        // multiplied. The defaults 0 and 1 therefore leave a bone without keys unchanged; a setup
        // rotation of 30 with a key of 15 gives 45.
        sample_keys(bt->second.rotate, t, 0, 0, v);
        p.rotation += v[0];
        sample_keys(bt->second.translate, t, 0, 0, v);
        p.position += Vec2{v[0], v[1]};
        sample_keys(bt->second.scale, t, 1, 1, v);
        p.scale = {p.scale.x * v[0], p.scale.y * v[1]};
      }
    }
    local[i] = p;
  }
  for (size_t i = 0; i < bones.size(); ++i) {
    const int parent = bones[i].parent;
    if (parent < 0) {
      pose_[i] = local[i];
      continue;
    }
    const BonePose& pp = pose_[static_cast<size_t>(parent)];
    const float r = pp.rotation * kDeg2Rad;
    // The parent's scale is applied to the offset before its rotation. For a parent at (1, 0) with
    // rotation 90 and scale 2, a child offset of (2, 0) becomes (4, 0), turns to (0, 4) and lands
    // at (1, 4).
    const Vec2 lp{local[i].position.x * pp.scale.x, local[i].position.y * pp.scale.y};
    pose_[i].position = pp.position + Vec2{lp.x * std::cos(r) - lp.y * std::sin(r), lp.x * std::sin(r) + lp.y * std::cos(r)};
    pose_[i].rotation = pp.rotation + local[i].rotation;
    pose_[i].scale = {pp.scale.x * local[i].scale.x, pp.scale.y * local[i].scale.y};
  }
  if (a)
    for (const auto& [si, keys] : a->slots) {
      // Attachments switch without blending: the last listed key whose time has been reached wins,
      // and before that the slot's setup attachment shows. The tolerance keeps a key from being
      // missed through rounding.
      for (const auto& [kt, name] : keys)
        if (kt <= t + 1e-6f) attachments_[static_cast<size_t>(si)] = name;
    }
}

// Also false before the first compute_pose(), when pose_ is still empty; `out` is then untouched.
bool SkeletonPlayback::bone_pose(const std::string& bone, BonePose& out) const {
  if (!skeleton) return false;
  const int i = skeleton->find_bone(bone);
  if (i < 0 || static_cast<size_t>(i) >= pose_.size()) return false;
  out = pose_[static_cast<size_t>(i)];
  return true;
}

// The number is the time in thirtieths of a second, so 0.5 seconds into "Run" gives "Run 15". It
// is not wrapped for loops.
std::string SkeletonPlayback::label() const {
  return current_ + " " + std::to_string(static_cast<int>(std::floor(time_ * 30.0 + 1e-6)));
}

// The bone is taken to lie at z = 0 of the player. Its rotation is added to the z angle alone, in
// degrees.
static bool world_of(const Transform& t, const SkeletonPlayback& p, const std::string& bone, Vec3& pos, float& rot) {
  BonePose bp;
  if (!p.bone_pose(bone, bp)) return false;
  pos = t.transform_point(Vec3{bp.position.x, bp.position.y, 0});
  rot = t.euler_angles().z + bp.rotation;
  return true;
}

// ---- the players ----

template <class Base>
void SkeletonPlayer<Base>::describe_player(FieldBinder& b) {
  b.field("skeleton", play_.skeleton);
  b.field("animation", initial_);
  b.field("loop", initial_loop_);
  b.field("time_scale", play_.time_scale);
}

template <class Base>
bool SkeletonPlayer<Base>::bone_world(const std::string& bone, Vec3& pos, float& rot) const {
  return world_of(this->transform(), play_, bone, pos, rot);
}

// The template members are defined in this source file, so a player built on another base needs
// its own instantiation here to link.
template class SkeletonPlayer<Renderer>;
template class SkeletonPlayer<Component>;

void SkeletonAnimation::describe(FieldBinder& b) {
  Super::describe(b);
  describe_player(b);
  b.field("size", size_);
}

// The absolute values keep the minimum below the maximum when a negative scale mirrors the object:
// size (2, 4) at scale (-1, 0.5) gives half extents (1, 1). Neither rotation nor pose enters the
// box.
Bounds SkeletonAnimation::bounds() const {
  const Vec3 p = transform().position();
  const Vec3 s = transform().lossy_scale();
  const Vec3 half{std::fabs(size_.x * s.x) * 0.5f, std::fabs(size_.y * s.y) * 0.5f, 0.0f};
  return {p - half, p + half};
}

void SkeletonGraphic::describe(FieldBinder& b) {
  Super::describe(b);
  describe_player(b);
}

// ---- follower ----

void BoneFollower::describe(FieldBinder& b) {
  Super::describe(b);
  b.field("skeleton", skeleton);
  b.field("bone", bone);
  b.field("follow_rotation", follow_rotation);
}

// If the target has both players, SkeletonAnimation is used. Having neither counts as a missing
// bone: it is logged once and the follower stays where it is.
void BoneFollower::follow() {
  Object* o = skeleton.get();
  if (!o || !object()) return;
  Vec3 pos;
  float rot = 0;
  bool ok = false;
  if (auto* w = o->get_component<SkeletonAnimation>()) ok = w->bone_world(bone, pos, rot);
  else if (auto* g = o->get_component<SkeletonGraphic>()) ok = g->bone_world(bone, pos, rot);
  if (!ok) {
    log().write_once("bonefollower." + path(), LogLevel::warning, "Bone follower: no bone " + bone, path());
    return;
  }
  Transform& t = transform();
  // The follower keeps its own z, and below also its x and y angles, so its depth and tilt are not
  // overwritten.
  t.set_position(Vec3{pos.x, pos.y, t.position().z});
  if (follow_rotation) {
    Vec3 e = t.euler_angles();
    e.z = rot;
    t.set_euler_angles(e);
  }
}

}  // namespace eng
