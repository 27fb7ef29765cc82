// The letter table of framework/Enums.h against the generator's table (tools/content/data/letters.json).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/Enums.h"

namespace {

// Reads the generator's letter rows, which the first test compares field by field with kLetters;
// the second checks how IslandLetters splits that table. If the file cannot be opened, the
// expectation fails and an empty array comes back, so the caller stops at its size check instead
// of parsing nothing.
nlohmann::json GeneratorLetters() {
  std::ifstream f(std::string(ENG_CONTENT_DIR) + "/../tools/content/data/letters.json");
  EXPECT_TRUE(f.good());
  return f.good() ? nlohmann::json::parse(f)["letters"] : nlohmann::json::array();
}

}  // namespace

TEST(Letters, EnumsFollowTheGeneratorTable) {
  const nlohmann::json rows = GeneratorLetters();
  // Both size checks must stop the test, because the loop reads rows by the index of kLetters.
  ASSERT_EQ(rows.size(), kLetters.size());
  ASSERT_EQ(eng::Enum<ActiveLetter>::values().size(), kLetters.size());
  for (size_t i = 0; i < kLetters.size(); ++i) {
    const LetterInfo& l = kLetters[i];
    const nlohmann::json& r = rows[i];
    SCOPED_TRACE(r.dump());
    // A letter's enum value is its position in the table, which lets other code index kLetters by
    // letter, as the next test does.
    EXPECT_EQ(static_cast<size_t>(l.letter), i);
    EXPECT_EQ(eng::Enum<ActiveLetter>::name(l.letter), r["name"].get<std::string>());
    EXPECT_EQ(l.glyph, r["glyph"].get<std::string>());
    EXPECT_EQ(l.island, r["island"].get<int>());
    EXPECT_EQ(l.place, r["place"].get<int>());
    EXPECT_EQ(l.arabicName, r["arabic_name"].get<std::string>());
  }
}

TEST(Letters, EveryIslandListsItsLettersOnceInPlaceOrder) {
  std::set<ActiveLetter> seen;
  const size_t sizes[kIslandCount] = {5, 5, 6, 6, 6};
  for (int i = 0; i < kIslandCount; ++i) {
    const std::vector<ActiveLetter> island = IslandLetters(i);
    EXPECT_EQ(island.size(), sizes[i]) << i;
    for (size_t p = 0; p < island.size(); ++p) {
      EXPECT_EQ(kLetters[static_cast<size_t>(island[p])].place, static_cast<int>(p));
      // The insert fails for a letter already listed, on this island or an earlier one.
      EXPECT_TRUE(seen.insert(island[p]).second);
    }
  }
  // With no repeats, an equal count means every letter has an island: 5 + 5 + 6 + 6 + 6 = 28.
  EXPECT_EQ(seen.size(), kLetters.size());
  EXPECT_TRUE(IslandLetters(-1).empty());
  EXPECT_TRUE(IslandLetters(kIslandCount).empty());
  // The first island's letters, as the map shows them.
  EXPECT_EQ(IslandLetters(0), (std::vector<ActiveLetter>{ActiveLetter::ba, ActiveLetter::geem, ActiveLetter::dal,
                                                          ActiveLetter::raa, ActiveLetter::seen}));
}
