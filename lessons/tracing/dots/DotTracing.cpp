/*
 * Runs a series of dot-tracing forms from first press to the next form. LettersCounter starts a
 * form, whose startDraw() places drawingDotPref under it; DrawingToolController looks up its form
 * among the parents, collects dots while the pointer moves and, on release, reports a stroke whose
 * dots are all collected. SymbolController then shows the coloured stroke and opens the next one,
 * or plays the closing show and reports back to LettersCounter. They share the form's active
 * stroke index and the dots' collected flags. The form must gather its strokes before the pen
 * reads a path, so the pen waits for started().
 */
#include "lessons/tracing/dots/DotTracing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_tweens.h"
#include "engine/render/sprite.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "lessons/tracing/TracingModels.h"

namespace {

// Takes the pointer's x and y through the main camera and forces z to the caller's depth, so a
// dragged object keeps its plane. Without a main camera the raw input position is returned with
// that z.
eng::Vec3 pointerWorld(float z) {
  eng::Camera* c = eng::Camera::main();
  const eng::Vec2 px = eng::Input::get().position();
  if (!c) return {px.x, px.y, z};
  eng::Vec3 w = c->screen_to_world({px.x, px.y, 0});
  w.z = z;
  return w;
}

void fadeSprites(eng::Object* o, float alpha, float seconds) {
  for (auto* s : o->get_components_in_children<eng::SpriteRenderer>(true)) eng::tweens().to(*s, eng::kSpriteAlpha, alpha, seconds);
}

}  // namespace

// ---- driver ----

void LettersCounter::describe(eng::FieldBinder& b) {
  b.field("symbolController", symbolController);
  b.field("secondBatch", secondBatch);
}

// Starts only the form at counter; later ones are started by onSymbolCompletedRoutine() once they
// have slid into place.
void LettersCounter::on_first_frame() {
  if (counter < static_cast<int>(symbolController.size()))
    if (SymbolController* s = symbolController[counter].get()) s->startDraw();
}

// The routine is started on the driver and not on the reporting form, because that form is
// switched off partway through it.
void LettersCounter::OnSymbolCompleted() { start_routine(onSymbolCompletedRoutine()); }

eng::Routine LettersCounter::onSymbolCompletedRoutine() {
  eng::log_info("OnSymbolCompleted", path());
  eng::Handle<SymbolController> done;
  // Taken before counter moves on, so it still names the finished form after the wait. With three
  // forms and counter 0, done is form 0, counter becomes 1 and form 1 comes in; from counter 2 it
  // becomes 3 and the series ends.
  if (counter < static_cast<int>(symbolController.size())) done = symbolController[counter];
  if (SymbolController* s = done.get()) eng::tweens().scale(s->transform(), eng::Vec3{0, 0, 0}, 0.4f).ease(eng::Ease::InBack);
  ++counter;
  // As long as the shrink tween, so the form is not switched off while still visible.
  co_await eng::Seconds{0.4};
  // Our choice: the shrunk form is switched off, so its zero-sized colliders and its pen rest.
  if (SymbolController* s = done.get()) s->object()->set_active(false);
  if (counter >= static_cast<int>(symbolController.size())) {
    eng::log_info("Done with all Symbols", path());
    co_return;
  }
  eng::log_info("Enable Next Symbol", path());
  SymbolController* next = symbolController[counter].get();
  if (!next) co_return;
  next->object()->set_active(true);
  eng::tweens().scale(next->transform(), eng::Vec3{1, 1, 1}, 0.4f).ease(eng::Ease::InBack);
  eng::Handle<SymbolController> h(next);
  // Drawing starts from the end of the move, so the pen is not created on a form that is still
  // travelling.
  eng::tweens().move(next->transform(), eng::Vec3{0, -0.38f, 0}, 0.4f).ease(eng::Ease::InBack).on_complete([h] {
    if (SymbolController* s = h.get()) s->startDraw();
  });
}

// ---- stroke ----

void TracingPartController::describe(eng::FieldBinder& b) {
  b.field("isPartEnabled", isPartEnabled);
  b.field("path", path);
}

