/*
 * Drives the matching rounds as timed routines. The first frame picks the instruction path or a
 * delayed letter change, and both lead to IEChangeLetters, which fills the slots. An item released
 * over a slot calls CheckAnswer, which reads the static letterSelected and starts Reset or
 * GameEndingEvents once the round is complete. Items take a press only while allowedToPlay is set
 * and demoPlaying is clear, so the routines steer input through these two statics.
 */
#include "minigames/puzzle/matching/Matching_GameManager.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/screens/MinigameHost.h"
#include "framework/utils/CollectionsUtils.h"
#include "minigames/kits/hooks/FirstVisitOpening.h"
#include "minigames/puzzle/matching/Matching_ItemController.h"
#include "minigames/puzzle/matching/Matching_Letter.h"

void Matching_GameManager::describe(eng::FieldBinder& b) {
  b.field("levelsCount", levelsCount);
  b.field("letters", letters);
  b.field("particleOnCorrect", particleOnCorrect);
  b.field("wrongParticle", wrongParticle);
  b.field("correspondingLetter", correspondingLetter);
  b.field("demoDrag", demoDrag);
  b.field("generalTutorialAudio", generalTutorialAudio);
  b.field("specificTutorialAudio", specificTutorialAudio);
  b.field("wrongAnswerAudio", wrongAnswerAudio);
  b.field("levelPassAudio", levelPassAudio);
  b.field("lettersNotSeen", lettersNotSeen);
}

void Matching_GameManager::reflect(eng::ClassBuilder<Matching_GameManager>& b) {
  // The delayed call in on_first_frame names its target by string, so a renamed method needs the
  // same change here and there.
  b.method("ChangeLetters", &Matching_GameManager::ChangeLetters)
      .method("ChangeLettersResume", &Matching_GameManager::ChangeLettersResume)
      .method("Instance_OnTutorialSkipped", &Matching_GameManager::Instance_OnTutorialSkipped);
}

eng::AudioSource* Matching_GameManager::Audio() const { return object()->get_component<eng::AudioSource>(); }

void Matching_GameManager::PlayOnce(const std::shared_ptr<eng::AudioClip>& c) {
  if (eng::AudioSource* a = Audio(); a && c) a->play_one_shot(c);
}

void Matching_GameManager::on_first_frame() {
  // The class flags outlive a scene: a visit left during the demonstration must not lock this one.
  demoPlaying = false;
  Matching_ItemController::selectedItemIsWithinRangeOfLetter = false;
  letterSelected = -1;
  // Filling and the pass animation walk this reversed copy, so slots 0, 1, 2 are handled as 2, 1,
  // 0.
  lettersReversed.assign(letters.rbegin(), letters.rend());
  items.clear();
  for (Matching_ItemController* i : eng::world().find_all<Matching_ItemController>())
    items.emplace_back(i);
  IMinigameHost& g = MinigameHost();
  g.EnableChest(eng::Camera::main(), 150, 10);
  allowedToPlay = false;
  skip_.join(this, [this] { Instance_OnTutorialSkipped(); });

  if (g.IsFirstRun(correspondingLetter)) start_routine(ShowInstructions());
  else invoke("ChangeLettersResume", 0.5f);
}

void Matching_GameManager::on_disable() { skip_.leave(); }

eng::Routine Matching_GameManager::ShowInstructions() {
  const float general = generalTutorialAudio ? generalTutorialAudio->length() : 0;
  const float specific = specificTutorialAudio ? specificTutorialAudio->length() : 0;
  // The letters turn 0.5 s in; the monster talks through both clips 2 s later.
  kits::Opening opening{.speak = {.letter = correspondingLetter,
                                  .clip = generalTutorialAudio,
                                  .talk = general + specific,
                                  .atLead = [this] { ChangeLetters(false); },
                                  .hold = 2},
                        .rest = [this] { return SpecificInstruction(); },
                        .skip = skip_.signal()};
  co_await kits::FirstVisitOpening(*this, std::move(opening));
  // ChangeLetters(false) above leaves play closed, so a first visit opens it here, once the
  // opening has run or been skipped.
  allowedToPlay = true;
}

