/*
 * Records pointer, key and text events as they arrive and turns them into the state of one frame.
 * The queue calls only append; begin_frame clears the one-frame flags and lists, then replays the
 * queue in arrival order. An event queued during a frame therefore shows only after the next
 * begin_frame.
 */
#include "engine/input/input.h"

namespace eng {

Input& Input::get() {
  static Input in;
  return in;
}

const std::vector<Vec2>& Input::frame_path() const {
  static const std::vector<Vec2> none;
  return taken_ ? none : path_;
}

void Input::queue_down(Vec2 px) { queue_.push_back({Ev::Down, px, {}, true}); }
void Input::queue_move(Vec2 px) { queue_.push_back({Ev::Move, px, {}, false}); }
// The "keep" mark makes begin_frame release at the position reached by then. The point stored here
// may be stale, since moves queued earlier are not applied yet.
void Input::queue_up() { queue_.push_back({Ev::Up, position_, "keep", false}); }
void Input::queue_up_at(Vec2 px) { queue_.push_back({Ev::Up, px, {}, false}); }
void Input::queue_key(const std::string& name, bool down) { queue_.push_back({Ev::Key, {}, name, down}); }
void Input::queue_text(const std::string& utf8) { queue_.push_back({Ev::Text, {}, utf8, false}); }

static void split_utf8(const std::string& s, std::vector<std::string>& out) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation byte
    // counts as one, so the loop moves on.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + n > s.size()) n = s.size() - i;
    out.push_back(s.substr(i, n));
    i += n;
  }
}

void Input::begin_frame() {
  pressed_ = false;
  released_ = false;
  keys_down_.clear();
  keys_up_.clear();
  text_.clear();
  // A taken gesture ends with the frame of its release.
  if (!down_) taken_ = false;
  if (down_) held_ = true;
  path_.clear();
  if (down_) path_.push_back(position_);
  std::vector<Ev> evs;
  evs.swap(queue_);
  for (const Ev& e : evs) {
    switch (e.kind) {
      case Ev::Down:
        // A second press while already down only moves the pointer; it neither raises pressed_
        // again nor restarts the path.
        if (!down_) {
          pressed_ = true;
          down_ = true;
          held_ = true;
          press_position_ = e.p;
          path_.clear();
        }
        position_ = e.p;
        path_.push_back(e.p);
        break;
      case Ev::Move:
        position_ = e.p;
        if (down_) path_.push_back(e.p);
        break;
      case Ev::Up:
        if (e.s != "keep") position_ = e.p;
        if (down_) {
          path_.push_back(position_);
          release_position_ = position_;
          released_ = true;
          down_ = false;
          held_ = false;
        }
        break;
      case Ev::Key:
        if (e.down) {
          // Tested before the insert below, so a repeated down event of a held key does not count
          // as a new press.
          if (!keys_held_.count(e.s)) keys_down_.insert(e.s);
          keys_held_.insert(e.s);
        } else {
          if (keys_held_.erase(e.s)) keys_up_.insert(e.s);
        }
        break;
      case Ev::Text:
        split_utf8(e.s, text_);
        break;
    }
  }
}

// Replaces the whole object, so hit_tester, the screen point providers and the keyboard height are
// cleared too.
void Input::reset() { *this = Input(); }

std::optional<Vec2> Input::screen_point_of(Object& o) const {
  for (auto& p : screen_point_providers)
    if (auto v = p(o)) return v;
  return std::nullopt;
}

}  // namespace eng
