// The flash-card screen: loads the active letter's card set on its first frame and holds the spoken
// instruction.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/scene/component.h"

class FlashCardsInstantiator : public eng::Component {
  ENG_COMPONENT(FlashCardsInstantiator, eng::Component)
 public:
  std::shared_ptr<eng::AudioClip> tutorial;
  std::string prePath = "Prefabs/FlashCards/Levels/";
  std::string postPath = "/Instance";

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override { InstantiateInstances(); }
  void InstantiateInstances();
  static void reflect(eng::ClassBuilder<FlashCardsInstantiator>& b) {
    b.method("InstantiateInstances", &FlashCardsInstantiator::InstantiateInstances);
  }

 private:
  bool loaded_ = false;
};
