/*
 * Leads one stroke from activation to its report to the parent form. Finger hits arrive through
 * onCollision() and self-traced ones through onDrawAutomaticCollision(); both reveal the ink and
 * meet in drawLinePart(), which closes the reached checkpoint and then opens the following one or
 * completes the stroke. The press state lives in a drawing-check component that activate() adds
 * and onPartCompleted() destroys, and a checkpoint receives its handle when it is opened. The dot
 * waves run beside this as tweens and a delayed call, so stopping them takes both a kill and a
 * cancel.
 */
#include "lessons/tracing/TracingSymbolPartController.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "lessons/tracing/TracingGuides.h"
#include "lessons/tracing/TracingPenController.h"
#include "lessons/tracing/TracingSymbolController.h"

// ---- checkpoint ----

void TracingDrawCheckerController::setParams(int index_, TracingSymbolPartController* part, eng::Color symbolColor) {
  // Only the flag changes here; the collider keeps its state until setIsDisabled(), which
  // setCheckerState() calls straight after.
  isDisabled = false;
  index = index_;
  tracingPartController = eng::handle_of(part);
  eng::SpriteRenderer* s = object()->get_component<eng::SpriteRenderer>();
  sp = eng::handle_of(s);
  if (s) {
    s->mask_interaction = eng::MaskInteraction::None;
    s->color = symbolColor;
  }
}

// Hides the ink by alpha and keeps the tint in c, from which reveal() later restores it; the
// colour from setParams() therefore has to be in place by now.
void TracingDrawCheckerController::on_first_frame() {
  eng::SpriteRenderer* s = sp.get();
  if (!s) s = object()->get_component<eng::SpriteRenderer>();
  if (!s) return;
  c = s->color;
  c.a = 0;
  s->color = c;
}

// Keeps flag and collider in step: onCollision() and drawLinePart() test the flag, while the
// collider decides what can be hit.
void TracingDrawCheckerController::setIsDisabled(bool d) {
  isDisabled = d;
  if (eng::BoxCollider* b = object()->get_component<eng::BoxCollider>()) b->set_enabled(!d);
}

// The collider goes off here but isDisabled stays as it was, because drawLinePart() runs next and
// drops a finger hit on a checkpoint already marked disabled.
void TracingDrawCheckerController::reveal() {
  if (eng::SpriteRenderer* s = sp.get()) {
    s->mask_interaction = eng::MaskInteraction::VisibleInsideMask;
    c.a = 1;
    s->color = c;
  }
  if (eng::BoxCollider* b = object()->get_component<eng::BoxCollider>()) b->set_enabled(false);
}

void TracingDrawCheckerController::onCollision() {
  TracingPartIsDrawingCheckController* d = IsDrawingCheckController.get();
  if (isDisabled || !d || !d->drawing()) return;
  reveal();
  if (TracingSymbolPartController* p = tracingPartController.get()) p->drawLinePart(index);
}

void TracingDrawCheckerController::onDrawAutomaticCollision() {
  reveal();
  if (TracingSymbolPartController* p = tracingPartController.get()) p->drawLinePart(index);
}

// ---- drawing check ----

void TracingPartIsDrawingCheckController::on_first_frame() {
  tracingSymbolPartController = eng::handle_of(object()->get_component<TracingSymbolPartController>());
}

void TracingPartIsDrawingCheckController::update() {
  const eng::Input& in = eng::Input::get();
  // Press goes before release, so a tap within one frame still counts: in frame 120 isDrawing
  // turns true, then false, liftedFrame_ becomes 120, and drawing() holds for that frame and fails
  // in 121.
  if (in.pressed()) onMouseDownHandler();
  if (in.released()) onMouseUpHandler();
}

void TracingPartIsDrawingCheckController::onMouseDownHandler() {
  isDrawing = true;
  if (TracingSymbolPartController* p = tracingSymbolPartController.get()) p->setIndecatorPencilEffectState(true);
}

void TracingPartIsDrawingCheckController::onMouseUpHandler() {
  // Stamps only a lift that ends a press seen by this component; a finger already down when it was
  // added leaves liftedFrame_ unchanged.
  if (isDrawing) liftedFrame_ = eng::Time::frame();
  isDrawing = false;
  if (TracingSymbolPartController* p = tracingSymbolPartController.get()) p->setIndecatorPencilEffectState(false);
}

bool TracingPartIsDrawingCheckController::drawing() const {
  return isDrawing || liftedFrame_ == eng::Time::frame();
}

