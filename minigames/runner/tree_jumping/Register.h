/*
 * Declares the single call that registers the tree jumping game's components.
 */
#pragma once

namespace eng {
class Registry;
}

void register_tree_jumping_game(eng::Registry& r);