void TracingPartController::on_first_frame() {
  // Found before setPartState() below, which needs the handle to switch the mask to the authored
  // state.
  mask = eng::handle_of(object()->get_component_in_children<eng::SpriteMask>(true));
  for (auto* c : object()->get_components_in_children<ColoredModel>(true)) c->object()->set_active(false);
  setPartState(isPartEnabled);
}

// Switches the mask only. Whether new lines may start on the stroke depends on the component's own
// enabled flag, which SymbolController::update() tests and onTracePartSuccess() clears.
void TracingPartController::setPartState(bool state) {
  isPartEnabled = state;
  if (eng::SpriteMask* m = mask.get()) m->set_enabled(state);
}

void TracingPartController::setColoredPartsState(bool show) {
  for (auto* c : object()->get_components_in_children<ColoredModel>(true)) {
    eng::Object* o = c->object();
    if (!show) {
      o->set_active(false);
      continue;
    }
    // Alpha is zeroed before the object is activated, so the colour does not flash at full
    // strength ahead of the fade. Hiding has no fade.
    for (auto* s : o->get_components_in_children<eng::SpriteRenderer>(true)) s->color.a = 0;
    o->set_active(true);
    fadeSprites(o, 1, 0.23f);
  }
}

// ---- dot ----

void TexturePartController::describe(eng::FieldBinder& b) {
  b.field("listTextures", listTextures);
  b.field("partIndex", partIndex);
  b.field("isReversed", isReversed);
}

void TexturePartController::on_first_frame() {
  isCollected = false;
  // The list is flipped here and again by each accepted showPart() and each hidePart(). Authored
  // A, B, C becomes C, B, A here, shows as A, B, C and hides as C, B, A; this order holds only
  // while show and hide alternate.
  std::reverse(listTextures.begin(), listTextures.end());
  isAlreadyShowing = false;
  for (auto& t : listTextures)
    if (eng::Object* o = t.get()) o->transform().set_local_scale({0, 0, 0});
}

void TexturePartController::showPart() {
  if (isAlreadyShowing) return;
  std::reverse(listTextures.begin(), listTextures.end());
  isAlreadyShowing = true;
  // Pieces follow each other by 0.13 s: three of them start at 0, 0.13 and 0.26 s.
  for (size_t i = 0; i < listTextures.size(); ++i)
    if (eng::Object* o = listTextures[i].get())
      eng::tweens().scale(o->transform(), eng::Vec3{1, 1, 1}, 0.17f).delay(0.13f * i).ease(eng::Ease::OutBack);
}

void TexturePartController::hidePart(int totalDotsShows) {
  std::reverse(listTextures.begin(), listTextures.end());
  // Later dots hide first: with totalDotsShows 5, partIndex 4 waits 0.23 s and partIndex 2 waits
  // 0.69 s.
  start_routine(hideAfter((totalDotsShows - partIndex) * 0.23f));
}

eng::Routine TexturePartController::hideAfter(float delay) {
  co_await eng::Seconds{delay};
  // Cleared only when the hiding begins, so a showPart() during the delay is ignored.
  isAlreadyShowing = false;
  for (size_t i = 0; i < listTextures.size(); ++i)
    if (eng::Object* o = listTextures[i].get())
      eng::tweens().scale(o->transform(), eng::Vec3{0, 0, 0}, 0.17f).delay(0.13f * i).ease(eng::Ease::InBack);
}

// ---- picture pieces ----

void AnimalPartsController::describe(eng::FieldBinder& b) { b.field("listParts", listParts); }

void AnimalPartsController::on_first_frame() {
  // Read before the loop zeroes the scales. The first piece's scale serves for all pieces when
  // they are shown again.
  if (!listParts.empty() && listParts[0].get()) defScale = listParts[0].get()->transform().local_scale();
  for (auto& p : listParts)
    if (eng::Object* o = p.get()) o->transform().set_local_scale({0, 0, 0});
}

// The second argument has no effect. Pieces start 0.1 s apart after the common delay: with delay
// 0.5 the third starts at 0.7 s.
void AnimalPartsController::showHideParts(bool show, bool, float delay) {
  for (size_t i = 0; i < listParts.size(); ++i)
    if (eng::Object* o = listParts[i].get())
      eng::tweens()
          .scale(o->transform(), show ? defScale : eng::Vec3{0, 0, 0}, 0.375f)
          .delay(0.1f * i + delay)
          .ease(show ? eng::Ease::OutBack : eng::Ease::InBack);
}

