/*
 * Runs the tracing screen for one letter, from an optional demonstration to the end screen. The
 * first frame works out the letter's name, loads its three forms and reads whether the tutorial
 * was played. If not, a demonstration form is traced by itself and an animal appears before the
 * real forms slide in. OnSymbolCompleted() serves both phases, told apart by
 * isAutomaticPlayActive: it ends the demonstration, or turns the carousel to the next form until
 * the third is done.
 */
#include "lessons/tracing/SymbolMainController.h"

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/enum.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/store/kv_store.h"
#include "engine/tween/tween.h"
#include "framework/screens/LessonHost.h"
#include "framework/PermanentPrefsController.h"
#include "framework/TransitionController.h"
#include "framework/utils/CameraUtils.h"
#include "framework/utils/ExtensionMethods.h"
#include "lessons/tracing/TracingSymbolController.h"

namespace {

// Each letter has its own folder here, named like its forms: the first form of Baa is
// Prefabs/Tracing/Letters/Baa/TracingLetterBaa0.
constexpr const char* kLettersRoot = "Prefabs/Tracing/Letters/";
// A world height. Forms are parked here with x and z kept, then slide up to their slots.
constexpr float kHiddenY = -15;

// A source assigned in the scene is kept; otherwise one is added and stored in the handle, so
// later calls return the same source.
eng::AudioSource* sourceOrAdded(eng::Object* o, eng::Handle<eng::AudioSource>& h) {
  if (!h.get()) h = eng::handle_of(o->add_component<eng::AudioSource>());
  return h.get();
}

void playOnce(eng::AudioSource* s, const std::shared_ptr<eng::AudioClip>& clip) {
  if (s && clip) s->play_one_shot(clip);
}

void setActive(const eng::Handle<eng::Object>& h, bool a) {
  if (eng::Object* o = h.get()) o->set_active(a);
}

}  // namespace

// Each row gives the letter, the form to demonstrate and the animal's prefab. The form is usually
// 0, but Taa, Haa and Qaf use 2 and Thal uses 1. The row's position is the index that
// getActiveIndex() returns.
const std::vector<TracingDemonstrationRow>& tracingDemonstrationTable() {
  static const std::vector<TracingDemonstrationRow> rows = {
      {"Baa", "TracingLetterBaa0", "Prefabs/Tracing/Island1/BaaIdleAnimation"},
      {"Dal", "TracingLetterDal0", "Prefabs/Tracing/Island1/DalIdleAnimation"},
      {"Geem", "TracingLetterGeem0", "Prefabs/Tracing/Island1/GeemIdleAnimation"},
      {"Raa", "TracingLetterRaa0", "Prefabs/Tracing/Island1/RaaIdleAnimation"},
      {"Seen", "TracingLetterSeen0", "Prefabs/Tracing/Island1/SeenIdleAnimation"},
      {"Zain", "TracingLetterZain0", "Prefabs/Tracing/Island2/ZainIdleAnimation"},
      {"Sheen", "TracingLetterSheen0", "Prefabs/Tracing/Island2/SheenIdleAnimation"},
      {"Taa", "TracingLetterTaa2", "Prefabs/Tracing/Island2/TaaIdleAnimation"},
      {"Waw", "TracingLetterWaw0", "Prefabs/Tracing/Island2/WawIdleAnimation"},
      {"Lam", "TracingLetterLam0", "Prefabs/Tracing/Island2/LamIdleAnimation"},
      {"Haa", "TracingLetterHaa2", "Prefabs/Tracing/Island3/HaaIdleAnimation"},
      {"Aeen", "TracingLetterAeen0", "Prefabs/Tracing/Island3/AeenIdleAnimation"},
      {"Sadd", "TracingLetterSadd0", "Prefabs/Tracing/Island3/SaddIdleAnimation"},
      {"Faa", "TracingLetterFaa0", "Prefabs/Tracing/Island3/FaaIdleAnimation"},
      {"Qaf", "TracingLetterQaf2", "Prefabs/Tracing/Island3/QafIdleAnimation"},
      {"Meem", "TracingLetterMeem0", "Prefabs/Tracing/Island3/MeemIdleAnimation"},
      {"Gheen", "TracingLetterGheen0", "Prefabs/Tracing/Island4/GheenIdleAnimation"},
      {"Thal", "TracingLetterThal1", "Prefabs/Tracing/Island4/ThalIdleAnimation"},
      {"Thaa", "TracingLetterThaa0", "Prefabs/Tracing/Island4/ThaaIdleAnimation"},
      {"Khaa", "TracingLetterKhaa0", "Prefabs/Tracing/Island4/KhaaIdleAnimation"},
      {"Ta", "TracingLetterTa0", "Prefabs/Tracing/Island4/TaIdleAnimation"},
      {"Kaf", "TracingLetterKaf0", "Prefabs/Tracing/Island4/KafIdleAnimation"},
      {"Dadd", "TracingLetterDadd0", "Prefabs/Tracing/Island5/DaddIdleAnimation"},
      {"Noon", "TracingLetterNoon0", "Prefabs/Tracing/Island5/NoonIdleAnimation"},
      {"Alf", "TracingLetterAlf0", "Prefabs/Tracing/Island5/AlfIdleAnimation"},
      {"Yaa", "TracingLetterYaa0", "Prefabs/Tracing/Island5/YaaIdleAnimation"},
      {"Tha", "TracingLetterTha0", "Prefabs/Tracing/Island5/ThaIdleAnimation"},
      {"Haaa", "TracingLetterHaaa0", "Prefabs/Tracing/Island5/HaaaIdleAnimation"},
  };
  return rows;
}

