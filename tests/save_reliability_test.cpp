// Save files that are empty-named, missing, damaged or in the way, and what the player is told
// about them; a damaged file kept aside by the next save, never over another. What else a save
// meets in its folder is save_folder_test's.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/testing.h"
#include "game/save/save.h"
#include "game/shell/shell.h"
#include "game/state/state.h"
#include "tests/save_files.h"
#include "tests/support.h"

using namespace save_files;

namespace {

// The first `lines` lines of the text.
std::string First_Lines(const std::string& text, int lines) {
  std::size_t at = 0;
  for (int n = 0; n < lines; ++n) at = text.find('\n', at) + 1;
  return text.substr(0, at);
}

std::string With_Line(const std::string& text, int number, const std::string& value) {
  std::istringstream in(text);
  std::string result;
  int at = 0;
  for (std::string line; std::getline(in, line);) result += (++at == number ? value : line) + "\n";
  return result;
}

}  // namespace

TEST_F(SaveReliability, WhatASaveWritesLoadsBackTheSame) {
  for (const char* name : {"", "Alice", "NNNNNNNNNNNNNNo", "?[?25l", "12"}) {
    Fresh_Game();
    std::strcpy(G.Player_Name, name);
    G.Level_Sel = 3;
    G.free_bank_spaces = 17;
    ASSERT_TRUE(Save()) << name;
    EXPECT_EQ(First_Lines(Read_Save(), 2), std::string(name) + "\n3\n") << name;
    Fresh_Game();
    std::strcpy(G.Player_Name, "Other");
    ASSERT_TRUE(Load()) << name;
    EXPECT_STREQ(G.Player_Name, name);
    EXPECT_EQ(G.Level_Sel, 3) << name;
    EXPECT_EQ(G.free_bank_spaces, 17) << name;
    EXPECT_EQ(load_message(), "") << name;
  }
}

TEST_F(SaveReliability, ANamelessGameFromTheMenuSavesAndLoadsBack) {
  // Load with no file starts a nameless character; its save must come back whole.
  Fresh_Game("2\n" + std::string(keys::Escape) + "1\n2\n");
  Start_Menu();
  ASSERT_EQ(Read_Save().substr(0, 3), "\n1\n");
  Fresh_Game("2\nq");
  Start_Menu();
  EXPECT_EQ(last_load_report().result, LoadResult::Whole);
  EXPECT_STREQ(G.Player_Name, "");
  EXPECT_EQ(G.Level_Sel, 1);
  EXPECT_EQ(G.free_spaces, 28);
  EXPECT_EQ(G.free_bank_spaces, 2800);
}

TEST_F(SaveReliability, LineEndsMayBeCrLf) {
  std::string file = Game_File("Bob"), crlf;
  for (char c : file) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  Write_File("Save.txt", crlf);
  ASSERT_TRUE(Load());
  EXPECT_STREQ(G.Player_Name, "Bob");
  EXPECT_EQ(G.Carried[Trout], 7);
  EXPECT_EQ(G.free_bank_spaces, 2800);
}

TEST_F(SaveReliability, ControlBytesOfANameNeverReachTheTerminal) {
  Write_File("Save.txt", Game_File("\x1b[?25l\x1b[31mX\x07"));
  Fresh_Game("2\nq");
  Start_Menu();
  EXPECT_STREQ(G.Player_Name, "?[?25l?[31mX?");
  // C1 controls too: U+009B starts an escape sequence on some terminals.
  Write_File("Save.txt", Game_File("\xc2\x9b"
                                   "31m\xc2\x85\xc3\xa9"));
  Fresh_Game("2\nq");
  Start_Menu();
  EXPECT_STREQ(G.Player_Name, "?31m?\xc3\xa9");
  EXPECT_EQ(console::testing::output().find("\xc2\x9b"), std::string::npos);
  // Typed, as the new character's name.
  Fresh_Game("1\n\x1b[31mBob\x7f\n2\n");
  Start_Menu();
  EXPECT_STREQ(G.Player_Name, "?[31mBob?");
  std::string output = console::testing::output();
  EXPECT_EQ(output.find("\x1b[31m"), std::string::npos);
  EXPECT_EQ(output.find('\x7f'), std::string::npos);
}

