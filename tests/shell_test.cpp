// The start-up menu, the main loop, the new character with its gamble, and the panels.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include "console/console.h"
#include "console/testing.h"
#include "game/shell/shell.h"
#include "game/state/state.h"
#include "game/view/frame.h"
#include "game/world/world.h"
#include "tests/support.h"

namespace {

// The menu exactly as Start_Menu prints it before reading a choice; it ends at the prompt with no
// line end, so a test that sees only this text knows nothing else was printed.
const std::string Menu_Text =
    " __________________\n"
    "|----Menu----------|\n"
    "|------------------|\n"
    "|-1.-Start-Game----|\n"
    "|-2.-Load-Game-----|\n"
    "|-3.-Options-------|\n"
    "|-4.-Credits-------|\n"
    "|-5.-Quit-Game-----|\n"
    "|------------------|\n"
    " Make your choice: ";

// Area 1 as drawn at the start: 21 rows of 47 columns, walls of '#' all round, the player '@' at
// column 1, row 1, and the passage on ('+') at column 2, row 18.
const std::string Area1_Map =
    "###############################################\n"
    "#@                                          WW#\n"
    "#            WWW                    1       WW#\n"
    "#            WWWW                          WW #\n"
    "#           WWW                   #        WW #\n"
    "#                                # #      WW  #\n"
    "#                     T         #   #    WW   #\n"
    "#   T                           #   #   WW    #\n"
    "#                               ##D##  WW     #\n"
    "#                               &       WW    #\n"
    "#                                  T    WW    #\n"
    "#               1   T            T       WW   #\n"
    "#     T                       T       T  WW   #\n"
    "#               T              T T T    WW    #\n"
    "#                                  T  TWW T   #\n"
    "#  p                             T     TWW    #\n"
    "#                              T    T T WWT   #\n"
    "#      T      1              T     T WWWWWW   #\n"
    "# +                           T   WWWWWWWWWWWW#\n"
    "#                                WWWWWWWWWWWWW#\n"
    "###############################################\n";

// What the panel area shows when the item, skill and location flags are all off.
const std::string Hidden_Panels =
    "Press Q to show Items\n\n"
    "Press W to show skills\n\n"
    "Press E to show location\n\n";

// One drawing of the main loop below a map of 21 rows.
std::string Frame(const std::string& map, const std::string& name, const std::string& panels) {
  // The five line ends after the map and "Health: 10" hold only for a fresh game; the caller
  // passes the panel text, such as Hidden_Panels.
  return Clear_Screen + map + "\n\n\n\n\n" + name + "\n\nHealth: 10\n\n\n" + panels +
         "\nPress Tab for actions\n\n";
}

// A clock second whose first draw wins (even) or loses (odd) the gamble.
long long Second_That(bool wins) {
  // Searches upward from second 1,000,000 and returns the first second that fits; the gamble tests
  // pass it to console::testing::set_clock.
  for (long long second = 1'000'000;; ++second) {
    console::seed(static_cast<unsigned>(second));
    // An even first draw counts as a win, an odd one as a loss.
    if ((console::draw() % 2 == 0) == wins) return second;
  }
}

// Runs the main loop on a fresh area 1 with the given keys; the input then ends the game.
void Play(std::string_view keys) {
  // The keys are queued first; Level_Select then draws area 1 with the player at its corner, and
  // Game_Mechanics runs until the queued input is used up.
  Fresh_Game(keys);
  Level_Select();
  Game_Mechanics();
}

}  // namespace

// The whole output is compared: menu, welcome, name question, gamble question, then one frame;
// answering 2 declines the gamble, so money stays 0.
TEST(StartMenu, NewGameDrawsTheFirstScreenExactly) {
  Fresh_Game("1\nAlice\n2\n");
  EXPECT_EQ(Start_Menu(), 0);
  EXPECT_EQ(console::testing::output(),
            Menu_Text + Clear_Screen +
                "Welcome to the world of Ferrowmoor!\n\nWhat is your name?\n" + Clear_Screen +
                "So, your name is Alice?\nGreat! Alice, I have a question for you.\n"
                "Do you like gambeling? (1 = yes, 2 = no)\n" +
                Frame(Area1_Map, "Alice", Hidden_Panels));
  EXPECT_EQ(G.money, 0);
  EXPECT_FALSE(G.Game_Running);  // the input ended
}

TEST(StartMenu, AnswersThatStartNothingEndAtOnce) {
  // Choices 3 to 5, out-of-range numbers, a letter and empty input all return 0 having printed
  // only the menu.
  for (const char* answer : {"3\n", "4\n", "5\n", "0\n", "-1\n", "x\n", ""}) {
    Fresh_Game(answer);
    EXPECT_EQ(Start_Menu(), 0) << answer;
    EXPECT_EQ(console::testing::output(), Menu_Text) << answer;
  }
}

