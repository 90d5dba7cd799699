// A process saving in a loop is killed (SIGKILL) at random moments, again and again: Save.txt
// must always be a whole file of 149 values, the old save or the new one, and the next save
// must leave no temporary file behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "game/save/save.h"
#include "game/state/state.h"
#include "tests/support.h"

namespace {

// The state of save number `n`: every saved value tells n (the area within the 70 there are).
void Set_State(int n) {
  G = GameState{};
  std::strcpy(G.Player_Name, "Killed");
  G.Level_Sel = n % 70 + 1;
  G.Mining_Skill = n;
  for (int kind = 0; kind < Item_Count; ++kind) G.Carried[kind] = G.Banked[kind] = n;
  G.free_spaces = G.free_bank_spaces = n;
}

bool Is_State(int n) {
  GameState loaded = G;
  Set_State(n);
  GameState expected = G;
  G = loaded;
  return std::strcmp(loaded.Player_Name, expected.Player_Name) == 0 &&
         loaded.Level_Sel == expected.Level_Sel && loaded.Mining_Skill == n &&
         loaded.free_spaces == n && loaded.free_bank_spaces == n &&
         std::equal(loaded.Carried + Copper_Ore, loaded.Carried + Item_Count,
                    expected.Carried + Copper_Ore) &&
         std::equal(loaded.Banked, loaded.Banked + Item_Count, expected.Banked);
}

std::vector<std::string> Folder() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    names.push_back(entry.path().filename().string());
  return names;
}

}  // namespace

TEST(KillTest, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFileWhole) {
  // In memory where there is a memory file system: a kill is no power cut, and the flushes to a
  // disk would leave time for only a few saves.
  Work_In_Temp_Dir dir(std::filesystem::is_directory("/dev/shm")
                           ? "/dev/shm"
                           : std::filesystem::temp_directory_path());
  std::random_device seed;
  unsigned seed_value = seed();
  std::mt19937 random(seed_value);
  SCOPED_TRACE("seed " + std::to_string(seed_value));

  // Three seconds of kills, and on until a save has come through: on a loaded machine a saver
  // may be killed before its first save for a long while.
  int last = 0, kills = 0, cut_short = 0;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  auto give_up = end + std::chrono::minutes(2);
  while (std::chrono::steady_clock::now() < end ||
         (last == 0 && std::chrono::steady_clock::now() < give_up)) {
    pid_t saver = fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
      for (int n = last + 1;; ++n) {
        Set_State(n);
        if (!Save()) _exit(1);
      }
    }
    // Until a first save is whole, each kill comes later than the one before.
    usleep(random() % 3000 + (last == 0 ? 1000 * std::min(kills, 1000) : 0));
    kill(saver, SIGKILL);
    int status = 0;
    waitpid(saver, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself";
    ++kills;

    std::string bytes = Read_File("Save.txt");
    if (last == 0 && bytes.empty()) continue;  // killed before its first save was done
    ASSERT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 149) << "after kill " << kills;
    ASSERT_EQ(bytes.back(), '\n');
    G = GameState{};
    ASSERT_TRUE(Load()) << "after kill " << kills;
    int n = G.Mining_Skill;
    ASSERT_GE(n, last) << "an older save came back";
    ASSERT_TRUE(Is_State(n)) << "save " << n << " is mixed";
    last = n;

    cut_short += Folder().size() > 1;
    ASSERT_TRUE(Save());
#ifdef O_TMPFILE
    // Killed before its file had a name, a save leaves nothing; after, a file the sweep takes.
    ASSERT_EQ(Folder(), std::vector<std::string>{"Save.txt"}) << "after kill " << kills;
#else
    // Killed between making its file and its first byte, a save leaves an empty file that is
    // swept once it is a minute old: until then it may be another game's save just begun.
    for (const std::string& name : Folder())
      if (name != "Save.txt") ASSERT_EQ(std::filesystem::file_size(name), 0u) << name;
#endif
  }
  std::cout << kills << " kills, " << cut_short << " of them in the middle of a save, " << last
            << " saves done\n";
  RecordProperty("kills", kills);
  EXPECT_GT(last, 0);
}
