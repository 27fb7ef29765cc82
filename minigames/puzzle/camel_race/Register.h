/*
 * Declares the one call that registers the camel race's components.
 */
#pragma once

namespace eng {
class Registry;
}

void register_camel_race_game(eng::Registry& r);
