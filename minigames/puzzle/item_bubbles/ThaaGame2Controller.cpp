/*
 * Runs a tapping game in which picture items release letter bubbles and the right bubbles are
 * counted up to the end of the game. A tap on a ThaaAnimatedItem goes to the controller, whose
 * ReleaseBubbles routine builds a pack with MakeBubble; a tap on a ThaaItem comes back through
 * OnItemClicked, which counts it or shows the wrong effect. Items and bubbles find the controller
 * through Instance and read its shared flags: gameStarted opens play, animatedItemInAction admits
 * one pack at a time, and isGameCompleted shuts out further taps. CompleteInstruction must run
 * before hints or item taps do anything.
 */
#include "minigames/puzzle/item_bubbles/ThaaGame2Controller.h"

#include <algorithm>
#include <limits>

#include "engine/anim/vector_player.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "framework/screens/MinigameHost.h"
#include "framework/screens/SpokenInstruction.h"
#include "framework/gaf/GafClip.h"
#include "framework/utils/CameraUtils.h"

// ---- the controller ----

ThaaGame2Controller* ThaaGame2Controller::Instance() {
  // The handle yields null once the controller is gone, and the world is then searched again.
  // Callers must still expect null when there is none.
  if (ThaaGame2Controller* c = instance_.get()) return c;
  instance_ = eng::Handle<ThaaGame2Controller>(eng::world().find_first<ThaaGame2Controller>());
  return instance_.get();
}

void ThaaGame2Controller::describe(eng::FieldBinder& b) {
  b.field("tutorial", tutorial);
  b.field("wrongEffect", wrongEffect);
  b.field("prefabs", prefabs);
  b.field("startTime", startTime);
}

void ThaaGame2Controller::on_create() {
  // FixScreenRatio reads gameCamera and returns without it, so the camera has to be stored first.
  gameCamera = eng::Handle<eng::Camera>(eng::Camera::main());
  FixScreenRatio();
}

void ThaaGame2Controller::FixScreenRatio() {
  eng::Camera* cam = gameCamera.get();
  if (!cam) return;
  using Vennrit::Utils::CameraUtils;
  // The widest case is tested first, so a screen passing both tests gets 4. Other screens keep the
  // size the camera already has.
  if (CameraUtils::IsWidestScreen()) cam->set_orthographic_size(4);
  else if (CameraUtils::IsWideWidthScreen()) cam->set_orthographic_size(4.5f);
}

void ThaaGame2Controller::on_first_frame() {
  animatedItems.clear();
  for (ThaaAnimatedItem* i : eng::world().find_all<ThaaAnimatedItem>()) animatedItems.emplace_back(i);
  waitTime = startTime;
  // One effect object is made here, hidden, and reused: OnItemClicked moves it to the bubble and
  // activates it.
  if (wrongEffect)
    if (eng::Object* fx = eng::world().instantiate(*wrongEffect, eng::InstantiateOptions::at({0, 0, 0}))) {
      fx->set_active(false);
      wrongEffectObj = eng::Handle<eng::Object>(fx);
    }
  IMinigameHost& g = MinigameHost();
  g.EnableChest(eng::Camera::main(), 100, 155);
  // Without a clip or a source to play it on there is nothing to wait for: play starts at once.
  if (g.IsFirstRun(g.GetActiveLetter()) && tutorial && object()->get_component<eng::AudioSource>())
    start_routine(Instruction());
  else
    CompleteInstruction();
  skip_.join(this, [this] { Instance_OnTutorialSkipped(); });
}

void ThaaGame2Controller::on_disable() {
  skip_.leave();
  if (instance_.get() == this) instance_ = {};
}

eng::Routine ThaaGame2Controller::Instruction() {
  MonsterInstruction spoken{.voice = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>()),
                            .clip = tutorial,
                            .voiceDelay = 0.5f,
                            .skip = skip_.signal()};
  co_await SpokenInstruction(*this, std::move(spoken));
  CompleteInstruction();
}

void ThaaGame2Controller::CompleteInstruction() {
  // Repeat visits come through here too, since this is the single place that opens play.
  gameStarted = true;
  MinigameHost().SetScreenSeen(MinigameHost().GetActiveLetter());
}

void ThaaGame2Controller::Instance_OnTutorialSkipped() {
  if (eng::AudioSource* a = object()->get_component<eng::AudioSource>()) a->stop();
  // Raises the signal that Instruction handed to SpokenInstruction. Play is not opened here;
  // Instruction does that once SpokenInstruction returns.
  skip_.raise();
}