void PopupPartsController::describe(eng::FieldBinder& b) {
  b.field("listParts", listParts);
  b.field("showEase", showEase);
  b.field("hideEase", hideEase);
}

void PopupPartsController::on_first_frame() {
  listPartsDefPositions.clear();
  // A null piece gets a zero entry so that positions and pieces keep the same index.
  for (auto& p : listParts) listPartsDefPositions.push_back(p.get() ? p.get()->transform().position() : eng::Vec3{});
}

void PopupPartsController::onSetShowHideStateRotate(bool show, float stepDuration, float delayBetweenSteps) {
  easeToApply = show ? showEase : hideEase;
  for (size_t i = 0; i < listParts.size(); ++i)
    if (eng::Object* o = listParts[i].get())
      eng::tweens()
          .rotate(o->transform(), show ? eng::Vec3{0, 0, 0} : eng::Vec3{0, 90, 0}, stepDuration)
          .delay(i * delayBetweenSteps)
          .ease(easeToApply);
}

void PopupPartsController::onSetShowHideStateBounce(bool show, float stepDuration) {
  easeToApply = show ? showEase : hideEase;
  // Each piece starts half a step after the one before, so neighbours overlap: with stepDuration
  // 0.4 the fourth starts at 0.6 s.
  for (size_t i = 0; i < listParts.size(); ++i)
    if (eng::Object* o = listParts[i].get())
      eng::tweens().scale(o->transform(), show ? 1.0f : 0.0f, stepDuration).delay(stepDuration * 0.5f * i).ease(easeToApply);
}

void PopupPartsController::onSetShowHideStateComeFromTop(bool show, float stepDuration) {
  easeToApply = show ? showEase : hideEase;
  eng::log_info(std::string("show = ") + (show ? "True" : "False"), path());
  for (size_t i = 0; i < listParts.size() && i < listPartsDefPositions.size(); ++i)
    if (eng::Object* o = listParts[i].get()) {
      // Computed from the recorded position and not the current one, so repeated hides do not
      // climb: a piece recorded at y 1.5 hides at 11.5 and returns to 1.5.
      const float y = listPartsDefPositions[i].y + (show ? 0 : 10);
      // With stepDuration 0.4, the third piece starts at 0.4 x 0.65 x 2 + 1 = 1.52 s when showing
      // and at 1.4 s when hiding.
      const float delay = stepDuration * (show ? 0.65f : 0.5f) * i + 1;
      eng::tweens().move_y(o->transform(), y, stepDuration).delay(delay).ease(easeToApply);
    }
}

// ---- form ----

void SymbolController::describe(eng::FieldBinder& b) {
  b.field("drawingDotPref", drawingDotPref);
  b.field("listOnSuccessPrefs", listOnSuccessPrefs);
  b.field("delayBetweenAnimatedParts", delayBetweenAnimatedParts);
  b.field("drawingColor", drawingColor);
  b.field("line", line);
  b.field("inner", inner);
  b.field("fullAnimal", fullAnimal);
  b.field("cover", cover);
  b.field("sfxParticle", sfxParticle);
}

void SymbolController::on_first_frame() {
  activePartIndex = 0;
  activeLineIndex = 0;
  totalParts = static_cast<int>(listParts.size());
  eng::AudioSource* s = object()->get_component<eng::AudioSource>();
  sfxAudioSource = eng::handle_of(s ? s : object()->add_component<eng::AudioSource>());
  start_routine(startNow());
}