TEST(StartMenu, NameAndAnswerOnOneLine) {
  // The name is read as one word, so the "2" on the same line answers the gamble question.
  Fresh_Game("1\nBob 2\n");
  Start_Menu();
  EXPECT_STREQ(G.Player_Name, "Bob");
  EXPECT_EQ(G.money, 0);
}

TEST(StartMenu, LongNameKeepsFifteenCharacters) {
  // A 26-letter name keeps only its first 15 letters, "A" to "o".
  Fresh_Game("1\nAbcdefghijklmnopqrstuvwxyz 2\n");
  Start_Menu();
  EXPECT_STREQ(G.Player_Name, "Abcdefghijklmno");
}

TEST(MainLoop, WalkingMovesOverFloorOnly) {
  // Each case starts at column 1, row 1, where row 0 and column 0 are wall; "\x1bOC" and "\x1bOB"
  // are right and down, giving (2, 2).
  struct Case {
    const char* what;
    std::string keys;
    int x, y;
  } cases[] = {
      {"right onto floor", std::string(keys::Right), 2, 1},
      {"down onto floor", std::string(keys::Down), 1, 2},
      {"up into the wall", std::string(keys::Up), 1, 1},
      {"left into the wall", std::string(keys::Left), 1, 1},
      {"arrows in the other encoding", "\x1bOC\x1bOB", 2, 2},
      {"three steps and back", Repeat(keys::Right, 3) + std::string(keys::Left), 3, 1},
      {"other keys change nothing", "x \n\x1b[2~", 1, 1},
  };
  for (const Case& c : cases) {
    Play(c.keys);
    EXPECT_EQ(G.x, c.x) << c.what;
    EXPECT_EQ(G.y, c.y) << c.what;
    // Checking both the cell and the count of '@' proves the cell left behind was cleared.
    EXPECT_EQ(G.Map[c.y][c.x], '@') << c.what;
    EXPECT_EQ(Count_On_Map('@'), 1) << c.what;
  }
}

TEST(MainLoop, DirectionFlagsShowTheLastPassKeys) {
  Play(std::string(keys::Down) + "e");
  EXPECT_EQ(G.Show_Location, 1);
  // The flags were cleared after the wait for "e": nothing was walked in that pass.
  EXPECT_EQ(G.Up + G.Down + G.Left + G.Right, 0);

  // Here the step comes after "e", so the next frame shows South 1 and position (1, 2).
  Play(std::string("e") + std::string(keys::Down));
  std::string out = console::testing::output();
  EXPECT_NE(out.find("\nNorth 0, East 0, South 1, West 0\n\nPosition X, 1, Position Y, 2\n\n"
                     "Area #1\n\n"),
            std::string::npos);
}

TEST(MainLoop, PassagesChangeTheAreaAndEnterAtTheCorner) {
  // Stepping down onto area 2's passage back (column 4, row 18) and onto area 1's passage on
  // (column 2, row 18); the player arrives at column 1, row 1.
  struct Case {
    // Area 2 from (4, 17) steps down onto its passage back and lands in area 1; area 1 from (2,
    // 17) steps down onto its '+' and lands in area 2.
    int area, x, y, arrives_in;
  } cases[] = {{2, 4, 17, 1}, {1, 2, 17, 2}};
  for (const Case& c : cases) {
    Fresh_Game();
    Place_Player(c.area, c.x, c.y);
    console::testing::begin(keys::Down);
    Game_Mechanics();
    EXPECT_EQ(G.Level_Sel, c.arrives_in);
    EXPECT_EQ(G.x, 1);
    EXPECT_EQ(G.y, 1);
    EXPECT_EQ(G.Map[1][1], '@');
    if (c.arrives_in == 1) {
      EXPECT_EQ(Map_Text(), Area1_Map);  // drawn afresh
    }
  }
}

TEST(MainLoop, TheChainHasNoWayOutAtEitherEnd) {
  // Switches to the area by drawing it through Level_Select, then counts the tile on its map.
  auto count = [](int area, char tile) {
    G.Level_Sel = area;
    Level_Select();
    return Count_On_Map(tile);
  };
  Fresh_Game();
  // Area 1 has no passage back and area 70 no passage on, so the chain of 70 areas is closed at
  // both ends.
  EXPECT_EQ(count(1, '-'), 0);
  EXPECT_EQ(count(1, '+'), 1);
  EXPECT_EQ(count(70, '+'), 0);
  EXPECT_EQ(count(70, '-'), 1);
  // Every middle area has a way on, which WalksTheWholeChainAndBack relies on.
  for (int area = 2; area < 70; ++area) EXPECT_GE(count(area, '+'), 1) << area;
}