// ---- stroke ----

void TracingSymbolPartController::describe(eng::FieldBinder& b) {
  // The drawing check, effect indicator, pen and dot scales are not bound, as they are found or
  // recorded at run time.
  b.field("listPaths", listPaths);
  b.field("listDots", listDots);
  b.field("cornerDotColor", cornerDotColor);
  b.field("defaultDotColor", defaultDotColor);
  b.field("activeDotColor", activeDotColor);
  b.field("activeDot", activeDot);
  b.field("defaultDot", defaultDot);
  b.field("drawingLine", drawingLine);
  b.field("lineWidth", lineWidth);
  b.field("tracingArrowGuideController", tracingArrowGuideController);
  b.field("symbolColor", symbolColor);
  b.field("jewel", jewel);
  b.field("indicatorArrow", indicatorArrow);
}

// Gives null for an index outside the list, a lost transform or an object without the component,
// so callers test the result instead of the index.
TracingDrawCheckerController* TracingSymbolPartController::checker(int i) const {
  if (i < 0 || i >= checkpointCount()) return nullptr;
  eng::Transform* t = listPaths[i].get();
  return t ? t->object()->get_component<TracingDrawCheckerController>() : nullptr;
}

void TracingSymbolPartController::on_enable() {
  if (eng::Object* j = jewel.get()) j->set_active(false);
  for (int i = 0; i < checkpointCount(); ++i) setCheckerState(i, true);
  if (!listDots.empty()) {
    listDotsDefaultScale.clear();
    for (auto& d : listDots) {
      eng::Transform* t = d.get();
      // Recorded before the scale is zeroed. A null dot still gets an entry, because bounceDots()
      // reads both lists by the same index and refuses to run when their sizes differ.
      listDotsDefaultScale.push_back(t ? t->local_scale() : eng::Vec3{1, 1, 1});
      if (t) t->set_local_scale({0, 0, 0});
    }
    // bounceDots() recolours only the dots between these two, so the corner colour stays on the
    // ends.
    for (eng::Transform* t : {listDots.front().get(), listDots.back().get()})
      if (eng::SpriteRenderer* s = t ? t->object()->get_component<eng::SpriteRenderer>() : nullptr)
        s->color = cornerDotColor;
  }
  defScale = transform().local_scale();
}

void TracingSymbolPartController::on_disable() { stopbounceDots(); }

// The self-tracing routine touches members after each wait, so it must not outlive the stroke.
void TracingSymbolPartController::on_destroy() { stop_routine(autoPlay_); }

void TracingSymbolPartController::setCheckerState(int i, bool disabled) {
  TracingDrawCheckerController* c = checker(i);
  if (!c) return;
  if (disabled) {
    c->setParams(i, this, symbolColor);
    c->setIsDisabled(true);
    return;
  }
  // The checkpoint gets the drawing check as it is now, so IsDrawingCheckController must be set
  // first; with a null handle onCollision() ignores the finger.
  c->setIsDrawingChecker(IsDrawingCheckController.get());
  stopBouncePart();
  c->setIsDisabled(false);
}

eng::Routine TracingSymbolPartController::setPartActiveAfterDelay(bool isActive) {
  // False just ends the routine; it does not close a stroke that is already active.
  if (!isActive) co_return;
  co_await eng::Seconds{0.3};
  co_await activate();
}

void TracingSymbolPartController::setPartActiveState(bool isActive) { start_routine(setPartActiveAfterDelay(isActive)); }

eng::Routine TracingSymbolPartController::activate() {
  TracingPartIsDrawingCheckController* d = object()->get_component<TracingPartIsDrawingCheckController>();
  // An existing check is reused, so a second activation does not leave two of them reading the
  // same press.
  if (!d) d = object()->add_component<TracingPartIsDrawingCheckController>();
  IsDrawingCheckController = eng::handle_of(d);
  if (checkpointCount() == 0) {
    // Nothing to trace: the form moves on instead of waiting for a touch that can reach nothing.
    if (!reportedEmpty_) eng::log_warning("Tracing stroke without checkpoints completes at once", path());
    reportedEmpty_ = true;
    // The handle is already set, so this call also destroys the check added above.
    onPartCompleted();
    co_return;
  }
  TracingArrowGuideController* arrow = tracingArrowGuideController.get();
  if (arrow) arrow->showArraw();
  setCheckerState(0, false);
  if (eng::LineRenderer* l = drawingLine.get()) {
    l->start_width = lineWidth;
    l->end_width = lineWidth;
  }
  if (arrow) {
    if (eng::Transform* t = listPaths[0].get()) arrow->newPosition = t->position();
    arrow->moveTowardPoint();
  }
  if (eng::Object* j = jewel.get()) j->set_active(true);
  initBouncyDots();
}

