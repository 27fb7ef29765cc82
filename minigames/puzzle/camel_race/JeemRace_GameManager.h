// The camel race of geem: three camels race while the child rolls a ball over a board of three
// holes, one of them showing geem. A ball taken by the geem hole sends a trail to the chest from
// the geem letter's copy, hides the letter, bursts the child's camel and deals the letters again
// when the burst ends; a wrong hole buzzes (OnIncorrect) and takes its letter away until then. The
// first ball taken, right or wrong, begins the race. The rivals burst at random and stand at the
// line; the child's camel past winPositionX ends the game: music stopped,
// ShowEndScreen(true, true, false, false) once, "Game Won".
// - First frame: preventInput, stopGame and initiated cleared, letters dealt (geem on a uniformly
//   drawn hole, the wrong letters on the other two in ascending order), everyone standing. First
//   visit: input closed; 0.5 s, the monster instruction (0.65, clip length, 0.65), 0.65 s, the clip,
//   its length, SetScreenSeen, 0.45 s, the demonstration throw toward the geem hole, input opens.
//   A skip stops the clip, throws at once and opens input; the screen is still marked seen at the
//   clip's end.
// - No chest of its own: the scene's AspectRatioHandler shows it.
// - JeemRace_BallController: the finger pushes the ball by 1.25 x its travel in pixels each frame
//   it is held (a continuous force), also after the end. Our choice (a mended fault: fast swipes sent
//   the ball off the board for good): the frames' pushes are gathered and given at the next physics
//   step, held to what brings the ball to at most kMaxPushSpeed (a faster ball is not pushed faster),
//   so one step never carries it further than its radius whatever the frame rate; a ball off the
//   board (past the board's half extents, kSpace.board) comes back to its start at once, and one
//   that has stayed away from its start for kStraySeconds with no finger down comes back too. A hole takes the ball when
//   the ball's circle lies wholly inside the hole's and the ball moves at most 20 units/s, unless a
//   capture runs or the race is over: the ball turns kinematic at rest, LetterCollected is called in
//   that step, the ball swings into the hole in clamp(|(p0 - hole) / v|, 0.25, 0.6) s (our choice,
//   a mended fault: a quotient that is not a finite number counts as 0.6 s), shrinks along
//   fallCurve read over 0..2 in 1 s (our choice: its z scale stays 1), jiggling, and comes back to its start, dynamic and at rest.
// - JeemRacing_BoardMirrorCanvas copies the board onto its UI copies every frame (after the
//   frame's updates and routines, our choice, so the copy shows the frame's final board).
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/vector_player.h"
#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "framework/gaf/Shared_AnimationPlayer.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/race_track/RaceTrack.h"

namespace eng {
class RigidBody;
}  // namespace eng

class JeemRace_GameManager : public eng::Component {
  ENG_COMPONENT(JeemRace_GameManager, eng::Component)
 public:
  using SubClip = Shared_AnimationPlayer::SubClip;
  static inline bool stopGame = false;
  static inline bool preventInput = false;

  eng::Handle<eng::Transform> myCamel;
  eng::Handle<eng::VectorAnimationPlayer> myCamelGAF;
  eng::Handle<eng::Transform> otherCamel1;
  eng::Handle<eng::VectorAnimationPlayer> otherCamel1GAF;
  eng::Handle<eng::Transform> otherCamel2;
  eng::Handle<eng::VectorAnimationPlayer> otherCamel2GAF;
  std::vector<eng::Handle<eng::Transform>> holes;
  float runningSpeed = 0;
  float boostSpeed = 0;
  float winPositionX = 0;
  std::vector<std::shared_ptr<eng::AudioClip>> camelFootSteps;
  std::shared_ptr<eng::AudioClip> correctLetterSound;
  std::shared_ptr<eng::AudioClip> wrongBuzz;
  std::shared_ptr<eng::AudioClip> tutorialAudio;
  std::vector<eng::Handle<eng::ClipAnimation>> otherLetters;
  eng::Handle<eng::ClipAnimation> jeemLetter;
  SubClip idleClipWithMonster, runClipWithMonster, idleClip, runClip;

