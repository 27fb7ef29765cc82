// The dressable monster avatar: one costume per slot (hat, eyes, mouth, chest), stored as worn or
// not per slot and id, shown on the reward screen (isRewardScreenMonster) and under the HUD monster.
// - LoadSavedProgress: per slot, ids from the last piece down to 0; the first whose stored value is
//   its own id is worn. The reward-screen avatar takes that costume off the shelf; the HUD avatar
//   never touches a shelf.
// - Check<Slot>(id, reaction): every piece hidden, the stored one shown; with a reaction the worn
//   costume (another id) flies back to the shelf and is stored as not worn.
// - Our choice (a fault mended): an id outside the slot's pieces changes nothing and is logged once
//   ("Costume id out of range: <slot> <id>").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/enum.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "framework/screens/ScreenInterfaces.h"

namespace eng {
class AudioClip;
class AudioSource;
class Object;
}  // namespace eng
class RewardController;

class MonsterAvatar : public eng::Component, public IAvatarDressing {
  ENG_COMPONENT(MonsterAvatar, eng::Component)
 public:
  ENG_NESTED_ENUM(CostumeType, Hat, Eye, Mouth, Chest)

  std::shared_ptr<eng::AudioClip> removeItemSfx;
  std::vector<eng::Handle<eng::Object>> Hat, Eye, Mouth, Chest;
  int activeHat = -1, activeEye = -1, activeMouth = -1, activeChest = -1;
  bool isRewardScreenMonster = false;
  eng::Handle<eng::Component> monsterSkeleton;  // the world or UI skeletal player below
  eng::Handle<RewardController> rewardController;
  std::vector<std::string> happyReactions{"ThumbsUp", "Clap", "Excited", "Happy"};

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override { LoadSavedProgress(); }

  void LoadSavedProgress() override;
  void ActiveItemById(int id, CostumeType groupId);
  void CheckHat(int id, bool playReaction) { Check(CostumeType::Hat, id, playReaction); }
  void CheckEye(int id, bool playReaction) { Check(CostumeType::Eye, id, playReaction); }
  void CheckMouth(int id, bool playReaction) { Check(CostumeType::Mouth, id, playReaction); }
  void CheckChest(int id, bool playReaction) { Check(CostumeType::Chest, id, playReaction); }
  int ReturnUsedItem(CostumeType costumeType, int activeItemId, eng::Vec2 startPoint);
  void OnResetElementClicked(int costumeId);
  void PlayReaction();
  void PlayInstructionAnimation() { Play("Talk", true); }
  void PlayIdleAnimation() { Play("Idle", true); }
  void EnableGlasses(bool playReaction);
  void EnableHat(bool playReaction);

  // The pieces and the worn field of a slot.
  std::vector<eng::Handle<eng::Object>>& Pieces(CostumeType slot);
  int& Worn(CostumeType slot);

  static void reflect(eng::ClassBuilder<MonsterAvatar>& b);

 private:
  void Check(CostumeType slot, int id, bool playReaction);
  bool InRange(CostumeType slot, int id);
  void HideAll(CostumeType slot);
  void Play(const std::string& animation, bool loop);
  RewardController* Controller();
};
