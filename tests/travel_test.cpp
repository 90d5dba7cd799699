// Travel: the routes to the way on and back and to a clicked cell, on the real areas and on small
// maps of their own, each walked by the main loop one arrow key at a time.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "console/testing.h"
#include "game/shell/shell.h"
#include "game/state/state.h"
#include "game/world/travel.h"
#include "game/world/world.h"
#include "tests/support.h"

namespace {

using travel::Leg;

// What travel heads for: the nearest `tile` (`>` and `<`), or the clicked `cell` when tile is 0.
struct Goal {
  char tile;
  Position cell;
};
constexpr Goal Nearest(char tile) {
  return {tile, {0, 0}};
}
constexpr Goal Click(int x, int y) {
  return {0, {x, y}};
}

constexpr int No_Route = -1;

std::optional<Leg> Plan(const Goal& goal) {
  Position player = {G.x, G.y};
  return goal.tile ? travel::toward_nearest(G.Map, player, tiles::of(goal.tile).walk)
                   : travel::toward_cell(G.Map, player, goal.cell);
}

std::string_view Key(Direction step) {
  switch (step) {
    case Direction::Up:
      return keys::Up;
    case Direction::Down:
      return keys::Down;
    case Direction::Left:
      return keys::Left;
    case Direction::Right:
      return keys::Right;
  }
  return {};
}

// One pass of the main loop with this key.
void Press(Direction step) {
  G.Game_Running = true;
  console::testing::begin(Key(step));
  Game_Mechanics();
}

struct Walk {
  int presses = No_Route;
  int doors = 0;           // doors walked through
  Position last = {0, 0};  // the cell the last press walked into
};

// Walks to the goal as the main loop will: asks for the next arrow before every press. Every press
// but the last must land on open ground, directly or through a door, and each brings the goal one
// press nearer. The last press is made when it walks onto open ground, through a door or a
// passage; into any other tile it would ask a question, so it is only noted.
Walk Travel(const Goal& goal) {
  Walk walk;
  std::optional<Leg> leg = Plan(goal);
  if (!leg) return walk;
  walk.presses = leg->steps;
  for (int left = walk.presses; left > 0; --left) {
    leg = Plan(goal);
    if (!leg) {
      ADD_FAILURE() << "the route is lost with " << left << " presses left";
      return walk;
    }
    EXPECT_EQ(leg->steps, left);
    int dx = way_of(leg->step).step_x, dy = way_of(leg->step).step_y;
    Position entered = {G.x + dx, G.y + dy};
    char tile = G.Map[entered.y][entered.x];
    Position lands = {entered.x + dx, entered.y + dy};
    bool through_door =
        tile == 'D' && dx == 0 && on_map(lands.x, lands.y) && G.Map[lands.y][lands.x] == ' ';
    if (!through_door) lands = entered;
    if (left == 1) {
      walk.last = entered;
      if (tile != ' ' && tile != '+' && tile != '-' && !through_door) break;
    } else if (tile != ' ' && !through_door) {
      ADD_FAILURE() << "press " << walk.presses - left + 1 << " walks into '" << tile << "' at "
                    << entered.x << "," << entered.y;
      return walk;
    }
    walk.doors += through_door;
    Press(leg->step);
    if (tile == '+' || tile == '-') break;
    EXPECT_EQ(G.x, lands.x);
    EXPECT_EQ(G.y, lands.y);
  }
  return walk;
}

struct AreaCase {
  const char* name;
  int area;
  Position start;
  Goal goal;
  int presses;  // or No_Route
  int doors;
  Position last;  // the cell the last press walks into
};

// clang-format off
const AreaCase Area_Cases[] = {
    {"area 1: the way on",                     1, {1, 1},   Nearest('+'), 18, 0, {2, 18}},
    {"area 1 has no way back",                 1, {1, 1},   Nearest('-'), No_Route, 0, {}},
    {"area 2: the way on",                     2, {1, 1},   Nearest('+'), 57, 0, {41, 18}},
    {"area 4: the way on, inside a house",     4, {1, 1},   Nearest('+'), 58, 1, {40, 17}},
    {"area 4: out of that house, the way back", 4, {39, 17}, Nearest('-'), 38, 1, {3, 18}},
    {"area 4: the bank, through its door",     4, {1, 1},   Click(23, 17), 41, 1, {23, 17}},
    {"area 4: the fire, through its door",     4, {1, 1},   Click(17, 13), 31, 1, {17, 13}},
    {"area 4: a character, through his door",  4, {1, 1},   Click(30, 7),  42, 1, {30, 7}},
    {"area 4: a door, walked through",         4, {1, 1},   Click(19, 6),  25, 1, {19, 6}},
    {"area 4: a cell inside a house",          4, {1, 1},   Click(20, 5),  26, 1, {20, 5}},
    {"area 4: a mark",                         4, {1, 1},   Click(34, 7),  No_Route, 0, {}},
    {"area 4: a wall",                         4, {1, 1},   Click(0, 0),   No_Route, 0, {}},
    {"area 4: off the map",                    4, {1, 1},   Click(-1, 5),  No_Route, 0, {}},
    {"area 4: the player's own cell",          4, {5, 5},   Click(5, 5),   0, 0, {}},
    {"area 5: the way on",                     5, {1, 1},   Nearest('+'), 4, 0, {5, 1}},
    {"area 5: around a monster",               5, {20, 19}, Click(30, 19), 12, 0, {30, 19}},
    {"area 5: the monster in the ring's gap",  5, {1, 1},   Click(11, 16), 25, 0, {11, 16}},
    {"area 5: a monster inside the ring",      5, {1, 1},   Click(15, 11), No_Route, 0, {}},
    {"area 5: a walled-in cell",               5, {1, 1},   Click(20, 13), No_Route, 0, {}},
    {"area 6: the way on, past trees and rocks", 6, {1, 1}, Nearest('+'), 55, 0, {39, 18}},
    {"area 6: a cell below the rocks",         6, {20, 5},  Click(20, 14), 19, 0, {20, 14}},
    {"area 7: the nearer way on",              7, {1, 1},   Nearest('+'), 7, 0, {6, 1}},
    {"area 7: the nearer way back",            7, {1, 1},   Nearest('-'), 4, 0, {5, 1}},
    {"area 7: beside the other way on",        7, {39, 17}, Nearest('+'), 1, 0, {39, 18}},
    {"area 7: a rock",                         7, {1, 1},   Click(7, 1),   8, 0, {7, 1}},
    {"area 34: the way on",                   34, {1, 1},   Nearest('+'), 55, 0, {39, 18}},
    {"area 70 has no way on",                 70, {1, 1},   Nearest('+'), No_Route, 0, {}},
    {"area 70: the way back",                 70, {1, 1},   Nearest('-'), 21, 0, {5, 18}},
};
// clang-format on

TEST(Travel, WalksTheRealAreasByTheShortestRoute) {
  for (const AreaCase& c : Area_Cases) {
    SCOPED_TRACE(c.name);
    Fresh_Game();
    Place_Player(c.area, c.start.x, c.start.y);
    Walk walk = Travel(c.goal);
    EXPECT_EQ(walk.presses, c.presses);
    if (walk.presses <= 0) {
      EXPECT_EQ(G.x, c.start.x);  // nothing moved
      EXPECT_EQ(G.y, c.start.y);
      continue;
    }
    EXPECT_EQ(walk.doors, c.doors);
    EXPECT_EQ(walk.last.x, c.last.x);
    EXPECT_EQ(walk.last.y, c.last.y);
    if (c.goal.tile) {
      EXPECT_EQ(G.Level_Sel, c.area + (c.goal.tile == '+' ? 1 : -1));
    }
  }
}

struct FixtureCase {
  const char* name;
  std::vector<std::string> rows;  // with the player's @
  Goal goal;
  int presses;
  int doors;
  Position last;
};

// clang-format off
const std::vector<std::string> Two_Doors = {
    "#########",
    "#       #",
    "##D###D##",
    "#@  #  +#",
    "#########"};
const std::vector<std::string> Walled_In_Way_Back = {
    "#######",
    "#@  ###",
    "#   #-#",
    "#+  ###",
    "#######"};

const FixtureCase Fixture_Cases[] = {
    {"doors walked through up and then down",      Two_Doors, Nearest('+'), 8, 2, {7, 3}},
    {"a cell reached as a door is walked through", Two_Doors, Click(2, 1), 2, 1, {2, 2}},
    {"a door is not walked through sideways",
     {"######",
      "#@D +#",
      "######"}, Nearest('+'), No_Route, 0, {}},
    {"a door is not walked through onto a tree",
     {"####",
      "#T+#",
      "#D##",
      "#@ #",
      "####"}, Nearest('+'), No_Route, 0, {}},
    {"the nearest by presses, not by distance",
     {"##########",
      "#@#+     #",
      "# ###### #",
      "#        #",
      "#   +    #",
      "##########"}, Nearest('+'), 6, 0, {4, 4}},
    {"a walled-in way back",                    Walled_In_Way_Back, Nearest('-'), No_Route, 0, {}},
    {"beside a walled-in way back, the way on", Walled_In_Way_Back, Nearest('+'), 2, 0, {1, 3}},
};
// clang-format on

// Puts a small map of the test's own in an area without monsters or characters.
void Load_Fixture(const std::vector<std::string>& rows) {
  Fresh_Game();
  G.Level_Sel = 40;
  std::memset(G.Map, 0, sizeof G.Map);
  for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
    std::memcpy(G.Map[y], rows[y].data(), rows[y].size());
    if (std::size_t x = rows[y].find('@'); x != std::string::npos) {
      G.x = static_cast<int>(x);
      G.y = y;
    }
  }
}

