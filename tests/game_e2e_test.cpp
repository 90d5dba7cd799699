// The built game, played through a pipe as a script would play it.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/support.h"

TEST(PlayedGame, NewCharacterWalksSavesAndComesBackAtTheEntry) {
  Temp_Dir dir;
  // Start, name, no gamble; walk to the passage of area 1 (column 2, row 18) and on into
  // area 2; save and quit.
  std::string play = "1\nAlice\n2\n" + Repeat(keys::Down, 16) + Repeat(keys::Right, 1) +
                     std::string(keys::Down) + Repeat(keys::Right, 3) + std::string(keys::Escape) +
                     "1\n2\n";
  ProgramRun first = Run_Program(GAME_BIN, play, dir.str());
  EXPECT_EQ(first.status, 0);
  std::string save = Read_Save(dir / "Save.txt");
  EXPECT_EQ(save, Save_File("Alice").area(2).text());
  EXPECT_NE(first.output.find("Would you like to continue playing or quit? 1 Play, 2 Quit\n"),
            std::string::npos);

  // Load Game, show the location and leave by the end of the input.
  ProgramRun second = Run_Program(GAME_BIN, "2\ne", dir.str());
  EXPECT_EQ(second.status, 0);
  EXPECT_NE(second.output.find("Alice\n\nHealth: 10\n"), std::string::npos);
  EXPECT_NE(second.output.find("Position X, 1, Position Y, 1\n\nArea #2\n\n"), std::string::npos);
  EXPECT_NE(second.output.find(Clear_Screen + "###############################################\n"
                                              "#@                                            #\n"
                                              "#                             MM              #\n"),
            std::string::npos);
  // The end of the input quits without saving.
  EXPECT_EQ(Read_Save(dir / "Save.txt"), save);
}

TEST(PlayedGame, EscapeThenThreePlaysOnAndWritesNothing) {
  Temp_Dir dir;
  ProgramRun run =
      Run_Program(GAME_BIN, "1\nBo\n2\n" + std::string(keys::Escape) + "3\n" + "q", dir.str());
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("You have: 28 inventory spaces free"), std::string::npos);
  EXPECT_EQ(Read_Save(dir / "Save.txt"), "");
}

TEST(PlayedGame, AnyBytesLeaveTheGameRunningOrEndingCleanly) {
  Temp_Dir dir;
  std::mt19937 random(12345);
  for (int run = 0; run < 20; ++run) {
    std::string junk;
    for (int i = 0; i < 4000; ++i) junk += static_cast<char>(random() % 256);
    // Enter the main loop first, so that the bytes meet the key waits and the dialogues.
    std::string prefix = run % 2 ? "1\nJunk\n2\n" : "";
    ProgramRun result = Run_Program(GAME_BIN, prefix + junk, dir.str());
    EXPECT_EQ(result.status, 0) << "run " << run;
  }
}

TEST(PlayedGame, ADamagedSaveStillStartsTheGame) {
  Temp_Dir dir;
  Write_File(dir / "Save.txt", std::string(20, 'x') + "\n71\n1\nnot a number\n");
  ProgramRun run = Run_Program(GAME_BIN, "2\nq", dir.str());
  EXPECT_EQ(run.status, 0);
  // Area 71 does not exist: the game starts in area 1 with the name, cut to fifteen characters.
  EXPECT_NE(run.output.find("xxxxxxxxxxxxxxx\n\nHealth: 10\n"), std::string::npos);
  EXPECT_EQ(run.output.find(Clear_Screen + std::string(26, '\n')), std::string::npos);
  EXPECT_NE(run.output.find("Save.txt is damaged: the values from line 2 on were not loaded.\n"),
            std::string::npos);
}