eng::Routine SymbolController::startNow() {
  // Leaves the rest of the frame for the first-frame work of strokes and dots, such as finding
  // masks and zeroing scales, before the form gathers them and opens stroke 0.
  co_await eng::EndOfFrame{};
  if (eng::Object* a = fullAnimal.get()) a->transform().set_local_scale({0, 0, 0});
  listParts.clear();
  for (auto* p : object()->get_components_in_children<TracingPartController>(true)) listParts.emplace_back(p);
  totalParts = static_cast<int>(listParts.size());
  listAnimatedParts.clear();
  for (auto* m : object()->get_components_in_children<DotsModel>(true)) listAnimatedParts.emplace_back(m->object());
  for (auto* m : object()->get_components_in_children<MaskModel>(true)) listMasks.emplace_back(m->object());
  for (auto* m : object()->get_components_in_children<OutlineModel>(true)) listOutlines.emplace_back(m->object());
  for (auto* m : object()->get_components_in_children<GuideModel>(true)) listGuides.emplace_back(m->object());
  if (!listParts.empty())
    if (TracingPartController* p = listParts[0].get()) p->setPartState(true);
  // Opens update() and ends the pen's waiting, so it has to follow the filling of listParts. The
  // cover goes a second later, when drawing is already possible.
  started_ = true;
  eng::log_info("showLetter!!!", path());
  co_await eng::Seconds{1};
  if (eng::Object* c = cover.get()) c->set_active(false);
}

void SymbolController::startDraw() {
  if (!drawingDotPref) return;
  eng::Object* o = eng::world().instantiate(*drawingDotPref, eng::InstantiateOptions::under(&transform()));
  if (!o) return;
  // Starts out 20 units up in the form's space; DrawingToolController::press() is what brings the
  // pen to the pointer.
  o->transform().set_local_position({0, 20, 0});
  if (auto* ps = o->get_component_in_children<eng::ParticleSystem>()) ps->start_color = drawingColor;
  dot = eng::handle_of(o);
}

// Null while listParts is empty and after the last stroke, when activePartIndex equals the list
// size; callers take null as "nothing to trace".
TracingPartController* SymbolController::getActivePart() const {
  if (activePartIndex < 0 || activePartIndex >= static_cast<int>(listParts.size())) return nullptr;
  return listParts[activePartIndex].get();
}

std::vector<TexturePartController*> SymbolController::getDotsInActivePart() const {
  TracingPartController* p = getActivePart();
  return p ? p->object()->get_components_in_children<TexturePartController>(true) : std::vector<TexturePartController*>{};
}

int SymbolController::getDotsCountInActivePart() const {
  TracingPartController* p = getActivePart();
  // Counts DotsModel, while getDotsInActivePart() gathers TexturePartController, so the two agree
  // only where the dots carry both.
  return p ? static_cast<int>(p->object()->get_components_in_children<DotsModel>(true).size()) : 0;
}

// Creates one line object per press, provided the active stroke is still enabled. The lines hang
// under the stroke and gather in listLines; those of failed attempts stay as well, until
// onTracePartSuccess() destroys them together.
void SymbolController::update() {
  if (!started_ || !eng::Input::get().pressed() || !line) return;
  TracingPartController* p = getActivePart();
  if (!p || !p->enabled()) return;
  const eng::Vec3 w = pointerWorld(0);
  mousePosition = {w.x, w.y};
  eng::Object* o = eng::world().instantiate(*line, eng::InstantiateOptions::at(w));
  if (!o) return;
  if (auto* l = o->get_component<eng::LineRenderer>()) {
    l->start_color = drawingColor;
    l->end_color = drawingColor;
  }
  o->transform().set_parent(&p->transform(), true);
  listLines.emplace_back(o);
}

void SymbolController::onTracePartSuccess() {
  TracingPartController* p = getActivePart();
  if (!p) return;
  // Keeps update() from starting further lines on this stroke.
  p->set_enabled(false);
  eng::log_info("SET COLORED PART", path());
  p->setColoredPartsState(true);
  for (auto& l : listLines)
    if (eng::Object* o = l.get()) eng::world().destroy(o);
  listLines.clear();
  // Advanced only after the finished stroke has been dealt with, since getActivePart() follows
  // this index. With three strokes, 2 becomes 3 and the closing show starts; a lower index opens
  // the next stroke's mask.
  ++activePartIndex;
  if (activePartIndex >= static_cast<int>(listParts.size())) {
    eng::log_info("onShowSymbol", path());
    start_routine(onSymbolCompleted());
    return;
  }
  if (TracingPartController* n = getActivePart()) n->setPartState(true);
}

