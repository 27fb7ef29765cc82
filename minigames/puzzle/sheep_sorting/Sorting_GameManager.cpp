/*
 * Keeps the rules of the game: which barn is right, which sheep is held, how many are sorted and
 * when play is open. Sheep call PickItem and ReleaseItem, the regions set barnInRange in between,
 * and update() moves the held sheep to the pointer. A right drop starts ChangeLetterPositions,
 * which draws the next barn. Two flags gate picking: StopGame during the instruction and after the
 * last drop, ready while the letters change. On a first run ShowInstructions leads through
 * Demonstration to ShowDemo, which uses the same pick and release path with demoPlaying set.
 */
#include "minigames/puzzle/sheep_sorting/Sorting_GameManager.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/hooks/FirstVisitOpening.h"
#include "minigames/puzzle/sheep_sorting/SortingItem_Sheep.h"

void Sorting_GameManager::describe(eng::FieldBinder& b) {
  b.field("correspondingLetter", correspondingLetter);
  b.field("sheepToSort", sheepToSort);
  b.field("correctLetter", correctLetter);
  b.field("otherLetters", otherLetters);
  b.field("barnLocationReferences", barnLocationReferences);
  b.field("letterOffset", letterOffset);
  b.field("barnGaf", barnGaf);
  b.field("barnOpen", barnOpen);
  b.field("barnOpenIdle", barnOpenIdle);
  b.field("barnClose", barnClose);
  b.field("barnCloseIdle", barnCloseIdle);
  b.field("maxDragY", maxDragY);
  b.field("demoDrag", demoDrag);
  b.field("cloudParticleEffect", cloudParticleEffect);
  b.field("wrongParticleEffect", wrongParticleEffect);
  b.field("wrongSoundEffect", wrongSoundEffect);
  b.field("letterSoundEffect", letterSoundEffect);
  b.field("tutorialAudio", tutorialAudio);
}

void Sorting_GameManager::reflect(eng::ClassBuilder<Sorting_GameManager>& b) {
  // ReleaseItem invokes ShowEndScreen by this name, so the two strings must stay the same.
  b.method("ShowEndScreen", &Sorting_GameManager::ShowEndScreen)
      .method("StopDemo", &Sorting_GameManager::StopDemo)
      .method("BarnLeft", &Sorting_GameManager::BarnLeft)
      .method("EnteredBarnsRange", &Sorting_GameManager::EnteredBarnsRange)
      .method("ShakeBarn", &Sorting_GameManager::ShakeBarn)
      .method("PlayCorrectLetterSoundEffect", &Sorting_GameManager::PlayCorrectLetterSoundEffect)
      .method("PlayWrongSoundEffect", &Sorting_GameManager::PlayWrongSoundEffect)
      .method("Instance_OnTutorialSkipped", &Sorting_GameManager::Instance_OnTutorialSkipped);
}

eng::AudioSource* Sorting_GameManager::Audio() const { return object()->get_component<eng::AudioSource>(); }

// StopGame and ready are static and outlive the component, so they are set afresh here. The
// letters are placed before the instruction starts, because ShowDemo needs to know the drawn barn.
void Sorting_GameManager::on_first_frame() {
  ready = false;
  StopGame = true;
  barnInRange = -1;
  IMinigameHost& g = MinigameHost();
  g.EnableChest(eng::Camera::main(), 150, 10);
  skip_.join(this, [this] { Instance_OnTutorialSkipped(); });
  start_routine(ChangeLetterPositions(true));
  if (g.IsFirstRun(correspondingLetter)) start_routine(ShowInstructions());
  else StopGame = false;
}

// Ends the subscription made in on_first_frame, whose callback holds this component's pointer.
void Sorting_GameManager::on_disable() { skip_.leave(); }

// A barn outside the list or without an anchor gives the bare offset, so the caller still gets a
// point.
eng::Vec2 Sorting_GameManager::AnchorPoint(int barn) const {
  if (barn < 0 || barn >= static_cast<int>(barnLocationReferences.size())) return letterOffset;
  eng::Transform* a = barnLocationReferences[static_cast<size_t>(barn)].get();
  return a ? a->position().xy() + letterOffset : letterOffset;
}

void Sorting_GameManager::PlaceLetter(eng::Object* letter, int barn) {
  if (!letter) return;
  eng::Transform* a = barn >= 0 && barn < static_cast<int>(barnLocationReferences.size())
                          ? barnLocationReferences[static_cast<size_t>(barn)].get()
                          : nullptr;
  if (!a) {
    eng::log_warning_once("Sorting_GameManager:barn", "Sorting_GameManager: no barn anchor " + std::to_string(barn), path());
    return;
  }
  const eng::Vec2 p = a->position().xy() + letterOffset;
  letter->transform().set_position({p.x, p.y, 0});
  letter->transform().set_rotation(a->rotation());
  // Nothing in this method undoes the zero scale set by ChangeLetterPositions; the letter's return
  // to view is left to this clip.
  if (eng::ClipAnimation* clip = letter->get_component<eng::ClipAnimation>()) clip->play();
}

