// The area templates and area loading.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/testing.h"
#include "game/shell/shell.h"
#include "game/state/state.h"
#include "game/world/world.h"
#include "tests/support.h"

namespace {

// Counts every non-NUL character in rows 0 through 20, the rows the wall test holds to a walled
// width; anything past row 20 is not counted.
std::map<char, int> Count_Tiles(const AreaMap& grid) {
  std::map<char, int> counts;
  for (int row = 0; row <= 20; ++row)
    for (int col = 0; col < Map_Size; ++col)
      if (grid[row][col] != '\0') ++counts[grid[row][col]];
  return counts;
}

}  // namespace

// Each case lists counts for only some tiles, and a zero entry checks that a tile is absent, as
// with 'p' in template 1 or 'a' in template 3; counts are read with operator[], so a tile never
// seen reads as 0.
TEST(Templates, HoldTheirTiles) {
  struct Case {
    int number;
    std::map<char, int> tiles;
  } cases[] = {
      {0, {{'W', 73}, {'T', 25}, {'1', 3}, {'D', 1}, {'&', 1}, {'p', 1}, {'+', 1}, {'-', 0}}},
      {1, {{'W', 73}, {'T', 25}, {'1', 3}, {'D', 1}, {'&', 1}, {'p', 0}, {'+', 1}}},
      {2, {{'M', 127}, {'a', 1}, {'+', 1}, {'-', 1}}},
      {3, {{'M', 127}, {'a', 0}}},
      {4, {{'W', 68}, {'T', 18}, {'f', 1}, {'+', 1}, {'-', 1}}},
      {5, {{'W', 68}, {'T', 18}, {'f', 0}}},
      {6, {{'W', 8}, {'T', 11}, {'D', 5}, {'&', 2}, {'C', 1}, {'F', 1}, {'B', 1}}},
      {7, {{'1', 7}, {'E', 1}, {'+', 1}, {'-', 1}}},
      {8, {{'T', 35}, {'M', 50}}},
      {15, {{'+', 1}, {'-', 1}, {'M', 0}}},
      {16, {{'+', 0}, {'-', 1}}},
  };
  for (const Case& c : cases) {
    std::map<char, int> counts = Count_Tiles(area_template(c.number));
    for (auto [tile, expected] : c.tiles)
      EXPECT_EQ(counts[tile], expected) << "template " << c.number << " tile " << tile;
  }
  // Templates 9 to 14 are checked by sums, not exact counts: two '+', two '-', and three M, W or T
  // tiles in any mix.
  for (int number = 9; number <= 14; ++number) {
    std::map<char, int> counts = Count_Tiles(area_template(number));
    EXPECT_EQ(counts['+'], 2) << number;
    EXPECT_EQ(counts['-'], 2) << number;
    EXPECT_EQ(counts['M'] + counts['W'] + counts['T'], 3) << number;
  }
}

// Every template must have a single '@' at row 1, column 1. Rows 0 to 20 must be 47 wide, except
// row 18 of template 16, which is 46. Rows past 20 must be empty, each counted row must start and
// end with '#', and rows 0 and 20 must be solid wall.
TEST(Templates, EveryOneIsWalledWithThePlayerAtTheEntry) {
  for (int number = 0; number < Template_Count; ++number) {
    const AreaMap& grid = area_template(number);
    std::map<char, int> counts = Count_Tiles(grid);
    EXPECT_EQ(counts['@'], 1) << number;
    EXPECT_EQ(grid[1][1], '@') << number;
    for (int row = 0; row < Map_Size; ++row) {
      // strnlen is bounded by Map_Size, so a row with no terminator reads as Map_Size wide instead
      // of being scanned past its end.
      int width = static_cast<int>(strnlen(grid[row], Map_Size));
      int expected = row > 20 ? 0 : (number == 16 && row == 18 ? 46 : 47);
      EXPECT_EQ(width, expected) << "template " << number << " row " << row;
      // Nothing hides behind the end of a row.
      for (int col = width; col < Map_Size; ++col) ASSERT_EQ(grid[row][col], '\0');
      if (row <= 20) {
        EXPECT_EQ(grid[row][0], '#');
        EXPECT_EQ(grid[row][width - 1], '#');
      }
    }
    EXPECT_EQ(std::string(grid[0]), std::string(47, '#'));
    EXPECT_EQ(std::string(grid[20]), std::string(47, '#'));
  }
}