// Plays the closing show in timed steps. With four animated parts and the 0.23 s gap they show at
// 0.3, 0.53, 0.76 and 0.99 s, the effects come at 1.59 s, the form's own clip at 2.59 s and the
// report to the driver at 4.09 s.
eng::Routine SymbolController::onSymbolCompleted() {
  co_await eng::Seconds{0.3};
  // Zero stands for "not set" and selects 0.23 s, so a form cannot ask for all parts at once with
  // 0.
  const float gap = delayBetweenAnimatedParts == 0 ? 0.23f : delayBetweenAnimatedParts;
  for (size_t i = 0; i < listAnimatedParts.size(); ++i) {
    if (i > 0) co_await eng::Seconds{gap};
    if (eng::Object* o = listAnimatedParts[i].get())
      if (auto* t = o->get_component<TexturePartController>()) t->showPart();
  }
  co_await eng::Seconds{0.6};
  // The effects appear at inner, or at the form itself when inner is not set.
  const eng::Vec3 at = inner.get() ? inner.get()->transform().position() : transform().position();
  for (auto& pref : listOnSuccessPrefs)
    if (pref)
      if (eng::Object* o = eng::world().instantiate(*pref, eng::InstantiateOptions::at(at))) eng::world().destroy(o, 3);
  if (eng::AudioSource* s = sfxAudioSource.get(); s && sfxParticle) s->play_one_shot(sfxParticle);
  if (auto* a = object()->get_component_in_children<AnimalPartsController>()) a->showHideParts(true, true, 0);
  for (auto* list : {&listOutlines, &listGuides})
    for (auto& g : *list)
      if (eng::Object* o = g.get()) fadeSprites(o, 0, 0.13f);
  if (eng::Object* in = inner.get()) eng::tweens().shake_scale(in->transform(), 1.35f, 0.11f, 10, 90, true);
  co_await eng::Seconds{1};
  if (eng::AudioSource* s = object()->get_component<eng::AudioSource>(); s && s->clip()) s->play();
  co_await eng::Seconds{1.5};
  if (auto* d = object()->get_component_in_parent<LettersCounter>(true)) d->OnSymbolCompleted();
}

// ---- pen ----

void DrawingToolController::describe(eng::FieldBinder& b) { b.field("listindecatorStepsSfx", listindecatorStepsSfx); }

void DrawingToolController::on_first_frame() {
  isDrawing = false;
  listTexturePartController.clear();
  symbolController = eng::handle_of(object()->get_component_in_parent<SymbolController>(true));
  eng::ParticleSystem* ps = object()->get_component<eng::ParticleSystem>();
  if (!ps) ps = object()->get_component_in_children<eng::ParticleSystem>(true);
  particle = eng::handle_of(ps);
  if (ps) ps->stop();
  eng::AudioSource* s = object()->get_component<eng::AudioSource>();
  sfxAudioSource = eng::handle_of(s ? s : object()->add_component<eng::AudioSource>());
  start_routine(waitForForm());
}

eng::Routine DrawingToolController::waitForForm() {
  SymbolController* form = symbolController.get();
  // The handle is read again after each frame, so the wait also ends if the form is destroyed;
  // setIndecator() then finds no path and stops early.
  while (form && !form->started()) {
    co_await eng::NextFrame{};
    form = symbolController.get();
  }
  co_await setIndecator(0);
}

// Converts the guide's waypoints from the stroke's space to world space, where the pen is compared
// with them: with the stroke at (0, -0.38, 0), unrotated and unscaled, (1, 1, 0) becomes (1, 0.62,
// 0). Without a stroke or path the list stays empty, which callers read as "no guide".
void DrawingToolController::readPath() {
  listPathPoints.clear();
  indecatorController = nullptr;
  SymbolController* form = symbolController.get();
  TracingPartController* part = form ? form->getActivePart() : nullptr;
  if (!part) return;
  eng::TweenPath* p = part->object()->get_component_in_children<eng::TweenPath>(true);
  indecatorController = eng::handle_of(p);
  if (!p) return;
  for (const eng::Vec3& w : p->waypoints) listPathPoints.push_back(part->transform().transform_point(w));
}

eng::Routine DrawingToolController::setIndecator(float delay) {
  readPath();
  activeIndex = oldIndex = 0;
  isPartCompleted = false;
  eng::TweenPath* p = indecatorController.get();
  if (p) p->transform().set_local_scale({0, 0, 0});
  co_await eng::Seconds{delay};
  // Fetched again because the indicator may have been destroyed during the wait.
  p = indecatorController.get();
  if (!p) co_return;
  turnIndicator(activeIndex + 1);
  eng::tweens().scale(p->transform(), 1.0f, 0.2f).ease(eng::Ease::OutBack);
}

