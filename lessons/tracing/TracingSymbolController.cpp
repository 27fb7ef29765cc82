/*
 * Runs a letter form from its appearance to its report, and pops the picture parts that decorate
 * it. showSymbol collects the parts and scales the form up; the end of that tween calls
 * activateSymbol, which adds the pen and opens the first stroke. Each onPartCompleted then moves
 * activePartIndex on, until the last stroke starts the onSymbolCompleted routine. That routine
 * paces the popups, fades, effects and voice with waits, and finally calls the
 * SymbolMainController found among the parents.
 */
#include "lessons/tracing/TracingSymbolController.h"

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/render_tweens.h"
#include "engine/render/sprite.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "lessons/tracing/SymbolMainController.h"
#include "lessons/tracing/TracingModels.h"
#include "lessons/tracing/TracingPenController.h"
#include "lessons/tracing/TracingSymbolPartController.h"

namespace {
constexpr const char* kPenPath = "Prefabs/Tracing/pen";
constexpr float kSuccessSeconds = 3.0f;
}  // namespace

// ---- picture parts ----

void PopupElementsController::describe(eng::FieldBinder& b) {
  b.field("textureRevealSfx", textureRevealSfx);
  b.field("listParts", listParts);
}

void PopupElementsController::on_enable() {
  easeIn = eng::Ease::InBack;
  easeOut = eng::Ease::OutBack;
  // The scales must be recorded before the next call collapses the parts to zero, or there would
  // be no size to pop back to.
  initParams();
  animateParts(false, 0, 0);
}

void PopupElementsController::on_first_frame() {
  if (!textureRevealSfx) return;
  eng::AudioSource* s = object()->add_component<eng::AudioSource>();
  audioSource = eng::handle_of(s);
}

void PopupElementsController::initParams() {
  if (listParts.empty()) {
    eng::log_info("<b>List of parts is empty!</b>", path());
    return;
  }
  listPartsDefScale.clear();
  // An empty handle still gets an entry, so index i means the same part in both lists.
  for (auto& p : listParts) listPartsDefScale.push_back(p.get() ? p.get()->transform().local_scale() : eng::Vec3{1, 1, 1});
}

void PopupElementsController::animateParts(bool show, float dur, float delayBetweenParts) {
  if (listParts.empty()) {
    eng::log_info("<b>List of parts is empty!</b>", path());
    return;
  }
  if (show && textureRevealSfx) start_routine(playSfx(1));
  for (size_t i = 0; i < listParts.size(); ++i) {
    eng::Object* o = listParts[i].get();
    if (!o) continue;
    // With a step of 0.075 s, part 0 starts at 1 s and part 2 at 1.15 s. The 1 s base matches the
    // wait given to playSfx, so sound and first part start together. A hide with zero duration
    // ignores the delay.
    const float delay = 1 + static_cast<float>(i) * delayBetweenParts;
    if (show) {
      const eng::Vec3 to = i < listPartsDefScale.size() ? listPartsDefScale[i] : eng::Vec3{1, 1, 1};
      eng::tweens().scale(o->transform(), to, dur).delay(delay).ease(easeOut);
    } else if (dur == 0) {
      o->transform().set_local_scale({0, 0, 0});
    } else {
      eng::tweens().scale(o->transform(), eng::Vec3{0, 0, 0}, dur).delay(delay).ease(easeIn);
    }
  }
}

eng::Routine PopupElementsController::playSfx(float delay) {
  co_await eng::Seconds{delay};
  TracingSymbolController* form = object()->get_component_in_parent<TracingSymbolController>(true);
  eng::log_info("gameObject.GetComponentInParent<TracingSymbolController>().getAllTexturesCount() = " +
                    std::to_string(form ? form->getAllTexturesCount() : 0),
                path());
  // The sound needs at least three children under this group, the same threshold that makes
  // onSymbolCompleted wait before its effects.
  if (transform().child_count() >= 3)
    if (eng::AudioSource* s = audioSource.get()) s->play_one_shot(textureRevealSfx);
}

