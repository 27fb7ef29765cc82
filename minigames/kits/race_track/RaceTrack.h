// What the two race games share: three runners on a track (runner 0 and 1 the rivals, runner 2 the
// child's), their bursts, the rivals' random bursts, the crossing of the line, the dealing of the
// three letter places and the copy of a board onto UI rectangles.
// - Race step, once the race has begun and until it is over: every runner moves along local x at
//   the base speed plus its burst; a rival past the line plus its own margin stops once (idle clip,
//   its random bursts cut off); the child's runner past the line ends the race once: it stands, the
//   music stops, ShowEndScreen(true, true, false, false) and the log line "Game Won".
// - A burst lasts 1 s: the burst value rises from its start to the peak over 0.5 s and falls back
//   (ping-pong), the runner's animation speed 2p + 1.3; both keep their last step's values; a footstep
//   clip is drawn per burst; new letters are dealt at its end when asked.
// - Random bursts of a rival: the first delay, then every 1.5 s and a frame, a burst with
//   probability 0.3 (a draw above 0.7), until the race is over.
// - Our choice: a short scene list (places, footsteps) is reported once and the step needing it
//   skipped.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "framework/gaf/Shared_AnimationPlayer.h"
#include "minigames/kits/hooks/EndOnce.h"

namespace eng {
class Component;
class Object;
class Transform;
class VectorAnimationPlayer;
}  // namespace eng

namespace race_track {

using SubClip = Shared_AnimationPlayer::SubClip;

// Where a manager keeps the race's state, under its own names. Every pointer is to a member of the
// owning manager, so it lives as long as the race does.
struct Lanes {
  eng::Component* owner = nullptr;  // starts the routines, plays the footsteps on its audio source
  std::array<eng::Handle<eng::Transform>*, 3> runner{};
  std::array<eng::Handle<eng::VectorAnimationPlayer>*, 3> gaf{};
  std::array<SubClip*, 3> idle{}, run{};
  float* boost = nullptr;  // three entries
  std::array<bool*, 2> stopped{};
  std::array<eng::RoutineHandle*, 2> events{};
  std::array<float, 2> pastLine{};  // how far past the line each rival runs before it stands
  const float* runningSpeed = nullptr;
  const float* boostSpeed = nullptr;
  const float* winPositionX = nullptr;
  const std::vector<std::shared_ptr<eng::AudioClip>>* footSteps = nullptr;
  bool* stopGame = nullptr;
  bool* initiated = nullptr;
  std::function<void()> dealLetters;  // a burst that deals new letters calls it at its end
};

class Race {
 public:
  explicit Race(Lanes l) : l_(std::move(l)) {}

  // Every runner on its standing clip.
  void StandAll();
  // Marks the race begun and runs everyone; the manager starts the rivals' random bursts (after 2 s
  // and 3 s) into the handles the race step stops.
  void Begin();
  // One frame of the race (nothing before it has begun or once it is over).
  void Step();
  eng::Routine Burst(int index, bool spawnNewLetter);
  eng::Routine RandomBursts(int index, float startDelay);

  Shared_AnimationPlayer* Player(int index) const;

 private:
  Lanes l_;
  kits::EndOnce end_;
};

// Entry `index` of a scene list of places, or null with one warning naming the list and its owner
// when the list is too short or the entry is missing (the step that needs it is skipped).
eng::Transform* Place(const std::vector<eng::Handle<eng::Transform>>& list, int index, const eng::Component& owner,
                      const char* listName);

// The three places 0..2 without `correct`, ascending.
std::vector<int> OtherPlaces(int correct);

// Board units to canvas units: a board extent maps onto a canvas extent, axis by axis.
struct CanvasSpace {
  eng::Vec2 board, canvas;
  eng::Vec2 operator()(eng::Vec2 v) const { return {v.x / board.x * canvas.x, v.y / board.y * canvas.y}; }
};

// Copies a board object onto its UI rectangle: the local position converted, and, when asked, the
// local scale (x, y; our choice: z 1, so the element keeps an invertible transform) and the active
// state. Either side missing: nothing.
void Mirror(eng::Transform* world, eng::Object* canvas, const CanvasSpace& space, bool scale, bool active);

}  // namespace race_track
