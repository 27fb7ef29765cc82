// Stand-in screens for the letter path until each screen's own content exists: they follow the
// screen protocol of the hub (show the chest, end through ShowEndScreen) so the path can be walked.
//
// The stand-in minigame (kind Minigame) runs the minigame protocol end to end: on its first frame it
// subscribes to the instruction skip and shows the chest; on the first visit of the screen for the
// letter it plays the monster's instruction and, when the instruction ends or is skipped, marks the
// screen seen. Its button is ignored while the instruction plays; a press then sends one trail from
// the button to the chest and, when the trail has arrived, ends the screen with the ending sound
// (the speed ending) and the monster. Our choice: the instruction talks for kInstructionSeconds
// (there is no instruction sound), and the trail takes kTrailSeconds.
#pragma once

#include "engine/core/enum.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "framework/Enums.h"
#include "framework/screens/SkipSubscription.h"

ENG_ENUM(ScaffoldKind, Lesson, ComicBook, Reward, Minigame)

class ScaffoldScreen : public eng::Component {
  ENG_COMPONENT(ScaffoldScreen, eng::Component)
 public:
  static constexpr float kInstructionSeconds = 2.0f;
  static constexpr float kTrailSeconds = 1.5f;

  ScaffoldKind kind = ScaffoldKind::Lesson;
  eng::Handle<eng::Object> button;  // the trail's start (minigame)
  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void on_disable() override;
  // The instruction ended or was skipped (minigame): the screen is seen and play starts.
  void OnPostTutorial();
  bool PlayAllowed() const { return playAllowed_; }
  // The screen's one button.
  void Done();
  static void reflect(eng::ClassBuilder<ScaffoldScreen>& b) { b.method("Done", &ScaffoldScreen::Done); }

 private:
  eng::Routine Finish();
  bool done_ = false;
  bool playAllowed_ = false;
  SkipSubscription skip_;
};
