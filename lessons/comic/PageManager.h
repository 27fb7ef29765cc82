// A picture story on a fixed timetable: after the first delay, four pages slide in one after the
// other (shown 3.2, 7.5, 5 and 5.2 s) while a monster stands at the view's lower left; then the
// monster's vector animation stops.
//
// Our choice: with fewer than four pages, those present are shown on the same timetable and the
// missing turns are skipped (logged once); without delays the first page comes at once.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

class PageManager : public eng::Component {
  ENG_COMPONENT(PageManager, eng::Component)
 public:
  eng::Handle<eng::Object> monster;
  std::vector<eng::Handle<eng::Object>> pages;
  std::vector<float> transitionLabels;
  int counter = 0;
  eng::Handle<eng::Object> currentPage;
  float inOutTransitionDuration = 0.3f;
  eng::Vec2 monsterScreenOffset{1.56f, 2.6f};

  void describe(eng::FieldBinder& b) override;
  void on_create() override { AdjustCameraRatio(); }
  void on_first_frame() override;

  void AdjustCameraRatio();
  void PlaceMonster();
  void PlayStory();
  eng::Routine PageFlipper(float delay);
};
