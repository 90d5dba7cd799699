/*
 * Tests the gathering skills of mining, fishing and woodcutting with one table-driven harness.
 * Family holds a skill's start function, pointers to the GameState members it uses (tool, last
 * answer, level, experience) and its exact printed texts. Every test can therefore run the same
 * checks on each skill by calling family.start() on a game prepared by Ready. Menu_Line returns
 * only the listed rows and the closing text of one dialogue. Tests compare console output, carried
 * items, free spaces, experience and the test clock. The last test plays a saved game through
 * Start_Menu and checks the written save.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/testing.h"
#include "game/shell/shell.h"
#include "game/skills/skills.h"
#include "game/state/state.h"
#include "tests/support.h"

namespace {

// One gathering skill as the tests drive it.
struct Family {
  const char* name;
  void (*start)();
  // Ready sets this to 1, which lets the dialogue open. The early-end cases show that 0 and 2 end
  // it before anything is printed.
  int GameState::*tool;
  // Receives the number typed at the first question, and later the menu choice, even when that
  // choice is refused.
  int GameState::*answer;
  int GameState::*level;
  int GameState::*experience;
  const char* opening;   // everything printed before the first answer
  const char* question;  // the menu's question
  // Printed after the listed rows and before the result message.
  const char* closing;
};

const Family Mining = {"mining",
                       Start_Mining,
                       &GameState::pickaxe_answer,
                       &GameState::mining,
                       &GameState::Mining_Level,
                       &GameState::Mining_Skill,
                       "\n\nWould you like to mine? \n1 yes, 2 no\n",
                       "What would you like to mine?",
                       "Any key to mine nothing\n"};
const Family Fishing = {"fishing",
                        Start_Fishing,
                        &GameState::fishing_pole_answer,
                        &GameState::fishing,
                        &GameState::Fishing_Level,
                        &GameState::Fishing_Skill,
                        "Would you like to fish? \n1 yes, 2 no\n",
                        "What would you like to catch?",
                        "Any key to catch nothing\n"};
const Family Woodcutting = {"woodcutting",
                            Start_Chopping,
                            &GameState::axe_answer,
                            &GameState::woodcutting,
                            &GameState::Woodcutting_Level,
                            &GameState::Woodcutting_Skill,
                            "Would you like to cut wood? \n1 yes, 2 no\n",
                            "What would you like to cut?",
                            "Any key to cut nothing\n"};

// A fresh game with the family's tool, at a skill level and an area, answering `input`.
void Ready(const Family& family, int level, int area, const std::string& input) {
  Fresh_Game(input);
  // The tool is set before the level and area, which the cases pass in directly.
  G.*family.tool = 1;
  G.*family.level = level;
  // Level_Sel is the area number that decides which rows are open.
  G.Level_Sel = area;
}

std::string Menu_Line(const Family& family, int level, int area) {
  // The answers are yes, then choice 0, which is refused, so the output ends with the menu.
  Ready(family, level, area, "1\n0\n");
  family.start();
  std::string out = console::testing::output();
  std::string head = family.opening + std::string("\n") + family.question + "\n\n";
  EXPECT_EQ(out.substr(0, head.size()), head);
  // std::min keeps substr in range when the output is shorter than the head, giving an empty
  // result instead of an out_of_range exception.
  return out.substr(std::min(head.size(), out.size()));
}

// Summing every slot of G.Carried lets a test prove that nothing at all was added.
int Total_Carried() {
  int sum = 0;
  for (int count : G.Carried) sum += count;
  return sum;
}

}  // namespace

TEST(Gathering, MenuListsTheOpenRows) {
  struct Case {
    const Family& family;
    int level, area;
    std::string labels;
  };
  // A row opens only when both the level and the area allow it. Blurite needs level 5 and area 5.
  // Cursed ore (row 12) needs area 50 at level 60. Manta Ray needs area 65. Woodcutting stops at
  // Magic at level 54 and reaches Crystal at 100.
  const Case cases[] = {
      {Mining, 4, 5, "1 copper, 2 tin, "},
      {Mining, 5, 4, "1 copper, 2 tin, "},
      {Mining, 5, 5, "1 copper, 2 tin, 3 Blurite, "},
      {Mining, 4, 50, "1 copper, 2 tin, "},
      {Mining, 60, 49,
       "1 copper, 2 tin, 3 Blurite, 4 Iron, 5 Silver, 6 Elemental, 7 Gold, 8 Mithril, "
       "9 Adamantite, 10 Runite, 11 Magic, "},
      {Mining, 60, 50,
       "1 copper, 2 tin, 3 Blurite, 4 Iron, 5 Silver, 6 Elemental, 7 Gold, 8 Mithril, "
       "9 Adamantite, 10 Runite, 11 Magic, 12 Cursed, "},
      {Mining, 100, 70,
       "1 copper, 2 tin, 3 Blurite, 4 Iron, 5 Silver, 6 Elemental, 7 Gold, 8 Mithril, "
       "9 Adamantite, 10 Runite, 11 Magic, 12 Cursed, 13 Blood, 14 Dragon, 15 Crystal, "},
      {Fishing, 1, 70, "1 Minnow, "},
      {Fishing, 5, 70, "1 Minnow, 2 Sardine, "},
      {Fishing, 85, 64,
       "1 Minnow, 2 Sardine, 3 Herring, 4 Anchovies, 5 Trout, 6 Pike, 7 Salmon, 8 Tuna, "
       "9 Lobster, 10 Bass, 11 Swordfish, 12 Eel, 13 Monk Fish, 14 Sturgeon, 15 Shark, "
       "16 Sea Turtle, "},
      {Fishing, 85, 65,
       "1 Minnow, 2 Sardine, 3 Herring, 4 Anchovies, 5 Trout, 6 Pike, 7 Salmon, 8 Tuna, "
       "9 Lobster, 10 Bass, 11 Swordfish, 12 Eel, 13 Monk Fish, 14 Sturgeon, 15 Shark, "
       "16 Sea Turtle, 17 Manta Ray, "},
      {Woodcutting, 54, 70,
       "1 Wood, 2 Oak, 3 Willow, 4 Teak, 5 Maple, 6 Mahogany, 7 Arctic Pine, 8 Eucalyptus, "
       "9 Yew, 10 Magic, "},
      {Woodcutting, 100, 70,
       "1 Wood, 2 Oak, 3 Willow, 4 Teak, 5 Maple, 6 Mahogany, 7 Arctic Pine, 8 Eucalyptus, "
       "9 Yew, 10 Magic, 11 Cursed, 12 Blood, 13 Dragon, 14 Crystal, "},
      // A negative level or area from a save file still leaves the first row open.
      {Woodcutting, -3, -3, "1 Wood, "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.family.name) + " level " + std::to_string(c.level) + " area " +
                 std::to_string(c.area));
    EXPECT_EQ(Menu_Line(c.family, c.level, c.area), c.labels + c.family.closing);
  }
}

// A row's choice is accepted exactly when its label is listed.
TEST(Gathering, HiddenChoicesAreRefused) {
  struct Case {
    const Family& family;
    int level, area, choice;
    ItemKind item;  // Item_Count: nothing gathered
  };
  // Choices 0, 16 and -1 lie outside every table; the other refused choices name rows that exist
  // but are not listed for that level and area.
  const Case cases[] = {
      {Mining, 4, 50, 3, Item_Count},       {Mining, 5, 5, 3, Blurite_Ore},
      {Mining, 60, 49, 12, Item_Count},     {Mining, 60, 50, 12, Cursed_Ore},
      {Mining, 54, 70, 12, Item_Count},     {Mining, 100, 70, 0, Item_Count},
      {Mining, 100, 70, 16, Item_Count},    {Mining, 100, 70, -1, Item_Count},
      {Fishing, 5, 70, 3, Item_Count},      {Fishing, 5, 70, 2, Sardine},
      {Fishing, 64, 70, 13, Item_Count},    {Fishing, 85, 64, 17, Item_Count},
      {Fishing, 85, 65, 17, Manta_Ray},     {Woodcutting, 44, 70, 10, Item_Count},
      {Woodcutting, 45, 45, 10, Magic_Log}, {Woodcutting, 100, 64, 14, Item_Count},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.family.name) + " level " + std::to_string(c.level) + " area " +
                 std::to_string(c.area) + " choice " + std::to_string(c.choice));
    Ready(c.family, c.level, c.area, "1\n" + std::to_string(c.choice) + "\n");
    c.family.start();
    if (c.item == Item_Count) {
      EXPECT_EQ(Total_Carried(), 0);
      // A fresh game starts with 28 free spaces, and one gathered item leaves 27.
      EXPECT_EQ(G.free_spaces, 28);
      EXPECT_EQ(G.*c.family.experience, 0);
    } else {
      EXPECT_EQ(G.Carried[c.item], 1);
      EXPECT_EQ(Total_Carried(), 1);
      EXPECT_EQ(G.free_spaces, 27);
    }
    // The answer field keeps the typed choice whether or not it was accepted.
    EXPECT_EQ(G.*c.family.answer, c.choice);
  }
}

// The rows whose values break the pattern, and the ends of each table.
TEST(Gathering, RowsGiveTheirGoodAfterTheirWait) {
  struct Case {
    const Family& family;
    int choice;
    ItemKind item;
    int wait, experience;
    std::string message;
  };
  // The wait and the experience mostly follow the row number. Mining rows 1 and 2 both wait 3 and
  // give 1. Mining rows 10 and 11 both wait 11. Fishing rows wait n + 2 and give n. Woodcutting
  // rows wait n + 2 up to Yew, while Magic waits 11 and Crystal 15.
  const Case cases[] = {
      {Mining, 1, Copper_Ore, 3, 1, "You mine some copper."},
      {Mining, 2, Tin_Ore, 3, 1, "You mine some tin."},
      {Mining, 3, Blurite_Ore, 4, 2, "You mine some Blurite."},
      {Mining, 10, Runite_Ore, 11, 9, "You mine some Runite."},
      {Mining, 11, Magic_Ore, 11, 10, "You mine some Magic Ore."},
      {Mining, 12, Cursed_Ore, 12, 11, "You mine some Cursed Ore."},
      {Mining, 15, Crystal_Ore, 15, 14, "You mine some Crystal Ore."},
      {Fishing, 1, Minnow, 3, 1, "You catch a Minnow."},
      {Fishing, 4, Anchovies, 6, 4, "You catch a Anchovies."},
      {Fishing, 12, Eel, 14, 12, "You catch a Eel."},
      {Fishing, 13, Monk_Fish, 15, 13, "You catch a Monk Fish."},
      {Fishing, 17, Manta_Ray, 19, 17, "You catch a Manta Ray."},
      {Woodcutting, 1, Wood_Log, 3, 1, "You cut some Wood Logs."},
      {Woodcutting, 7, Arctic_Pine_Log, 9, 7, "You cut some Arctic Pine Logs."},
      {Woodcutting, 9, Yew_Log, 11, 9, "You cut some Yew Logs."},
      {Woodcutting, 10, Magic_Log, 11, 10, "You cut some Magic Logs."},
      {Woodcutting, 14, Crystal_Log, 15, 14, "You cut some Crystal Logs."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.family.name) + " choice " + std::to_string(c.choice));
    // Level 100 in area 70 opens every row, and 1000 needed keeps the awarded experience from
    // turning into a level-up.
    Ready(c.family, 100, 70, "1\n" + std::to_string(c.choice) + "\n");
    G.Mining_Level_Needs = G.Fishing_Level_Needs = G.Woodcutting_Level_Needs = 1000;
    long long start = console::testing::clock();
    c.family.start();
    std::string out = console::testing::output();
    // If the output had no '\n', npos + 1 would wrap to 0 and the whole output would be compared.
    EXPECT_EQ(out.substr(out.rfind('\n') + 1), c.message);  // no line end after it
    // The clock advances by the row's wait plus one more unit.
    EXPECT_EQ(console::testing::clock() - start, c.wait + 1);
    EXPECT_EQ(G.Carried[c.item], 1);
    EXPECT_EQ(G.free_spaces, 27);
    EXPECT_EQ(G.*c.family.experience, c.experience);
  }
}

// The whole dialogue of each skill, line ends included.
TEST(Gathering, WholeDialogue) {
  struct Case {
    const Family& family;
    int level, area, choice;
    ItemKind item;
    int seconds;
    std::string labels, message;
  };
  // The seconds are the row wait plus one: Blurite 4 + 1, Minnow 3 + 1, Oak 4 + 1.
  const Case cases[] = {
      {Mining, 5, 5, 3, Blurite_Ore, 5, "1 copper, 2 tin, 3 Blurite, ", "You mine some Blurite."},
      {Fishing, 1, 3, 1, Minnow, 4, "1 Minnow, ", "You catch a Minnow."},
      {Woodcutting, 5, 6, 2, Oak_Log, 5, "1 Wood, 2 Oak, ", "You cut some Oak Logs."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family.name);
    Ready(c.family, c.level, c.area, "1\n" + std::to_string(c.choice) + "\n");
    long long start = console::testing::clock();
    c.family.start();
    EXPECT_EQ(console::testing::output(), c.family.opening + std::string("\n") + c.family.question +
                                              "\n\n" + c.labels + c.family.closing + c.message);
    EXPECT_EQ(console::testing::clock() - start, c.seconds);
    EXPECT_EQ(G.Carried[c.item], 1);
    EXPECT_EQ(G.free_spaces, 27);
  }
}

TEST(Gathering, EndsEarlyWithoutAChange) {
  struct Case {
    const char* what;
    int tool, free_spaces, area;
    std::string input;
    bool opened, menu_asked;
  };
  // Tool 0 or 2 prints nothing. Answering 2, or having no positive free spaces, prints only the
  // opening. Area 71 also prints the question but lists no rows and no closing.
  const Case cases[] = {
      {"no tool", 0, 28, 5, "1\n1\n", false, false},
      {"the tool offer refused", 2, 28, 5, "1\n1\n", false, false},
      {"answer no", 1, 28, 5, "2\n1\n", true, false},
      {"a full inventory", 1, 0, 5, "1\n1\n", true, false},
      {"fewer than no free spaces", 1, -4, 5, "1\n1\n", true, false},
      {"an area above 70", 1, 28, 71, "1\n1\n", true, true},
  };
  for (const Family* family : {&Mining, &Fishing, &Woodcutting}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(family->name) + ": " + c.what);
      Ready(*family, 1, c.area, c.input);
      G.*family->tool = c.tool;
      G.free_spaces = c.free_spaces;
      // The 7 shows whether the answer was written. std::stoi reads the first typed number, and it
      // must replace the 7 only when the opening was printed.
      G.*family->answer = 7;
      long long start = console::testing::clock();
      family->start();
      std::string expected;
      if (c.opened) expected = family->opening;
      if (c.menu_asked) expected += "\n" + std::string(family->question) + "\n";
      EXPECT_EQ(console::testing::output(), expected);
      EXPECT_EQ(Total_Carried(), 0);
      EXPECT_EQ(G.free_spaces, c.free_spaces);
      EXPECT_EQ(G.*family->experience, 0);
      EXPECT_EQ(console::testing::clock(), start);
      EXPECT_EQ(G.*family->answer, c.opened ? std::stoi(c.input) : 7);
    }
  }
}

TEST(Gathering, EightCopperOresRaiseMiningToLevelTwo) {
  // Area 2 at level 1 opens copper as row 1. Eight ores give 8 experience, enough to reach level 2
  // needing 9, and they take free spaces from 28 to 20.
  Ready(Mining, 1, 2, Repeat("1\n1\n", 8));
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(G.Mining_Level, 1);
    Start_Mining();
  }
  EXPECT_EQ(G.Carried[Copper_Ore], 8);
  EXPECT_EQ(G.free_spaces, 20);
  EXPECT_EQ(G.Mining_Level, 2);
  EXPECT_EQ(G.Mining_Skill, 0);
  EXPECT_EQ(G.Mining_Level_Needs, 9);
}

// Counters a save file set at the 32-bit limits stop there.
TEST(Gathering, CountersAtTheLimitStayDefined) {
  // At level 1 in area 1, row 1 is Wood. The log count must stay at INT_MAX while free spaces
  // still drop by one and 1 experience is given.
  Ready(Woodcutting, 1, 1, "1\n1\n");
  G.Carried[Wood_Log] = INT_MAX;
  G.free_spaces = INT_MAX;
  Start_Chopping();
  EXPECT_EQ(G.Carried[Wood_Log], INT_MAX);
  EXPECT_EQ(G.free_spaces, INT_MAX - 1);
  EXPECT_EQ(G.Woodcutting_Skill, 1);
}

// The whole game: load a save with the pickaxe in area 2, walk to a rock, mine one copper ore
// and save.
TEST(Gathering, MiningInAPlayedGameIsSaved) {
  Work_In_Temp_Dir dir;
  Write_File("Save.txt", Save_File("Miner").area(2).pick(1).text());
  // From the entry at column 1, row 1: six steps down, six right, then against the rock at
  // column 8 of row 7.
  Fresh_Game("2\n" + Repeat(keys::Down, 6) + Repeat(keys::Right, 7) + "1\n1\n" +
             std::string(keys::Escape) + "1\n2\n");
  long long start = console::testing::clock();
  EXPECT_EQ(Start_Menu(), 0);
  EXPECT_NE(console::testing::output().find("You mine some copper."), std::string::npos);
  EXPECT_EQ(console::testing::clock() - start, 4);  // the mining wait, 3 s and 1 s

  // The expected save is the starting save plus mining at level 1 with 1 experience and 8 needed,
  // one copper ore, and one free space fewer.
  EXPECT_EQ(Read_Save(), Save_File("Miner")
                             .area(2)
                             .pick(1)
                             .skill(Save_File::Mining, 1, 1, 8)
                             .carried(Copper_Ore, 1)
                             .free_spaces(27)
                             .text());
}