void TracingSymbolPartController::addLinePoint(eng::Vec3 world) {
  eng::LineRenderer* l = drawingLine.get();
  if (!l) return;
  // A line in local space needs the point converted: with its transform at (2, 0, 0), unrotated
  // and unscaled, world (3, 1, 0) is appended as (1, 1, 0).
  l->append(l->use_world_space ? world : l->transform().inverse_transform_point(world));
}

// Advances the chain by one. With three checkpoints, index 0 opens 1 and index 1 opens 2; for
// index 2 the test 3 < 3 fails and the stroke completes. A repeated finger hit is dropped because
// the checkpoint is disabled after its first, and hits after completion are dropped for both kinds
// of play.
void TracingSymbolPartController::drawLinePart(int dotIndex) {
  TracingDrawCheckerController* c = checker(dotIndex);
  if (!c || isPartCompleted) return;
  if (!isAutomaticPlay && c->isDisabled) return;
  addLinePoint(c->transform().position());
  c->setIsDisabled(true);
  const bool hasNext = dotIndex + 1 < checkpointCount();
  if (hasNext) setCheckerState(dotIndex + 1, false);
  else onPartCompleted();
  TracingArrowGuideController* arrow = tracingArrowGuideController.get();
  if (!arrow) return;
  if (hasNext) {
    if (eng::Transform* t = listPaths[dotIndex + 1].get()) arrow->newPosition = t->position();
    arrow->playIndecatorStepSfx();
    arrow->moveTowardPoint();
  } else if (checkpointCount() == 1) {
    // A stroke of one checkpoint has no next one and so skips the branch above; its step sound is
    // played here.
    arrow->playIndecatorStepSfx();
  }
}

void TracingSymbolPartController::initBouncyDots() {
  if (listDots.empty()) return;
  // Looked up before the first wave, whose on_start callbacks move the indicator through this
  // handle.
  effectIndecatorController = eng::handle_of(object()->get_component_in_children<TracingEffectIndecatorController>());
  if (TracingEffectIndecatorController* e = effectIndecatorController.get())
    if (eng::Transform* t = listDots[0].get()) e->showArraw(t->position());
  bounceDots();
}

void TracingSymbolPartController::bounceDots() {
  const int n = static_cast<int>(listDots.size());
  if (n == 0 || static_cast<int>(listDotsDefaultScale.size()) != n) return;
  if (n == 1) {
    bounceOnDot();
    return;
  }
  for (int j = 0; j < n; ++j) {
    eng::Transform* t = listDots[j].get();
    if (!t) continue;
    // The tween below aims at the scale just set, so the visible work of a wave lies in its
    // callbacks: sprite swap, indicator move and the call for the next wave.
    t->set_local_scale(listDotsDefaultScale[j]);
    eng::SpriteRenderer* s = t->object()->get_component<eng::SpriteRenderer>();
    if (s && j > 0 && j < n - 1) s->color = defaultDotColor;
    // The callbacks run later, when the stroke or the dot may be gone, so they hold handles and
    // test them instead of keeping raw pointers.
    eng::Handle<TracingSymbolPartController> self(this);
    eng::Handle<eng::SpriteRenderer> sh(s);
    eng::Handle<eng::Transform> th(t);
    // Only the last dot schedules the next wave, which keeps one wave from starting several. With
    // four dots the delays are 0, 0.05, 0.1 and 0.15 s, and j = 3 makes the call.
    const bool last = j == n - 1;
    eng::tweens()
        .scale(*t, listDotsDefaultScale[j], 0.1f)
        .delay(j * 0.05f)
        .loops(2, eng::LoopType::Yoyo)
        .id("dotsEffect")
        .target(this->object())
        .on_start([self, sh, th] {
          TracingSymbolPartController* me = self.get();
          if (!me) return;
          if (eng::SpriteRenderer* r = sh.get(); r && me->activeDot) r->sprite = me->activeDot;
          if (TracingEffectIndecatorController* e = me->effectIndecatorController.get())
            if (eng::Transform* dt = th.get()) e->moveToPoint(dt->position());
        })
        .on_complete([self, sh, last] {
          TracingSymbolPartController* me = self.get();
          if (!me) return;
          if (eng::SpriteRenderer* r = sh.get(); r && me->defaultDot) r->sprite = me->defaultDot;
          if (last) me->invoke("bounceDots", 0.7f);
        });
  }
}

