/*
 * Tests the firemaking dialogue of Tab_Action and the fire menu of Fire_Action, plus one pass of
 * Game_Mechanics. Ready starts a fresh game fed with scripted input lines and places the player.
 * Each test then edits the global G directly (map cells, carried items, levels, movement flags)
 * before the call. It compares the whole captured console output, Map_Text, the changed counters
 * and the test console's clock, which shows whether a branch waited and for how long.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/testing.h"
#include "game/shell/shell.h"
#include "game/skills/skills.h"
#include "game/state/state.h"
#include "tests/support.h"

namespace {

// These texts are compared character for character with the output, spaces and line ends included,
// so any change to a printed question must be copied here.
const std::string Fire_Question =
    "Would you like to do with the fire? \n1 extinguish, 2 cook, 3 walk, 4 nothing\n";
// Tab_Action prints Light_Question, then Wood_Question, the listed logs and a closing line, then
// Where_Question, in that order.
const std::string Light_Question = "What would you like to do?\nLight a fire?\n1 yes, 2 no\n";
const std::string Wood_Question = "\n\nWhat type of wood would you like to burn? ";
const std::string Where_Question =
    "Where would you like to start your fire?\n 1 left, 2 up, 3 right, 4 down\n";

// In area 3 the cells around column 10, row 9 are all blank; column 0 is the wall and a tree
// stands at column 12, row 10.
constexpr int Open_X = 10, Open_Y = 9;

// Place_Player runs after Fresh_Game, so the placement applies to the game Fresh_Game has just set
// up.
void Ready(int area, int x, int y, const std::string& input) {
  Fresh_Game(input);
  Place_Player(area, x, y);
}

}  // namespace

TEST(Lighting, MenuListsTheLogsOfTheAreaAndLevel) {
  struct Case {
    const char* what;
    int area, level;
    std::vector<std::pair<ItemKind, int>> logs;
    int choice;
    std::string listed;  // between the question and the closing text
    bool accepted;
  };
  // A log is listed only when both the area and the firemaking level allow it. Wood is listed in
  // area 3 but not 6. Oak needs level 5 and is listed in areas 6 to 10 but not 5 or 11. Cursed is
  // listed from level 55, not 54. A listed log keeps its fixed number (Cursed 11, Crystal 14) even
  // when it is the only row shown.
  const Case cases[] = {
      {"wood in area 3", 3, 1, {{Wood_Log, 4}}, 1, "\n1 Wood, ", true},
      {"wood outside its band", 6, 1, {{Wood_Log, 4}}, 1, "", false},
      {"no wood carried", 3, 1, {}, 1, "", false},
      {"oak opens at level 5", 6, 5, {{Wood_Log, 4}, {Oak_Log, 2}}, 2, "2 Oak, ", true},
      {"oak below level 5", 6, 4, {{Oak_Log, 2}}, 2, "", false},
      {"oak at the top of its band", 10, 5, {{Oak_Log, 2}}, 2, "2 Oak, ", true},
      {"oak above its band", 11, 5, {{Oak_Log, 2}}, 2, "", false},
      {"oak below its band", 5, 9, {{Wood_Log, 4}, {Oak_Log, 2}}, 2, "\n1 Wood, ", false},
      {"cursed skips level 50", 51, 54, {{Cursed_Log, 1}}, 11, "", false},
      {"cursed at level 55", 51, 55, {{Cursed_Log, 1}}, 11, "11 Cursed, ", true},
      {"crystal, the last log", 70, 85, {{Crystal_Log, 1}}, 14, "14 Crystal, ", true},
      {"a number of no log", 3, 1, {{Wood_Log, 4}}, 15, "\n1 Wood, ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The answers are yes, then the log number, then direction 0. An accepted log therefore
    // reaches Where_Question and is refused with the not-here line, so these cases never light a
    // fire.
    Ready(c.area, 1, 1, "1\n" + std::to_string(c.choice) + "\n0\n");
    G.Firemaking_Level = c.level;
    for (auto [kind, count] : c.logs) G.Carried[kind] = count;
    Tab_Action();
    // When no log is listed, the closing line follows Wood_Question directly.
    std::string expected = Light_Question + Wood_Question + c.listed + "Any key to cut nothing\n";
    if (c.accepted) expected += Where_Question + "You cannot light a fire here.";
    EXPECT_EQ(console::testing::output(), expected);
  }
}

TEST(Lighting, AFireOnABlankCell) {
  struct Case {
    int answer, step_x, step_y;
  };
  // The answers 1 to 4 map to left, up, right and down, as printed in Where_Question.
  const Case cases[] = {{1, -1, 0}, {2, 0, -1}, {3, 1, 0}, {4, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("direction " + std::to_string(c.answer));
    Ready(3, Open_X, Open_Y, "1\n1\n" + std::to_string(c.answer) + "\n");
    G.Carried[Wood_Log] = 3;
    // Starting at 25 free spaces shows that burning a log frees one slot.
    G.free_spaces = 25;
    // The expected map is captured with an 'F' drawn on the target cell, and the cell is then
    // cleared again before the call.
    G.Map[Open_Y + c.step_y][Open_X + c.step_x] = 'F';
    std::string lit = Map_Text();
    G.Map[Open_Y + c.step_y][Open_X + c.step_x] = ' ';
    long long start = console::testing::clock();
    Tab_Action();
    EXPECT_EQ(
        console::testing::output(),
        Light_Question + Wood_Question + "\n1 Wood, Any key to cut nothing\n" + Where_Question);
    EXPECT_EQ(Map_Text(), lit);
    EXPECT_EQ(G.Carried[Wood_Log], 2);
    EXPECT_EQ(G.free_spaces, 26);
    EXPECT_EQ(G.Firemaking_Skill, 1);
    // Lighting a fire adds no wait to the clock.
    EXPECT_EQ(console::testing::clock(), start);
  }
}

TEST(Lighting, NotHere) {
  struct Case {
    const char* what;
    int x, y, answer;
    char neighbour;  // put left of the player first, when not NUL
  };
  // At column 1, direction 1 faces the wall at column 0. At column 12, row 9, direction 4 faces
  // the tree at row 10. Directions 0 and 5 are outside the menu.
  const Case cases[] = {
      {"toward the wall", 1, Open_Y, 1, '\0'},       {"toward a tree", 12, Open_Y, 4, '\0'},
      {"onto another fire", Open_X, Open_Y, 1, 'F'}, {"onto water", Open_X, Open_Y, 1, 'W'},
      {"no direction", Open_X, Open_Y, 0, '\0'},     {"a fifth direction", Open_X, Open_Y, 5, '\0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ready(3, c.x, c.y, "1\n1\n" + std::to_string(c.answer) + "\n");
    // The neighbour goes at column x - 1, the cell that direction 1 targets.
    if (c.neighbour) G.Map[c.y][c.x - 1] = c.neighbour;
    G.Carried[Wood_Log] = 3;
    G.free_spaces = 25;
    std::string map = Map_Text();
    long long start = console::testing::clock();
    Tab_Action();
    EXPECT_EQ(console::testing::output(), Light_Question + Wood_Question +
                                              "\n1 Wood, Any key to cut nothing\n" +
                                              Where_Question + "You cannot light a fire here.");
    // Every refusal waits exactly one clock unit and changes nothing.
    EXPECT_EQ(console::testing::clock() - start, 1);
    EXPECT_EQ(Map_Text(), map);
    EXPECT_EQ(G.Carried[Wood_Log], 3);
    EXPECT_EQ(G.free_spaces, 25);
    EXPECT_EQ(G.Firemaking_Skill, 0);
  }
}

TEST(Lighting, NoEndsAtOnce) {
  Ready(3, Open_X, Open_Y, "2\n1\n1\n");
  G.Carried[Wood_Log] = 3;
  Tab_Action();
  // Only the first question is printed. G.choice holds the 2 that ended the dialogue.
  EXPECT_EQ(console::testing::output(), Light_Question);
  EXPECT_EQ(G.choice, 2);
}

// Each fire gives 1 experience and level 1 needs 8, so the eighth fire reaches level 2 with 0
// experience and 9 needed. Burning eight logs takes free spaces from 20 to 28.
TEST(Lighting, EightFiresRaiseFiremakingToLevelTwo) {
  Ready(3, Open_X, Open_Y, Repeat("1\n1\n1\n", 8));
  G.Carried[Wood_Log] = 8;
  G.free_spaces = 20;
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(G.Firemaking_Level, 1);
    Tab_Action();
    // Answer 1 lights the fire left of the player; the check must pass before the cell is cleared.
    ASSERT_EQ(G.Map[Open_Y][Open_X - 1], 'F');
    G.Map[Open_Y][Open_X - 1] = ' ';  // put out, so that the next fire has room
  }
  EXPECT_EQ(G.Carried[Wood_Log], 0);
  EXPECT_EQ(G.free_spaces, 28);
  EXPECT_EQ(G.Firemaking_Level, 2);
  EXPECT_EQ(G.Firemaking_Skill, 0);
  EXPECT_EQ(G.Firemaking_Level_Needs, 9);
}

// Burning the log would add a free slot, but the counter is expected to stay at INT_MAX.
TEST(Lighting, FreeSpacesAtTheLimitStayDefined) {
  Ready(3, Open_X, Open_Y, "1\n1\n1\n");
  G.Carried[Wood_Log] = 1;
  G.free_spaces = INT_MAX;
  Tab_Action();
  EXPECT_EQ(G.Map[Open_Y][Open_X - 1], 'F');
  EXPECT_EQ(G.free_spaces, INT_MAX);
}

// The main loop sets the flag of every arrow handled so far in the pass, and the step of the
// one being handled; the player steps onto the fire the current arrow met.
TEST(Fire, PutOutStepsOntoTheFire) {
  struct Case {
    const char* what;
    // Pointers to int members of GameState let one table set any movement flag through G.*flag.
    std::vector<int GameState::*> flags;
    int move_x, move_y;
  };
  const Case cases[] = {
      {"above", {&GameState::Up}, 0, -1},
      {"below", {&GameState::Down}, 0, 1},
      {"left", {&GameState::Left}, -1, 0},
      {"right", {&GameState::Right}, 1, 0},
      {"left, after down in the same pass", {&GameState::Down, &GameState::Left}, -1, 0},
      {"right, after up in the same pass", {&GameState::Up, &GameState::Right}, 1, 0},
      {"below, after up in the same pass", {&GameState::Up, &GameState::Down}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ready(3, Open_X, Open_Y, "1\n");
    // The expected map has the player on the fire cell and a blank at the start. The map is then
    // rebuilt as the player at the start with the fire beside it.
    int fire_x = Open_X + c.move_x, fire_y = Open_Y + c.move_y;
    G.Map[Open_Y][Open_X] = ' ';
    G.Map[fire_y][fire_x] = '@';
    std::string after = Map_Text();
    G.Map[Open_Y][Open_X] = '@';
    G.Map[fire_y][fire_x] = 'F';
    for (int GameState::*flag : c.flags) G.*flag = 1;
    // Move_X and Move_Y hold the step of the arrow being handled; the player must end at the start
    // plus this step.
    G.Move_X = c.move_x;
    G.Move_Y = c.move_y;
    G.Carried[Minnow] = 2;
    long long start = console::testing::clock();
    Fire_Action();
    EXPECT_EQ(console::testing::output(), Fire_Question);
    EXPECT_EQ(Map_Text(), after);
    EXPECT_EQ(G.x, fire_x);
    EXPECT_EQ(G.y, fire_y);
    // Putting a fire out uses no fish, gives no cooking experience and adds no wait.
    EXPECT_EQ(G.Carried[Minnow], 2);
    EXPECT_EQ(G.Cooking_Skill, 0);
    EXPECT_EQ(console::testing::clock(), start);
  }
}

// Played through the main loop: the arrow that meets the fire tells its side.
TEST(Fire, PutOutInAPlayedPass) {
  // The left arrow meets the fire, and "1" then answers the fire menu with extinguish.
  Ready(3, Open_X, Open_Y, std::string(keys::Left) + "1\n");
  G.Map[Open_Y][Open_X - 1] = 'F';
  Game_Mechanics();  // ends at the end of the input
  EXPECT_EQ(G.x, Open_X - 1);
  EXPECT_EQ(G.y, Open_Y);
  EXPECT_EQ(G.Map[Open_Y][Open_X - 1], '@');
  EXPECT_EQ(G.Map[Open_Y][Open_X], ' ');
}

TEST(Fire, PutOutWithoutAnArrowDoesNothing) {
  Ready(3, Open_X, Open_Y, "1\n");
  G.Map[Open_Y][Open_X - 1] = 'F';
  // Move_X and Move_Y are not set here, so no step names the fire's cell and the map and position
  // must stay unchanged.
  G.Left = 1;  // a flag alone does not say where the fire is
  std::string map = Map_Text();
  Fire_Action();
  EXPECT_EQ(Map_Text(), map);
  EXPECT_EQ(G.x, Open_X);
  EXPECT_EQ(G.y, Open_Y);
}

TEST(Fire, Cooking) {
  struct Setup {
    int level;
    std::vector<std::pair<ItemKind, int>> fish;
    int choice;
  };
  struct Outcome {
    std::string listed;
    ItemKind raw = Item_Count, cooked = Item_Count;  // Item_Count: nothing cooked
    int experience = 0;
    std::string message = {};
  };
  struct Case {
    const char* what;
    Setup setup;
    Outcome outcome;
  };
  // In these cases each fish's experience equals its menu number: Minnow 1, Sardine 2, Herring 3,
  // Eel 12, Manta Ray 17. Sardines are listed at level 5 but not at 6. A choice that is not listed
  // prints nothing after the closing line.
  const Case cases[] = {
      {"level 1 cooks only minnows", {1, {{Sardine, 3}, {Minnow, 2}}, 2}, {"1 Minnow, "}},
      {"a minnow at level 1",
       {1, {{Sardine, 3}, {Minnow, 2}}, 1},
       {"1 Minnow, ", Minnow, Cooked_Minnow, 1, "You cook a Minnow."}},
      {"sardines at exactly level 5",
       {5, {{Sardine, 3}}, 2},
       {"2 Sardine, ", Sardine, Cooked_Sardine, 2, "You cook a Sardine."}},
      {"sardines no more at level 6", {6, {{Sardine, 3}, {Minnow, 2}}, 2}, {"1 Minnow, "}},
      {"herring at level 10, sardines not",
       {10, {{Minnow, 1}, {Sardine, 1}, {Herring, 1}}, 3},
       {"1 Minnow, 3 Herring, ", Herring, Cooked_Herring, 3, "You cook a Herring."}},
      {"manta ray at level 85",
       {85, {{Manta_Ray, 1}}, 17},
       {"17 Manta Ray, ", Manta_Ray, Cooked_Manta_Ray, 17, "You cook a Manta Ray."}},
      {"eel at level 55",
       {55, {{Eel, 1}}, 12},
       {"12 Eel, ", Eel, Cooked_Eel, 12, "You cook a Eel."}},
      {"no fish", {1, {}, 1}, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Setup& in = c.setup;
    const Outcome& out = c.outcome;
    Ready(3, Open_X, Open_Y, "2\n" + std::to_string(in.choice) + "\n");
    G.Cooking_Level = in.level;
    // 1000 needed keeps the award in Cooking_Skill without a level-up, so the experience can be
    // read directly.
    G.Cooking_Level_Needs = 1000;
    for (auto [kind, count] : in.fish) G.Carried[kind] = count;
    G.free_spaces = 20;
    long long start = console::testing::clock();
    Fire_Action();
    EXPECT_EQ(console::testing::output(),
              Fire_Question + "What type of fish would you like to cook?\n" + out.listed +
                  "Press any key to cook nothing.\n" + out.message);
    // Cooking swaps a raw fish for a cooked one, so free spaces must not change.
    EXPECT_EQ(G.free_spaces, 20);
    EXPECT_EQ(G.Cooking_Skill, out.experience);
    if (out.raw == Item_Count) {
      for (auto [kind, count] : in.fish) EXPECT_EQ(G.Carried[kind], count);
      EXPECT_EQ(console::testing::clock(), start);
    } else {
      for (auto [kind, count] : in.fish)
        EXPECT_EQ(G.Carried[kind], kind == out.raw ? count - 1 : count);
      EXPECT_EQ(G.Carried[out.cooked], 1);
      // A cooked fish costs four clock units; a refusal costs none.
      EXPECT_EQ(console::testing::clock() - start, 4);
    }
  }
}

// Fresh_Game is expected to leave level 1 needing 8, so the minnow's 1 point takes 7 to 8, raising
// cooking to level 2 with 0 experience and 9 needed.
TEST(Fire, CookingAMinnowCanRaiseTheLevel) {
  Ready(3, Open_X, Open_Y, "2\n1\n");
  G.Carried[Minnow] = 1;
  G.Cooking_Skill = 7;
  Fire_Action();
  EXPECT_EQ(G.Cooking_Level, 2);
  EXPECT_EQ(G.Cooking_Skill, 0);
  EXPECT_EQ(G.Cooking_Level_Needs, 9);
  EXPECT_EQ(G.Carried[Cooked_Minnow], 1);
}

TEST(Fire, WalkingInBurnsOnlyInWords) {
  // Answer 3 prints the burn message and then reads one more number, the 42.
  Ready(3, Open_X, Open_Y, "3\n42\n");
  G.Map[Open_Y][Open_X + 1] = 'F';
  G.Right = 1;
  G.Move_X = 1;
  std::string map = Map_Text();
  long long start = console::testing::clock();
  Fire_Action();
  EXPECT_EQ(console::testing::output(), Fire_Question + "You have been burned.");
  EXPECT_EQ(G.choice, 42);  // the message stays until a number is typed
  EXPECT_EQ(Map_Text(), map);
  EXPECT_EQ(G.x, Open_X);
  EXPECT_EQ(G.Health, 10);
  EXPECT_EQ(console::testing::clock(), start);
}

TEST(Fire, OtherAnswersDoNothing) {
  // Extinguish, cook and walk are 1 to 3; 4, 0 and 9 print only the question and leave the map and
  // the minnow alone.
  for (const char* answer : {"4\n", "0\n", "9\n"}) {
    SCOPED_TRACE(answer);
    Ready(3, Open_X, Open_Y, answer);
    G.Map[Open_Y][Open_X + 1] = 'F';
    G.Right = 1;
    G.Move_X = 1;
    G.Carried[Minnow] = 1;
    std::string map = Map_Text();
    Fire_Action();
    EXPECT_EQ(console::testing::output(), Fire_Question);
    EXPECT_EQ(Map_Text(), map);
    EXPECT_EQ(G.Carried[Minnow], 1);
  }
}
