// Two games saving in one folder at the same time: each save goes through, whatever the other
// game's save or its sweep of temporary files is doing meanwhile.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/save/save.h"
#include "game/state/state.h"
#include "tests/support.h"

namespace {

// Saves made by each game, unless 20 seconds run out first.
constexpr int Saves_Each = 3000;

}  // namespace

// Each game runs in its own forked process with its own name and saves over and over. Its exit
// status is the count of failed saves, capped at 100 so it fits in a status.
TEST(ConcurrentSaves, TwoGamesSavingInOneFolderNeverFail) {
  // Uses /dev/shm when it is a directory, and the system's temporary directory otherwise.
  Work_In_Temp_Dir dir(std::filesystem::is_directory("/dev/shm")
                           ? "/dev/shm"
                           : std::filesystem::temp_directory_path());
  std::vector<pid_t> games;
  for (const char* name : {"First", "Second"}) {
    pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
      Fresh_Game();
      std::strcpy(G.Player_Name, name);
      int failed = 0;
      auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      for (int n = 0; n < Saves_Each && std::chrono::steady_clock::now() < end; ++n) {
        // A new Mining_Skill on each pass makes every save write different content.
        G.Mining_Skill = n;
        failed += !Save();
      }
      // _exit ends the forked copy without running exit handlers or static destructors that the
      // parent's test framework set up.
      _exit(std::min(failed, 100));
    }
    games.push_back(game);
  }
  for (pid_t game : games) {
    int status = 0;
    waitpid(game, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that failed (up to 100), of " << Saves_Each;
  }
  std::vector<std::string> folder;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    folder.push_back(entry.path().filename().string());
  // Once both games are done, the folder must hold only Save.txt: no temporary file of either game
  // is left behind.
  EXPECT_EQ(folder, std::vector<std::string>{"Save.txt"});
  Fresh_Game();
  // Whichever save came last must leave a file that loads.
  EXPECT_TRUE(Load());
}
