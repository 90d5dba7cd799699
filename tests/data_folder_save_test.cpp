// The installed game's save: Save.txt in the player's data folder, found from XDG_DATA_HOME or
// HOME, made on the first save, and nowhere else when it cannot be had.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/testing.h"
#include "game/save/save.h"
#include "game/shell/shell.h"
#include "game/view/key_help.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable (or unsets it, for nullopt) while it lives.
class Scoped_Env {
 public:
  Scoped_Env(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    set(value);
  }
  ~Scoped_Env() { set(old_); }
  Scoped_Env(const Scoped_Env&) = delete;
  Scoped_Env& operator=(const Scoped_Env&) = delete;

 private:
  void set(const std::optional<std::string>& value) {
    if (value)
      setenv(name_, value->c_str(), 1);
    else
      unsetenv(name_);
  }
  const char* name_;
  std::optional<std::string> old_;
};

mode_t Mode_Of(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Every path under `folder`, relative to it, in order.
std::vector<std::string> Everything_In(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    names.push_back(entry.path().lexically_relative(folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

// Each test plays in an empty working folder, with a home folder of its own; Save.txt is kept
// in the data folder, as the installed game keeps it.
class DataFolderSave : public ::testing::Test {
 protected:
  void SetUp() override {
    Fresh_Game();
    std::strcpy(G.Player_Name, "Alice");
    Keep_Save_In([](bool make) { return console::data_folder("ferrowmoor", make); });
  }
  void TearDown() override { Keep_Save_In(nullptr); }

  Work_In_Temp_Dir work_;
  Temp_Dir home_;
  Scoped_Env home_env_{"HOME", home_.str()};
};

TEST_F(DataFolderSave, TheFolderIsFoundFromTheEnvironmentAndMadeOnTheFirstSave) {
  const struct Case {
    const char* what;
    std::optional<std::string> data_home;  // "HOME/..." is under the home folder
    std::string file;                      // where the save goes, under the home folder
    std::vector<std::string> made;         // the folders the first save makes, mode 0700
  } cases[] = {
      {"XDG_DATA_HOME unset",
       std::nullopt,
       ".local/share/ferrowmoor/Save.txt",
       {".local", ".local/share", ".local/share/ferrowmoor"}},
      {"XDG_DATA_HOME empty",
       "",
       ".local/share/ferrowmoor/Save.txt",
       {".local", ".local/share", ".local/share/ferrowmoor"}},
      {"XDG_DATA_HOME relative: not taken",
       "data",
       ".local/share/ferrowmoor/Save.txt",
       {".local", ".local/share", ".local/share/ferrowmoor"}},
      {"XDG_DATA_HOME absolute, not there yet",
       "HOME/data/deeper",
       "data/deeper/ferrowmoor/Save.txt",
       {"data", "data/deeper", "data/deeper/ferrowmoor"}},
      {"XDG_DATA_HOME absolute, with a slash at its end",
       "HOME/data/",
       "data/ferrowmoor/Save.txt",
       {"data", "data/ferrowmoor"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(home_.path())) fs::remove_all(entry);
    std::optional<std::string> data_home = c.data_home;
    if (data_home && data_home->rfind("HOME/", 0) == 0)
      data_home = home_.str() + data_home->substr(4);
    Scoped_Env env("XDG_DATA_HOME", data_home);

    // A load finds no save and makes nothing.
    EXPECT_FALSE(Load());
    EXPECT_EQ(load_message(), "There is no saved game (Save.txt): a new game starts.\n");
    EXPECT_TRUE(fs::is_empty(home_.path()));

    ASSERT_TRUE(Save());
    EXPECT_EQ(Read_Save(home_ / c.file), Save_File().text());
    for (const std::string& folder : c.made) EXPECT_EQ(Mode_Of(home_ / folder), 0700u) << folder;
    std::vector<std::string> expected = c.made;
    expected.push_back(c.file);
    EXPECT_EQ(Everything_In(home_.path()), expected);
    EXPECT_TRUE(fs::is_empty(work_.path()));

    // Loaded back from another working folder.
    Work_In_Temp_Dir elsewhere;
    Fresh_Game();
    EXPECT_TRUE(Load());
    EXPECT_STREQ(G.Player_Name, "Alice");
  }
}

TEST_F(DataFolderSave, AFolderThatCannotBeHadFailsTheSaveAndWritesNothing) {
  const struct Case {
    const char* what;
    std::optional<std::string> home;  // "HOME/..." is under the home folder
    const char* in_the_way;           // a file put under the home folder first
  } cases[] = {
      {"no HOME", std::nullopt, nullptr},
      {"HOME empty", "", nullptr},
      {"HOME relative", "home", nullptr},
      {"HOME not there: it is not made", "HOME/gone", nullptr},
      {"a file where a folder goes", "HOME", ".local"},
      {"a file at the data folder", "HOME", ".local/share/ferrowmoor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(home_.path())) fs::remove_all(entry);
    if (c.in_the_way) {
      fs::create_directories((home_ / c.in_the_way).parent_path());
      Write_File(home_ / c.in_the_way, "the player's\n");
    }
    std::vector<std::string> before = Everything_In(home_.path());
    std::optional<std::string> home = c.home;
    if (home && home->rfind("HOME", 0) == 0) home = home_.str() + home->substr(4);
    Scoped_Env home_env("HOME", home);
    Scoped_Env data_env("XDG_DATA_HOME", std::nullopt);
    console::testing::begin("");
    EXPECT_FALSE(Save());
    EXPECT_EQ(console::testing::output(), "The game could not be saved.\n");
    EXPECT_EQ(Everything_In(home_.path()), before);
    EXPECT_TRUE(fs::is_empty(work_.path()));
    EXPECT_FALSE(Load());
    EXPECT_EQ(load_message(), "There is no saved game (Save.txt): a new game starts.\n");
  }
}

TEST_F(DataFolderSave, WithoutTheRightToMakeItTheSaveFails) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  ASSERT_EQ(chmod(home_.path().c_str(), 0500), 0);
  EXPECT_FALSE(Save());
  EXPECT_EQ(console::testing::output(), "The game could not be saved.\n");
  ASSERT_EQ(chmod(home_.path().c_str(), 0700), 0);
  EXPECT_TRUE(fs::is_empty(home_.path()));
  EXPECT_TRUE(fs::is_empty(work_.path()));
}

// What the save promises in the working directory holds in the data folder: a damaged file is
// kept beside it, the file's permission bits are kept, a link there stays and its file is
// replaced, and nothing else is left behind.
TEST_F(DataFolderSave, EveryPromiseOfTheSaveHoldsThere) {
  const fs::path folder = home_ / ".local/share/ferrowmoor";
  fs::create_directories(folder);
  Write_File(folder / "Save.txt", "Bob\n1\nx\n");
  ASSERT_EQ(chmod((folder / "Save.txt").c_str(), 0640), 0);
  EXPECT_FALSE(Load());
  EXPECT_EQ(load_message(),
            "Save.txt is damaged: the values from line 3 on were not loaded.\n"
            "The next save keeps that file as " +
                (folder / "Save.txt.damaged").string() + ".\n");
  ASSERT_TRUE(Save());
  EXPECT_EQ(Read_File(folder / "Save.txt.damaged"), "Bob\n1\nx\n");
  EXPECT_EQ(Read_Save(folder / "Save.txt"), Save_File("Bob").text());
  EXPECT_EQ(Mode_Of(folder / "Save.txt"), 0640u);
  EXPECT_EQ(Everything_In(folder), (std::vector<std::string>{"Save.txt", "Save.txt.damaged"}));

  // Save.txt a link to a file in a synced folder.
  Temp_Dir synced;
  Write_File(synced / "game.txt", "an older save\n");
  fs::remove(folder / "Save.txt");
  fs::create_symlink(synced / "game.txt", folder / "Save.txt");
  ASSERT_TRUE(Save());
  EXPECT_TRUE(fs::is_symlink(folder / "Save.txt"));
  EXPECT_EQ(Read_Save(synced / "game.txt"), Save_File("Bob").text());
  EXPECT_EQ(Everything_In(synced.path()), std::vector<std::string>{"game.txt"});
  EXPECT_TRUE(fs::is_empty(work_.path()));
}

// On the full screen, a save says where it went in place of the key-help line until the next
// key: the data folder under the home folder as ~; the working directory's file by its name; a
// failed save says nothing there (the pane says it could not be saved).
TEST_F(DataFolderSave, AfterASaveTheKeyHelpLineSaysWhereItWent) {
  const struct Case {
    const char* what;
    SaveFolder folder;
    cli::Where where;
    std::optional<std::string> data_home;
    std::string shown;  // in place of the key-help line after the save; empty: the key help
  } cases[] = {
      {"the installed game", [](bool make) { return console::data_folder("ferrowmoor", make); },
       cli::Installed, std::nullopt, "Saved to ~/.local/share/ferrowmoor/Save.txt"},
      {"the build folder's", nullptr, cli::Build_Folder, std::nullopt, "Saved to Save.txt"},
      {"no data folder to be had",
       [](bool make) { return console::data_folder("ferrowmoor", make); }, cli::Installed,
       "HOME/a file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<std::string> data_home = c.data_home;
    if (data_home) {
      Write_File(home_ / "a file", "");
      data_home = home_.str() + data_home->substr(4);
    }
    Scoped_Env env("XDG_DATA_HOME", data_home);
    Fresh_Game();
    std::strcpy(G.Player_Name, "Alice");
    Keep_Save_In(c.folder);
    console::testing::use_window(80, 24);
    use_game_screen(true, c.where);
    console::testing::keep_drawings();
    Place_Player(1, 1, 1);
    console::testing::feed(keys::Escape);
    console::testing::idle(100);
    console::testing::feed("1\n1\n");  // save, then play on
    console::testing::idle(1000);
    console::testing::feed("x");
    console::testing::idle(1000);
    console::testing::feed("x");
    Game_Mechanics();
    const auto& drawings = console::testing::drawings();
    ASSERT_GE(drawings.size(), 2u);
    const std::vector<std::string> saved = Rows_Of(drawings[drawings.size() - 2]);
    const std::vector<std::string> after = Rows_Of(drawings.back());
    const std::string key_help(view::key_help(80));
    const std::string& shown = c.shown.empty() ? key_help : c.shown;
    EXPECT_NE(std::find(saved.begin(), saved.end(), shown), saved.end()) << shown;
    EXPECT_NE(std::find(after.begin(), after.end(), key_help), after.end()) << "the next key";
    bool failed = std::any_of(saved.begin(), saved.end(), [](const std::string& row) {
      return row.find("The game could not be saved.") != std::string::npos;
    });
    EXPECT_EQ(failed, c.shown.empty()) << "in the pane";
  }
}

}  // namespace
