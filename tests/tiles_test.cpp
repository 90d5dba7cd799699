// The table of tiles: every tile the map can hold has its row, each that does something is
// coloured and its legend told, and walking against a tile does what its row says.
#include <gtest/gtest.h>

#include <string>

#include "console/testing.h"
#include "game/shell/shell.h"
#include "game/state/said.h"
#include "game/state/state.h"
#include "game/world/tiles.h"
#include "game/world/world.h"
#include "tests/support.h"

namespace {

using tiles::Walk;

TEST(Tiles, EveryTileTheMapCanHoldHasARow) {
  for (int number = 0; number < Template_Count; ++number) {
    const AreaMap& cells = area_template(number);
    for (int y = 0; y < Map_Size; ++y)
      for (int x = 0; x < Map_Size; ++x)
        EXPECT_NE(tiles::find(cells[y][x]), nullptr)
            << "template " << number << " at " << x << "," << y << ": '" << cells[y][x] << "'";
  }
  // Put there by the game: the player, the floor a step leaves, a fire lit.
  for (char glyph : {'@', ' ', 'F'}) EXPECT_NE(tiles::find(glyph), nullptr) << glyph;
  // Anything else blocks, as the outside of the drawing does.
  EXPECT_EQ(tiles::find('X'), nullptr);
  EXPECT_EQ(tiles::of('X').walk, Walk::Blocks);
  EXPECT_EQ(tiles::of('\xe9').walk, Walk::Blocks);
}

// A tile that does something is told in the help's legend, on a line of its own or named on
// another's as "(x)", and drawn in a colour of its kind (the palette's test reads those).
TEST(Tiles, EachThatDoesSomethingIsInTheLegendAndColoured) {
  std::string legend;
  for (const tiles::Tile& tile : tiles::Table) legend += std::string(tile.legend) + "\n";
  for (const tiles::Tile& tile : tiles::Table) {
    SCOPED_TRACE(std::string("tile '") + tile.glyph + "'");
    if (tile.walk == Walk::Onto || tile.walk == Walk::Blocks) continue;
    EXPECT_NE(tile.ink, tiles::Plain);
    EXPECT_TRUE(!tile.legend.empty() ||
                legend.find(std::string("(") + tile.glyph + ")") != std::string::npos);
  }
  // The player, and what a walk meets first, each of a kind of its own.
  const std::string apart = "@WTM1F";
  for (std::size_t a = 0; a < apart.size(); ++a)
    for (std::size_t b = a + 1; b < apart.size(); ++b)
      EXPECT_NE(tiles::of(apart[a]).ink, tiles::of(apart[b]).ink)
          << apart[a] << " and " << apart[b];
}

// Walking right against one tile, in one area, from column 5 of row 3.
struct WalkCase {
  char tile;
  int area;
  int x;           // where the player then stands
  int area_after;  // the area then
  bool says;       // a routine asks or tells something
};

// clang-format off
constexpr WalkCase Walk_Cases[] = {
    {' ',    40, 6, 40, false},
    {'#',    40, 5, 40, false},
    {'C',     4, 5,  4, false},
    {'E',     5, 5,  5, false},
    {'\0',   40, 5, 40, false},
    {'X',    40, 5, 40, false},  // no tile's: blocks
    {'+',    40, 1, 41, false},  // entered at its corner
    {'-',    40, 1, 39, false},
    {'D',    40, 7, 40, false},  // through, even sideways
    {'M',    40, 5, 40, true},
    {'W',    40, 5, 40, true},
    {'T',    40, 5, 40, true},
    {'F',    40, 5, 40, true},
    {'B',    40, 5, 40, true},
    {'p',    40, 5, 40, true},   // offered; "2" leaves it lying
    {'a',    40, 5, 40, true},
    {'f',    40, 5, 40, true},
    {'1',    24, 5, 24, true},   // the last area where monsters meet the player
    {'1',    25, 5, 25, false},
    {'&',     2, 5,  2, false},  // characters speak only in areas 1 and 4
};
// clang-format on

TEST(Tiles, WalkingAgainstEachDoesWhatItsRowSays) {
  for (const WalkCase& c : Walk_Cases) {
    SCOPED_TRACE(std::string("tile '") + c.tile + "' in area " + std::to_string(c.area));
    Fresh_Game();
    Place_Player(c.area, 5, 3);
    G.pickaxe_answer = G.fishing_pole_answer = G.axe_answer =
        1;  // so that rocks, water and trees ask
    G.Map[3][6] = c.tile;
    G.Map[3][7] = ' ';
    said::history().clear();
    G.Game_Running = true;
    console::testing::begin(std::string(keys::Right) + "2\n");
    Game_Mechanics();
    EXPECT_EQ(G.x, c.x);
    EXPECT_EQ(G.Level_Sel, c.area_after);
    EXPECT_EQ(said::history().total() > 0, c.says);
  }
}

}  // namespace
