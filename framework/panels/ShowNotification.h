// A message pop-up: the message shows 0.4 s after it is asked for; closing clears the pop-up flag
// 0.4 s later. Nothing in the game shows a message this way yet.
#pragma once

#include <string>

#include "engine/ui/graphics.h"
#include "engine/ui/selectable.h"
#include "engine/scene/component.h"

class ShowNotification : public eng::Component {
  ENG_COMPONENT(ShowNotification, eng::Component)
 public:
  eng::Handle<eng::Text> txtMsg;
  eng::Handle<eng::Button> btnClose;
  std::string msg;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void showNotification(const std::string& message);
  void showNotificationAfterDelay();
  void CloseNotification();
  void NotificationClosed();
  // An animation-event target with nothing to do.
  void playButtonCategorySfx() {}

  static void reflect(eng::ClassBuilder<ShowNotification>& b);
};