// Each pair is given with the tool variant first. Differing cells are counted over the whole grid
// and must equal the number of listed cells, so nothing unlisted may differ. In templates 0 and 1,
// two '1' cells move and the 'p' goes, leaving three '1' in each.
TEST(Templates, ToolTakenVariantsDifferOnlyWhereTheToolAndMonstersWere) {
  struct Cell {
    int row, col;
    char with_tool, without;
  };
  struct Case {
    int with_tool, without;
    std::vector<Cell> cells;
  } cases[] = {
      {0,
       1,
       {{2, 36, '1', ' '},
        {3, 26, ' ', '1'},
        {9, 7, ' ', '1'},
        {15, 3, 'p', ' '},
        {17, 14, '1', ' '}}},
      {2, 3, {{3, 40, 'a', ' '}}},
      {4, 5, {{7, 18, 'f', ' '}}},
  };
  for (const Case& c : cases) {
    const AreaMap& a = area_template(c.with_tool);
    const AreaMap& b = area_template(c.without);
    int differ = 0;
    for (int row = 0; row < Map_Size; ++row)
      for (int col = 0; col < Map_Size; ++col) differ += a[row][col] != b[row][col];
    EXPECT_EQ(differ, static_cast<int>(c.cells.size()));
    for (const Cell& cell : c.cells) {
      EXPECT_EQ(a[cell.row][cell.col], cell.with_tool);
      EXPECT_EQ(b[cell.row][cell.col], cell.without);
    }
  }
}

// Each index is an area number, giving the template loaded under a fresh game's flags: area 0
// gives -1, areas 34 to 69 give 15, and area 70 gives 16.
TEST(Areas, EachNumberUsesItsTemplate) {
  const int expected[71] = {-1, 0,  2,  4,  6,  7,  8,  9,  10, 11, 12, 13, 14, 10, 12, 9,  10, 12,
                            12, 10, 12, 10, 11, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 15, 15,
                            15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15,
                            15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 16};
  Fresh_Game();
  for (int area = 0; area <= 70; ++area) EXPECT_EQ(template_of_area(area), expected[area]) << area;
  // The extreme ints check that the range test on the area number holds at the limits of int.
  for (int area : {-5, 71, 1000, INT32_MIN, INT32_MAX}) EXPECT_EQ(template_of_area(area), -1);
}

// Only the value 1 picks the variant without the tool (1, 3 and 5); the values 0, 2, 7 and -1 keep
// the template with the tool.
TEST(Areas, ToolAreasFollowTheirFlag) {
  struct Case {
    int GameState::*flag;
    int area;
    int value;
    int expected;
  } cases[] = {
      {&GameState::pickaxe_answer, 1, 1, 1},       {&GameState::pickaxe_answer, 1, 2, 0},
      {&GameState::pickaxe_answer, 1, 0, 0},       {&GameState::axe_answer, 2, 1, 3},
      {&GameState::axe_answer, 2, 7, 2},           {&GameState::fishing_pole_answer, 3, 1, 5},
      {&GameState::fishing_pole_answer, 3, -1, 4},
  };
  for (const Case& c : cases) {
    Fresh_Game();
    // The member pointer selects which GameState field of the global G this row sets.
    G.*c.flag = c.value;
    EXPECT_EQ(template_of_area(c.area), c.expected);
  }
}

// Area 5 loads template 7, and a player at 9,9 is moved to the entry at 1,1 with Enter_Level set
// to 1. On the second call Enter_Level is already 1, so x keeps 4, while the blank at row 3,
// column 3 of template 7 overwrites the 'F'.
TEST(Areas, LoadingPlacesThePlayerOnlyOnEntry) {
  Fresh_Game();
  G.Level_Sel = 5;
  G.x = 9;
  G.y = 9;
  Level_Select();
  EXPECT_EQ(G.x, 1);
  EXPECT_EQ(G.y, 1);
  EXPECT_EQ(G.Enter_Level, 1);
  Expect_Same_Map(area_template(7), G.Map);

  // A load with the player already placed keeps the position, and the template is fresh.
  G.Map[3][3] = 'F';
  G.x = 4;
  Level_Select();
  EXPECT_EQ(G.x, 4);
  EXPECT_EQ(G.Map[3][3], ' ');
}

// Areas 0, 71 and -1 have no template, so the map stays as 21 empty rows and Enter_Level stays 0.
// The keys try Down and Right, then 'q', which leaves Show_Item at 1, then Escape, which asks to
// save, answered with "2".
TEST(Areas, NumbersOutsideTheChainLoadNothing) {
  for (int area : {0, 71, -1}) {
    Fresh_Game();
    G.Level_Sel = area;
    G.x = 1;
    G.y = 1;
    Level_Select();
    EXPECT_EQ(Map_Text(), std::string(21, '\n'));
    EXPECT_EQ(G.Enter_Level, 0);
    // Every move is blocked; the panels and Escape still work.
    console::testing::begin(std::string(keys::Down) + std::string(keys::Right) + "q" +
                            std::string(keys::Escape) + "2\n");
    Game_Mechanics();
    EXPECT_EQ(G.x, 1);
    EXPECT_EQ(G.y, 1);
    EXPECT_EQ(G.Show_Item, 1);
    std::string out = console::testing::output();
    EXPECT_NE(out.find(Clear_Screen + std::string(26, '\n') + "\n\nHealth: 10"), std::string::npos);
    EXPECT_NE(out.find("Would you like to save the game?"), std::string::npos);
  }
}
