// The game's shared enumerations.
#pragma once

#include "engine/core/enum.h"

// The 28 letters in alphabet order; the member name with its first character upper-cased names a
// letter's content folders and analytics screens.
ENG_ENUM(ActiveLetter, alf, ba, taa, thaa, geem, haa, khaa, dal, thal, raa, zain, seen, sheen, sadd, dadd, ta, tha,
         aeen, gheen, faa, qaf, kaf, lam, meem, noon, haaa, waw, yaa)

// The letter path's scenes, in order.
ENG_ENUM(SceneName, SplashScreen, MainMenu, ComicBook, FlashCards, Game1, Tracing, Game2, RewardScreen)

// The island game scenes: value = 2 x island index + game number - 1.
ENG_ENUM(GameScenes, Island1_Game1, Island1_Game2, Island2_Game1, Island2_Game2, Island3_Game1, Island3_Game2,
         Island4_Game1, Island4_Game2, Island5_Game1, Island5_Game2)