eng::Vec3 DrawingToolController::pointer() const { return pointerWorld(screenSpace.z) + offset; }

// The order matters. A pending step runs first and uses the position left by the previous frame's
// drag: a drag in frame 10 moves the indicator in frame 11. A press precedes collecting, so its
// own frame can already collect, and a successful release clears isDrawing, so drag() is skipped.
void DrawingToolController::update() {
  const eng::Input& in = eng::Input::get();
  if (pendingStep_) {
    pendingStep_ = false;
    indicatorStep();
  }
  if (in.pressed()) press();
  // The dots on the finger's way in this frame count before its release is judged.
  if (isDrawing) collectOnTheWay();
  if (in.released()) release();
  if (isDrawing) drag();
}

void DrawingToolController::press() {
  // Empties the pen's list only. The dots keep their collected flags, so a stroke can be finished
  // over several presses.
  listTexturePartController.clear();
  // Read on every press, because the active stroke may have changed since the last one.
  readPath();
  if (!listPathPoints.empty() && isPartCompleted) isPartCompleted = false;
  isDrawing = true;
  screenSpace = transform().position();
  offset = {0, 0, 0};
  transform().set_position(pointerWorld(screenSpace.z));
  if (eng::ParticleSystem* ps = particle.get()) {
    ps->object()->set_active(true);
    ps->play();
  }
  // Without waypoints indicatorStep() returns early and makes no sound, so the press plays one
  // instead.
  if (listPathPoints.empty()) playStep();
}

void DrawingToolController::drag() {
  eng::log_debug("true", path());
  transform().set_position(pointer());
  pendingStep_ = true;  // the indicator follows one frame later
}

// Casts a ray along each piece of the pointer's path, so a fast finger does not jump over dots
// between two frames. Points (0, 0), (3, 0) and (3, 4) in world space give rays of length 3 and 4;
// a single point gives none.
void DrawingToolController::collectOnTheWay() {
  eng::PhysicsWorld* ph = eng::physics();
  eng::Camera* c = eng::Camera::main();
  const std::vector<eng::Vec2>& way = eng::Input::get().frame_path();
  if (!ph || !c) return;
  for (size_t i = 1; i < way.size(); ++i) {
    const eng::Vec3 a = c->screen_to_world({way[i - 1].x, way[i - 1].y, 0}) + offset;
    const eng::Vec3 b = c->screen_to_world({way[i].x, way[i].y, 0}) + offset;
    const eng::Vec2 d{b.x - a.x, b.y - a.y};
    for (const eng::RaycastHit& h : ph->raycast_all({a.x, a.y}, d, d.magnitude())) collect(h.object());
  }
}

// Keeps the indicator two waypoints ahead of the one nearest the pen. With ten waypoints, nearest
// 3 and oldIndex 4, the candidate is 5 and the indicator moves; nearest 7 gives 9, the last, which
// completes the guide and shrinks the indicator.
void DrawingToolController::indicatorStep() {
  if (isPartCompleted || listPathPoints.empty()) return;
  const eng::Vec3 pen = transform().position();
  int closest = 0;
  float best = std::numeric_limits<float>::max();
  for (int i = 0; i < static_cast<int>(listPathPoints.size()); ++i) {
    const eng::Vec3 d = listPathPoints[i] - pen;
    const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
    if (d2 < best) {
      best = d2;
      closest = i;
    }
  }
  const int last = static_cast<int>(listPathPoints.size()) - 1;
  const int candidate = std::min(closest + 2, last);
  // Lets the indicator go forward only; moving back or staying near the same waypoint causes
  // neither a move nor a sound.
  if (candidate <= oldIndex) return;
  activeIndex = candidate;
  eng::TweenPath* p = indecatorController.get();
  if (p) {
    // Ends the earlier move first, so two tweens do not pull the indicator to different waypoints.
    eng::tweens().kill_target(p->object());
    eng::tweens().move(p->transform(), listPathPoints[activeIndex], 0.1f);
    turnIndicator(activeIndex + 1);
  }
  playStep();
  oldIndex = activeIndex;
  if (activeIndex + 1 >= static_cast<int>(listPathPoints.size())) {
    isPartCompleted = true;
    if (p) eng::tweens().scale(p->transform(), 0.0f, 0.35f).ease(eng::Ease::InBack);
  }
}