// ---- animal ----

void PlayAnimalSoundController::describe(eng::FieldBinder& b) { b.field("animalSound", animalSound); }

void PlayAnimalSoundController::on_first_frame() { sourceOrAdded(object(), audioSource); }

// Asks for the source again, so the sound also works when this is called before the first frame.
void PlayAnimalSoundController::playAnimalSound() { playOnce(sourceOrAdded(object(), audioSource), animalSound); }

// ---- demonstration ----

void TracingPlayAutomaticSymbolController::describe(eng::FieldBinder& b) {
  b.field("symbolContainer", symbolContainer);
  b.field("animalContainer", animalContainer);
}

// Two parallel lists: one index picks both the form and its animal. They are cleared first so that
// a second init() does not double them.
void TracingPlayAutomaticSymbolController::initParameters() {
  listSymbolsNames.clear();
  listAnimalsPath.clear();
  for (const auto& r : tracingDemonstrationTable()) {
    listSymbolsNames.emplace_back(r.form);
    listAnimalsPath.emplace_back(r.animal);
  }
}

// The digit keeps short names from matching longer ones: "Ta" looks for "Ta0" and passes over
// TracingLetterTaa2, and "Tha" passes over TracingLetterThaa0.
int TracingPlayAutomaticSymbolController::getActiveIndex(const std::string& name) const {
  for (size_t i = 0; i < listSymbolsNames.size(); ++i)
    for (const char* form : {"0", "1", "2"})
      if (listSymbolsNames[i].find(name + form) != std::string::npos) return static_cast<int>(i);
  return 0;
}

// Taa, for example, loads Letters/Taa/TracingLetterTaa2. A prefab that does not load leaves its
// handle empty, and the methods below then skip that part. Without a container, the object goes
// under this one.
void TracingPlayAutomaticSymbolController::init(const std::string& symbolPrefName) {
  initParameters();
  eng::log_info("symbolPrefName = " + symbolPrefName, path());
  activeIndex = getActiveIndex(symbolPrefName);
  const std::string formPath = kLettersRoot + symbolPrefName + "/" + listSymbolsNames[activeIndex];
  eng::log_info(formPath, path());
  eng::Object* sc = symbolContainer.get();
  eng::Object* ac = animalContainer.get();
  if (auto prefab = eng::resources().load<eng::Prefab>(formPath)) {
    eng::Object* o = eng::world().instantiate(*prefab, eng::InstantiateOptions::under(sc ? &sc->transform() : &transform()));
    if (o) {
      o->transform().set_local_position({0, 0, 0});
      symbol = eng::handle_of(o->get_component_in_children<TracingSymbolController>());
    }
  }
  if (auto prefab = eng::resources().load<eng::Prefab>(listAnimalsPath[activeIndex])) {
    eng::Object* o = eng::world().instantiate(*prefab, eng::InstantiateOptions::under(ac ? &ac->transform() : &transform()));
    if (o) {
      o->transform().set_local_position({0, 0, 0});
      // Zero scale keeps the animal out of sight until showAnimalOnCompleteAutioPlay() grows it.
      o->transform().set_local_scale({0, 0, 0});
      animal = eng::handle_of(o);
    }
  }
}