eng::Routine Matching_GameManager::SpecificInstruction() {
  const float general = generalTutorialAudio ? generalTutorialAudio->length() : 0;
  const float specific = specificTutorialAudio ? specificTutorialAudio->length() : 0;
  // A skip during the general clip drops the specific one and its demonstration.
  if (co_await eng::FirstOf{eng::Seconds{general}, skip_.signal()} == 1) co_return;
  if (eng::AudioSource* a = Audio(); a && specificTutorialAudio) {
    a->set_clip(specificTutorialAudio);
    a->play();
  }
  // The handle lets a skip stop the drag. Play opens after the clip's length; if the drag runs
  // longer, demoPlaying still blocks presses.
  demo_ = start_routine(ShowDemo());
  co_await eng::Seconds{specific};
}

eng::Routine Matching_GameManager::ShowDemo() {
  // While this is true the item's own update leaves its position alone, so the drag below is not
  // overwritten.
  demoPlaying = true;
  Matching_Letter* target = eng::world().find_first<Matching_Letter>();
  if (!target) {
    demoPlaying = false;
    co_return;
  }
  const eng::Vec3 end = target->transform().position();
  Matching_ItemController* item = nullptr;
  for (Matching_ItemController* i : eng::world().find_all<Matching_ItemController>()) {
    if (i->itemIndex == target->letterIndex) {
      item = i;
      break;
    }
  }
  if (!item) item = eng::world().find_first<Matching_ItemController>();
  if (!item) {
    demoPlaying = false;
    co_return;
  }
  const eng::Vec3 start = item->transform().position();
  demoItem = eng::Handle<Matching_ItemController>(item);
  item->DemoSelect();
  for (float e = 0;; e += eng::Time::dt()) {
    // The drag takes 2 s: after 1 s, t is 0.5 and the item stands where demoDrag puts 0.5.
    const float t = e * 0.5f;
    if (t > 1) break;
    // The handle is resolved anew each frame because the item may be gone after the wait; the drag
    // then ends early.
    Matching_ItemController* d = demoItem.get();
    if (!d) break;
    const eng::Vec3 p = eng::lerp(start, end, demoDrag.evaluate(t));
    d->transform().set_position({p.x, p.y, 0});
    co_await eng::NextFrame{};
  }
  if (Matching_ItemController* d = demoItem.get()) d->DemoRelease();
  demoPlaying = false;
}

void Matching_GameManager::Instance_OnTutorialSkipped() {
  // A stopped routine never reaches its own last lines, so the release and the flag are repeated
  // here; otherwise demoPlaying would stay true and block input. This precedes the raise, so
  // whatever wakes on the signal finds the demonstration over.
  if (demo_) {
    stop_routine(demo_);
    demo_ = {};
    if (Matching_ItemController* d = demoItem.get()) d->DemoRelease();
    demoPlaying = false;
  }
  if (eng::AudioSource* a = Audio()) a->stop();
  skip_.raise();
}

void Matching_GameManager::ChangeLetters(bool resumeWhenFinishing) {
  // A request during a running change is dropped along with its resumeWhenFinishing; two runs
  // would otherwise fill the same slots at once.
  if (changingLetters) return;
  start_routine(IEChangeLetters(resumeWhenFinishing));
}

