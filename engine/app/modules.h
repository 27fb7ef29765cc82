// The explicit list of engine modules, in phase order (engine/app/modules.cpp).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/module.h"

namespace eng {

std::vector<std::unique_ptr<EngineModule>> make_engine_modules();

}  // namespace eng
