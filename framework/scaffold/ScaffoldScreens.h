// Stand-in screens for the letter path until each screen's own content exists: they follow the
// screen protocol of the hub (show the chest, end through ShowEndScreen) so the path can be walked.
#pragma once

#include "engine/core/enum.h"
#include "engine/scene/component.h"
#include "framework/Enums.h"

ENG_ENUM(ScaffoldKind, Lesson, ComicBook, Reward)

class ScaffoldScreen : public eng::Component {
  ENG_COMPONENT(ScaffoldScreen, eng::Component)
 public:
  ScaffoldKind kind = ScaffoldKind::Lesson;
  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  // The screen's one button.
  void Done();
  static void reflect(eng::ClassBuilder<ScaffoldScreen>& b) { b.method("Done", &ScaffoldScreen::Done); }

 private:
  bool done_ = false;
};

// A letter button of the stand-in main menu: picks the letter the way the main menu does.
class ScaffoldLetterButton : public eng::Component {
  ENG_COMPONENT(ScaffoldLetterButton, eng::Component)
 public:
  ActiveLetter letter = ActiveLetter::alf;
  void describe(eng::FieldBinder& b) override;
  void Select();
  static void reflect(eng::ClassBuilder<ScaffoldLetterButton>& b) { b.method("Select", &ScaffoldLetterButton::Select); }
};