eng::Routine Matching_GameManager::IEChangeLetters(bool resumeWhenFinishing) {
  changingLetters = true;
  for (const auto& h : letters)
    if (Matching_Letter* l = h.get()) l->transform().set_local_scale({0, 0, 1});
  // With six unseen pictures and three slots, the first change leaves 3 and the second leaves 0,
  // so the third is fresh. A fresh draw uses up the local list and not lettersNotSeen, so the
  // changes after it are fresh too.
  const bool fresh = lettersNotSeen.size() < 3;
  std::vector<int> all{0, 1, 2, 3, 4, 5};
  std::vector<int>& pool = fresh ? all : lettersNotSeen;
  for (const auto& h : lettersReversed) {
    Matching_Letter* l = h.get();
    if (!l) continue;
    if (pool.empty()) {
      eng::log_warning_once("Matching_GameManager:pool", "Matching_GameManager: more slots than letter pictures", path());
      break;
    }
    const int i = eng::random().range_int(0, static_cast<int>(pool.size()));
    l->Configure(pool[static_cast<size_t>(i)], true);
    PlayOnce(l->correspondingAudio);
    const float wait = fresh ? 0.5f : (l->correspondingAudio ? l->correspondingAudio->length() : 0.0f);
    pool.erase(pool.begin() + i);
    co_await eng::Seconds{wait};
  }
  if (resumeWhenFinishing) allowedToPlay = true;
  changingLetters = false;
}

// An empty handle does not count as unsolved, so a lost slot cannot hold up the level.
bool Matching_GameManager::LevelFinished() {
  for (const auto& h : letters)
    if (Matching_Letter* l = h.get(); l && !l->solved) return false;
  return true;
}

bool Matching_GameManager::CheckAnswer(int itemIndex) {
  if (letterSelected < 0 || letterSelected >= static_cast<int>(letters.size()) || !letters[static_cast<size_t>(letterSelected)].get()) {
    eng::log_warning_once("Matching_GameManager:slot", "Matching_GameManager: no slot " + std::to_string(letterSelected), path());
    return false;
  }
  Matching_Letter* slot = letters[static_cast<size_t>(letterSelected)].get();
  const eng::Vec3 at = slot->transform().position();
  if (itemIndex == slot->letterIndex) {
    // Marked first, since LevelFinished below has to count this slot as well.
    slot->SetAsSolved(true);
    if (eng::ParticleSystem* p = particleOnCorrect.get()) {
      p->transform().set_position(at);
      p->start_color = slot->letterColor;
      p->play();
    }
    PlayOnce(slot->correspondingAudio);
    if (LevelFinished()) {
      // With levelsCount 3, passes 1 and 2 start Reset and pass 3 starts the ending.
      levelsPassed += 1;
      if (levelsPassed < levelsCount) start_routine(Reset(true));
      else start_routine(GameEndingEvents());
    }
    return true;
  }
  if (eng::ParticleSystem* p = wrongParticle.get()) {
    p->transform().set_position(at);
    p->play();
  }
  PlayOnce(wrongAnswerAudio);
  return false;
}

void Matching_GameManager::PassEffects() {
  if (letters.size() > 1)
    if (Matching_Letter* l = letters[1].get()) MinigameHost().CollectToChest(l->transform().position().xy(), 2);
  PlayOnce(levelPassAudio);
  for (const auto& h : lettersReversed)
    if (Matching_Letter* l = h.get()) l->AnimateSolved(true);
}

eng::Routine Matching_GameManager::Reset(bool) {
  allowedToPlay = false;
  // The last item sets its used flag only after CheckAnswer has returned; the waits let that
  // happen before the loop below looks for used items.
  co_await eng::Seconds{0.35};
  PassEffects();
  co_await eng::Seconds{1};
  // Runs as its own routine beside the loop below and reopens play when the last slot is done,
  // while the shuffled items come back in random order.
  ChangeLetters(true);
  IListExtensions::Shuffle(items);
  for (const auto& h : items) {
    Matching_ItemController* i = h.get();
    if (!i || !i->used) continue;
    i->selected = false;
    i->ReAppear();
    co_await eng::Seconds{0.1};
  }
  letterSelected = -1;
}

eng::Routine Matching_GameManager::GameEndingEvents() {
  // Nothing below reopens play, as no letter change follows the last level.
  allowedToPlay = false;
  co_await eng::Seconds{0.35};
  PassEffects();
  co_await eng::Seconds{1};
  end_.End({.playEndingSfx = true, .playSpeedEnding = true, .showMonster = true});
}