void ThaaGame2Controller::PlayHint() {
  const int n = static_cast<int>(animatedItems.size());
  if (n == 0) return;
  int k = 0;
  if (n >= 2) {
    // With a single item this loop could never draw a different index, hence the guard above.
    // mostRecentRandom starts at 0, so with three items the first hint is item 1 or 2.
    do k = eng::random().range_int(0, n);
    while (k == mostRecentRandom);
  }
  mostRecentRandom = k;
  if (ThaaAnimatedItem* i = animatedItems[static_cast<size_t>(k)].get()) i->PlayAnimation();
}

void ThaaGame2Controller::update() {
  if (!gameStarted) return;
  if (waitTime > 0) {
    waitTime -= eng::Time::dt();
    return;
  }
  if (isGameCompleted) return;
  waitTime = startTime;
  PlayHint();
  // The longer pause applies only when startTime is exactly 4; a scene that sets 5 gets a hint
  // about every 5 s throughout.
  if (waitTime == 4) waitTime = 6;
}

void ThaaGame2Controller::OnAnimatedItemClicked(ThaaAnimatedItem* item) {
  if (isGameCompleted || animatedItemInAction || !item) return;
  start_routine(ReleaseBubbles(eng::Handle<ThaaAnimatedItem>(item)));
}

ThaaItem* ThaaGame2Controller::MakeBubble(const std::shared_ptr<eng::Prefab>& p, ThaaAnimatedItem* item, eng::Vec2 impulse) {
  if (!p || !item) return nullptr;
  // The bubble becomes a child of the item, so local position zero places it on the item.
  eng::Object* o = eng::world().instantiate(*p, eng::InstantiateOptions::under(&item->transform()));
  if (!o) return nullptr;
  const float s = item->GetTargetScale();
  o->transform().set_local_position({0, 0, 0});
  o->transform().set_local_scale({s, s, s});
  // The bubble's pictures keep their order among themselves, the topmost just under the item's clip.
  const auto pictures = o->get_components_in_children<eng::SpriteRenderer>(true);
  // The highest order must be known before any order is rewritten, hence two passes. With pictures
  // at 3 and 5 and the item at 10, top is 5 and they become 7 and 9.
  int top = std::numeric_limits<int>::min();
  for (eng::SpriteRenderer* r : pictures) top = std::max(top, r->sorting_order());
  for (eng::SpriteRenderer* r : pictures) r->set_sorting_order(item->GetSortingLayerOrder() - 1 - (top - r->sorting_order()));
  o->set_active(true);
  if (eng::RigidBody* rb = o->get_component<eng::RigidBody>()) {
    // A negative gravity scale makes the bubble rise, and the random amount keeps a pack from
    // moving as one.
    rb->set_gravity_scale(eng::random().range_float(-0.04f, -0.02f));
    rb->add_force(impulse, eng::ForceMode::Impulse);
  }
  return o->get_component<ThaaItem>();
}

eng::Routine ThaaGame2Controller::ReleaseBubbles(eng::Handle<ThaaAnimatedItem> item) {
  animatedItemInAction = true;
  // The count of extra bubbles follows the right answers so far: 1 for 0 or 1, 2 for 2 to 4, and 3
  // from 5 on.
  const int n = correctCounter < 2 ? 1 : correctCounter <= 4 ? 2 : 3;
  ThaaAnimatedItem* it = item.get();
  const bool left = it && it->isLeftSide;
  if (!prefabs.empty()) MakeBubble(prefabs[0], it, {left ? 3.0f : -3.0f, 1});
  // prefabs[0] is released once per pack and is left out of these draws. The size test keeps the
  // random range from being empty when it is the only prefab.
  for (int k = 1; k <= n && prefabs.size() > 1; ++k) {
    const size_t j = static_cast<size_t>(eng::random().range_int(1, static_cast<int>(prefabs.size())));
    const float x = left ? eng::random().range_float(1, 4) : eng::random().range_float(-4, -1);
    MakeBubble(prefabs[j], item.get(), {x, 1});
    // The gaps grow, so three extra bubbles wait 0.1, 0.2 and 0.3 s; with the 0.6 s below, the
    // pack blocks others for about 1.2 s.
    co_await eng::Seconds{0.1 * k};
  }
  co_await eng::Seconds{0.6};
  animatedItemInAction = false;
}

