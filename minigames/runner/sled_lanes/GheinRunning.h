// The sled lanes game of gheen: a deer pulls a sled on three lanes (-1, 0, 1); letters come down a
// lane other than the sled's, an obstacle may follow in the sled's own; the child swipes to change
// lanes. An object is judged when its clip reaches its hit time (letters 3.1, obstacles 3.4 clip
// seconds): in the sled's lane a letter is caught, an obstacle hits.
// - GheinRunning_Manager, first frame: the lane is 0; EnableChest(main, 100, 10); the skip
//   handler joins the hub's OnTutorialSkipped (left when disabled); a first visit of
//   correspondingLetter runs ShowInstructions, a repeat visit opens spawning at once.
//   ShowInstructions (L the instruction clip's length): 0.5 s, PlayMonsterInstruction(0.65, L or
//   0.5 without a clip, 0.65, none), 0.65 s, the clip on the manager's source and SetScreenSeen,
//   then the demonstration Right, Left, Left, Right each L/8 apart (after a first L/8), and L/2
//   later spawning opens, or at once at a skip. The skip stops the source and marks `skipped`;
//   the demonstration runs on (its lane changes still happen).
// - Catch: the pop sound, then the letter's own sound, CollectToChest((x, y), 1.5), the letter
//   goes at once, one more collected; the lettersToCollect-th ends the game. A letter in another
//   lane goes 1 s later, with no hub call.
// - Hit (while spawning runs): the sledShakeParent shakes (1 s, 0.25, vibrato 20, randomness 90,
//   fading), OnHitObstacle(1), the collision sound; the obstacle goes 2 s later (also when it
//   passed in another lane). Once spawning is held an obstacle in the sled's lane does nothing.
// - EndGame: spawning held for good, the music stops, ShowEndScreen(true, false, false, true),
//   every letter and obstacle still out stops being judged and vanishes (gone 3 s later).
// - GheinRunning_LetterSpawner: holds spawning when created (stopSpawning); while it is open, a
//   letter when the game clock passes nextSpawn (then nextSpawn = now + [3, 5] s), in a lane drawn
//   from the two the sled is not in, made under the spawner at its clip's first position with a
//   random sprite of its table, and played; with a draw above 0.5 "SpawnObstacle" 1 s later, in
//   the sled's lane at that moment (a pending one still comes after the end).
// Our choice: the end runs once (ShowEndScreen is asked for once whatever comes later).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/sprite.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "framework/Enums.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/hooks/EndOnce.h"

class ForwardMotion_EnvironmentObject;
class GheinRunning_Letter;
class GheinRunning_Obstacle;

class GheinRunning_Manager : public eng::Component {
  ENG_COMPONENT(GheinRunning_Manager, eng::Component)
 public:
  static inline int currentSide = 0;
  int lettersToCollect = 15;
  ActiveLetter correspondingLetter = ActiveLetter::gheen;
  std::shared_ptr<eng::AudioClip> tutorialAudio;
  eng::Handle<eng::Transform> sledShakeParent;
  std::shared_ptr<eng::AudioClip> collisionSFX, popSound;
  int lettersCollected = 0;
  bool skipped = false;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void on_disable() override;
  void CheckCollisionOfLetter(GheinRunning_Letter* letter);
  void CheckCollisionOfObstacle(GheinRunning_Obstacle* obstacle);
  void EndGame();
  void Instance_OnTutorialSkipped();
  eng::Routine ShowInstructions();
  static void reflect(eng::ClassBuilder<GheinRunning_Manager>& b);

 private:
  void OneShot(const std::shared_ptr<eng::AudioClip>& clip);
  eng::Routine SwipeDemonstration();
  SkipSubscription skip_;
  kits::EndOnce end_;
};

class GheinRunning_LetterSpawner : public eng::Component {
  ENG_COMPONENT(GheinRunning_LetterSpawner, eng::Component)
 public:
  static inline bool stopSpawning = true;
  eng::Handle<eng::Object> LetterLeft, LetterMiddle, LetterRight;
  eng::Handle<eng::Object> obstaclePrefabLeft, obstaclePrefabMiddle, obstaclePrefabRight;
  float nextSpawn = 0.0f;

  void describe(eng::FieldBinder& b) override;
  void on_create() override { stopSpawning = true; }
  void update() override;
  void SpawnLetter();
  void SpawnObstacle();
  int GetRandomAvailableSide() const;
  static void reflect(eng::ClassBuilder<GheinRunning_LetterSpawner>& b);

 private:
  // A copy of the template under the spawner at its clip's first position, played; null without one.
  eng::Object* Launch(eng::Object* tmpl);
};

// What a letter and an obstacle share: the clock test against their clip.
class GheinRunning_Approaching : public eng::Component {
  ENG_COMPONENT(GheinRunning_Approaching, eng::Component)
 public:
  float collisionTime = 0.0f;
  int sortingOrderAfterCollisionCheck = 0;
  eng::Handle<ForwardMotion_EnvironmentObject> motionController;
  bool checkedForCollision = false;
  bool disableChecks = false;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void update() override;
  virtual void TriggerCollisionCheck() = 0;
  void Vanish();

 protected:
  void AfterCheck();
};

class GheinRunning_Letter : public GheinRunning_Approaching {
  ENG_COMPONENT(GheinRunning_Letter, GheinRunning_Approaching)
 public:
  GheinRunning_Letter() { collisionTime = 3.1f; }
  std::vector<std::shared_ptr<eng::Sprite>> letterSprites;
  std::vector<std::shared_ptr<eng::AudioClip>> letterCorrespondingSFX;
  std::shared_ptr<eng::AudioClip> correspondingSFX;
  int letterSide = 0;

  void describe(eng::FieldBinder& b) override;
  void RandomSetup(int side);
  void SetLetterSprite(std::shared_ptr<eng::Sprite> sp);
  void TriggerCollisionCheck() override;
  static void reflect(eng::ClassBuilder<GheinRunning_Letter>& b) {
    b.method("TriggerCollisionCheck", &GheinRunning_Letter::TriggerCollisionCheck)
        .method("Vanish", &GheinRunning_Letter::Vanish);
  }
};

class GheinRunning_Obstacle : public GheinRunning_Approaching {
  ENG_COMPONENT(GheinRunning_Obstacle, GheinRunning_Approaching)
 public:
  GheinRunning_Obstacle() { collisionTime = 3.4f; }
  int obstacleSide = 0;

  void describe(eng::FieldBinder& b) override;
  void Setup(int side) { obstacleSide = side; }
  void TriggerCollisionCheck() override;
  static void reflect(eng::ClassBuilder<GheinRunning_Obstacle>& b) {
    b.method("TriggerCollisionCheck", &GheinRunning_Obstacle::TriggerCollisionCheck)
        .method("Vanish", &GheinRunning_Obstacle::Vanish);
  }
};