  float currentBoostSpeedForCamel[3] = {0, 0, 0};
  bool stopOtherCamel1 = false;
  bool stopOtherCamel2 = false;
  eng::RoutineHandle otherCamel1Events;
  eng::RoutineHandle otherCamel2Events;
  bool initiated = false;
  int correctValue = 0;
  int letterCorrespondingBoltIndex[2] = {0, 0};
  std::vector<int> otherBoltsIndexes;

  JeemRace_GameManager();
  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void on_disable() override;
  void update() override;

  void LetterCollected(int value);
  void SpawnNewLetter();
  void BeginRace();
  eng::Routine RandomCamelEvent(int index, SubClip clip, float startDelay);
  eng::Routine CamelRunEvent(int index, SubClip clip, bool spawnNewLetter);
  eng::Routine ShowInstructions();
  void Instance_OnTutorialSkipped();

  static void reflect(eng::ClassBuilder<JeemRace_GameManager>& b);

 private:
  race_track::Race race_;
  SkipSubscription skip_;
};

class JeemRace_BallController : public eng::Component {
  ENG_COMPONENT(JeemRace_BallController, eng::Component)
 public:
  std::vector<eng::Handle<eng::Transform>> holes;
  eng::Handle<eng::Transform> ball;
  eng::Handle<eng::Transform> ballShakeChild;
  eng::Vec2 ballStartPos{};
  eng::AnimationCurve lerpCurve = eng::AnimationCurve::linear(0, 0, 1, 1);
  eng::AnimationCurve fallCurve = eng::AnimationCurve::linear(0, 0, 1, 1);
  std::shared_ptr<eng::AudioClip> ballFallInHoleSound;
  eng::Vec2 lastMousePos{};
  bool movingBall = false;

  // The fastest a push makes the ball, in board units per second (0.24 units per physics step).
  static constexpr float kMaxPushSpeed = 12.0f;
  // How long a ball may stay away from its start, untaken and with no finger down.
  static constexpr float kStraySeconds = 5.0f;

  void describe(eng::FieldBinder& b) override;
  void update() override;
  void on_physics_step() override;

  void ForceBallInsideHole(int value);
  eng::Routine MoveBall(eng::Transform* tr, eng::Vec2 toPosition, eng::Vec2 velocity, eng::AnimationCurve c,
                        eng::AnimationCurve land);
  void InitiateFirstThrow(int direction);
  void SingleShake();
  // Seconds of the swing into the hole: |(p0 - target) / v| clamped to [0.25, 0.6]; 0.6 when that
  // is not a finite number.
  static float MoveDuration(eng::Vec2 p0, eng::Vec2 target, eng::Vec2 velocity);
  // The ball back at its start: full size, at rest, dynamic.
  void ReturnBall();

  static void reflect(eng::ClassBuilder<JeemRace_BallController>& b);

 private:
  eng::RigidBody* Body() const;
  eng::Vec2 push_{};        // the pushes of the frames since the last physics step
  float awaySince_ = -1;    // when the ball last left its start untouched (-1: at its start or held)
};

class JeemRace_Hole : public eng::Component {
  ENG_COMPONENT(JeemRace_Hole, eng::Component)
 public:
  int value = 0;
  // Kept for an editor's debugging view: the last bounds of the hole and of the touching collider.
  bool draw = false;
  eng::Bounds b1, b2;

  void describe(eng::FieldBinder& b) override;
  void on_trigger_stay(const eng::ContactInfo& other) override;
};

class JeemRacing_BoardMirrorCanvas : public eng::Component {
  ENG_COMPONENT(JeemRacing_BoardMirrorCanvas, eng::Component)
 public:
  eng::Handle<eng::Transform> worldGeemLetter;
  eng::Handle<eng::Transform> worldBall;
  eng::Handle<eng::Transform> worldShakeBall;
  std::vector<eng::Handle<eng::Transform>> otherLettersWorld;
  eng::Handle<eng::Object> canvasGeemLetter;
  eng::Handle<eng::Object> canvasBall;
  eng::Handle<eng::Object> canvasShakeBall;
  std::vector<eng::Handle<eng::Object>> otherLettersCanvas;

  void describe(eng::FieldBinder& b) override;
  void late_update() override;
  eng::Vec2 ConvertToCanvasSpace(eng::Vec2 v) const { return kSpace(v); }

  static constexpr race_track::CanvasSpace kSpace{{2.07f, 3.6f}, {270.4f, 468.3f}};
};
