/*
 * Advances a three-runner race whose state lives in the owning manager and is reached through the
 * pointers in Lanes. Begin opens the race, Step moves the runners and tests the line each frame,
 * and the burst routines change only the boost values and animation speeds that go with that
 * movement. stopGame closes Step and makes RandomBursts finish. The free functions at the end
 * serve the letter places and the UI copy of the board.
 */
#include "minigames/kits/race_track/RaceTrack.h"

#include <string>

#include "engine/anim/vector_player.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/audio/MusicLoopManager.h"

namespace race_track {

// Any index other than 0 or 1, such as -1, means the child's runner in slot 2.
Shared_AnimationPlayer* Race::Player(int index) const {
  eng::VectorAnimationPlayer* g = l_.gaf[static_cast<size_t>(index < 0 || index > 1 ? 2 : index)]->get();
  return g ? g->object()->get_component<Shared_AnimationPlayer>() : nullptr;
}

void Race::StandAll() {
  for (int i = 0; i < 3; ++i)
    if (Shared_AnimationPlayer* p = Player(i)) p->PlayClip(*l_.idle[static_cast<size_t>(i)]);
}

void Race::Begin() {
  *l_.initiated = true;
  for (int i = 0; i < 3; ++i)
    if (Shared_AnimationPlayer* p = Player(i)) p->PlayClip(*l_.run[static_cast<size_t>(i)]);
}

void Race::Step() {
  if (!*l_.initiated || *l_.stopGame) return;
  const float dt = eng::Time::dt();
  for (size_t i = 0; i < 3; ++i) {
    eng::Transform* t = l_.runner[i]->get();
    // Only the two rivals have a stopped flag, so the index is tested before that array is read.
    if (!t || (i < 2 && *l_.stopped[i])) continue;
    const eng::Vec3 p = t->local_position();
    t->set_local_position({p.x + (*l_.runningSpeed + l_.boost[i]) * dt, p.y, 0});
  }
  // Checked after all runners have moved, so this frame's positions count. With the line at 10 and
  // a margin of 0.5, a rival stands once its x exceeds 10.5. This does not end the race; only the
  // child's runner does.
  for (size_t i = 0; i < 2; ++i) {
    eng::Transform* t = l_.runner[i]->get();
    if (!t || *l_.stopped[i] || t->local_position().x <= *l_.winPositionX + l_.pastLine[i]) continue;
    *l_.stopped[i] = true;
    if (Shared_AnimationPlayer* p = Player(static_cast<int>(i))) p->PlayClip(*l_.idle[i]);
    l_.owner->stop_routine(*l_.events[i]);
  }
  eng::Transform* mine = l_.runner[2]->get();
  if (mine && mine->local_position().x > *l_.winPositionX && !*l_.stopGame) {
    *l_.stopGame = true;
    if (MusicLoopManager* music = eng::world().find_first<MusicLoopManager>()) music->StopMusic();
    if (Shared_AnimationPlayer* p = Player(2)) p->PlayClip(*l_.idle[2]);
    end_.End({.playEndingSfx = true, .playSpeedEnding = true, .music = kits::EndOnce::Music::Keep});
    eng::log_info("Game Won", l_.owner->path());
  }
}

// Starts from the current boost, not from zero, so whatever an earlier burst left behind is the
// base that this one rises from and returns to.
eng::Routine Race::Burst(int index, bool spawnNewLetter) {
  const float start = l_.boost[index];
  if (!l_.footSteps || l_.footSteps->empty())
    eng::log_warning_once("race_track:footsteps", "Race: no footstep clip", l_.owner->path());
  else {
    const auto& clip = (*l_.footSteps)[static_cast<size_t>(eng::random().range_int(0, static_cast<int>(l_.footSteps->size())))];
    eng::AudioSource* a = l_.owner->object()->get_component<eng::AudioSource>();
    if (a && clip) a->play_one_shot(clip);
  }
  // At 0.25 s p is 0.25 and the boost is halfway to the peak, at 0.5 s it is at the peak, and at
  // 0.75 s halfway again. The last pass seldom falls exactly on 1: ending at 0.98 leaves 4% of the
  // rise and an animation speed of 1.34.
  for (float elapsed = 0; elapsed <= 1; elapsed += eng::Time::dt()) {
    const float p = eng::ping_pong(elapsed, 0.5f);
    l_.boost[index] = eng::lerp(start, *l_.boostSpeed, 2 * p);
    if (Shared_AnimationPlayer* a = Player(index)) a->speed = 2 * p + 1.3f;
    co_await eng::NextFrame{};
  }
  if (spawnNewLetter && l_.dealLetters) l_.dealLetters();
}

eng::Routine Race::RandomBursts(int index, float startDelay) {
  co_await eng::Seconds{startDelay};
  for (;;) {
    if (*l_.stopGame) co_return;
    // Started as its own routine rather than awaited, so the 1.5 s wait runs from the burst's
    // start and normally outlasts the 1 s burst.
    if (eng::random().value() > 0.7f) l_.owner->start_routine(Burst(index, false));
    co_await eng::Seconds{1.5};
    co_await eng::NextFrame{};
  }
}

eng::Transform* Place(const std::vector<eng::Handle<eng::Transform>>& list, int index, const eng::Component& owner,
                      const char* listName) {
  eng::Transform* t = index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get() : nullptr;
  // The warning key holds the list and the owner but not the index, so several missing places in
  // one list give a single warning.
  if (!t)
    eng::log_warning_once(std::string("race_track:") + listName + owner.path(),
                          std::string(listName) + ": no place " + std::to_string(index), owner.path());
  return t;
}

// OtherPlaces(1) gives 0 and 2; a value outside 0..2 removes nothing and gives all three.
std::vector<int> OtherPlaces(int correct) {
  std::vector<int> out;
  for (int i = 0; i < 3; ++i)
    if (i != correct) out.push_back(i);
  return out;
}

void Mirror(eng::Transform* world, eng::Object* canvas, const CanvasSpace& space, bool scale, bool active) {
  if (!world || !canvas) return;
  eng::RectTransform rt(*canvas);
  // For a board of 10 by 5 and a canvas of 1000 by 500, a local position of (2, -1) becomes (200,
  // -100).
  rt.set_anchored_position(space(world->local_position().xy()));
  if (scale) {
    const eng::Vec3 s = world->local_scale();
    canvas->transform().set_local_scale({s.x, s.y, 1});
  }
  // The active state is written only when it differs, so a call per frame does not switch the
  // element again.
  if (active && canvas->active_self() != world->object()->active_self())
    canvas->set_active(world->object()->active_self());
}

}  // namespace race_track