// ---- form ----

void TracingSymbolController::describe(eng::FieldBinder& b) {
  b.field("coloredPartsColor", coloredPartsColor);
  b.field("listOnSuccessPrefs", listOnSuccessPrefs);
  b.field("sfxAudioSource", sfxAudioSource);
  b.field("sfxParticle", sfxParticle);
  b.field("symbolVo", symbolVo);
  b.field("jewelSfx", jewelSfx);
  b.field("jewelSfxAudioSource", jewelSfxAudioSource);
}

void TracingSymbolController::on_enable() { transform().set_local_scale({0.7f, 0.7f, 1}); }

void TracingSymbolController::on_first_frame() { init(); }

// Stops a pending self-trace start, whose handle is kept in autoStart_ for this purpose.
void TracingSymbolController::on_destroy() { stop_routine(autoStart_); }

void TracingSymbolController::init() {
  // Both showSymbol and on_first_frame call this, in either order; without the guard the second
  // call would append every part again and strokes would be traced twice.
  if (initialised_) return;
  initialised_ = true;
  activePartIndex = 0;
  for (auto* p : object()->get_components_in_children<TracingSymbolPartController>()) listParts.emplace_back(p);
  for (auto* p : object()->get_components_in_children<TexturesModel>()) listTexturesGameObj.emplace_back(p);
  for (auto* p : object()->get_components_in_children<ColoredModel>()) listColoredGameObj.emplace_back(p);
  for (auto* p : object()->get_components_in_children<OutlineModel>()) listOutlinesGameObj.emplace_back(p);
  for (auto* p : object()->get_components_in_children<GuideModel>()) listGuides.emplace_back(p->object());
  for (auto* p : object()->get_components_in_children<MaskModel>()) listMasks.emplace_back(p->object());
  if (!jewelSfxAudioSource.get()) jewelSfxAudioSource = eng::handle_of(object()->add_component<eng::AudioSource>());
}

void TracingSymbolController::showSymbol(float scale, bool automaticPlay_) {
  init();
  automaticPlay = automaticPlay_;
  // The tween's callback holds a handle rather than a bare pointer, so a form destroyed before the
  // tween ends is not touched.
  eng::Handle<TracingSymbolController> self(this);
  eng::tweens()
      .scale(transform(), eng::Vec3{scale, scale, scale}, 0.5f)
      .delay(0.2f)
      .ease(eng::Ease::OutBack)
      .on_complete([self] {
        if (TracingSymbolController* me = self.get()) me->activateSymbol();
      });
}

void TracingSymbolController::activateSymbol() {
  addPen();
  if (listParts.empty()) {
    eng::log_warning("Tracing form without strokes completes at once", path());
    startCompletion();
    return;
  }
  if (TracingSymbolPartController* p = listParts[activePartIndex].get()) p->setPartActiveState(true);
  if (automaticPlay) autoStart_ = start_routine(playPartAutomatically(0.5f));
}

void TracingSymbolController::addPen() {
  if (pen.get()) return;
  auto prefab = eng::resources().load<eng::Prefab>(kPenPath);
  if (!prefab) return;
  eng::Object* o = eng::world().instantiate(*prefab, eng::InstantiateOptions::under(&transform(), false));
  if (!o) return;
  o->transform().set_local_position({-500, -500, 0});
  // Copies the mode that showSymbol stored, so the mode must be set before the pen is added; an
  // existing pen is kept and not updated here.
  if (TracingPenController* c = o->get_component<TracingPenController>()) c->isAutomaticPlay = automaticPlay;
  pen = eng::handle_of(o);
}

TracingPenController* TracingSymbolController::getPen() const {
  eng::Object* o = pen.get();
  return o ? o->get_component<TracingPenController>() : nullptr;
}

int TracingSymbolController::getAllTexturesCount() const {
  return static_cast<int>(object()->get_components_in_children<TexturesModel>().size());
}