TEST(MainLoop, WalksTheWholeChainAndBack) {
  // Steps right onto the first passage of the kind found in the area, from the cell left of it.
  auto walk_onto = [](char passage) {
    // Read before Place_Player so the failure message names the area searched.
    int from = G.Level_Sel;
    for (int row = 0; row < 21; ++row)
      for (int col = 1; col < 47; ++col)
        if (G.Map[row][col] == passage) {
          // Columns start at 1, so the cell to the left is at least column 0.
          Place_Player(from, col - 1, row);
          console::testing::begin(keys::Right);
          Game_Mechanics();
          // The one queued key ends the input and so the loop; the flag is set again so the next
          // walk's loop runs.
          G.Game_Running = true;
          return;
        }
    ADD_FAILURE() << "no " << passage << " in area " << from;
  };
  Fresh_Game();
  Level_Select();
  // 69 steps on, from area 1 to area 70, then 69 steps back to area 1.
  for (int area = 2; area <= 70; ++area) {
    walk_onto('+');
    ASSERT_EQ(G.Level_Sel, area);
    ASSERT_EQ(G.x, 1);
    ASSERT_EQ(G.y, 1);
    ASSERT_EQ(G.Map[1][1], '@');
  }
  for (int area = 69; area >= 1; --area) {
    walk_onto('-');
    ASSERT_EQ(G.Level_Sel, area);
    ASSERT_EQ(G.x, 1);
    ASSERT_EQ(G.y, 1);
  }
  // After the round trip area 1 matches the starting map.
  EXPECT_EQ(Map_Text(), Area1_Map);
}

TEST(Panels, HiddenShownAndToggledBack) {
  // Lower-case q, w and e turn all three panels on; the expected frame has an empty name, since
  // Fresh_Game sets none.
  Play("qwe");
  EXPECT_EQ(G.Show_Item + G.Show_Skill + G.Show_Location, 3);
  std::string out = console::testing::output();
  EXPECT_NE(out.find(Clear_Screen + Area1_Map +
                     "\n\n\n\n\n\n\nHealth: 10\n\n\n"
                     "\nYou have: 28 inventory spaces free\n\n"
                     "\nHealth Level: 1  Till next level: 0/8\n\n\n"
                     "Attack Level: 1  Till next level: 0/8\n\n\n"
                     "Defence Level: 1  Till next level: 0/8\n\n\n"
                     "Mining Level: 1  Till next level: 0/8\n\n"
                     "Fishing Level: 1  Till next level: 0/8\n\n"
                     "Woodcutting Level: 1  Till next level: 0/8\n\n"
                     "Fire Making Level: 1  Till next level: 0/8\n\n"
                     "Cooking Level: 1  Till next level: 0/8\n\n"
                     "\nNorth 0, East 0, South 0, West 0\n\n"
                     "Position X, 1, Position Y, 1\n\nArea #1\n\n"
                     "\nPress Tab for actions\n\n"),
            std::string::npos);
  // Upper-case keys toggle as well: QWE turns the panels on and qwe turns them off again.
  Play("QWEqwe");
  EXPECT_EQ(G.Show_Item + G.Show_Skill + G.Show_Location, 0);
}

TEST(Panels, ItemsListsToolsAndCarriedGoodsInCatalogueOrder) {
  Fresh_Game();
  G.Show_Item = 1;
  G.pickaxe_answer = 1;
  G.fishing_pole_answer = 2;  // answered no: no tool line
  // Goods are listed in catalogue order (Tin, Cooked Eel, Willow Log), not in the order they were
  // set, and only the pick axe answered 1 gets a tool line.
  G.Carried[Willow_Log] = 1;
  G.Carried[Tin_Ore] = 3;
  G.Carried[Cooked_Eel] = -2;  // a negative count is listed too
  G.free_spaces = 24;
  view::Lines panel;
  Items_List(panel);
  EXPECT_EQ(panel.text(),
            "You have a Pick Axe\n"
            "\nYou have: 3 Tin\n"
            "\nYou have: -2 Cooked Eel\n"
            "\nYou have: 1 Willow Log\n"
            "\nYou have: 24 inventory spaces free\n\n");
}

