// What the hub and the HUD ask of the screens built on them. framework/ sees no screen: each
// interface here is implemented by a component of a lesson or kit, and the framework finds that
// component in the scene by the interface (get_component, find_first and their kin cast to it).
// A scene without an implementer is a scene without that screen: the caller does nothing.
#pragma once

namespace eng {
class AudioSource;
}

// The comic book's closing song, queried by the hub's Next and Home presses.
class IComicSong {
 public:
  virtual ~IComicSong() = default;
  // The story has reached its last clip, the song.
  virtual bool IsSongActive() = 0;
  virtual eng::AudioSource* GetSongAudioSource() = 0;
  virtual void JumpToSongClip() = 0;
};

// The island navigation of the main menu, behind the hub's island arrows.
class IIslandNavigation {
 public:
  virtual ~IIslandNavigation() = default;
  virtual void ToNextIsland() = 0;
  virtual void ToPrevIsland() = 0;
};

// The costume avatar under the HUD monster, dressed before every appearance.
class IAvatarDressing {
 public:
  virtual ~IAvatarDressing() = default;
  // Shows the costumes worn in the saved progress.
  virtual void LoadSavedProgress() = 0;
};

// Marks a letter button of the main-menu map; a press of its button animator locks the island.
class IMapLetter {
 public:
  virtual ~IMapLetter() = default;
};

// An island of the main-menu map, whose letters the button animator locks while one is pressed.
class IIslandLetters {
 public:
  virtual ~IIslandLetters() = default;
  virtual void SetLetterClickState(bool state) = 0;
};

// The idle floating of a character, switched by the loading monster's animation events.
class IFloatingSwitch {
 public:
  virtual ~IFloatingSwitch() = default;
  virtual void SetCanFloat(bool canFloat) = 0;
};

// A comic panel: its animations accept taps only while it is the panel's turn.
class IClipTurn {
 public:
  virtual ~IClipTurn() = default;
  virtual bool IsMyTurn() = 0;
};
