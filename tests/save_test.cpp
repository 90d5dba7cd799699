// The save file: what Save writes, what Load reads back, and saves that fail.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/testing.h"
#include "game/save/save.h"
#include "game/shell/shell.h"
#include "game/state/state.h"
#include "tests/support.h"

namespace {

// The 148 numbers of the file, in their order, as fields of the state.
std::vector<int*> Saved_Numbers() {
  std::vector<int*> fields = {&G.Level_Sel,
                              &G.pick,
                              &G.pole,
                              &G.axe,
                              &G.Fishing_Level,
                              &G.Fishing_Skill,
                              &G.Fishing_Skill_M,
                              &G.Woodcutting_Level,
                              &G.Woodcutting_Skill,
                              &G.Woodcutting_Skill_M,
                              &G.Mining_Level,
                              &G.Mining_Skill,
                              &G.Mining_Skill_M,
                              &G.Firemaking_Level,
                              &G.Firemaking_Skill,
                              &G.Firemaking_Skill_M,
                              &G.Cooking_Level,
                              &G.Cooking_Skill,
                              &G.Cooking_Skill_M};
  for (int kind = Copper_Ore; kind < Item_Count; ++kind) fields.push_back(&G.Carried[kind]);
  for (int kind = Rune_Essence; kind < Item_Count; ++kind) fields.push_back(&G.Banked[kind]);
  fields.push_back(&G.total);
  fields.push_back(&G.bank);
  return fields;
}

// Each test runs in a folder of its own.
class SaveFile : public ::testing::Test {
 protected:
  void SetUp() override {
    Fresh_Game();
    std::strcpy(G.Player_Name, "Alice");
  }
  // The names in the folder other than Save.txt: a save leaves nothing else behind.
  std::vector<std::string> Leftovers() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
      if (entry.path().filename() != "Save.txt") names.push_back(entry.path().filename().string());
    return names;
  }
  Work_In_Temp_Dir dir_;
};

}  // namespace