void ThaaGame2Controller::OnItemClicked(ThaaItem* bubble) {
  if (!bubble) return;
  // A kinematic body no longer answers to gravity or forces, so the tapped bubble stops being
  // pushed about.
  if (eng::RigidBody* rb = bubble->rigidbody2DRef.get()) rb->set_body_type(eng::BodyType::Kinematic);
  if (!bubble->correct) {
    if (eng::Object* fx = wrongEffectObj.get()) {
      fx->transform().set_position(bubble->transform().position());
      fx->set_active(true);
    }
    return;
  }
  correctCounter += 1;
  IMinigameHost& g = MinigameHost();
  g.CollectToChest(bubble->transform().position().xy(), 1.5f);
  // The count has just been raised, so the step from 7 to 8 ends the game. Setting the flag here
  // keeps EndRoutine from being started twice.
  if (correctCounter > 7 && !isGameCompleted) {
    isGameCompleted = true;
    eng::Camera* cam = gameCamera.get();
    eng::AudioSource* music = cam ? cam->object()->get_component<eng::AudioSource>() : nullptr;
    if (music) g.FadeOutReferenceAudioSource(music, 0.5f, nullptr);
    start_routine(EndRoutine());
  }
}

eng::Routine ThaaGame2Controller::EndRoutine() {
  co_await eng::Seconds{1.5};
  // The music fade was started in OnItemClicked and takes 0.5 s, so it is over about a second
  // before this request.
  end_.End({.playEndingSfx = true, .showMonster = true, .music = kits::EndOnce::Music::Keep});
}

// ---- an animated item ----

void ThaaAnimatedItem::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("targetScale", targetScale);
  b.field("clickable", clickable);
  b.field("isLeftSide", isLeftSide);
}

void ThaaAnimatedItem::on_create() {
  gafClip = eng::Handle<GafClip>(object()->get_component_in_children<GafClip>());
}

void ThaaAnimatedItem::PlayAnimation() {
  if (GafClip* g = gafClip.get()) g->OnGafClipClicked();
}

int ThaaAnimatedItem::GetSortingLayerOrder() const {
  GafClip* g = gafClip.get();
  eng::VectorAnimationPlayer* p = g ? g->object()->get_component<eng::VectorAnimationPlayer>() : nullptr;
  // Without a clip or player the order is -1, which puts a bubble's topmost picture at -2.
  return p ? p->sorting_order() : -1;
}

void ThaaAnimatedItem::OnClicked() {
  ThaaGame2Controller* c = ThaaGame2Controller::Instance();
  // All conditions are checked before the animation plays, so a tap refused during another pack
  // neither animates the item nor starts its 2 s pause.
  if (!c || !c->gameStarted || c->isGameCompleted || c->animatedItemInAction || !clickable) return;
  if (clickIEnumerator) stop_routine(clickIEnumerator);
  clickIEnumerator = start_routine(ReEnable());
  clickable = false;
  PlayAnimation();
  c->OnAnimatedItemClicked(this);
}

eng::Routine ThaaAnimatedItem::ReEnable() {
  co_await eng::Seconds{2};
  clickable = true;
}

// ---- a bubble ----

void ThaaItem::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("correct", correct);
  b.field("letterAudio", letterAudio);
}

void ThaaItem::on_create() {
  rigidbody2DRef = eng::Handle<eng::RigidBody>(object()->get_component<eng::RigidBody>());
  audioSource = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
}

void ThaaItem::on_enable() { eng::tweens().scale(transform(), {1, 1, 1}, 1.0f); }

void ThaaItem::EnableItem() {
  Super::EnableItem();
  if (eng::RigidBody* rb = rigidbody2DRef.get())
    rb->add_force({eng::random().range_float(-1.5f, 1.5f), eng::random().range_float(1, 2)});
}

void ThaaItem::DisableItem() { Super::DisableItem(); }

void ThaaItem::OnClicked() {
  ThaaGame2Controller* c = ThaaGame2Controller::Instance();
  if (!c || c->isGameCompleted) return;
  if (eng::AudioSource* a = audioSource.get(); a && letterAudio) a->play_one_shot(letterAudio);
  // The collider goes off before the bubble is counted, so it no longer takes part in collider
  // hits.
  if (eng::Collider* col = object()->get_component<eng::Collider>()) col->set_enabled(false);
  c->OnItemClicked(this);
  // Only the pictures are switched off. The object stays active, so its audio source can finish
  // letterAudio.
  for (eng::SpriteRenderer* r : object()->get_components_in_children<eng::SpriteRenderer>(true)) r->set_enabled(false);
}
