// The save file: what Save writes, what Load reads back, and saves that fail.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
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
  std::vector<int*> fields = {&G.Level_Sel,           &G.pickaxe_answer,
                              &G.fishing_pole_answer, &G.axe_answer,
                              &G.Fishing_Level,       &G.Fishing_Skill,
                              &G.Fishing_Level_Needs, &G.Woodcutting_Level,
                              &G.Woodcutting_Skill,   &G.Woodcutting_Level_Needs,
                              &G.Mining_Level,        &G.Mining_Skill,
                              &G.Mining_Level_Needs,  &G.Firemaking_Level,
                              &G.Firemaking_Skill,    &G.Firemaking_Level_Needs,
                              &G.Cooking_Level,       &G.Cooking_Skill,
                              &G.Cooking_Level_Needs};
  for (int kind = Copper_Ore; kind < Item_Count; ++kind) fields.push_back(&G.Carried[kind]);
  for (int kind = Rune_Essence; kind < Item_Count; ++kind) fields.push_back(&G.Banked[kind]);
  fields.push_back(&G.free_spaces);
  fields.push_back(&G.free_bank_spaces);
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
  G.pickaxe_answer = 1;
  G.Level_Sel = 42;
  G.Banked[Rune_Essence] = 5;
  G.free_spaces = INT32_MIN;
  G.free_bank_spaces = INT32_MAX;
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

namespace {

// The values of a file joined by `between`, the name first.
std::string Joined(const Save_File& file, const std::string& between, const std::string& end) {
  std::string text;
  for (const std::string& value : Lines_Of(file.text())) text += value + between;
  return text.substr(0, text.size() - between.size()) + end;
}

}  // namespace

TEST_F(SaveFile, ValuesAreFoundByPositionAfterAnyWhiteSpace) {
  const Save_File file =
      Save_File("Alice").area(5).carried(Trout, 7).free_spaces(3).free_bank_spaces(17);
  const std::string lines = file.text();
  std::string plus = lines;
  plus.replace(plus.find("\n5\n"), 3, "\n+5\n");
  const struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"one line, blank-separated", Joined(file, " ", "\n")},
      {"tabs and blanks", Joined(file, " \t  \t", "\t\n")},
      {"several line ends", Joined(file, "\n\n\n", "\n\n")},
      {"CR LF", Joined(file, "\r\n", "\r\n")},
      {"empty lines and blanks before the name", "\n\n  \t\n  " + lines},
      {"the name and the area on one line", "Alice 5\n" + lines.substr(lines.find("\n0\n") + 1)},
      {"text after line 149", lines + "words after the save 1 2 3\n"},
      {"no final line end", lines.substr(0, lines.size() - 1)},
      {"a plus sign", plus},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write_File("Save.txt", c.text);
    Fresh_Game();
    EXPECT_TRUE(Load());
    EXPECT_EQ(load_message(), "");
    EXPECT_STREQ(G.Player_Name, "Alice");
    EXPECT_EQ(G.Level_Sel, 5);
    EXPECT_EQ(G.Carried[Trout], 7);
    EXPECT_EQ(G.free_spaces, 3);
    EXPECT_EQ(G.free_bank_spaces, 17);
  }
}

