// The game's shared enumerations.
#pragma once

#include <array>
#include <vector>

#include "engine/core/enum.h"

// The 28 letters in alphabet order; the member name with its first character upper-cased names a
// letter's content folders and analytics screens.
ENG_ENUM(ActiveLetter, alf, ba, taa, thaa, geem, haa, khaa, dal, thal, raa, zain, seen, sheen, sadd, dadd, ta, tha,
         aeen, gheen, faa, qaf, kaf, lam, meem, noon, haaa, waw, yaa)

// One row per letter in ActiveLetter order: the letter, its glyph, its island (0-based), its place
// on the island and its fully vowelled Arabic name. It follows tools/content/data/letters.json,
// the table the content generator reads; a test keeps the two equal.
struct LetterInfo {
  ActiveLetter letter;
  const char* glyph;
  int island;
  int place;
  const char* arabicName;
};
inline constexpr int kIslandCount = 5;
inline constexpr std::array<LetterInfo, 28> kLetters = {{
    {ActiveLetter::alf, "ا", 4, 0, "أَلِف"},
    {ActiveLetter::ba, "ب", 0, 0, "بَاء"},
    {ActiveLetter::taa, "ت", 1, 0, "تَاء"},
    {ActiveLetter::thaa, "ث", 3, 0, "ثَاء"},
    {ActiveLetter::geem, "ج", 0, 1, "جِيم"},
    {ActiveLetter::haa, "ح", 2, 0, "حَاء"},
    {ActiveLetter::khaa, "خ", 3, 1, "خَاء"},
    {ActiveLetter::dal, "د", 0, 2, "دَال"},
    {ActiveLetter::thal, "ذ", 3, 2, "ذَال"},
    {ActiveLetter::raa, "ر", 0, 3, "رَاء"},
    {ActiveLetter::zain, "ز", 1, 1, "زَاي"},
    {ActiveLetter::seen, "س", 0, 4, "سِين"},
    {ActiveLetter::sheen, "ش", 1, 2, "شِين"},
    {ActiveLetter::sadd, "ص", 2, 1, "صَاد"},
    {ActiveLetter::dadd, "ض", 4, 1, "ضَاد"},
    {ActiveLetter::ta, "ط", 3, 3, "طَاء"},
    {ActiveLetter::tha, "ظ", 4, 2, "ظَاء"},
    {ActiveLetter::aeen, "ع", 2, 2, "عَيْن"},
    {ActiveLetter::gheen, "غ", 3, 4, "غَيْن"},
    {ActiveLetter::faa, "ف", 2, 3, "فَاء"},
    {ActiveLetter::qaf, "ق", 2, 4, "قَاف"},
    {ActiveLetter::kaf, "ك", 3, 5, "كَاف"},
    {ActiveLetter::lam, "ل", 1, 3, "لَام"},
    {ActiveLetter::meem, "م", 2, 5, "مِيم"},
    {ActiveLetter::noon, "ن", 4, 3, "نُون"},
    {ActiveLetter::haaa, "ه", 4, 4, "هَاء"},
    {ActiveLetter::waw, "و", 1, 4, "وَاو"},
    {ActiveLetter::yaa, "ي", 4, 5, "يَاء"},
}};

// The letters of island `island` (0-based) in their order on it; empty for any other number.
inline std::vector<ActiveLetter> IslandLetters(int island) {
  std::vector<ActiveLetter> out;
  for (int place = 0;; ++place) {
    const LetterInfo* found = nullptr;
    for (const LetterInfo& l : kLetters)
      if (l.island == island && l.place == place) found = &l;
    if (!found) return out;
    out.push_back(found->letter);
  }
}

// The letter path's scenes, in order.
ENG_ENUM(SceneName, SplashScreen, MainMenu, ComicBook, FlashCards, Game1, Tracing, Game2, RewardScreen)

// The island game scenes: value = 2 x island index + game number - 1.
ENG_ENUM(GameScenes, Island1_Game1, Island1_Game2, Island2_Game1, Island2_Game2, Island3_Game1, Island3_Game2,
         Island4_Game1, Island4_Game2, Island5_Game1, Island5_Game2)
