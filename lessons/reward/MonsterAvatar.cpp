/*
 * Dresses the monster in one costume per slot and keeps the picture, the worn field and the saved
 * record of each slot in step. LoadSavedProgress rebuilds the outfit from the store,
 * ActiveItemById puts on a new costume, and both go through Check, which hides the slot's pieces
 * before it shows one. Costumes taken off go back to the shelf through RewardController, either
 * from Check on a swap or from OnResetElementClicked. A worn value of -1 means the slot is bare.
 * Reactions run on timers and end in the idle animation.
 */
#include "lessons/reward/MonsterAvatar.h"

#include "engine/anim/skeleton.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/PermanentPrefsController.h"
#include "lessons/reward/RewardController.h"

namespace {

using RT = PermanentPrefsController::RewardTracker;
using Slot = MonsterAvatar::CostumeType;

// The store operations of each slot, in slot order.
struct SlotStore {
  const char* name;
  void (*unlock)(int);
  void (*lock)(int);
  int (*stored)(int);
};
// StoreOf indexes this table with the enum value, so the rows must keep the order of CostumeType.
// A swapped row would save one slot's costume under another.
const SlotStore kStore[] = {
    {"Hat", RT::UnlockHat, RT::LockHat, RT::IsHatUnlocked},
    {"Eye", RT::UnlockEyes, RT::LockEyes, RT::IsEyeUnlocked},
    {"Mouth", RT::UnlockMouth, RT::LockMouth, RT::IsMouthUnlocked},
    {"Chest", RT::UnlockChest, RT::LockChest, RT::IsChestUnlocked},
};
const SlotStore& StoreOf(Slot s) { return kStore[static_cast<int>(s)]; }
constexpr Slot kSlots[] = {Slot::Hat, Slot::Eye, Slot::Mouth, Slot::Chest};

}  // namespace

// monsterSkeleton is left out because on_create finds it among the children.
void MonsterAvatar::describe(eng::FieldBinder& b) {
  b.field("removeItemSfx", removeItemSfx);
  b.field("Hat", Hat);
  b.field("Eye", Eye);
  b.field("Mouth", Mouth);
  b.field("Chest", Chest);
  b.field("activeHat", activeHat);
  b.field("activeEye", activeEye);
  b.field("activeMouth", activeMouth);
  b.field("activeChest", activeChest);
  b.field("isRewardScreenMonster", isRewardScreenMonster);
  b.field("rewardController", rewardController);
  b.field("happyReactions", happyReactions);
}

// PlayReaction and PlayIdleAnimation are also passed to invoke as strings in this class, so a
// rename has to cover both places.
void MonsterAvatar::reflect(eng::ClassBuilder<MonsterAvatar>& b) {
  b.method("LoadSavedProgress", &MonsterAvatar::LoadSavedProgress)
      .method("OnResetElementClicked", &MonsterAvatar::OnResetElementClicked)
      .method("PlayReaction", &MonsterAvatar::PlayReaction)
      .method("PlayInstructionAnimation", &MonsterAvatar::PlayInstructionAnimation)
      .method("PlayIdleAnimation", &MonsterAvatar::PlayIdleAnimation)
      .method("EnableGlasses", &MonsterAvatar::EnableGlasses)
      .method("EnableHat", &MonsterAvatar::EnableHat);
}

// A world skeleton wins over a UI one when both are present. With neither, the handle stays empty
// and Play does nothing.
void MonsterAvatar::on_create() {
  if (auto* s = object()->get_component_in_children<eng::SkeletonAnimation>(true)) monsterSkeleton = eng::Handle<eng::Component>(s);
  else if (auto* g = object()->get_component_in_children<eng::SkeletonGraphic>(true)) monsterSkeleton = eng::Handle<eng::Component>(g);
  Controller();
}

RewardController* MonsterAvatar::Controller() {
  return RewardController::Find(rewardController);
}

std::vector<eng::Handle<eng::Object>>& MonsterAvatar::Pieces(CostumeType slot) {
  switch (slot) {
    case Slot::Hat: return Hat;
    case Slot::Eye: return Eye;
    case Slot::Mouth: return Mouth;
    default: return Chest;
  }
}

int& MonsterAvatar::Worn(CostumeType slot) {
  switch (slot) {
    case Slot::Hat: return activeHat;
    case Slot::Eye: return activeEye;
    case Slot::Mouth: return activeMouth;
    default: return activeChest;
  }
}

// The log key holds the object's path, the slot and the id, so each bad id is reported once per
// avatar and not on each call.
bool MonsterAvatar::InRange(CostumeType slot, int id) {
  if (id >= 0 && id < static_cast<int>(Pieces(slot).size())) return true;
  const std::string what = std::string(StoreOf(slot).name) + " " + std::to_string(id);
  eng::log_warning_once("costume-range:" + path() + ":" + what, "Costume id out of range: " + what, path());
  return false;
}

void MonsterAvatar::HideAll(CostumeType slot) {
  for (auto& h : Pieces(slot))
    if (eng::Object* o = h.get()) o->set_active(false);
}

