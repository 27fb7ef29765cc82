/*
 * Runs a message pop-up as two delayed steps, telling the hub when it starts and when it has
 * ended. The text waits in msg between the request and its display, because the delayed calls are
 * made by name and carry no argument.
 */
#include "framework/panels/ShowNotification.h"

#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/text/arabic_shaper.h"
#include "framework/screens/FrameworkHost.h"
#include "framework/ui/PopUpController.h"

void ShowNotification::describe(eng::FieldBinder& b) {
  b.field("txtMsg", txtMsg);
  b.field("btnClose", btnClose);
  b.field("msg", msg);
}

void ShowNotification::reflect(eng::ClassBuilder<ShowNotification>& b) {
  // The invoke calls below use these names, so a method renamed here must be renamed there too.
  b.method("showNotification", &ShowNotification::showNotification)
      .method("showNotificationAfterDelay", &ShowNotification::showNotificationAfterDelay)
      .method("CloseNotification", &ShowNotification::CloseNotification)
      .method("NotificationClosed", &ShowNotification::NotificationClosed)
      .method("playButtonCategorySfx", &ShowNotification::playButtonCategorySfx);
}

void ShowNotification::on_first_frame() {
  eng::Button* b = btnClose.get();
  if (!b) return;
  if (eng::Text* label = b->object()->get_component_in_children<eng::Text>(true))
    label->set_text(eng::shape_arabic(label->text, true, true));
  // The listener holds a handle and not a bare pointer, so a press after the component is gone
  // does nothing.
  b->on_click.add_listener([self = eng::Handle<ShowNotification>(this)] {
    if (ShowNotification* n = self.get()) n->CloseNotification();
  });
}

void ShowNotification::showNotification(const std::string& message) {
  // A second message within the 0.4 s replaces this one, and whichever delayed call runs then
  // shows the newer text.
  msg = message;
  FrameworkHost().OnPushNotificationScreenActive();
  if (eng::Button* b = btnClose.get()) b->object()->set_active(true);
  invoke("showNotificationAfterDelay", 0.4f);
}

void ShowNotification::showNotificationAfterDelay() {
  object()->set_active(true);
  if (PopUpController* p = object()->get_component_in_children<PopUpController>(true)) p->popUpButtons();
  if (eng::Text* t = txtMsg.get()) t->set_text(eng::shape_arabic(msg, true, true));
}

void ShowNotification::CloseNotification() {
  object()->set_active(false);
  invoke("NotificationClosed", 0.4f);
}

void ShowNotification::NotificationClosed() {
  FrameworkHost().OnPushNotificationScreenClosed();
}
