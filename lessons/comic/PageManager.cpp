/*
 * Fits the camera on creation, then places the monster and runs one routine that sets counter and
 * calls PlayStory for each page. PlayStory slides the current page out to the left, slides the
 * page at counter in and remembers it as currentPage. Without a first delay the turns come at 0,
 * 3.2, 10.7 and 15.7 s, and the monster's animation stops at 20.9 s.
 */
#include "lessons/comic/PageManager.h"

#include "engine/anim/vector_player.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"
#include "framework/utils/CameraUtils.h"

using Vennrit::Utils::CameraUtils;

void PageManager::describe(eng::FieldBinder& b) {
  b.field("monster", monster);
  b.field("pages", pages);
  b.field("transitionLabels", transitionLabels);
  b.field("counter", counter);
  b.field("inOutTransitionDuration", inOutTransitionDuration);
  b.field("monsterScreenOffset", monsterScreenOffset);
}

void PageManager::AdjustCameraRatio() {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  if (CameraUtils::IsWideWidthScreen()) cam->set_orthographic_size(4.26f);
  else if (CameraUtils::IsHD()) cam->set_orthographic_size(4.9f);
}

void PageManager::on_first_frame() {
  if (pages.size() < 4)
    eng::log_warning_once("pages:" + object()->path(), "Page story with " + std::to_string(pages.size()) +
                                                           " of 4 pages: the missing turns are skipped", object()->path());
  // A negative counter becomes a huge index here and fails the size check, which gives a delay of
  // 0.
  const size_t i = static_cast<size_t>(counter);
  // Only the label at the starting counter is used, as the delay before the first page.
  start_routine(PageFlipper(i < transitionLabels.size() ? transitionLabels[i] : 0.0f));
  PlaceMonster();
}

void PageManager::PlaceMonster() {
  eng::Object* m = monster.get();
  if (!m) return;
  const eng::Vec3 corner = CameraUtils::GetWorldPosition(CameraUtils::GetLeftScreenBound());
  const eng::Vec3 p = m->transform().position();
  // The offset is in world units from the screen corner; the monster keeps its own z, so its depth
  // does not change.
  m->transform().set_position({corner.x + monsterScreenOffset.x, corner.y + monsterScreenOffset.y, p.z});
}

void PageManager::PlayStory() {
  const size_t i = static_cast<size_t>(counter);
  eng::Object* next = i < pages.size() ? pages[i].get() : nullptr;
  // Leaves before the old page is touched, so at a missing turn the current page stays on screen.
  if (!next) return;
  if (eng::Object* old = currentPage.get()) {
    // The tween needs its own handle to the old page: currentPage already names the next one when
    // the slide ends.
    const eng::Handle<eng::Object> leaving(old);
    eng::tweens().move_x(old->transform(), -30.0f, inOutTransitionDuration).on_complete([leaving] {
      if (eng::Object* o = leaving.get()) o->set_active(false);
    });
  }
  currentPage = eng::Handle<eng::Object>(next);
  next->set_active(true);
  eng::tweens().move_x(next->transform(), 0.0f, inOutTransitionDuration);
}

eng::Routine PageManager::PageFlipper(float delay) {
  if (delay > 0) co_await eng::Seconds{delay};
  // The first turn shows the page at the authored counter; the later turns set 1, 2 and 3
  // themselves.
  PlayStory();
  co_await eng::Seconds{3.2};
  counter = 1;
  PlayStory();
  co_await eng::Seconds{7.5};
  counter = 2;
  PlayStory();
  co_await eng::Seconds{5.0};
  counter = 3;
  PlayStory();
  co_await eng::Seconds{5.2};
  if (eng::Object* m = monster.get())
    if (auto* v = m->get_component_in_children<eng::VectorAnimationPlayer>(true)) v->stop();
}
