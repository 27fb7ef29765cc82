// A minigame's end screen, asked for once: the first End stops the scene's looping music
// (MusicLoopManager, when asked and one is in the scene) and shows the host's end screen; every
// later End on the same manager does nothing and answers false. The host ignores a second end on
// its own, but the managers also guard their own last steps with it (ended()).
#pragma once

namespace kits {

class EndOnce {
 public:
  enum class Music { Stop, Keep };
  bool End(bool playEndingSfx, bool playSpeedEnding, bool playSadReaction, bool showMonster, Music music = Music::Stop);
  bool ended() const { return ended_; }

 private:
  bool ended_ = false;
};

}  // namespace kits