// A name is one word; only a file whose first line is empty and whose lines 2 to 149 hold the
// 148 values has the empty name (the save of a game begun without a name).
TEST_F(SaveFile, ANameIsOneWordAndAnEmptyFirstLineBeforeTheValuesIsTheEmptyName) {
  const std::string values = Save_File("").area(5).free_bank_spaces(17).text().substr(1);
  const struct Case {
    const char* what;
    std::string text;
    const char* name;
  } cases[] = {
      {"the empty name", "\n" + values, ""},
      {"the empty name, CR LF", Joined(Save_File("").area(5).free_bank_spaces(17), "\r\n", "\r\n"),
       ""},
      {"the empty name, text after line 149", "\n" + values + "7 8 9\n", ""},
      {"the empty name, no final line end", "\n" + values.substr(0, values.size() - 1), ""},
      {"an empty line before a name", "\nBob\n" + values, "Bob"},
      {"a name of two words: the second is the area", "Bob 5\n" + values.substr(2), "Bob"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write_File("Save.txt", c.text);
    Fresh_Game();
    std::strcpy(G.Player_Name, "Other");
    EXPECT_TRUE(Load());
    EXPECT_STREQ(G.Player_Name, c.name);
    EXPECT_EQ(G.Level_Sel, 5);
    EXPECT_EQ(G.free_bank_spaces, 17);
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
               {"two signs", "+-5"},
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
    EXPECT_EQ(G.free_spaces, 28) << c.what;
    EXPECT_EQ(G.free_bank_spaces, 2800) << c.what;
    // A failed load does not stop a later save.
    EXPECT_TRUE(Save()) << c.what;
    EXPECT_EQ(Read_File("Save.txt").substr(0, 8), "Alice\n2\n") << c.what;
  }
}

// A value is an optional sign and decimal digits, as long as they make a 32-bit number.
TEST_F(SaveFile, AValueMayHaveASignAndLeadingZeros) {
  const struct {
    const char* value;
    int loaded;
  } cases[] = {
      {"+12", 12},
      {"0012", 12},
      {"-0", 0},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"+000000000000000000007", 7},
  };
  for (const auto& c : cases) {
    Write_File("Save.txt", Save_File().line(Save_File::Carried_Line(Trout), c.value).text());
    Fresh_Game();
    EXPECT_TRUE(Load()) << c.value;
    EXPECT_EQ(G.Carried[Trout], c.loaded) << c.value;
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
    EXPECT_EQ(G.free_spaces, 28) << c.what;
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
    EXPECT_EQ(G.free_bank_spaces, 2800) << length;
  }
  // A save whose name ends in a cut character, as games saved before names kept whole ones.
  Write_File("Save.txt", Save_File("aaaaaaaaaaaaaa\xc3").text());
  Fresh_Game();
  EXPECT_TRUE(Load());
  EXPECT_STREQ(G.Player_Name, "aaaaaaaaaaaaaa\xc3");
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

// Save.txt may be a link to a file elsewhere (in a synced folder, say): the save replaces that
// file, in its own folder, and the link stays.
TEST_F(SaveFile, ThroughALinkTheFileItPointsToIsReplaced) {
  const struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> links;  // name, then what it points to
    const char* file;                                        // where the save ends up
    bool exists;                                             // whether that file was there
  } cases[] = {
      {"a link to a file in another folder",
       {{"Save.txt", "synced/game.txt"}},
       "synced/game.txt",
       true},
      {"two links, each relative to its own folder",
       {{"Save.txt", "synced/link"}, {"synced/link", "deeper/game.txt"}},
       "synced/deeper/game.txt",
       true},
      {"an absolute link", {{"Save.txt", "ABSOLUTE"}}, "synced/game.txt", true},
      {"a link to a file not there yet",
       {{"Save.txt", "synced/game.txt"}},
       "synced/game.txt",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("synced");
    std::filesystem::remove("Save.txt");
    std::filesystem::create_directories("synced/deeper");
    if (c.exists) {
      Write_File(c.file, "an older save\n");
      ASSERT_EQ(chmod(c.file, 0600), 0);
    }
    for (const auto& [name, to] : c.links) {
      std::string target = std::string(to) == "ABSOLUTE"
                               ? (std::filesystem::current_path() / c.file).string()
                               : std::string(to);
      ASSERT_EQ(symlink(target.c_str(), name), 0);
    }
    ASSERT_TRUE(Save());
    EXPECT_EQ(Read_File(c.file), Save_File().text());
    for (const auto& [name, to] : c.links) EXPECT_TRUE(std::filesystem::is_symlink(name)) << name;
    struct stat info;
    ASSERT_EQ(stat(c.file, &info), 0);
    if (c.exists) {
      EXPECT_EQ(info.st_mode & 07777, 0600u);
    }
    // Nothing left beside the file, nor beside the link.
    std::vector<std::string> folder;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("."))
      folder.push_back(entry.path().lexically_relative(".").string());
    std::sort(folder.begin(), folder.end());
    std::vector<std::string> expected = {"Save.txt", "synced", "synced/deeper"};
    expected.push_back(c.file);
    for (const auto& [name, to] : c.links) expected.push_back(name);
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(folder, expected);
    Fresh_Game();
    EXPECT_TRUE(Load());
  }
}

// The file is kept under its own name, in its own folder; the message shows that name's control
// characters as ?, whatever the name holds.
TEST_F(SaveFile, ADamagedFileBehindALinkIsKeptBesideIt) {
  struct Case {
    const char* file;
    const char* told;  // its name, as the message shows it
  };
  const Case cases[] = {
      {"synced/game.txt", "synced/game.txt"},
      {"e\x1b]2;PWNED\x07", "e?]2;PWNED?"},
  };
  std::filesystem::create_directory("synced");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    std::filesystem::remove("Save.txt");
    Write_File(c.file, "Bob\n1\nx\n");
    ASSERT_EQ(symlink(c.file, "Save.txt"), 0);
    EXPECT_FALSE(Load());
    EXPECT_EQ(load_message(), std::string("Save.txt is damaged: the values from line 3 on were "
                                          "not loaded.\nThe next save keeps that file as ") +
                                  c.told + ".damaged.\n");
    ASSERT_TRUE(Save());
    EXPECT_EQ(Read_File(std::string(c.file) + ".damaged"), "Bob\n1\nx\n");
    EXPECT_EQ(Read_File(c.file), Save_File("Bob").text());
    EXPECT_TRUE(std::filesystem::is_symlink("Save.txt"));
  }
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
