// The balloons of the lam climbing game, their spawner and the birds.
// Lam_Balloon, every frame in this order: (a) while sinking (levelBalloon) toward y -3.5 over 0.75 s
// it publishes the sink's progress (skyMoveTime, adjusting); a balloon at rest (|speed| < 0.1)
// rises toward y -1 at 0.5 units a second until it gets there; (b) a rising balloon above y 35 is
// destroyed; (c) a popped balloon falls along fallCurve to local y -75, any other moves up by speed.
// - SetupBalloon(true): a random letter form (with its clip) and an independent random balloon
//   colour (with its effect colour); SetupBalloon(false) the wrong look and sound. autoSetup
//   applies the own `correct` flag at the first frame, after any setup by the spawner.
// Lam_BalloonSpawner: a letter balloon every 4 to 5 s (engine clock) in a random column other than
// the occupied one, rising at 5, unless spawning is held. ProceedStage moves the other balloons
// out of the column jumped into (same height), sends the balloon left behind up at 7 and sinks
// the one jumped onto. FocusOnBalloon (the win) holds spawning, flips the sky, sends the rest of
// the balloons down with toBeDeletedContainer and brings the focused one to (0, -1.5) over 2 s
// along movementCurve.
// Lam_BirdSpawner: two birds every 8 s from its first frame, each a little slower at random.
// Our choice (bad scene data): parallel arrays of unequal length, or no letter or colour, are named
// in one error line at the spawner's first frame (for its template; at its own for a scene balloon
// set up by itself) and the letter setup is skipped (the balloon keeps its look); fewer than two
// columns are named once and nothing spawns or moves column.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

class Lam_Balloon : public eng::Component {
  ENG_COMPONENT(Lam_Balloon, eng::Component)
 public:
  static inline float skyMoveTime = 1.0f;
  static inline float yDifference = 0.0f;
  static inline bool adjusting = false;

  eng::Handle<eng::SpriteRenderer> letterSprite;
  eng::Handle<eng::SpriteRenderer> balloonSprite;
  std::vector<std::shared_ptr<eng::Sprite>> balloonSprites;
  std::shared_ptr<eng::Sprite> wrongBalloonSprite;
  std::vector<std::shared_ptr<eng::Sprite>> letterSprites;
  std::vector<std::shared_ptr<eng::Sprite>> wrongLetterSprites;
  std::vector<std::shared_ptr<eng::AudioClip>> letterCorrespondingSFX;
  std::shared_ptr<eng::AudioClip> wrongSFX;
  std::vector<eng::Color> effectsColorPerSprite;
  bool autoSetup = false;
  bool correct = true;
  eng::AnimationCurve fallCurve;
  std::shared_ptr<eng::AudioClip> correspondingSFX;
  eng::Color effectColor{1, 1, 1, 1};
  bool popped = false;
  int balloonSide = 0;
  float speed = 0.0f;
  bool levelBalloon = false;
  eng::Vec3 startPos{};
  float startTime = 0.0f;
  float fallStartTime = 0.0f;
  eng::Vec3 fallStartPos{};
  bool reachedLimit = false;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;

  void OnClickAction();
  void SetupBalloon(bool isCorrect);
  void LevelBalloon();
  void PopBalloon();
  void SetLetterSprite(std::shared_ptr<eng::Sprite> s);
  void SetBalloonSprite(std::shared_ptr<eng::Sprite> s);
  void SetSpeed(float s) { speed = s; }
  // The parallel arrays match and a letter balloon has something to show.
  bool SetupIsSound() const;
  // One error line naming `where` when b's letter setup would be skipped.
  static void ReportShortArrays(const Lam_Balloon& b, const std::string& where);
  static void reflect(eng::ClassBuilder<Lam_Balloon>& b);
};

class Lam_BalloonSpawner : public eng::Component {
  ENG_COMPONENT(Lam_BalloonSpawner, eng::Component)
 public:
  static inline bool centerBalloon = false;
  static inline float skyMoveTime = 0.0f;

  eng::Handle<eng::Transform> startingBalloon;
  eng::Handle<eng::Object> balloonPrefab;
  eng::Handle<eng::Transform> upComingContainer;
  eng::Handle<eng::Transform> currentContainer;
  eng::Handle<eng::Transform> toBeDeletedContainer;
  std::vector<eng::Vec2> balloonPositions;
  eng::AnimationCurve movementCurve;
  eng::Handle<eng::Transform> moveableSkyReference;
  float containerOutOfScreenPos = 35.0f;
  float startTime = 0.0f;
  eng::Handle<eng::Transform> prevBalloon;
  eng::Vec2 startPos{};
  float nextSpawn = 0.0f;
  eng::Handle<eng::Transform> balloonToCenter;
  bool stopSpawning = false;
  eng::Handle<eng::Transform> currentCorrectBalloon;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;

  void SpawnBalloon();
  int GetRandomAvailableSide() const;
  void ProceedStage(eng::Transform* balloonLandedOn);
  void FocusOnBalloon(eng::Transform* balloon);
  eng::Transform* GetCorrectBalloon() const { return currentCorrectBalloon.get(); }
  static std::vector<eng::Transform*> FindChildren(eng::Transform* parent);

 private:
  bool ColumnsSound();
  bool columnsChecked_ = false;
  bool columnsSound_ = false;
};

class Lam_BirdSpawner : public eng::Component {
  ENG_COMPONENT(Lam_BirdSpawner, eng::Component)
 public:
  eng::Handle<eng::Transform> birdContainer;
  eng::Handle<eng::Object> birdPrefab;
  float nextSpawn = 0.0f;
  bool disable = false;

  void describe(eng::FieldBinder& b) override;
  void update() override;
  void SpawnBatch();
  void Disable() { disable = true; }
  static void reflect(eng::ClassBuilder<Lam_BirdSpawner>& b) { b.method("Disable", &Lam_BirdSpawner::Disable); }
};