// The demonstration passes true as the second argument, where the real forms are started with
// false.
void TracingPlayAutomaticSymbolController::showSymbol() {
  if (TracingSymbolController* s = symbol.get()) s->showSymbol(1, true);
}

// The form moves left and shrinks to make room. The animal can jump to x = 3 at once because its
// scale is still zero; it grows from 0.27 s to 0.72 s, and its sound starts when it has full size.
void TracingPlayAutomaticSymbolController::showAnimalOnCompleteAutioPlay() {
  if (TracingSymbolController* s = symbol.get()) {
    eng::Transform& t = s->transform();
    eng::tweens().move(t, eng::Vec3{-3, t.position().y, t.position().z}, 0.35f);
    eng::tweens().scale(t, eng::Vec3{0.65f, 0.65f, 1}, 0.35f);
  }
  eng::Object* a = animal.get();
  if (!a) return;
  eng::Transform& t = a->transform();
  t.set_position({3, t.position().y, t.position().z});
  // The animal may be destroyed before the tween ends, so the callback checks a handle.
  eng::Handle<eng::Object> ah(a);
  eng::tweens().scale(t, eng::Vec3{1, 1, 1}, 0.45f).delay(0.27f).ease(eng::Ease::OutBack).on_complete([ah] {
    if (eng::Object* o = ah.get())
      if (auto* p = o->get_component_in_children<PlayAnimalSoundController>()) p->playAnimalSound();
  });
}

// ---- scene manager ----

void SymbolMainController::describe(eng::FieldBinder& b) {
  b.field("symbolsContainer1", symbolsContainer1);
  b.field("symbolScaleMax", symbolScaleMax);
  b.field("symbolScaleMin", symbolScaleMin);
  b.field("listBgs", listBgs);
  b.field("ground", ground);
  b.field("overlayGround", overlayGround);
  b.field("endScreenMusicSfx", endScreenMusicSfx);
  b.field("swipeLettersSfx", swipeLettersSfx);
  b.field("tutorialVO", tutorialVO);
  b.field("endScreenAudioSource", endScreenAudioSource);
  b.field("swipeLettersSfxAudioSource", swipeLettersSfxAudioSource);
  b.field("tutorialVOSource", tutorialVOSource);
}

// The tutorial is remembered per island progress and letter: progress 2 with Baa ends in "2_Baa".
// symbolName must be set before this is used, or another key is read.
std::string SymbolMainController::tutorialKey() const {
  return kTutorialKey + std::to_string(PermanentPrefsController::ProgressTracker::GetIslandProgress()) + "_" + symbolName;
}

// A key that was never stored reads as 0, so the demonstration plays.
bool SymbolMainController::getTutorialPlayed() const { return eng::store().get_int(tutorialKey(), 0) != 0; }

void SymbolMainController::setTutorialPlayed(bool played) { eng::store().set_int(tutorialKey(), played ? 1 : 0); }

