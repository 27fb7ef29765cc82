// Marks the parent of the pop-up panels the hub creates at run time.
#pragma once

#include "framework/bases/ObjectBase.h"

class RuntimePopUpsHolder : public Vennrit::ObjectBase {
  ENG_COMPONENT(RuntimePopUpsHolder, Vennrit::ObjectBase)
};