// Each kind of file that cannot be loaded whole: what Load finds, what the player is told, and
// what the next save does with the file.
TEST_F(SaveReliability, AFailedLoadIsToldAndTheNextSaveKeepsTheFile) {
  struct Case {
    const char* what;
    std::function<void()> make;
    LoadResult result;
    int line;          // the first line not loaded, for a damaged file
    const char* told;  // the start of the message
    bool kept;         // whether the next save keeps the file as Save.txt.damaged
    bool saves;        // whether the next save goes through
  };
  const std::string good = Game_File();
  const Case cases[] = {
      {"no file", [] {}, LoadResult::Missing, 0,
       "There is no saved game (Save.txt): a new game starts.\n", false, true},
      {"a folder", [] { std::filesystem::create_directory("Save.txt"); }, LoadResult::Folder, 0,
       "Save.txt is a folder, not a saved game: a new game starts.\n", false, false},
#ifndef _WIN32
      {"a FIFO", [] { mkfifo("Save.txt", 0644); }, LoadResult::Not_A_File, 0,
       "Save.txt is not a regular file and was not read: a new game starts.\n", false, false},
      {"a link to itself", [] { symlink("Save.txt", "Save.txt"); }, LoadResult::Unreadable, 0,
       "Save.txt could not be read: a new game starts.\n", true, true},
#endif
      {"a letter on line 40", [&] { Write_File("Save.txt", With_Line(good, 40, "x")); },
       LoadResult::Damaged, 40,
       "Save.txt is damaged: the values from line 40 on were not loaded.\n", true, true},
      {"cut after line 100", [&] { Write_File("Save.txt", First_Lines(good, 100)); },
       LoadResult::Damaged, 101,
       "Save.txt is damaged: the values from line 101 on were not loaded.\n", true, true},
      {"an empty file", [] { Write_File("Save.txt", ""); }, LoadResult::Damaged, 1,
       "Save.txt is damaged: the values from line 1 on were not loaded.\n", true, true},
      {"a name of ten million bytes",
       [&] { Write_File("Save.txt", std::string(10'000'000, 'x') + good.substr(5)); },
       LoadResult::Damaged, 1, "Save.txt is damaged: the values from line 1 on were not loaded.\n",
       true, true},
      {"a NUL in the name",
       [&] { Write_File("Save.txt", std::string("A\0B", 3) + good.substr(5)); },
       LoadResult::Damaged, 1, "Save.txt is damaged: the values from line 1 on were not loaded.\n",
       true, true},
      {"1 GB of NUL bytes",
       [] {
         Write_File("Save.txt", "");
         std::filesystem::resize_file("Save.txt", 1 << 30);
       },
       LoadResult::Damaged, 1, "Save.txt is damaged: the values from line 1 on were not loaded.\n",
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Remove_Saves();
    c.make();
    std::error_code no_file;
    bool small_file = std::filesystem::is_regular_file("Save.txt", no_file) &&
                      std::filesystem::file_size("Save.txt") < 100'000'000;
    std::string old_bytes = small_file ? Read_File("Save.txt") : "";
#ifndef _WIN32
    struct stat before;
    lstat("Save.txt", &before);
    alarm(20);  // a load that blocks fails the test instead of hanging it
#endif

    // From the menu: the message comes below the first screen, before the key wait.
    Fresh_Game("2\nq");
    Start_Menu();
#ifndef _WIN32
    alarm(0);
#endif
    EXPECT_EQ(last_load_report().result, c.result);
    EXPECT_EQ(last_load_report().damaged_line, c.line);
    std::string told = c.told;
    if (c.kept) told += "The next save keeps that file as Save.txt.damaged.\n";
    EXPECT_EQ(load_message(), told);
    std::string output = console::testing::output();
    std::string frame_end = "Press Tab for actions\n\n";
    std::size_t at = output.find(frame_end);
    ASSERT_NE(at, std::string::npos);
    // Only one frame was drawn: "q" was read as the key, not swallowed by the message.
    EXPECT_EQ(output.substr(at + frame_end.size(), told.size()), told);
    EXPECT_NE(output.find(frame_end + told + "\x1b[H"), std::string::npos);

    bool saved = Save();
    EXPECT_EQ(saved, c.saves);
    if (c.kept) {
      ASSERT_TRUE(std::filesystem::exists(std::filesystem::symlink_status("Save.txt.damaged")));
#ifndef _WIN32
      struct stat kept;
      ASSERT_EQ(lstat("Save.txt.damaged", &kept), 0);
      EXPECT_EQ(kept.st_ino, before.st_ino);
#endif
      if (small_file) {
        EXPECT_EQ(Read_File("Save.txt.damaged"), old_bytes);
      }
    } else {
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("Save.txt.damaged")));
    }
    if (c.saves) {
      Fresh_Game();
      EXPECT_TRUE(Load());
    }
  }
}