// The order matters: the name comes before the forms and the tutorial key, which are built from
// it, and the screen shape comes before the scales, which it can change.
void SymbolMainController::on_first_frame() {
  skip_.join(this, [this] { onSkipTutorialHandler(); });
  sourceOrAdded(object(), endScreenAudioSource);
  sourceOrAdded(object(), swipeLettersSfxAudioSource);
  sourceOrAdded(object(), tutorialVOSource);

  // A screen started where nothing names a letter (no hub, no setting) traces sadd.
  ILessonHost& host = LessonHost();
  symbolName = host.HasActiveLetter()
                   ? Vennrit::Utils::ExtensionMethods::FirstCharToUpper(eng::Enum<ActiveLetter>::name(host.GetActiveLetter()))
                   : "Sadd";
  // The letter's name here is "Ba", while the prefabs and the demonstration table spell it "Baa".
  if (symbolName == "Ba") symbolName = "Baa";
  eng::log_info("symbolName = " + symbolName, path());
  eng::log_info("symbolName = " + symbolName, path());
  animationDuration = 0.85f;
  defSortingGroup = 40;

  const float aspect = Vennrit::Utils::CameraUtils::GetCameraAspectRatio();
  // A band around 4:3 (1.333), since the ratio is a float. Such screens get a taller view, with
  // larger backgrounds to fill it and a larger active form.
  if (aspect > 1.32f && aspect < 1.34f) {
    if (eng::Camera* c = eng::Camera::main()) c->set_orthographic_size(8);
    symbolScaleMax = 1.2f;
    for (auto& bg : listBgs)
      if (eng::Object* o = bg.get()) o->transform().set_local_scale({1.5f, 1.5f, 1});
  }
  // The first slot is the centre, the second the previous place and the third the next. A missing
  // slot leaves its position as it was.
  eng::Vec3* pos[3] = {&currPos, &prevPos, &nextPos};
  for (int i = 0; i < 3 && i < static_cast<int>(symbolsContainer1.size()); ++i)
    if (eng::Object* s = symbolsContainer1[i].get()) *pos[i] = s->transform().position();
  // Read after the branch above, which may have raised symbolScaleMax to 1.2.
  currScale = {symbolScaleMax, symbolScaleMax, 1};
  nextScale = {symbolScaleMin, symbolScaleMin, 1};
  loadSymbolForms();

  // The ground stays hidden during the demonstration; onShowAnimalCompleted() brings it back.
  if (getTutorialPlayed()) {
    setActive(ground, true);
    start_routine(osStartSceneWithoutTutorial());
  } else {
    setActive(ground, false);
    // Our choice: the real forms wait below the screen while the demonstration plays.
    for (auto& f : symbolController1)
      if (TracingSymbolController* s = f.get()) {
        const eng::Vec3 p = s->transform().position();
        s->transform().set_position({p.x, kHiddenY, p.z});
      }
    prepareAutomaticSymbol();
    start_routine(ShowMonsterAndStartScene(2));
  }
}

void SymbolMainController::on_disable() {
  skip_.leave();
}

// The end of the demonstration waits 4.9 s, long enough for the screen to be closed meanwhile.
void SymbolMainController::on_destroy() { stop_routine(demoEnd_); }

void SymbolMainController::setOrder(TracingSymbolController* f, int order) {
  if (!f) return;
  if (auto* g = f->object()->get_component<eng::SortingGroup>()) g->sorting_order = order;
}

// A form whose prefab or slot is missing leaves an empty handle at its index, so the others keep
// their places in the carousel. All start at the small scale; showSymbolGroup() enlarges the
// first.
void SymbolMainController::loadSymbolForms() {
  for (int i = 0; i < 3; ++i) {
    symbolController1[i] = nullptr;
    eng::Object* slot = i < static_cast<int>(symbolsContainer1.size()) ? symbolsContainer1[i].get() : nullptr;
    const std::string p = kLettersRoot + symbolName + "/TracingLetter" + symbolName + std::to_string(i);
    auto prefab = eng::resources().load<eng::Prefab>(p);
    if (!prefab || !slot) continue;
    eng::Object* o = eng::world().instantiate(*prefab, eng::InstantiateOptions::under(&slot->transform()));
    if (!o) continue;
    o->transform().set_local_position({0, 0, 0});
    TracingSymbolController* f = o->get_component_in_children<TracingSymbolController>();
    if (!f) continue;
    f->transform().set_local_scale(nextScale);
    setOrder(f, 0);
    symbolController1[i] = eng::handle_of(f);
  }
}

// The flag is set before the demonstration can finish, so that its completion is not counted as a
// traced form.
void SymbolMainController::prepareAutomaticSymbol() {
  isAutomaticPlayActive = true;
  if (auto* d = object()->get_component_in_children<TracingPlayAutomaticSymbolController>()) d->init(symbolName);
}

void SymbolMainController::playAutomaticSymbol() {
  if (auto* d = object()->get_component_in_children<TracingPlayAutomaticSymbolController>()) d->showSymbol();
}

