/*
 * Declares the item bubbles registration call, with eng::Registry only forward declared.
 */
#pragma once

namespace eng {
class Registry;
}

void register_item_bubbles_game(eng::Registry& r);
