// The save file's line ends: written with the platform's own (CR LF on Windows, LF elsewhere),
// read with either on every platform, so that a save moves between them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "console/console.h"
#include "console/testing.h"
#include "game/save/save.h"
#include "game/state/state.h"
#include "tests/support.h"

namespace {

#ifdef _WIN32
const std::string Line_End = "\r\n";
#else
const std::string Line_End = "\n";
#endif

// Each test runs in a folder of its own.
class SaveLineEnds : public ::testing::Test {
 protected:
  // Naming the player here makes each saved file start with the line "Alice", which the first test
  // checks.
  void SetUp() override {
    Fresh_Game();
    std::strcpy(G.Player_Name, "Alice");
  }
  // The names in the folder other than Save.txt: a save leaves nothing else behind.
  int Others() {
    // Counts every other entry, folders included, so any temporary file a save leaves behind makes
    // this nonzero.
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("."))
      if (entry.path().filename() != "Save.txt") ++count;
    return count;
  }
  Work_In_Temp_Dir dir_;
};

}  // namespace

TEST_F(SaveLineEnds, EachLineEndsAsThePlatformEndsLines) {
  G.Level_Sel = 7;
  G.free_bank_spaces = 2799;
  ASSERT_TRUE(Save());
  std::string file = Read_File("Save.txt");
  // The file opens with the name, then Level_Sel (7), each followed by the platform's line end.
  const std::string start = "Alice" + Line_End + "7" + Line_End;
  EXPECT_EQ(file.substr(0, start.size()), start);
  std::size_t lines = 0, stray_returns = 0;
  // Each match moves past the whole line end, so a CR LF counts as one line and not two.
  for (std::size_t at = 0; (at = file.find(Line_End, at)) != std::string::npos;
       at += Line_End.size())
    ++lines;
  // A CR that does not start a Line_End is stray; on LF platforms every CR counts, since comparing
  // it with "\n" fails.
  for (std::size_t i = 0; i < file.size(); ++i)
    if (file[i] == '\r' && file.compare(i, Line_End.size(), Line_End) != 0) ++stray_returns;
  EXPECT_EQ(lines, 149u);
  EXPECT_EQ(stray_returns, 0u);
  // The last line holds free_bank_spaces: "2799" is 4 bytes, so on LF the file's last 5 bytes must
  // be "2799\n".
  EXPECT_EQ(file.compare(file.size() - 4 - Line_End.size(), std::string::npos, "2799" + Line_End),
            0);
  EXPECT_EQ(Others(), 0);
}

TEST_F(SaveLineEnds, EitherLineEndLoadsTheSameGame) {
  G.Level_Sel = 12;
  G.Mining_Level = 30;
  G.Carried[Copper_Ore] = 5;
  G.Banked[Rune_Essence] = 1000;
  G.free_spaces = 22;
  ASSERT_TRUE(Save());
  const GameState saved = G;
  std::string lines = Read_File("Save.txt");
  // Removing the CR of each CR LF leaves LF-only text; the search resumes at `at`, where the LF
  // now sits.
  for (auto at = lines.find("\r\n"); at != std::string::npos; at = lines.find("\r\n", at))
    lines.erase(at, 1);
  for (const std::string& end : {std::string("\n"), std::string("\r\n")}) {
    SCOPED_TRACE(end.size() == 1 ? "LF" : "CR LF");
    std::string text;
    for (char c : lines) text += c == '\n' ? end : std::string(1, c);
    Write_File("Save.txt", text);
    // A fresh game before the load means every value compared below comes from the file.
    Fresh_Game();
    ASSERT_TRUE(Load());
    EXPECT_STREQ(G.Player_Name, "Alice");
    EXPECT_EQ(G.Level_Sel, saved.Level_Sel);
    EXPECT_EQ(G.Mining_Level, saved.Mining_Level);
    EXPECT_EQ(G.Carried[Copper_Ore], saved.Carried[Copper_Ore]);
    EXPECT_EQ(G.Banked[Rune_Essence], saved.Banked[Rune_Essence]);
    EXPECT_EQ(G.free_spaces, saved.free_spaces);
    EXPECT_EQ(G.free_bank_spaces, saved.free_bank_spaces);
  }
}

TEST_F(SaveLineEnds, ASaveThatCannotReplaceTheFileSaysSoAndLeavesNothing) {
  // A folder cannot be replaced by a file, so the save must fail and leave the folder as it was.
  std::filesystem::create_directory("Save.txt");
  EXPECT_FALSE(Save());
  EXPECT_EQ(console::testing::output(), "The game could not be saved.\n");
  EXPECT_EQ(Others(), 0);
  EXPECT_TRUE(std::filesystem::is_directory("Save.txt"));
}