eng::Routine TracingSymbolController::playPartAutomatically(float del) {
  co_await eng::Seconds{del};
  // The index is read after the wait, so the stroke active at that moment is the one traced.
  if (activePartIndex < static_cast<int>(listParts.size()))
    if (TracingSymbolPartController* p = listParts[activePartIndex].get()) p->playAutomatically();
}

void TracingSymbolController::onPartCompleted() {
  // Tested before the increment, so only the first stroke's end plays the jewel. With three
  // strokes the index goes 1, 2, 3, and reaching 3 starts completion instead of opening a stroke.
  if (activePartIndex == 0)
    if (eng::AudioSource* s = jewelSfxAudioSource.get()) {
      s->set_volume(0.33f);
      if (jewelSfx) s->play_one_shot(jewelSfx);
    }
  ++activePartIndex;
  if (activePartIndex >= static_cast<int>(listParts.size())) {
    startCompletion();
    return;
  }
  if (TracingSymbolPartController* p = listParts[activePartIndex].get()) p->setPartActiveState(true);
  if (automaticPlay) autoStart_ = start_routine(playPartAutomatically(0.45f));
}

void TracingSymbolController::startCompletion() { start_routine(onSymbolCompleted()); }

void TracingSymbolController::addParticles() {
  for (auto& p : listOnSuccessPrefs) {
    if (!p) continue;
    if (eng::Object* o = eng::world().instantiate(*p, eng::InstantiateOptions::at(transform().position())))
      eng::world().destroy(o, kSuccessSeconds);
  }
  if (eng::AudioSource* s = sfxAudioSource.get(); s && sfxParticle) s->play_one_shot(sfxParticle);
}

// The waits add up to about 5.55 s with a voice and a first group of three or more (0.1 + 0.3 +
// 1.45 + 0.2 + 2 + 1.5), and about 2.1 s with neither. Tweens started here run beside the waits
// and are not awaited.
eng::Routine TracingSymbolController::onSymbolCompleted() {
  if (eng::Object* p = pen.get()) eng::world().destroy(p);
  pen = nullptr;
  co_await eng::Seconds{0.1};
  if (!automaticPlay)
    for (auto& t : listTexturesGameObj)
      if (TexturesModel* m = t.get())
        if (auto* g = m->object()->get_component<PopupElementsController>()) g->animateParts(true, 0.2f, 0.075f);
  co_await eng::Seconds{0.3};
  for (auto& c : listColoredGameObj)
    if (ColoredModel* m = c.get())
      if (auto* s = m->object()->get_component<eng::SpriteRenderer>()) eng::tweens().to(*s, eng::kSpriteAlpha, 1.0f, 0.45f);
  for (auto& g : listGuides)
    if (eng::Object* o = g.get())
      if (auto* s = o->get_component<eng::SpriteRenderer>()) eng::tweens().to(*s, eng::kSpriteAlpha, 0.0f, 0.1f).delay(0.4f);
  // Only the first group found decides the timing. Its parts start popping 1 s after animateParts,
  // so three parts are done 1.35 s after that call, and the effects follow at 1.75 s.
  PopupElementsController* first = object()->get_component_in_children<PopupElementsController>();
  if (automaticPlay || !first || first->transform().child_count() < 3) {
    addParticles();
  } else {
    co_await eng::Seconds{1.45};
    addParticles();
  }
  co_await eng::Seconds{0.2};
  // The 1 s shake fits inside either wait below, so the form is at rest before the report.
  eng::tweens().shake_scale(transform(), 1.0f, 0.07f, 10, 90, true);
  if (symbolVo) {
    co_await eng::Seconds{2};
    if (eng::AudioSource* s = sfxAudioSource.get()) s->play_one_shot(symbolVo);
    co_await eng::Seconds{1.5};
  } else {
    co_await eng::Seconds{1.5};
  }
  // The report is the last step, so the manager hears of the form only after the effects and voice
  // have had their time.
  SymbolMainController* main = object()->get_component_in_parent<SymbolMainController>(true);
  if (!main) {
    eng::log_warning("Tracing form has no SymbolMainController above it", path());
    co_return;
  }
  main->OnSymbolCompleted();
}
