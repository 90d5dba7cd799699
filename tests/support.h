// Helpers shared by the tests: a fresh game on the fake console, and running a built program.
#pragma once

#include <string>
#include <string_view>

#include "game/state/state.h"

// The bytes of the keys, as a terminal sends them.
namespace keys {
constexpr std::string_view Up = "\x1b[A", Down = "\x1b[B", Right = "\x1b[C", Left = "\x1b[D";
constexpr std::string_view Tab = "\t", Escape = "\x1b";
}  // namespace keys

// A new game's state, and a console that reads `input` and captures what is printed.
void Fresh_Game(std::string_view input = {});

// Puts the player on an area's map at column x, row y, as a walk there would.
void Place_Player(int area, int x, int y);

// The grid rows 0 to 20 of the live map, as text.
std::string Map_Text();

// How many cells of the live map hold `tile`.
int Count_On_Map(char tile);

// The whole game state as bytes, to show that a routine changed nothing else.
struct Snapshot {
  unsigned char bytes[sizeof(GameState)];
  Snapshot();
};
void Expect_Unchanged(const Snapshot& before);

struct ProgramRun {
  std::string output;
  int status = -1;  // exit status, or -1 when the program did not exit normally
};

// Runs a built program with `input` on its standard input (a pipe) in the folder `dir`.
ProgramRun Run_Program(const std::string& program, std::string_view input, const std::string& dir);

// A new empty folder under the system's temporary folder.
std::string Make_Temp_Dir();