// With a delay of 2 s, the monster comes at 2 s, the spoken instruction at 2.5 s and the
// demonstration at 4.5 s.
eng::Routine SymbolMainController::ShowMonsterAndStartScene(float delayToShow) {
  co_await eng::Seconds{delayToShow};
  LessonHost().PlayMonsterInstruction(0.5f, 4, 0.85f, nullptr);
  start_routine(playTutorialVO(0.5f));
  co_await eng::Seconds{2.5};
  playAutomaticSymbol();
}

eng::Routine SymbolMainController::playTutorialVO(float del) {
  co_await eng::Seconds{del};
  playOnce(tutorialVOSource.get(), tutorialVO);
}

eng::Routine SymbolMainController::osStartSceneWithoutTutorial() {
  showSymbolGroup(true);
  co_await eng::Seconds{0.05};
  setActive(ground, true);
}

// Begins the real tracing with form 0 in the centre, form 1 in the previous place and form 2 in
// the next. The list always gets three entries, empty handles included, and the argument is not
// used.
void SymbolMainController::showSymbolGroup(bool) {
  symbolController.assign(symbolController1.begin(), symbolController1.end());
  counter = 0;
  if (TracingSymbolController* f = symbolController[0].get()) f->transform().set_local_scale(currScale);
  start_routine(setSymbolLayer(0, 0.5f));
  const eng::Vec3 targets[3] = {currPos, prevPos, nextPos};
  eng::Handle<SymbolMainController> self(this);
  for (int j = 0; j < 3; ++j) {
    TracingSymbolController* f = symbolController[j].get();
    if (!f) continue;
    eng::Transform& t = f->transform();
    const eng::Vec3 p = t.position();
    // Only the height changes: the form already stands at its slot's x, so it rises straight up.
    t.set_position({p.x, kHiddenY, p.z});
    if (j > 0) setOrder(f, defSortingGroup);
    // The delays are 3.7, 3.87 and 4.04 s, so the forms arrive one after another, the last at 4.79
    // s.
    eng::Tween mv = eng::tweens()
                        .move(t, targets[j], 0.75f)
                        .ease(eng::Ease::OutBack)
                        .delay(3.7f + 0.17f * j)
                        .on_start([self] {
                          if (SymbolMainController* me = self.get())
                            playOnce(me->swipeLettersSfxAudioSource.get(), me->swipeLettersSfx);
                        });
    // Tracing opens when the third form has arrived, by which time the first two are in place.
    if (j == 2)
      mv.on_complete([self] {
        SymbolMainController* me = self.get();
        if (!me) return;
        if (TracingSymbolController* c = me->symbolController[me->counter].get()) c->showSymbol(me->symbolScaleMax, false);
      });
  }
}

// The counter is compared after the wait, so the order follows the form that is active then, not
// at the call. The active form gets 50 and so lies above the others at 40.
eng::Routine SymbolMainController::setSymbolLayer(int index, float delay) {
  co_await eng::Seconds{delay};
  if (index < 0 || index >= static_cast<int>(symbolController.size())) co_return;
  setOrder(symbolController[index].get(), index == counter ? 50 : defSortingGroup);
}

// In the demonstration, completion brings the animal and leaves the counter alone. Otherwise the
// counter moves on: 1 and 2 turn the carousel, and 3 ends the game.
void SymbolMainController::OnSymbolCompleted() {
  if (isAutomaticPlayActive) {
    if (auto* d = object()->get_component_in_children<TracingPlayAutomaticSymbolController>()) d->showAnimalOnCompleteAutioPlay();
    demoEnd_ = start_routine(onShowAnimalCompleted());
    return;
  }
  const int k = counter + 1;
  counter = k;
  if (k < static_cast<int>(symbolController.size())) turnCarousel(k);
  else onGameCompleted();
}