void TracingSymbolPartController::bounceOnDot() {
  if (listDots.empty() || listDotsDefaultScale.empty()) return;
  eng::Transform* t = listDots[0].get();
  if (!t) return;
  eng::Handle<TracingSymbolPartController> self(this);
  eng::Handle<eng::SpriteRenderer> sh(t->object()->get_component<eng::SpriteRenderer>());
  eng::tweens()
      .scale(*t, listDotsDefaultScale[0], 0.3f)
      .delay(0.3f)
      .id("dotsEffect")
      .target(this->object())
      .on_start([self, sh] {
        TracingSymbolPartController* me = self.get();
        if (eng::SpriteRenderer* r = sh.get(); me && r && me->activeDot) r->sprite = me->activeDot;
      })
      .on_complete([self, sh] {
        TracingSymbolPartController* me = self.get();
        if (!me) return;
        if (eng::SpriteRenderer* r = sh.get(); r && me->defaultDot) r->sprite = me->defaultDot;
        // The pulse renews itself from its own end, without a delayed call, so killing the tween
        // is what breaks the cycle.
        me->bounceOnDot();
      });
}

// The cancel covers the pause between two waves and the kill covers a wave in progress; with only
// one of them the cycle could go on.
void TracingSymbolPartController::stopbounceDots() {
  cancel_invoke("bounceDots");
  eng::tweens().kill_id("dotsEffect");
  for (auto& d : listDots)
    if (eng::Transform* t = d.get()) t->set_local_scale({0, 0, 0});
}

// This tween does not carry the id "dotsEffect", so stopbounceDots() leaves the return to defScale
// running.
void TracingSymbolPartController::stopBouncePart() { eng::tweens().scale(transform(), defScale, 0.1f); }

// Press and release both come here and the argument has no effect: before completion nothing
// happens, after it the guides vanish at once.
void TracingSymbolPartController::setIndecatorPencilEffectState(bool) {
  if (!isPartCompleted) return;
  if (TracingArrowGuideController* a = tracingArrowGuideController.get()) a->hideArrowImediate();
  if (TracingEffectIndecatorController* e = effectIndecatorController.get()) e->hideArrowImediate();
  stopbounceDots();
}

void TracingSymbolPartController::onPartCompleted() {
  stopBouncePart();
  // Set before the form is told, so that whatever the form does next finds this stroke finished
  // and drawLinePart() closed. The report comes last, after the stroke's own guides, dots and
  // drawing check are dealt with.
  isPartCompleted = true;
  if (TracingArrowGuideController* a = tracingArrowGuideController.get()) a->hideArrow();
  if (TracingEffectIndecatorController* e = effectIndecatorController.get()) e->hideArrow();
  stopbounceDots();
  if (TracingPartIsDrawingCheckController* d = IsDrawingCheckController.get()) eng::world().destroy(d);
  IsDrawingCheckController = nullptr;
  if (TracingSymbolController* form = object()->get_component_in_parent<TracingSymbolController>(true))
    form->onPartCompleted();
}

void TracingSymbolPartController::playAutomatically() {
  // Must be set before the routine runs: drawLinePart() reads it to accept checkpoints that are
  // still disabled.
  isAutomaticPlay = true;
  automaticallyPlayActiveIndex = 0;
  TracingSymbolController* form = object()->get_component_in_parent<TracingSymbolController>(true);
  tracingPenController = eng::handle_of(form ? form->getPen() : nullptr);
  autoPlay_ = start_routine(onPlayAutomatically());
}

eng::Routine TracingSymbolPartController::onPlayAutomatically() {
  while (automaticallyPlayActiveIndex < checkpointCount()) {
    co_await eng::Seconds{0.02};
    // Looked up after the wait, as the object may have gone meanwhile. The index advances even for
    // a null checkpoint, so a gap in the list cannot stall the loop.
    TracingDrawCheckerController* c = checker(automaticallyPlayActiveIndex);
    if (TracingPenController* pen = tracingPenController.get(); pen && c) pen->onPlayAutomatic(c);
    else if (c) c->onDrawAutomaticCollision();
    ++automaticallyPlayActiveIndex;
  }
}