// A save the player made read-only (a mode without write on POSIX, the read-only attribute on
// Windows) is replaced all the same, by a file its player can write again.
TEST_F(SaveReliability, AReadOnlySaveIsReplacedByOneThePlayerCanWrite) {
  namespace fs = std::filesystem;
  Write_File("Save.txt", Game_File("Bob"));
  fs::permissions("Save.txt",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::strcpy(G.Player_Name, "Carol");
  ASSERT_TRUE(Save());
  EXPECT_NE(fs::status("Save.txt").permissions() & fs::perms::owner_write, fs::perms::none);
  Fresh_Game();
  ASSERT_TRUE(Load());
  EXPECT_STREQ(G.Player_Name, "Carol");
}

TEST_F(SaveReliability, AGoodLoadAddsNothingToTheScreen) {
  Write_File("Save.txt", Game_File());
  Fresh_Game("2\nq");
  Start_Menu();
  std::string output = console::testing::output();
  std::string frame_end = "Press Tab for actions\n\n";
  ASSERT_GE(output.size(), frame_end.size());
  EXPECT_EQ(output.substr(output.size() - frame_end.size()), frame_end);
  EXPECT_EQ(output.find("Save.txt"), std::string::npos);
}

TEST_F(SaveReliability, AKeptFileNeverReplacesAnother) {
  Write_File("Save.txt.damaged", "older\n");
  Write_File("Save.txt.damaged.2", "older still\n");
  Write_File("Save.txt", "Bob\n1\nx\n");
  EXPECT_FALSE(Load());
  EXPECT_EQ(load_message(),
            "Save.txt is damaged: the values from line 3 on were not loaded.\n"
            "The next save keeps that file as Save.txt.damaged.3.\n");
  ASSERT_TRUE(Save());
  EXPECT_EQ(Read_File("Save.txt.damaged"), "older\n");
  EXPECT_EQ(Read_File("Save.txt.damaged.2"), "older still\n");
  EXPECT_EQ(Read_File("Save.txt.damaged.3"), "Bob\n1\nx\n");
  // The file is kept once: the next save simply replaces the game's own file.
  ASSERT_TRUE(Save());
  EXPECT_EQ(Folder(), (std::vector<std::string>{"Save.txt", "Save.txt.damaged",
                                                "Save.txt.damaged.2", "Save.txt.damaged.3"}));
  // A new load that goes well keeps nothing.
  EXPECT_TRUE(Load());
  EXPECT_EQ(last_load_report().kept_as, "");
}

// An area the game has no map for would leave the player in an empty world, for good: the file
// is damaged from the area's line on.
TEST_F(SaveReliability, AnAreaOutsideOneToSeventyIsDamage) {
  for (const char* area : {"0", "71", "2147483647", "-1", "-2147483648", "0x1"}) {
    SCOPED_TRACE(area);
    Write_File("Save.txt", Save_File().line(2, area).carried(Trout, 7).text());
    Fresh_Game("2\nq");
    Start_Menu();
    EXPECT_EQ(last_load_report().result, LoadResult::Damaged);
    EXPECT_EQ(last_load_report().damaged_line, 2);
    EXPECT_EQ(load_message(),
              "Save.txt is damaged: the values from line 2 on were not loaded.\n"
              "The next save keeps that file as Save.txt.damaged.\n");
    EXPECT_STREQ(G.Player_Name, "Alice");
    EXPECT_EQ(G.Level_Sel, 1);
    EXPECT_EQ(G.Carried[Trout], 0);
    EXPECT_EQ(Count_On_Map('@'), 1);  // the player stands in area 1
  }
  for (int area : {1, 70}) {
    Write_File("Save.txt", Save_File().area(area).text());
    Fresh_Game();
    EXPECT_TRUE(Load()) << area;
    EXPECT_EQ(G.Level_Sel, area);
  }
}

// Another game loaded the same damaged file. Whatever happened to the file between this game's
// load and its save, the save goes through and keeps the file it could not load, once.
TEST_F(SaveReliability, TwoGamesThatLoadedOneDamagedFileBothSave) {
  const std::string damaged = With_Line(Game_File("Them"), 40, "x");
  const struct Case {
    const char* what;
    std::function<void()> meanwhile;
    std::vector<std::string> folder;
  } cases[] = {
      {"the other game saved first",
       [] {
         ProgramRun other =
             Run_Program(GAME_BIN, "2\n" + std::string(keys::Escape) + "1\n2\n", ".");
         EXPECT_EQ(other.status, 0);
         EXPECT_EQ(Read_Save().substr(0, 5), "Them\n");  // it kept the file, then saved
       },
       {"Save.txt", "Save.txt.damaged"}},
      {"the name was taken meanwhile",
       [] { Write_File("Save.txt.damaged", "the player's\n"); },
       {"Save.txt", "Save.txt.damaged", "Save.txt.damaged.2"}},
      {"the file was removed", [] { std::filesystem::remove("Save.txt"); }, {"Save.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Remove_Saves();
    Write_File("Save.txt", damaged);
    Fresh_Game();
    EXPECT_FALSE(Load());
    EXPECT_EQ(last_load_report().kept_as, "Save.txt.damaged");
    c.meanwhile();
    std::strcpy(G.Player_Name, "Mine");
    EXPECT_TRUE(Save());
    EXPECT_TRUE(Save());
    EXPECT_EQ(console::testing::output(), "");
    EXPECT_EQ(Folder(), c.folder);
    EXPECT_EQ(Read_Save().substr(0, 5), "Mine\n");
    std::string kept = c.folder.back();
    if (kept != "Save.txt") {
      EXPECT_EQ(Read_File(kept), damaged);
    }
  }
}
