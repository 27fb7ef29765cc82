// The letter supplier of the letter rows (cow mouths, winged characters): every pass through
// AllLetters issues each template once, the first pass in scene order and each later one after a
// shuffle; a copy appears deactivated at the opening (a cow's mouth) and fades its sprite's
// material colour to white at full alpha over 1 s.
// - Registration: the kit scene-service rule on _Ins.
// Our choices: the fade's last step sets exactly the target alpha; with no template nothing is
// issued and one warning names the supplier; a copy destroyed during its fade ends the fade.
#pragma once

#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

class SpawnlettersBaaCowGame1 : public eng::Component {
  ENG_COMPONENT(SpawnlettersBaaCowGame1, eng::Component)
 public:
  static inline eng::Handle<SpawnlettersBaaCowGame1> _Ins;
  std::vector<eng::Handle<eng::Object>> AllLetters;
  int indexLetter = 0;
  eng::Handle<eng::Object> CurrentLetter;

  eng::Object* _CurrentLetter() const { return CurrentLetter.get(); }

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  eng::Object* SelectNextLetter(eng::Vec2 posCowMouth);
  void ShuffleLetterList();
  eng::Routine FadeTo(eng::Handle<eng::Object> GO, float aValue, float aTime);
};