TEST(Gamble, WinsStopsAndLosses) {
  const std::string opening =
      Clear_Screen +
      "Willing to take the risk I see. Wonderful. A good thing too.\n"
      "You are broke right now, but I will cut you a deal.\n"
      "I will give you 25 gold and a 50/50 chance to double or nothing.\n"
      "Double or nothing... as many times as you want. However, there is a catch.\n"
      "If you lose, you pay up. I will be keeping the first 50 gold you make in your journey.\n"
      "\nToo late to back down now.\n\nPress any key to continue..." +
      Clear_Screen;
  const std::string win =
      "\nCongradulations! You doubled your money!\nPress any key to continue... ";
  const std::string lose =
      "\nOuch! Tough luck. You owe me big now! HAHAHA!\nYou have -50 Gold.\n"
      "Press any key to continue... ";
  // The question shown before each double-or-nothing round, with the current purse.
  auto bet = [](int money) {
    return "You have " + std::to_string(money) + " Gold. 1 = Double or Nothing, 2 = Stop?";
  };
  struct Case {
    const char* what;
    bool wins;
    const char* answers;
    int money;
    std::string after_opening;
  } cases[] = {
      {"stop at once", true, "2\n", 25, bet(25)},
      {"two wins then stop", true, "1\n0\n1\n0\n2\n", 100,
       bet(25) + win + bet(50) + win + bet(100)},
      {"a loss", false, "1\n0\n", -50, bet(25) + lose},
  };
  for (const Case& c : cases) {
    // Menu 1, name Al, 1 to accept the gamble and 0 for its key wait; each case's answers then
    // alternate a bet choice with a key.
    Fresh_Game(std::string("1\nAl\n1\n0\n") + c.answers);
    console::testing::set_clock(Second_That(c.wins));
    Start_Menu();
    std::string out = console::testing::output();
    EXPECT_EQ(G.money, c.money) << c.what;
    std::string::size_type at = out.find(opening);
    ASSERT_NE(at, std::string::npos) << c.what;
    // Compares the text right after the opening through the next screen clear, so nothing extra
    // appears between rounds.
    EXPECT_EQ(out.substr(at + opening.size(), c.after_opening.size() + Clear_Screen.size()),
              c.after_opening + Clear_Screen)
        << c.what;
  }
}

TEST(Gamble, LossAfterWinsOwesFifty) {
  // Three bets of 1 double 25 to 200; the second part shows a loss from 200 still leaves -50.
  Fresh_Game("1\n0\n1\n0\n1\n0\n2\n");
  G.money = 25;
  // Three wins in one second, then the clock moves on to a losing second.
  console::testing::set_clock(Second_That(true));
  Gamble();
  EXPECT_EQ(G.money, 200);
  Fresh_Game("1\n0\n");
  G.money = 200;
  console::testing::set_clock(Second_That(false));
  Gamble();
  EXPECT_EQ(G.money, -50);
}

TEST(Gamble, DoublingStopsAtTheLargestPurse) {
  // Forty doublings of 25 would pass INT_MAX many times over; the purse stops at INT_MAX.
  Fresh_Game(Repeat("1\n0\n", 40) + "2\n");
  console::testing::set_clock(Second_That(true));
  G.money = 25;
  Gamble();
  EXPECT_EQ(G.money, INT_MAX);
}

TEST(Gamble, AnythingButOneSkipsIt) {
  // Any answer to the gamble question other than 1, including a letter, skips the gamble, leaving
  // 0 gold and area 1.
  for (const char* answer : {"2", "0", "7", "x"}) {
    Fresh_Game(std::string("1\nAl\n") + answer + "\n");
    Start_Menu();
    std::string out = console::testing::output();
    EXPECT_EQ(out.find("Willing"), std::string::npos) << answer;
    EXPECT_EQ(G.money, 0) << answer;
    EXPECT_EQ(G.Level_Sel, 1);
  }
}

TEST(EscapeDialogue, SavesQuitsOrPlaysOn) {
  Work_In_Temp_Dir dir;
  const std::string question =
      "Would you like to save the game? 1 Yes, save, 2 No, don't save and quit, 3 Don't save "
      "and keep playing\n";
  const std::string again = "Would you like to continue playing or quit? 1 Play, 2 Quit\n";
  struct Case {
    const char* answers;
    bool saved, running;
    std::string printed;
  } cases[] = {
      {"3\n", false, true, question},           {"9\n", false, true, question},
      {"1\n5\n", true, true, question + again}, {"1\n2\n", true, false, question + again},
      {"2\n", false, false, question},
  };
  for (const Case& c : cases) {
    // Removed each time so the file's existence shows this case's save alone.
    std::filesystem::remove("Save.txt");
    Fresh_Game(std::string(keys::Escape) + c.answers);
    Level_Select();
    // Play until the dialogue is done: one pass with the Escape key, then the end of input.
    G.Game_Running = true;
    Game_Mechanics();
    std::string out = console::testing::output();
    EXPECT_NE(out.find(Clear_Screen + c.printed), std::string::npos) << c.answers;
    // The loop ends before drawing again when the answer quits.
    EXPECT_EQ(out.size() - out.rfind(Clear_Screen) == c.printed.size() + Clear_Screen.size(),
              !c.running)
        << c.answers;
    EXPECT_EQ(std::filesystem::exists("Save.txt"), c.saved) << c.answers;
  }
}
