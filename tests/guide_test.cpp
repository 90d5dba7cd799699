// The guide program end to end: answers on its standard input, its whole output compared.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/skills/skills.h"
#include "game/skills/tables.h"
#include "game/state/state.h"
#include "tests/support.h"

namespace {

// The menu as printed to a pipe: it opens every run, and a run with no input prints nothing else.
const std::string Menu =
    "What would you like to see?\n"
    "\n"
    "1 = Wood/Firemaking\n"
    "2 = Fish/Cooking\n"
    "3 = Ore\n"
    "4 = Level Up Guide\n";
// The key wait's text; Shown follows it with a line end, so the expected output carries one once
// the wait is over, whether a key came or the input ended.
const std::string Prompt = "Press any key to continue . . . ";

// Each entry is a level line, an item line and an empty line, under a heading and two empty lines;
// the pages are compared byte for byte with the program's whole output.
const std::string Wood_Page =
    "Wood/Firemaking:\n\n\n"
    "Level 1:\nWood Logs, 1 Exp each\n\n"
    "Level 5:\nOak Logs, 2 Exp each\n\n"
    "Level 10:\nWillow Logs, 3 Exp each\n\n"
    "Level 15:\nTeak Logs, 4 Exp each\n\n"
    "Level 20:\nMaple Logs, 5 Exp each\n\n"
    "Level 25:\nMahogany Logs, 6 Exp each\n\n"
    "Level 30:\nArctic Pine Logs, 7 Exp each\n\n"
    "Level 35:\nEucalyptus Logs, 8 Exp each\n\n"
    "Level 40:\nYew Logs, 9 Exp each\n\n"
    "Level 45:\nMagic Logs, 10 Exp each\n\n"
    "Level 55:\nCursed Logs, 11 Exp each\n\n"
    "Level 65:\nBlood Logs, 12 Exp each\n\n"
    "Level 75:\nDragon Logs, 13 Exp each\n\n"
    "Level 85:\nCrystal Logs, 14 Exp each\n\n";

const std::string Fish_Page =
    "Fish/Cooking:\n\n\n"
    "Level 1:\nMinnow, 1 Exp each\n\n"
    "Level 5:\nSardine, 2 Exp each\n\n"
    "Level 10:\nHerring, 3 Exp each\n\n"
    "Level 15:\nAnchovies, 4 Exp each\n\n"
    "Level 20:\nTrout, 5 Exp each\n\n"
    "Level 25:\nPike, 6 Exp each\n\n"
    "Level 30:\nSalmon, 7 Exp each\n\n"
    "Level 35:\nTuna, 8 Exp each\n\n"
    "Level 40:\nLobster, 9 Exp each\n\n"
    "Level 45:\nBass, 10 Exp each\n\n"
    "Level 50:\nSwordfish, 11 Exp each\n\n"
    "Level 55:\nEel, 12 Exp each\n\n"
    "Level 65:\nMonk Fish, 13 Exp each\n\n"
    "Level 70:\nSturgeon, 14 Exp each\n\n"
    "Level 75:\nShark, 15 Exp each\n\n"
    "Level 80:\nSea Turtle, 16 Exp each\n\n"
    "Level 85:\nManta Ray, 17 Exp each\n\n";

// Rune Essence stands first at level 1 here; ListsRuneEssenceThatNoRockYields checks it against
// the game's mining rows.
const std::string Ore_Page =
    "Ore:\n\n\n"
    "Level 1:\nRune Essence, 1 Exp each\n\n"
    "Level 1:\nCopper Ore, 1 Exp each\n\n"
    "Level 1:\nTin Ore, 1 Exp each\n\n"
    "Level 5:\nBlurite Ore, 2 Exp each\n\n"
    "Level 10:\nIron Ore, 3 Exp each\n\n"
    "Level 15:\nSilver Ore, 4 Exp each\n\n"
    "Level 20:\nElemental Ore, 5 Exp each\n\n"
    "Level 25:\nGold Ore, 6 Exp each\n\n"
    "Level 30:\nMithril Ore, 7 Exp each\n\n"
    "Level 35:\nAdamantite Ore, 8 Exp each\n\n"
    "Level 40:\nRunite Ore, 9 Exp each\n\n"
    "Level 45:\nMagic Ore, 10 Exp each\n\n"
    "Level 55:\nCursed Ore, 11 Exp each\n\n"
    "Level 65:\nBlood Ore, 12 Exp each\n\n"
    "Level 75:\nDragon Ore, 13 Exp each\n\n"
    "Level 85:\nCrystal Ore, 14 Exp each\n\n";

// The level page as the rule reads: times 1.125, cut toward zero.
std::string Level_Page() {
  std::string page = "Level UP Guide:\n\n\n";
  // Level 1 shows 8 and level 2 shows trunc(8 × 1.125) = 9; the value is truncated before each
  // next multiplication, so fractions never carry over from one level to the next.
  double experience = 8;
  for (int level = 1; level <= 100; ++level) {
    page += "Level: " + std::to_string(level) + " = " +
            std::to_string(static_cast<long long>(experience)) + " EXP\n\n";
    // Traced: 9 × 1.125 = 10.125 becomes 10, and the chain 8, 9, 10, …, 16 gives level 9 its 16
    // and level 10 its 16 × 1.125 = 18, as LevelPageFollowsTheGrowthRule expects.
    experience = std::trunc(experience * 1.125);
  }
  return page;
}

// A page after its answer, up to the end of the key wait.
std::string Shown(const std::string& page) {
  // Clear_Screen comes before the page, as it comes before the menu in Back.
  return Clear_Screen + page + Prompt + "\n";
}
// The menu again after the key.
const std::string Back = Clear_Screen + Menu;

// Each test gets its own temporary folder, which is the working folder of the guide it runs.
class Guide : public ::testing::Test {
 protected:
  ProgramRun Run(const std::string& input) { return Run_Program(GUIDE_BIN, input, dir.str()); }
  Temp_Dir dir;
};

TEST_F(Guide, PrintsEveryPageAndComesBack) {
  struct Case {
    const char* what;
    std::string input;
    std::string output;
  };
  // Output ends where the input does: when the input runs out at the key wait, or right after an
  // answer, no Back follows the last page, and a digit not offered with nothing after it ("7")
  // brings no menu back. In "1 2\n" the blank is the key after page 1 and "2" the next answer. The
  // control-bytes input is built with its length, 8, so its NUL byte is kept.
  const Case cases[] = {
      {"no input", "", Menu},
      {"wood page", "1\nx", Menu + Shown(Wood_Page) + Back},
      {"fish page, Enter as the key", "2\n\n", Menu + Shown(Fish_Page) + Back},
      {"ore page, blank as the key", "3\n ", Menu + Shown(Ore_Page) + Back},
      {"level page, an arrow as one key", "4\n\x1b[A", Menu + Shown(Level_Page()) + Back},
      {"every page in turn", "1\nq2\nw3\ne4\n\t",
       Menu + Shown(Wood_Page) + Back + Shown(Fish_Page) + Back + Shown(Ore_Page) + Back +
           Shown(Level_Page()) + Back},
      {"two answers on one line: the blank is the key", "1 2\n",
       Menu + Shown(Wood_Page) + Back + Shown(Fish_Page)},
      {"input ends during the key wait", "1\n", Menu + Shown(Wood_Page)},
      {"input ends right after the answer", "4", Menu + Shown(Level_Page())},
      {"answers outside the menu", "0\n5\n-1\n", Menu + Repeat(Back, 3)},
      {"letters", "abc\nZ\n", Menu + Repeat(Back, 2)},
      {"letters, then a page", "x 1\n3\nk", Menu + Back + Shown(Ore_Page) + Back},
      {"numbers out of range", "99999999999\n2147483648\n-2147483649\n", Menu + Repeat(Back, 3)},
      {"control bytes", std::string("\x01\x02\x7f\x1b[B\0\n", 8), Menu + Back},
      {"no line end at the end", "7", Menu},
      {"many answers in a row", Repeat("0\n", 1000), Menu + Repeat(Back, 1000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run = Run(c.input);
    // Every case, including input that ends during the key wait, must exit with status 0.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, c.output);
  }
}

// The level page on its own terms: 100 rows, and the rows a player checks against the game.
TEST_F(Guide, LevelPageFollowsTheGrowthRule) {
  const std::string output = Run("4\n").output;
  // The text up to the prompt holds the menu too, but neither the menu's lines nor the page
  // heading contain "Level: ", so only the page's rows are counted.
  const std::string page = output.substr(0, output.find(Prompt));
  std::size_t rows = 0;
  // Searching again from at + 1 moves past each match, so every row is counted once.
  for (std::size_t at = page.find("Level: "); at != std::string::npos;
       at = page.find("Level: ", at + 1))
    ++rows;
  EXPECT_EQ(rows, 100u);
  const char* telling[] = {
      "Level: 1 = 8 EXP\n\n",      "Level: 2 = 9 EXP\n\n",       "Level: 9 = 16 EXP\n\n",
      "Level: 10 = 18 EXP\n\n",    "Level: 14 = 27 EXP\n\n",     "Level: 20 = 51 EXP\n\n",
      "Level: 25 = 91 EXP\n\n",    "Level: 30 = 162 EXP\n\n",    "Level: 40 = 518 EXP\n\n",
      "Level: 50 = 1671 EXP\n\n",  "Level: 60 = 5419 EXP\n\n",   "Level: 70 = 17590 EXP\n\n",
      "Level: 80 = 57109 EXP\n\n", "Level: 90 = 185441 EXP\n\n", "Level: 99 = 535271 EXP\n\n",
  };
  for (const char* row : telling) EXPECT_NE(page.find(row), std::string::npos) << row;
  // The page must end on level 100's row: nothing follows it before the prompt.
  const std::string last = "Level: 100 = 602179 EXP\n\n";
  ASSERT_GE(page.size(), last.size());
  EXPECT_EQ(page.substr(page.size() - last.size()), last);
}

// The game levels a skill as the level page says: each level's award of exactly what it needs
// takes the skill to the next, up to level 100.
TEST_F(Guide, TheGameLevelsAsTheLevelPageSays) {
  std::string page = "Level UP Guide:\n\n\n";
  // needed starts at the game's own first requirement; each pass records it and then awards
  // exactly that much, so the loop ends only because Add_Experience raises level on each call.
  int level = 1, experience = 0, needed = GameState{}.Mining_Level_Needs;
  while (level <= 100) {
    page += "Level: " + std::to_string(level) + " = " + std::to_string(needed) + " EXP\n\n";
    Add_Experience(level, experience, needed, needed);
  }
  // The page built from the game must match the guide's output byte for byte; no Back follows,
  // since the input ends at the key wait.
  EXPECT_EQ(Run("4\n").output, Menu + Shown(page));
}

// The ore page lists Rune Essence, which no rock yields: the guide has always shown it, and the
// game's mining rows have never held it.
TEST_F(Guide, ListsRuneEssenceThatNoRockYields) {
  // No row of the game's mining table yields Rune_Essence, while the ore page still lists it at
  // level 1.
  for (const GatheringRow& row : Mining_Rows) EXPECT_NE(row.item, Rune_Essence) << row.label;
  EXPECT_NE(Run("3\n").output.find("Level 1:\nRune Essence, 1 Exp each\n\n"), std::string::npos);
}

}  // namespace