void DrawingToolController::turnIndicator(int toward) {
  eng::TweenPath* p = indecatorController.get();
  if (!p || listPathPoints.empty()) return;
  // Callers pass activeIndex + 1, which lies past the end at the last waypoint; the clamp turns it
  // into the last one.
  const eng::Vec3 to = listPathPoints[std::clamp(toward, 0, static_cast<int>(listPathPoints.size()) - 1)];
  const eng::Vec3 d = to - p->transform().position();
  // Converts radians to degrees: a target straight above gives 90 and one to the right gives 0, so
  // the unturned picture has to point along +x.
  p->transform().set_euler_angles({0, 0, std::atan2(d.y, d.x) * 57.29578f});
}

void DrawingToolController::playStep() {
  if (listindecatorStepsSfx.empty()) return;
  // Climbs through the sounds and stays on the last: with three, the calls play 0, 1, 2, 2 and so
  // on. Neither a press nor a new stroke resets the index.
  const int i = std::min(indecatorStepSfxIndex, static_cast<int>(listindecatorStepsSfx.size()) - 1);
  if (eng::AudioSource* s = sfxAudioSource.get()) s->play_one_shot(listindecatorStepsSfx[i]);
  indecatorStepSfxIndex = i + 1;
}

// A second source of dots beside the rays, ignored while the pen is not drawing.
void DrawingToolController::on_trigger_enter(const eng::ContactInfo& c) {
  if (!isDrawing) return;
  eng::log_info(c.name(), path());
  collect(c.object());
}

// Takes a dot once, so the rays and the trigger may both report it. The flag set on the dot is
// what release() judges.
void DrawingToolController::collect(eng::Object* o) {
  TexturePartController* t = o ? o->get_component<TexturePartController>() : nullptr;
  if (!t || t->getIsCollected()) return;
  listTexturePartController.emplace_back(t);
  t->setIsCollected(true);
}

// Succeeds only when every dot of the active stroke is collected, in this press or an earlier one;
// a stroke without dots succeeds at once.
void DrawingToolController::release() {
  if (eng::ParticleSystem* ps = particle.get()) ps->stop();
  SymbolController* form = symbolController.get();
  if (!form) return;
  for (TexturePartController* t : form->getDotsInActivePart())
    if (!t->getIsCollected()) {
      eng::log_info("Trace part failed!!!", path());
      return;
    }
  // Cleared before the form moves on, so the pen does not collect dots of the next stroke without
  // a new press.
  isDrawing = false;
  form->onTracePartSuccess();
}

// ---- free drawing ----

void DrawingController::describe(eng::FieldBinder& b) {
  b.field("startWidth", startWidth);
  b.field("endWidth", endWidth);
  b.field("simplifyLine", simplifyLine);
  b.field("simplifyTolerance", simplifyTolerance);
}

void DrawingController::on_first_frame() {
  thisCamera = eng::handle_of(eng::Camera::main());
  line = eng::handle_of(object()->get_component<eng::LineRenderer>());
  if (eng::LineRenderer* l = line.get()) {
    l->start_width = startWidth;
    l->end_width = endWidth;
  }
}

void DrawingController::update() {
  // The space key's pause is a debugging aid of the editor: nothing here.
  const eng::Input& in = eng::Input::get();
  eng::LineRenderer* l = line.get();
  if (!l) return;
  // The release frame is left out, so the line ends at the last point taken while the pointer was
  // down.
  if (in.pointer_down() && !in.released()) {
    const eng::Vec3 w = pointerWorld(0);
    mousePosition = {w.x, w.y};
    l->append(l->use_world_space ? w : l->transform().inverse_transform_point(w));
  }
  if (in.released()) {
    // Runs once, after the last point is in. Disabling the component afterwards keeps a later
    // press from adding to the finished line.
    if (simplifyLine) l->simplify(simplifyTolerance);
    set_enabled(false);
  }
}
