// The phonics activity of the active letter: its row of questions, shown one at a time; answered
// ones slide out and the next slides in; after the last, the hub's end screen.
//
// Drag mode: pictures dragged onto the letter's slot. Island-1 mode (isIsland1): tapped answers,
// content from the second folder, no spoken instruction, a longer slide.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "lessons/phonics/PhonicsInstance.h"

class PhonicsManager : public eng::Component {
  ENG_COMPONENT(PhonicsManager, eng::Component)
 public:
  std::vector<eng::Handle<PhonicsInstance>> instances;
  bool isIsland1 = false;
  eng::Handle<eng::AudioSource> audioSource;
  float offset = -2070;
  int instanceCounter = 0;
  std::string prePath = "Prefabs/PhonicsGame/Levels/";
  std::string prePathIsland1 = "Prefabs/PhonicsGame/V2/Levels/";
  std::string postPath = "/Instances";

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;

  void OnInstanceCompleted();
  void InstantiateInstances();
  eng::Routine PlayInstruction(float delay);
  eng::Routine LoadNextInstance(float delay);
  eng::Routine EngineCompleted(float delay);
  void PlayInstanceTutorial() {}
};
