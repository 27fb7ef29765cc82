// A minigame's end screen, asked for once: the first End shows the host's end screen and, unless
// kept, stops the scene's looping music (the first ILoopingMusic in the scene: the audio kit's
// MusicLoopManager, when there is one) just before it (Stop) or just after it (StopAfter: the
// order those games have always ended in); every later End on the same helper does nothing and
// answers false. The host ignores a second end on its own, but a second call still reaches its
// trace and log; the managers also guard their own last steps with it (ended()). The flags are
// named at the call: one left out is off, so a call reads as what its end does
// (`End({.playEndingSfx = true, .showMonster = true})`).
#pragma once

namespace kits {

// The scene's looping music as the end stops it.
class ILoopingMusic {
 public:
  virtual ~ILoopingMusic() = default;
  virtual void StopMusic() = 0;
};

class EndOnce {
 public:
  enum class Music { Stop, StopAfter, Keep };
  // The host's ShowEndScreen flags, and what becomes of the music.
  struct Screen {
    bool playEndingSfx = false;
    bool playSpeedEnding = false;
    bool playSadReaction = false;
    bool showMonster = false;
    Music music = Music::Stop;
  };
  bool End(const Screen& s);
  bool ended() const { return ended_; }

 private:
  bool ended_ = false;
};

}  // namespace kits