// With instant set it runs through without waiting. Otherwise ready stays false for the 1 s that
// the letters are away, which blocks new picks.
eng::Routine Sorting_GameManager::ChangeLetterPositions(bool instant) {
  ready = false;
  if (eng::Object* c = correctLetter.get()) c->transform().set_local_scale({0, 0, 0});
  for (const auto& h : otherLetters)
    if (eng::Object* o = h.get()) o->transform().set_local_scale({0, 0, 0});
  if (!instant) co_await eng::Seconds{1};
  std::vector<int> list{0, 1, 2};
  currentCorrectIndex = eng::random().range_int(0, 3);
  // If 1 is drawn, the list becomes {0, 2}: the right letter goes to barn 1, otherLetters[0] to
  // barn 0 and otherLetters[1] to barn 2. The same barn can be drawn twice running.
  list.erase(list.begin() + currentCorrectIndex);
  PlaceLetter(correctLetter.get(), currentCorrectIndex);
  for (size_t i = 0; i < otherLetters.size() && i < list.size(); ++i) PlaceLetter(otherLetters[i].get(), list[i]);
  ready = true;
}

eng::Routine Sorting_GameManager::ShowInstructions() {
  kits::Opening opening{.speak = {.letter = correspondingLetter, .clip = tutorialAudio},
                        .rest = [this] { return Demonstration(); },
                        .skip = skip_.signal()};
  co_await kits::FirstVisitOpening(*this, std::move(opening));
  StopGame = false;
}

// The instruction's course from the clip's start: the demonstration two thirds in, then the clip's
// last third. A skip before the demonstration drops it: started then, it picked a sheep up in its
// first frame and left it held, following the child's finger.
eng::Routine Sorting_GameManager::Demonstration() {
  // With a 9 s clip the demonstration starts at 6 s and the final wait is 3 s. Without a clip L is
  // 0 and both waits have no length.
  const float L = tutorialAudio ? tutorialAudio->length() : 0;
  const eng::FirstOf shown{eng::Seconds{L / 1.5f}, skip_.signal()};
  // 1 is the position of the skip signal in the list above; 0 means the time ran out.
  if (co_await shown == 1) co_return;
  demo_ = start_routine(ShowDemo());
  co_await eng::Seconds{L / 3};
}

eng::Routine Sorting_GameManager::ShowDemo() {
  // Raised before the pick so that update() does not pull the sheep to the pointer, and lowered
  // after the release so that ReleaseItem does not count the drop.
  demoPlaying = true;
  eng::Vec2 end{0, 0};
  for (Sorting_Region* r : eng::world().find_all<Sorting_Region>())
    if (r->index == currentCorrectIndex) end = r->transform().position().xy();
  SortingItem_Sheep* sheep = eng::world().find_first<SortingItem_Sheep>();
  if (!sheep) {
    demoPlaying = false;
    co_return;
  }
  const eng::Vec2 start = sheep->transform().position().xy();
  demoStartPos = {start.x, start.y, 0};
  demoSheep = eng::Handle<eng::Object>(sheep->object());
  sheep->DemoPickUp();
  // The sheep may be destroyed between frames, so a handle is kept and asked again on each pass.
  eng::Handle<SortingItem_Sheep> hs(sheep);
  for (float e = 0;; e += eng::Time::dt()) {
    // Half the elapsed seconds, so the drag takes 2 s; at e = 1 the default curve has the sheep
    // halfway.
    const float t = e * 0.5f;
    if (t > 1) break;
    SortingItem_Sheep* s = hs.get();
    if (!s) break;
    if (eng::RigidBody* rb = s->object()->get_component<eng::RigidBody>())
      rb->move_position(eng::lerp(start, end, demoDrag.evaluate(t)));
    if (skip_.signal().raised()) {
      StopDemo();
      co_return;
    }
    co_await eng::NextFrame{};
  }
  // The answer still depends on barnInRange, so the drop is a right one only if the region's
  // trigger has reported the sheep.
  if (SortingItem_Sheep* s = hs.get()) s->DemoRelease();
  demoPlaying = false;
}

void Sorting_GameManager::StopDemo() {
  // ready is false while the letters change after the demonstration's right drop. The sheep is
  // then already going into the barn and must not be pulled back to its start.
  if (demo_ && ready) {
    stop_routine(demo_);
    demo_ = {};
    if (eng::Object* o = demoSheep.get()) {
      if (eng::RigidBody* rb = o->get_component<eng::RigidBody>()) rb->move_position(demoStartPos.xy());
      // Released while demoPlaying is still true, so this drop cannot add to sheepSorted.
      if (SortingItem_Sheep* s = o->get_component<SortingItem_Sheep>()) s->DemoRelease();
    }
  }
  demoPlaying = false;
}

// The demonstration is ended before the signal is raised. If it had not begun, the raise ends the
// wait in Demonstration and it never starts.
void Sorting_GameManager::Instance_OnTutorialSkipped() {
  StopDemo();
  if (eng::AudioSource* a = Audio()) a->stop();
  skip_.raise();
}