TEST(Travel, WalksSmallMapsThroughDoorsOnlyUpOrDown) {
  for (const FixtureCase& c : Fixture_Cases) {
    SCOPED_TRACE(c.name);
    Load_Fixture(c.rows);
    Walk walk = Travel(c.goal);
    EXPECT_EQ(walk.presses, c.presses);
    EXPECT_EQ(walk.doors, c.doors);
    if (walk.presses <= 0) continue;
    EXPECT_EQ(walk.last.x, c.last.x);
    EXPECT_EQ(walk.last.y, c.last.y);
  }
}

}  // namespace

// Between routes of equal length the search's order decides: Up, then Down, Left, Right. Each map
// holds two routes to the way on that differ only in that order.
TEST(Travel, BetweenEqualRoutesTriesUpDownLeftRightInThatOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::string route;  // U D L R, each press
  };
  // clang-format off
  const Case cases[] = {
      {"up before right",   {"#####",
                             "#  +#",
                             "# @ #",
                             "#####"}, "UR"},
      {"down before left",  {"#####",
                             "# @ #",
                             "#+  #",
                             "#####"}, "DL"},
      {"left before right", {"#####",
                             "# @ #",
                             "# # #",
                             "# + #",
                             "#####"}, "LDDR"},
      {"up before down",    {"######",
                             "#    #",
                             "#+#@ #",
                             "#    #",
                             "######"}, "ULLD"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load_Fixture(c.rows);
    std::string route;
    for (std::optional<Leg> leg; (leg = Plan(Nearest('+'))) && route.size() < 10;) {
      const Way& way = way_of(leg->step);
      route += way.step_y < 0 ? 'U' : way.step_y > 0 ? 'D' : way.step_x < 0 ? 'L' : 'R';
      Press(leg->step);
      if (leg->steps == 1) break;
    }
    EXPECT_EQ(route, c.route);
  }
}