// Searching from the top means the highest stored id wins: with four pieces and ids 1 and 3
// stored, costume 3 is worn. Check gets false here, so loading plays no reaction and sends nothing
// back to the shelf.
void MonsterAvatar::LoadSavedProgress() {
  for (Slot slot : kSlots) {
    const auto& pieces = Pieces(slot);
    int worn = -1;
    for (int id = static_cast<int>(pieces.size()) - 1; id >= 0; --id)
      if (StoreOf(slot).stored(id) == id) {
        worn = id;
        break;
      }
    if (worn < 0) {
      HideAll(slot);
      Worn(slot) = -1;
      continue;
    }
    Check(slot, worn, false);
    Worn(slot) = worn;
    if (isRewardScreenMonster)
      if (RewardController* c = Controller()) c->DeactivateEgg(slot, worn);
  }
}

// The unlock has to come before Check, because Check shows a piece only when its stored value is 0
// or more.
void MonsterAvatar::ActiveItemById(int id, CostumeType groupId) {
  if (!InRange(groupId, id)) return;
  StoreOf(groupId).unlock(id);
  Check(groupId, id, true);
}

void MonsterAvatar::Check(CostumeType slot, int id, bool playReaction) {
  if (!InRange(slot, id)) return;
  const SlotStore& st = StoreOf(slot);
  HideAll(slot);
  if (st.stored(id) >= 0) {
    if (eng::Object* o = Pieces(slot)[id].get()) o->set_active(true);
    if (playReaction) invoke("PlayReaction", 0.2f);
  }
  // This is a reference to the slot's own field, so the assignments below change activeHat,
  // activeEye and so on directly.
  int& worn = Worn(slot);
  if (playReaction) {
    Controller();
    // Swapping hat 2 for hat 4 returns 2 to the shelf, locks 2, then records 4. The test against
    // id keeps a costume that is put on twice from going back to the shelf while it is still
    // shown.
    if (isRewardScreenMonster && worn != id && worn != -1) {
      ReturnUsedItem(slot, worn, {});
      st.lock(worn);
      worn = -1;
    }
  }
  worn = id;
  st.unlock(id);
}

// The shelf item starts from the position of the slot's first piece, whichever costume was worn,
// and ActivateEgg then moves it home. Without a controller or a first piece nothing moves, and the
// result is -1 in either case.
int MonsterAvatar::ReturnUsedItem(CostumeType costumeType, int activeItemId, eng::Vec2) {
  RewardController* c = Controller();
  const auto& pieces = Pieces(costumeType);
  if (c && !pieces.empty() && pieces[0].get()) {
    const eng::Vec3 p = pieces[0].get()->transform().position();
    c->ActivateEgg(costumeType, activeItemId, {p.x, p.y});
  }
  return -1;
}

void MonsterAvatar::OnResetElementClicked(int costumeId) {
  RewardController* c = Controller();
  if (c && c->unlockInProgress) return;
  // Ids 0 to 3 stand for Hat, Eye, Mouth and Chest, so the cast below is valid only inside this
  // range.
  if (costumeId < 0 || costumeId > 3) return;
  const Slot slot = static_cast<Slot>(costumeId);
  int& worn = Worn(slot);
  // The worn id has to be handed over before it is set to -1, or the shelf would be asked for the
  // wrong item.
  ReturnUsedItem(slot, worn, {});
  worn = -1;
  HideAll(slot);
  // The whole slot is locked, not just the worn id, since LoadSavedProgress would put on any other
  // id still stored.
  for (int id = 0; id < static_cast<int>(Pieces(slot).size()); ++id) StoreOf(slot).lock(id);
  if (auto* s = object()->get_component<eng::AudioSource>()) {
    s->set_clip(removeItemSfx);
    if (!s->is_playing()) s->play();
  }
  if (c) c->OnScreenAction();
}

// Both casts give null for an empty handle, so an avatar without a skeleton skips the call.
void MonsterAvatar::Play(const std::string& animation, bool loop) {
  eng::Component* s = monsterSkeleton.get();
  if (auto* w = dynamic_cast<eng::SkeletonAnimation*>(s)) w->set_animation(0, animation, loop);
  else if (auto* u = dynamic_cast<eng::SkeletonGraphic*>(s)) u->set_animation(0, animation, loop);
}

// The index must stay below the list size, so range_int has to leave out its upper bound. The
// return to idle is queued even when the list is empty.
void MonsterAvatar::PlayReaction() {
  if (!happyReactions.empty()) {
    const int k = eng::random().range_int(0, static_cast<int>(happyReactions.size()));
    Play(happyReactions[k], false);
  }
  invoke("PlayIdleAnimation", 1.5f);
}

// No piece changes here or in EnableHat; they only queue the reaction, with the same 0.2 s delay
// as Check.
void MonsterAvatar::EnableGlasses(bool playReaction) {
  if (playReaction) invoke("PlayReaction", 0.2f);
}

void MonsterAvatar::EnableHat(bool playReaction) {
  if (playReaction) invoke("PlayReaction", 0.2f);
}