TEST_F(SaveFile, NewGameWritesItsHundredAndFortyNineLines) {
  EXPECT_TRUE(Save());
  EXPECT_EQ(Read_File("Save.txt"), Save_File().text());
  EXPECT_EQ(console::testing::output(), "");
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(SaveFile, EveryValueComesBackInItsPlace) {
  std::vector<int*> fields = Saved_Numbers();
  ASSERT_EQ(fields.size(), 148u);
  for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = static_cast<int>(i * 7919) - 500000;
  G.pick = 1;
  G.Level_Sel = 42;
  G.Banked[Rune_Essence] = 5;
  G.total = INT32_MIN;
  G.bank = INT32_MAX;
  ASSERT_TRUE(Save());
  std::vector<int> saved;
  for (int* field : fields) saved.push_back(*field);

  Fresh_Game();
  G.money = 77;
  G.Carried[Rune_Essence] = 3;
  G.Attack_Level = 4;
  G.x = 9;
  ASSERT_TRUE(Load());
  EXPECT_STREQ(G.Player_Name, "Alice");
  for (std::size_t i = 0; i < fields.size(); ++i)
    EXPECT_EQ(*fields[i], saved[i]) << "value " << i + 2;
  // What the file does not carry keeps its value.
  EXPECT_EQ(G.money, 77);
  EXPECT_EQ(G.Carried[Rune_Essence], 3);
  EXPECT_EQ(G.Attack_Level, 4);
  EXPECT_EQ(G.x, 9);
  EXPECT_EQ(G.Health, 10);
}

TEST_F(SaveFile, SavingAgainRewritesTheWholeFile) {
  G.Carried[Copper_Ore] = 123456;
  ASSERT_TRUE(Save());
  G.Carried[Copper_Ore] = 1;
  ASSERT_TRUE(Save());
  EXPECT_EQ(Read_File("Save.txt"), Save_File().carried(Copper_Ore, 1).text());
}

TEST_F(SaveFile, ValuesAreFoundByPositionNotByLine) {
  std::string file = Save_File().text();
  std::string spaced;
  for (char c : file) spaced += c == '\n' ? std::string(" \t\n\n  ") : std::string(1, c);
  // The name is the whole first line, so only the values may move.
  for (const std::string& text : {spaced, file + "trailing words 1 2 3\n", file + "99"}) {
    Write_File("Save.txt", text);
    Fresh_Game();
    G.Level_Sel = 9;
    G.total = 3;
    EXPECT_TRUE(Load());
    EXPECT_STREQ(G.Player_Name, "Alice");
    EXPECT_EQ(G.Level_Sel, 1);
    EXPECT_EQ(G.total, 28);
    EXPECT_EQ(G.bank, 2800);
  }
}

TEST_F(SaveFile, ABadValueStopsTheReadingAndKeepsTheRest) {
  // A letter in Trout's line keeps Trout and everything after it.
  Save_File numbered;
  for (int line = 2; line <= 149; ++line) numbered.line(line, std::to_string(line));
  struct Case {
    const char* what;
    std::string value40;
  } cases[] = {{"a letter", "x"},
               {"a lone sign", "-"},
               {"too large", "2147483648"},
               {"too small", "-2147483649"}};
  for (const Case& c : cases) {
    Save_File damaged = numbered;
    damaged.line(Save_File::Carried_Line(Trout), c.value40);
    std::string text = damaged.text();
    Write_File("Save.txt", text);
    Fresh_Game();
    EXPECT_FALSE(Load()) << c.what;
    std::vector<int*> fields = Saved_Numbers();
    for (int line = 2; line <= 39; ++line) EXPECT_EQ(*fields[line - 2], line) << c.what;
    EXPECT_EQ(G.Carried[Trout], 0) << c.what;
    EXPECT_EQ(G.Carried[Pike], 0) << c.what;
    EXPECT_EQ(G.total, 28) << c.what;
    EXPECT_EQ(G.bank, 2800) << c.what;
    // A failed load does not stop a later save.
    EXPECT_TRUE(Save()) << c.what;
    EXPECT_EQ(Read_File("Save.txt").substr(0, 8), "Alice\n2\n") << c.what;
  }
}

TEST_F(SaveFile, MissingOrDamagedFilesLoadWhatTheyCan) {
  struct Case {
    const char* what;
    std::string text;
    bool create;
  } cases[] = {
      {"no file", "", false},
      {"an empty file", "", true},
      {"only blanks", " \n\t\n", true},
      {"binary", std::string("\0\x01\xff\x1b[A\x80", 7), true},
      {"a name and no numbers", "Bob", true},
      {"huge numbers", "Bob 99999999999999999999999999 1 1", true},
  };
  for (const Case& c : cases) {
    std::filesystem::remove("Save.txt");
    if (c.create) Write_File("Save.txt", c.text);
    Fresh_Game();
    EXPECT_FALSE(Load()) << c.what;
    EXPECT_EQ(G.Level_Sel, 1) << c.what;
    EXPECT_EQ(G.total, 28) << c.what;
    EXPECT_TRUE(Save()) << c.what;  // the run can still save
  }
}

TEST_F(SaveFile, LongNamesAreCutToFifteenCharacters) {
  std::string file = Save_File().text();
  for (std::size_t length : {16u, 1000u}) {
    std::string name(length, 'N');
    name[14] = 'o';
    Write_File("Save.txt", name + file.substr(5));
    Fresh_Game();
    EXPECT_TRUE(Load()) << length;
    EXPECT_STREQ(G.Player_Name, "NNNNNNNNNNNNNNo") << length;
    EXPECT_EQ(G.bank, 2800) << length;
  }
}

TEST_F(SaveFile, AFailedSaveSaysSoAndKeepsTheOldFile) {
  Write_File("Save.txt", Save_File().text());
  G.Carried[Copper_Ore] = 5;
  // The disk takes no more than a few bytes of any file.
  struct rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  struct rlimit small = old_limit;
  small.rlim_cur = 64;
  void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool saved = Save();
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(saved);
  EXPECT_EQ(console::testing::output(), "The game could not be saved.\n");
  EXPECT_EQ(Read_File("Save.txt"), Save_File().text());
  EXPECT_TRUE(Leftovers().empty());

  // The next save goes through.
  EXPECT_TRUE(Save());
  EXPECT_NE(Read_File("Save.txt"), Save_File().text());
}

TEST_F(SaveFile, AFolderInTheWayFailsTheSave) {
  ASSERT_TRUE(std::filesystem::create_directory("Save.txt"));
  EXPECT_FALSE(Save());
  EXPECT_EQ(console::testing::output(), "The game could not be saved.\n");
  EXPECT_TRUE(Leftovers().empty());
  EXPECT_FALSE(Load());
}

TEST_F(SaveFile, ALinkAtTheSaveIsReplacedNotFollowed) {
  Write_File("elsewhere", "keep me\n");
  std::filesystem::create_symlink("elsewhere", "Save.txt");
  EXPECT_TRUE(Save());
  EXPECT_EQ(Read_File("elsewhere"), "keep me\n");
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status("Save.txt")));
  EXPECT_EQ(Read_File("Save.txt"), Save_File().text());
}

TEST_F(SaveFile, LoadingFromTheMenuStartsAtTheEntryOfTheSavedArea) {
  Write_File("Save.txt", Save_File().area(5).text());
  console::testing::begin("2\n" + std::string(keys::Down) + std::string(keys::Escape) + "2\n");
  Start_Menu();
  EXPECT_EQ(G.Level_Sel, 5);
  EXPECT_EQ(G.x, 1);
  EXPECT_EQ(G.y, 2);  // one step down from the entry
  EXPECT_STREQ(G.Player_Name, "Alice");
}
