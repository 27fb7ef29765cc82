// The cloud transition: UILoadingScreen marks the object whose state machine the scene flow drives;
// UILoadingMonster runs into the clouds while a lesson screen is left and out when the next has loaded.
#pragma once

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "framework/screens/ScreenInterfaces.h"

class UILoadingScreen : public eng::Component {
  ENG_COMPONENT(UILoadingScreen, eng::Component)
};

class UILoadingMonster : public eng::Component {
  ENG_COMPONENT(UILoadingMonster, eng::Component)
 public:
  eng::InterfaceHandle<IFloatingSwitch> characterFloating;
  eng::Handle<eng::Object> monsterSkeleton;
  eng::RoutineHandle loadingMonster;
  bool isInsideScreen = false;
  bool jumping = false;

  void on_create() override;
  void OnSceneChanged(bool isEnter);
  void StartFloating();
  void EndFloating();
  void Jump() {}
  static void reflect(eng::ClassBuilder<UILoadingMonster>& b);

 private:
  eng::Routine FireTrigger(const char* trigger);
};
