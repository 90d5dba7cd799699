#include "tests/support.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "console/console.h"
#include "game/state/state.h"
#include "game/world/world.h"

void Fresh_Game(std::string_view input) {
  G = GameState{};
  console::testing::begin(input);
}

void Place_Player(int area, int x, int y) {
  G.Level_Sel = area;
  G.Enter_Level = 0;
  Level_Select();
  G.Map[G.y][G.x] = ' ';
  G.x = x;
  G.y = y;
  G.Map[y][x] = '@';
}

std::string Map_Text() {
  std::string text;
  for (int row = 0; row <= 20; ++row) {
    text.append(G.Map[row], strnlen(G.Map[row], Map_Size));
    text += '\n';
  }
  return text;
}

int Count_On_Map(char tile) {
  int count = 0;
  for (auto& row : G.Map) count += static_cast<int>(std::count(row, row + Map_Size, tile));
  return count;
}

Snapshot::Snapshot() {
  std::memcpy(bytes, &G, sizeof bytes);
}

void Expect_Unchanged(const Snapshot& before) {
  const unsigned char* now = reinterpret_cast<const unsigned char*>(&G);
  for (std::size_t i = 0; i < sizeof(GameState); ++i)
    if (before.bytes[i] != now[i]) {
      ADD_FAILURE() << "game state changed at byte " << i;
      return;
    }
}

#ifndef _WIN32  // support_windows.cpp has these for Windows
ProgramRun Run_Program(const std::string& program, std::string_view input, const std::string& dir) {
  int to_child[2], from_child[2];
  if (pipe(to_child) != 0 || pipe(from_child) != 0) throw std::runtime_error("pipe");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    dup2(to_child[0], STDIN_FILENO);
    dup2(from_child[1], STDOUT_FILENO);
    close(to_child[0]);
    close(to_child[1]);
    close(from_child[0]);
    close(from_child[1]);
    if (chdir(dir.c_str()) != 0) _exit(126);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(to_child[0]);
  close(from_child[1]);
  // Feed the input from a second process so that a large output never blocks the feeding.
  pid_t feeder = fork();
  if (feeder == 0) {
    close(from_child[0]);
    std::size_t done = 0;
    while (done < input.size()) {
      ssize_t n = write(to_child[1], input.data() + done, input.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(to_child[1]);
  ProgramRun run;
  char chunk[65536];
  for (ssize_t n; (n = read(from_child[0], chunk, sizeof chunk)) > 0;) run.output.append(chunk, n);
  close(from_child[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  waitpid(feeder, nullptr, 0);
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

std::string Make_Temp_Dir() {
  char name[] = "/tmp/ferrowmoor-test-XXXXXX";
  if (!mkdtemp(name)) throw std::runtime_error("mkdtemp");
  return name;
}
#endif