// The finished form goes to the next place, form k to the centre and the remaining one to the
// previous place. With three forms, k = 1 moves 0, 1 and 2 to next, centre and previous; k = 2
// moves 1, 2 and 0 there.
void SymbolMainController::turnCarousel(int k) {
  const float d = animationDuration, half = animationDuration / 2;
  const int n = static_cast<int>(symbolController.size());
  TracingSymbolController* cur = symbolController[k].get();
  TracingSymbolController* done = symbolController[k - 1].get();
  TracingSymbolController* back = symbolController[(k + 1) % n].get();
  if (cur) cur->object()->set_active(true);
  playOnce(swipeLettersSfxAudioSource.get(), swipeLettersSfx);
  const eng::Vec3 minS{symbolScaleMin, symbolScaleMin, symbolScaleMin};
  const eng::Vec3 maxS{symbolScaleMax, symbolScaleMax, symbolScaleMax};
  if (done) {
    eng::tweens().scale(done->transform(), minS, d).ease(eng::Ease::InOutCubic);
    eng::tweens().move(done->transform(), nextPos, d).ease(eng::Ease::InOutCubic);
    // Sorting orders change at half the turn, about 0.43 s in, while the forms are between places.
    start_routine(setSymbolLayer(k - 1, half));
  }
  // With only two forms, (k + 1) % n would be the finished one, which already has its tweens.
  if (back && back != done) {
    eng::tweens().move(back->transform(), prevPos, d).ease(eng::Ease::InOutCubic);
    // The passing form dips to 0.61 of the small scale and grows back. The second tween is delayed
    // by half so that it starts where the first ends.
    eng::tweens().scale(back->transform(), minS * 0.61f, half).ease(eng::Ease::InCubic);
    eng::tweens().scale(back->transform(), minS, half).ease(eng::Ease::OutCubic).delay(half);
    start_routine(setSymbolLayer((k + 1) % n, half));
  }
  if (!cur) {
    // A form that could not be loaded is passed over, so the screen still ends.
    OnSymbolCompleted();
    return;
  }
  eng::tweens().scale(cur->transform(), maxS, d).ease(eng::Ease::InOutCubic);
  start_routine(setSymbolLayer(k, half));
  // The callback holds a handle and a copy of the scale, not this object, so it does not depend on
  // the screen still being there.
  eng::Handle<TracingSymbolController> ch(cur);
  const float scale = symbolScaleMax;
  eng::tweens().move(cur->transform(), currPos, d).ease(eng::Ease::InOutCubic).on_complete([ch, scale] {
    if (TracingSymbolController* c = ch.get()) c->showSymbol(scale, false);
  });
}

// Runs from the moment the demonstrated form is complete, giving the animal 4.9 s. The cloud then
// covers the change: the real forms are parked at once, the ground returns after 1.5 s and the
// demonstration is destroyed after 1.8 s. The real forms begin to rise only after 3.7 s.
eng::Routine SymbolMainController::onShowAnimalCompleted() {
  co_await eng::Seconds{4.9};
  setTutorialPlayed(true);
  LessonHost().PlayCloudAnimationManual(1.7f);
  // Must be off before the real forms are traced, or the first completion would be taken for the
  // demonstration's again.
  isAutomaticPlayActive = false;
  showSymbolGroup(true);
  removeAutoplayableSymbol(1.8f);
  co_await eng::Seconds{1.5};
  setActive(ground, true);
}

void SymbolMainController::removeAutoplayableSymbol(float delay) {
  if (auto* d = object()->get_component_in_children<TracingPlayAutomaticSymbolController>())
    eng::world().destroy(d->object(), delay);
}

// The chest is enabled before anything is collected into it, and the collection starts from the
// centre, where the forms are traced. The letter is marked completed before the end screen is
// shown.
void SymbolMainController::onGameCompleted() {
  eng::log_info("<b>ON GAME COMPLETED!</b>", path());
  setActive(overlayGround, false);
  ILessonHost& g = LessonHost();
  g.EnableChest(eng::Camera::main(), 7, 10);
  g.CollectToChest({currPos.x, currPos.y}, 1.3f);
  g.SetGameCompleted(g.GetActiveLetter());
  playOnce(endScreenAudioSource.get(), endScreenMusicSfx);
  g.ShowEndScreen(false, false, false, true);
}

// The tutorial is marked as played before the scene is reloaded, so the new start reads the same
// key and goes straight to the real forms. Without a TransitionController the mark stays and the
// current screen goes on.
void SymbolMainController::onSkipTutorialHandler() {
  eng::log_info("<b>onSkipTutorialHandler!!!!!</>", path());
  setTutorialPlayed(true);
  TransitionController* t = eng::world().find_first<TransitionController>();
  if (!t) {
    eng::log_warning_once("tracing-no-transition", "No TransitionController: the scene is not reloaded", path());
    return;
  }
  t->LoadSceneByName(LessonHost().GetActiveScene(), true);
}