void Sorting_GameManager::PickItem(eng::Transform* item, bool demo) {
  // A refused pick changes nothing, so with no sheep held the release that follows has no effect
  // either.
  if (StopGame && !demo) return;
  itemPickedUp = true;
  itemPicked = eng::Handle<eng::Transform>(item);
}

void Sorting_GameManager::update() {
  if (!itemPickedUp || demoPlaying) return;
  eng::Transform* held = itemPicked.get();
  eng::Camera* cam = eng::Camera::main();
  if (!held || !cam) return;
  const eng::Vec2 px = eng::Input::get().position();
  const eng::Vec3 p = cam->screen_to_world({px.x, px.y, 0});
  // maxDragY is a ceiling that depends on x. Where it gives 3, a pointer at y = 5 holds the sheep
  // at 3, and one at y = 2 holds it at 2.
  const float y = std::min(p.y, maxDragY.evaluate(p.x));
  held->set_position({p.x, y, held->position().z});
}

// A missing barn costs only the door animation; ReleaseItem goes on to its answer.
void Sorting_GameManager::OpenDoor(int barn) {
  if (barn < 0 || barn >= static_cast<int>(barnGaf.size()) || !barnGaf[static_cast<size_t>(barn)].get()) {
    eng::log_warning_once("Sorting_GameManager:gaf", "Sorting_GameManager: no barn animation " + std::to_string(barn), path());
    return;
  }
  Shared_AnimationPlayer* p = barnGaf[static_cast<size_t>(barn)].get()->get_component<Shared_AnimationPlayer>();
  if (p) start_routine(BarnDoorAnimationEvent(1.35f, eng::Handle<Shared_AnimationPlayer>(p)));
}

int Sorting_GameManager::ReleaseItem(eng::Transform* item) {
  // An item that is not the held one leaves the hold as it is.
  if (!item || item != itemPicked.get()) return 0;
  itemPickedUp = false;
  itemPicked = {};
  // currentCorrectIndex lies between 0 and 2, so a barnInRange of -1 cannot match here and reaches
  // the -2 answer below.
  if (barnInRange == currentCorrectIndex) {
    OpenDoor(barnInRange);
    // Cleared after OpenDoor has used it, so that the next drop counts only once a region has been
    // entered again.
    barnInRange = -1;
    start_routine(ChangeLetterPositions(false));
    if (!demoPlaying) sheepSorted += 1;
    // With sheepToSort = 3, the third counted drop closes picking at once, and the end follows
    // after 1.35 s, the same time the door waits before closing.
    if (sheepSorted >= sheepToSort) {
      StopGame = true;
      invoke("ShowEndScreen", 1.35f);
    }
    // Still the barn of this drop: the routine started above draws a new index only after its 1 s
    // wait.
    MinigameHost().CollectToChest(AnchorPoint(currentCorrectIndex), 1.5f);
    return 1;
  }
  if (barnInRange == -1) return -2;
  OpenDoor(barnInRange);
  MinigameHost().OnIncorrect(1);
  barnInRange = -1;
  return -1;
}

// openedFor runs from the start of the opening clip, because the sequence is not awaited. The
// handle is asked again after the wait in case the barn has gone.
eng::Routine Sorting_GameManager::BarnDoorAnimationEvent(float openedFor, eng::Handle<Shared_AnimationPlayer> barnAnimator) {
  if (Shared_AnimationPlayer* p = barnAnimator.get()) p->PlayClipSequence(barnOpen, barnOpenIdle, false);
  co_await eng::Seconds{openedFor};
  if (Shared_AnimationPlayer* p = barnAnimator.get()) p->PlayClipSequence(barnClose, barnCloseIdle, false);
}

// VanishItem calls this when the sheep reaches the door, while the wrong sound waits until the
// sheep has shrunk.
void Sorting_GameManager::PlayCorrectLetterSoundEffect() {
  if (eng::AudioSource* a = Audio(); a && letterSoundEffect) a->play_one_shot(letterSoundEffect);
}

void Sorting_GameManager::PlayWrongSoundEffect() {
  if (eng::AudioSource* a = Audio(); a && wrongSoundEffect) a->play_one_shot(wrongSoundEffect);
}

// The index is the one the sheep kept in barnIndex, since barnInRange was cleared at the drop. An
// index outside the list is ignored without a log line.
void Sorting_GameManager::ShakeBarn(int index) {
  if (index < 0 || index >= static_cast<int>(barnLocationReferences.size())) return;
  if (eng::Transform* a = barnLocationReferences[static_cast<size_t>(index)].get())
    eng::tweens().shake_position(*a, 0.3f, eng::Vec3{0.25f, 0.25f, 0.25f}, 20, 90, false, true);
}

void Sorting_GameManager::ShowEndScreen() {
  end_.End({.playEndingSfx = true, .playSpeedEnding = true, .showMonster = true});
}
