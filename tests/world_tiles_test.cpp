// Doors, tools lying on the ground and the speaking characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "console/console.h"
#include "console/testing.h"
#include "game/shell/shell.h"
#include "game/state/state.h"
#include "game/world/world.h"
#include "tests/support.h"

namespace {

// Runs the main loop over `input` on the current game; the loop ends with the input.
void Play(const std::string& input) {
  // Game_Mechanics is entered with its running flag raised each time, whatever an earlier Play
  // left in it.
  G.Game_Running = true;
  console::testing::begin(input);
  Game_Mechanics();
}

// Joins up to four pieces; the empty defaults add nothing. For example, Cat(keys::Left, "1\n") is
// the Left key's bytes followed by "1\n".
std::string Cat(std::string_view a, std::string_view b = {}, std::string_view c = {},
                std::string_view d = {}) {
  return std::string(a) + std::string(b) + std::string(c) + std::string(d);
}

// ---- Doors

struct DoorCase {
  // The player starts one row below this cell. One Up carries him over the door to the row above,
  // two rows in one step.
  int area, x, y;  // the door cell
};

// One door in area 1 and five in area 4.
constexpr DoorCase Doors[] = {
    {1, 34, 8}, {4, 19, 6}, {4, 32, 8}, {4, 16, 14}, {4, 22, 18}, {4, 38, 18},
};

TEST(Door, TakesThePlayerAcrossAndBackKeepingTheDoor) {
  for (const DoorCase& door : Doors) {
    SCOPED_TRACE("door of area " + std::to_string(door.area) + " at " + std::to_string(door.x) +
                 "," + std::to_string(door.y));
    Fresh_Game();
    Place_Player(door.area, door.x, door.y + 1);

    // From door.y + 1 the player lands on door.y - 1. The 'D' stays on its cell and the cell he
    // left is blank.
    Play(std::string(keys::Up));
    EXPECT_EQ(G.x, door.x);
    EXPECT_EQ(G.y, door.y - 1);
    EXPECT_EQ(G.Map[door.y - 1][door.x], '@');
    EXPECT_EQ(G.Map[door.y][door.x], 'D');
    EXPECT_EQ(G.Map[door.y + 1][door.x], ' ');
    EXPECT_EQ(Count_On_Map('@'), 1);

    Play(std::string(keys::Down));
    EXPECT_EQ(G.x, door.x);
    EXPECT_EQ(G.y, door.y + 1);
    EXPECT_EQ(G.Map[door.y + 1][door.x], '@');
    EXPECT_EQ(G.Map[door.y][door.x], 'D');
    EXPECT_EQ(G.Map[door.y - 1][door.x], ' ');
    EXPECT_EQ(Count_On_Map('@'), 1);
  }
}

// Both arrow flags are raised. Move_Y of 1 marks Down as the step being handled, so the player
// goes from row 7 across the door on row 8 to row 9.
TEST(Door, GoesTheWayOfTheKeyBeingHandledNotAnEarlierFlag) {
  Fresh_Game();
  Place_Player(1, 34, 7);
  // Up was handled earlier in this pass; Down is being handled now.
  G.Up = 1;
  G.Down = 1;
  G.Move_X = 0;
  G.Move_Y = 1;
  Door_Action();
  EXPECT_EQ(G.x, 34);
  EXPECT_EQ(G.y, 9);
  EXPECT_EQ(G.Map[9][34], '@');
  EXPECT_EQ(G.Map[7][34], ' ');
}

// Snapshot and Expect_Unchanged check that the call wrote no game state. The empty output shows it
// printed nothing either.
TEST(Door, MovesNothingWithoutAnArrowBeingHandled) {
  Fresh_Game();
  Place_Player(1, 34, 9);
  G.Up = 1;  // a stale flag is not a direction
  Snapshot before;
  Door_Action();
  Expect_Unchanged(before);
  EXPECT_EQ(console::testing::output(), "");
}

// ---- Tools lying on the ground

struct ToolCase {
  const char* name;
  // Called directly by the tests that bypass the main loop.
  void (*take)();
  // The GameState member that records the answer read, reached through G.*flag.
  int GameState::*flag;
  const char* question;
  char letter;
  int area, tool_x, tool_y;
  // The cell next to the tool. `key` is the arrow that steps from it onto the tool, so the pickaxe
  // is reached from x 4 y 15 by Left to x 3 y 15.
  int from_x, from_y;
  std::string_view key;
};

const ToolCase Tools[] = {
    {"pickaxe", Take_Pickaxe, &GameState::pickaxe_answer, "Would you like to take the pick axe? ",
     'p', 1, 3, 15, 4, 15, keys::Left},
    {"axe", Take_Axe, &GameState::axe_answer, "Would you like to take the axe? ", 'a', 2, 40, 3, 40,
     4, keys::Up},
    {"fishing pole", Take_Fishingpole, &GameState::fishing_pole_answer,
     "Would you like to take the fishing pole? ", 'f', 3, 18, 7, 18, 6, keys::Down},
};

// Leaves the area forward and comes back, so that it is built afresh.
void Leave_And_Return() {
  // One step forward and one back rebuilds the area from the game state, not from the map as it
  // was left.
  change_area(1);
  change_area(-1);
}

// Only 1 takes the tool. 2, 0 and an out-of-range 7 all leave the player and map as they were, yet
// the flag keeps the raw answer.
TEST(Tool, AnswerOneTakesItAndOtherAnswersLeaveItLying) {
  for (const ToolCase& tool : Tools) {
    for (int answer : {1, 2, 0, 7}) {
      SCOPED_TRACE(std::string(tool.name) + ", answer " + std::to_string(answer));
      Fresh_Game();
      Place_Player(tool.area, tool.from_x, tool.from_y);
      std::string map_before = Map_Text();

      // The arrow that steps onto the tool, then the answer its question reads.
      Play(Cat(tool.key, std::to_string(answer), "\n"));
      std::string output = console::testing::output();
      EXPECT_NE(output.find(Cat(tool.question, "\n1 yes, 2 no\n")), std::string::npos);
      EXPECT_EQ(G.*tool.flag, answer);

      if (answer == 1) {
        EXPECT_EQ(G.x, tool.tool_x);
        EXPECT_EQ(G.y, tool.tool_y);
        EXPECT_EQ(G.Map[tool.tool_y][tool.tool_x], '@');
        EXPECT_EQ(G.Map[tool.from_y][tool.from_x], ' ');
        EXPECT_EQ(Count_On_Map(tool.letter), 0);
        EXPECT_EQ(Count_On_Map('@'), 1);
      } else {
        EXPECT_EQ(G.x, tool.from_x);
        EXPECT_EQ(G.y, tool.from_y);
        EXPECT_EQ(Map_Text(), map_before);
      }

      // Once rebuilt, the tool's cell is blank only if it was taken, so the taking lasts beyond
      // the visit.
      Leave_And_Return();
      EXPECT_EQ(G.Level_Sel, tool.area);
      EXPECT_EQ(G.Map[tool.tool_y][tool.tool_x], answer == 1 ? ' ' : tool.letter);
      EXPECT_EQ(Count_On_Map(tool.letter), answer == 1 ? 0 : 1);
    }
  }
}

// Map is indexed [y][x]. The monsters '1' stand at x 26 y 3, x 7 y 9 and x 16 y 11, and x 36 y 2
// and x 14 y 17 are blank.
TEST(Tool, AreaOneAfterThePickaxeIsTakenHasItsMonstersElsewhere) {
  Fresh_Game();
  Place_Player(1, 4, 15);
  Play(Cat(keys::Left, "1\n"));
  ASSERT_EQ(G.pickaxe_answer, 1);
  Leave_And_Return();
  EXPECT_EQ(Count_On_Map('1'), 3);
  EXPECT_EQ(G.Map[3][26], '1');
  EXPECT_EQ(G.Map[9][7], '1');
  EXPECT_EQ(G.Map[11][16], '1');
  EXPECT_EQ(G.Map[2][36], ' ');
  EXPECT_EQ(G.Map[17][14], ' ');
}

TEST(Tool, IsOfferedAgainAfterARefusal) {
  for (const ToolCase& tool : Tools) {
    SCOPED_TRACE(tool.name);
    Fresh_Game();
    Place_Player(tool.area, tool.from_x, tool.from_y);
    // The first arrow is refused with 2. The second arrow asks again and is answered 1, so the
    // question appears twice in the output.
    Play(Cat(tool.key, "2\n", tool.key, "1\n"));
    std::string output = console::testing::output();
    std::size_t first = output.find(tool.question);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(output.find(tool.question, first + 1), std::string::npos);
    EXPECT_EQ(G.*tool.flag, 1);
    EXPECT_EQ(G.x, tool.tool_x);
    EXPECT_EQ(G.y, tool.tool_y);
  }
}

TEST(Tool, StepsTheWayOfTheKeyBeingHandled) {
  for (const ToolCase& tool : Tools) {
    SCOPED_TRACE(tool.name);
    // The answer is waiting in the input because take() is called directly, outside the loop.
    Fresh_Game("1\n");
    // Approach from the left while Up and Down were handled earlier in the same pass.
    Place_Player(tool.area, tool.tool_x - 1, tool.tool_y);
    // Right is flagged too. Move_X of 1 marks it as the step being handled, so the player steps
    // one cell right onto the tool.
    G.Up = G.Down = G.Right = 1;
    G.Move_X = 1;
    G.Move_Y = 0;
    tool.take();
    EXPECT_EQ(G.x, tool.tool_x);
    EXPECT_EQ(G.y, tool.tool_y);
    EXPECT_EQ(Count_On_Map('@'), 1);
    EXPECT_EQ(Count_On_Map(tool.letter), 0);
  }
}

// The answer 1 is read and recorded. With no arrow step being handled, the output holds only the
// question.
TEST(Tool, TakenWithoutAnArrowBeingHandledMovesNothing) {
  Fresh_Game("1\n");
  Place_Player(1, 4, 15);
  std::string map_before = Map_Text();
  Take_Pickaxe();
  EXPECT_EQ(G.pickaxe_answer, 1);
  EXPECT_EQ(G.x, 4);
  EXPECT_EQ(G.y, 15);
  EXPECT_EQ(Map_Text(), map_before);
  EXPECT_EQ(console::testing::output(), "Would you like to take the pick axe? \n1 yes, 2 no\n");
}

// ---- Characters

struct Cell {
  int x, y;
};

// In area 1 the shopkeeper speaks from these three cells; the cells around them stay silent.
constexpr Cell Shopkeeper_Neighbours[] = {{31, 9}, {32, 10}, {33, 9}};

constexpr std::string_view Shop_Greeting =
    "\n\nHi there! Care to buy anything?\n"
    "I haven't got much but I have a few cheap weapons to get you started.\n"
    "1 = Shop, 2 = leave";
constexpr std::string_view Shop_List =
    "What would you like to purchase?\n\n"
    "1, Rusty Sword = 25 gp\n"
    "2, Rusty Axe = 25 gp\n"
    "3, Rusty Dagger = 25 gp\n"
    "4, Rusty Shield = 25 gp\n"
    "5, Cracked Wooden Air Staff = 25 gp\n";

struct TalkCase {
  // Fed to the console; `output` is all the talk must print and `choice` the value G.choice must
  // end with.
  const char* input;
  std::string output;
  int choice;
};

TEST(Shopkeeper, SpeaksFromEachOfHisNeighbourCellsAndChangesOnlyTheAnswer) {
  const TalkCase talks[] = {
      {"2\n", std::string(Shop_Greeting), 2},
      {"0\n", std::string(Shop_Greeting), 0},
      {"1\n4\n", Cat(Shop_Greeting, Clear_Screen, Shop_List), 4},
  };
  for (const Cell& cell : Shopkeeper_Neighbours) {
    for (const TalkCase& talk : talks) {
      SCOPED_TRACE("from " + std::to_string(cell.x) + "," + std::to_string(cell.y) + ", input " +
                   talk.input);
      Fresh_Game(talk.input);
      Place_Player(1, cell.x, cell.y);
      // The expected answer goes in before the snapshot, so the snapshot is the state the talk
      // must leave.
      G.choice = talk.choice;  // the one field the talk may write
      Snapshot before;
      // Starting from 99 makes a talk that never writes choice fail the comparison.
      G.choice = 99;
      World1_NPC();
      EXPECT_EQ(console::testing::output(), talk.output);
      Expect_Unchanged(before);
    }
  }
}

TEST(Shopkeeper, IsSilentFromAnyOtherCell) {
  for (Cell cell : {Cell{31, 10}, Cell{33, 10}, Cell{30, 9}, Cell{34, 9}, Cell{1, 1}}) {
    SCOPED_TRACE(std::to_string(cell.x) + "," + std::to_string(cell.y));
    Fresh_Game("2\n");
    Place_Player(1, cell.x, cell.y);
    Snapshot before;
    World1_NPC();
    EXPECT_EQ(console::testing::output(), "");
    Expect_Unchanged(before);
    // The talk read nothing, so "2" is still the next input.
    EXPECT_EQ(console::read_int(), 2);  // the answer is still waiting
  }
}

TEST(Shopkeeper, IsReachedByWalkingAgainstHim) {
  Fresh_Game();
  Place_Player(1, 31, 9);
  // Walking Right against him speaks, and the player keeps his cell.
  Play(Cat(keys::Right, "2\n"));
  EXPECT_NE(console::testing::output().find(Shop_Greeting), std::string::npos);
  EXPECT_EQ(G.x, 31);
  EXPECT_EQ(G.y, 9);
  EXPECT_EQ(G.choice, 2);
}

constexpr std::string_view Press_Any_Key = "\nPress any key to continue... ";

TEST(Area4Characters, SpeakFromTheirOwnCellsAndChangeOnlyTheAnswer) {
  const std::string hi = Cat("\n\nHi!", Press_Any_Key);
  const std::string request =
      Cat("\n\nDo you think you could possibly do something for me?", Press_Any_Key);
  const struct {
    Cell cell;
    const std::string& output;
  } cases[] = {
      {{31, 7}, hi},       {{37, 16}, request}, {{39, 16}, request},
      {{38, 17}, request}, {{38, 15}, request},
  };
  for (const auto& talk : cases) {
    SCOPED_TRACE(std::to_string(talk.cell.x) + "," + std::to_string(talk.cell.y));
    Fresh_Game("6\n");
    Place_Player(4, talk.cell.x, talk.cell.y);
    // As with the shopkeeper, the snapshot holds the answer 6 the talk must read. The reset to 0
    // catches a talk that reads nothing.
    G.choice = 6;
    Snapshot before;
    G.choice = 0;
    World4_NPC();
    EXPECT_EQ(console::testing::output(), talk.output);
    Expect_Unchanged(before);
  }
}

TEST(Area4Characters, AreSilentFromAnyOtherCell) {
  for (Cell cell : {Cell{32, 7}, Cell{37, 15}, Cell{39, 17}, Cell{36, 16}, Cell{1, 1}}) {
    SCOPED_TRACE(std::to_string(cell.x) + "," + std::to_string(cell.y));
    Fresh_Game("6\n");
    Place_Player(4, cell.x, cell.y);
    Snapshot before;
    World4_NPC();
    EXPECT_EQ(console::testing::output(), "");
    Expect_Unchanged(before);
    EXPECT_EQ(console::read_int(), 6);
  }
}

TEST(Area4Characters, TheFirstIsReachedThroughHisDoor) {
  Fresh_Game();
  Place_Player(4, 32, 9);
  // Up crosses the door at x 32 y 8 to x 32 y 7. The first Left steps to x 31 y 7, and the second
  // walks against the character, so he speaks and the player stays.
  Play(Cat(keys::Up, keys::Left, keys::Left, "5\n"));
  EXPECT_NE(console::testing::output().find(Cat("\n\nHi!", Press_Any_Key)), std::string::npos);
  EXPECT_EQ(G.x, 31);
  EXPECT_EQ(G.y, 7);
  EXPECT_EQ(G.choice, 5);
}

}  // namespace
