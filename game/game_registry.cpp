/*
 * Fills a registry with the game's classes by running a fixed table of registration functions, one
 * per module. The includes bring in the declarations, kModules holds their addresses, and
 * register_game_types walks the table and hands the caller's registry to each entry. Nothing is
 * stored here between calls: the registry belongs to the caller, and what a module puts into it is
 * decided in that module. A new module therefore needs two edits, its include and its table entry.
 */
#include "game/game_registry.h"

#include "framework/Register.h"
#include "lessons/cards/Register.h"
#include "lessons/comic/Register.h"
#include "lessons/menu/Register.h"
#include "lessons/phonics/Register.h"
#include "lessons/reward/Register.h"
#include "lessons/tracing/Register.h"
#include "lessons/tracing/dots/Register.h"
#include "minigames/kits/audio/Register.h"
#include "minigames/kits/catch/Register.h"
#include "minigames/kits/cow/Register.h"
#include "minigames/kits/effects/Register.h"
#include "minigames/kits/fish/Register.h"
#include "minigames/kits/hive/Register.h"
#include "minigames/kits/letter_row/Register.h"
#include "minigames/kits/letter_stream/Register.h"
#include "minigames/kits/memory/Register.h"
#include "minigames/kits/platformer/Register.h"
#include "minigames/kits/samples/Register.h"
#include "minigames/kits/sandbox/Register.h"
#include "minigames/kits/sliding/Register.h"
#include "minigames/kits/tapflight/Register.h"
#include "minigames/kits/thrown_letters/Register.h"
#include "minigames/puzzle/bubbles/Register.h"
#include "minigames/puzzle/camel_race/Register.h"
#include "minigames/puzzle/cannon/Register.h"
#include "minigames/puzzle/cow_feeding/Register.h"
#include "minigames/puzzle/cow_mouths/Register.h"
#include "minigames/puzzle/deer_rabbits/Register.h"
#include "minigames/puzzle/dog_bones/Register.h"
#include "minigames/puzzle/eggs_pumpkins/Register.h"
#include "minigames/puzzle/frog_tongue/Register.h"
#include "minigames/puzzle/honey_pancakes/Register.h"
#include "minigames/puzzle/horse_race/Register.h"
#include "minigames/puzzle/item_bubbles/Register.h"
#include "minigames/puzzle/lemon_squeeze/Register.h"
#include "minigames/puzzle/lily_pads/Register.h"
#include "minigames/puzzle/matching/Register.h"
#include "minigames/puzzle/milk_bowls/Register.h"
#include "minigames/puzzle/peacock/Register.h"
#include "minigames/puzzle/popcorn/Register.h"
#include "minigames/puzzle/running_sheep/Register.h"
#include "minigames/puzzle/sheep_sorting/Register.h"
#include "minigames/puzzle/winged_characters/Register.h"
#include "minigames/runner/balloon/Register.h"
#include "minigames/runner/bee_flap/Register.h"
#include "minigames/runner/bee_path/Register.h"
#include "minigames/runner/camel_slide/Register.h"
#include "minigames/runner/cow_runner/Register.h"
#include "minigames/runner/fox_platforms/Register.h"
#include "minigames/runner/jump_collecting/Register.h"
#include "minigames/runner/platformers/Register.h"
#include "minigames/runner/raccoon_slide/Register.h"
#include "minigames/runner/rope_slide/Register.h"
#include "minigames/runner/sled_lanes/Register.h"
#include "minigames/runner/thal_flight/Register.h"
#include "minigames/runner/tree_jumping/Register.h"
#include "minigames/runner/watering_monkey_horse/Register.h"

namespace {

// Every folder registers its own classes in its Register.cpp; this is the list of those modules.
// The registry keys classes by name, so the order is only for the reader.
using Module = void (*)(eng::Registry&);
// An include without an entry here still compiles, but this table then does not run that module,
// so its classes are not registered from here. An entry must match the Module signature exactly,
// returning void and taking a Registry reference, or the table does not compile. Since the entries
// are addresses fixed at compile time, the table is ready before any dynamic initialisation and
// can be used at any point of start-up. Naming the functions also makes the linker pull in their
// object files when modules are built as static libraries.
constexpr Module kModules[] = {
    // The framework: hub, flow, panels, HUD, bases, GAF clips, splines and text.
    register_framework,
    // The lessons: island map, comic book, flash cards, phonics, tracing, reward.
    register_menu_lesson,
    register_comic_lesson,
    register_cards_lesson,
    register_phonics_lesson,
    register_tracing_lesson,
    register_tracing_dots_lesson,
    register_reward_lesson,
    // The kits.
    register_audio_kit,
    register_effects_kit,
    register_letter_stream_kit,
    register_memory_kit,
    register_fish_kit,
    register_hive_kit,
    register_platformer_kit,
    register_sliding_kit,
    register_sandbox_kit,
    register_catch_kit,
    register_tapflight_kit,
    register_thrown_letters_kit,
    register_cow_kit,
    register_letter_row_kit,
    register_samples_kit,
    // The games, one folder each.
    register_bubbles_game,
    register_camel_race_game,
    register_cannon_game,
    register_cow_feeding_game,
    register_cow_mouths_game,
    register_deer_rabbits_game,
    register_dog_bones_game,
    register_eggs_pumpkins_game,
    register_frog_tongue_game,
    register_honey_pancakes_game,
    register_horse_race_game,
    register_item_bubbles_game,
    register_lemon_squeeze_game,
    register_lily_pads_game,
    register_matching_game,
    register_milk_bowls_game,
    register_peacock_game,
    register_popcorn_game,
    register_running_sheep_game,
    register_sheep_sorting_game,
    register_winged_characters_game,
    register_balloon_game,
    register_bee_flap_game,
    register_bee_path_game,
    register_camel_slide_game,
    register_cow_runner_game,
    register_fox_platforms_game,
    register_jump_collecting_game,
    register_platformers_game,
    register_raccoon_slide_game,
    register_rope_slide_game,
    register_sled_lanes_game,
    register_thal_flight_game,
    register_tree_jumping_game,
    register_watering_monkey_horse_game,
};

}  // namespace

// The registry must outlive the call, as it is passed by reference. No guard remembers an earlier
// call, so a second call runs all modules again on whatever registry it is given; the caller
// decides when and how often this happens.
void register_game_types(eng::Registry& r) {
  // Modules run one after another on the calling thread. There is no result to check, and an
  // exception from one would leave the later ones unregistered.
  for (Module m : kModules) m(r);
}
