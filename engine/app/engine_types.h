// The explicit registration list of the engine's own components and resource kinds.
#pragma once

namespace eng {

class Registry;
void register_engine_types(Registry& r);

}  // namespace eng
