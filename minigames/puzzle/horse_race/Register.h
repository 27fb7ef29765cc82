/*
 * Declares the horse race's registration call, with eng::Registry only forward declared.
 */
#pragma once

namespace eng {
class Registry;
}

void register_horse_race_game(eng::Registry& r);
