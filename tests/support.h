// Helpers shared by the tests: a fresh game on the fake console, game state compared field by
// field, temporary folders, save files, and running a built program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/state.h"
#include "screen/ansi.h"
#include "screen/grid.h"

// The bytes of the keys, as a terminal sends them.
namespace keys {
constexpr std::string_view Up = "\x1b[A", Down = "\x1b[B", Right = "\x1b[C", Left = "\x1b[D";
constexpr std::string_view Tab = "\t", Escape = "\x1b";
}  // namespace keys

// What both programs print to clear the screen on a pipe.
inline const std::string Clear_Screen =
    std::string(screen::ansi::Clear_Window) + std::string(screen::ansi::Clear_Scrollback);

// `text` written `times` times in a row.
std::string Repeat(std::string_view text, int times);

// A whole file's bytes; empty when it cannot be read.
std::string Read_File(const std::filesystem::path& path);
void Write_File(const std::filesystem::path& path, std::string_view text);
// A save the game wrote, its lines ended by LF as on POSIX (Windows writes CR LF).
std::string Read_Save(const std::filesystem::path& path = "Save.txt");
// The lines of a text, without their line ends.
std::vector<std::string> Lines_Of(const std::string& text);
// A grid's rows as text, trailing blanks dropped.
std::vector<std::string> Rows_Of(const screen::Grid& grid);

// Sets an environment variable of this process; a null `value` unsets it.
void Set_Environment(const char* name, const char* value);

// A new game's state, and a console that reads `input` and captures what is printed.
void Fresh_Game(std::string_view input = {});

// Puts the player on an area's map at column x, row y, as a walk there would.
void Place_Player(int area, int x, int y);

// The grid rows 0 to 20 of the live map, as text.
std::string Map_Text();

// How many cells of the live map hold `tile`.
int Count_On_Map(char tile);

using Map_Grid = char[Map_Size][Map_Size];

// Fails naming each row of `actual` that differs from `expected` in any of its cells.
void Expect_Same_Map(const Map_Grid& expected, const Map_Grid& actual);

// Fails naming each field of `actual` that differs from `expected`.
void Expect_Same_State(const GameState& expected, const GameState& actual);

// The game state as it was, to show that a routine changed nothing else.
struct Snapshot {
  GameState state = G;
};
void Expect_Unchanged(const Snapshot& before);

// A new empty folder under the system's temporary folder, removed with all it holds when the
// object goes.
class Temp_Dir {
 public:
  Temp_Dir();
  explicit Temp_Dir(const std::filesystem::path& base);  // under `base` instead
  ~Temp_Dir();
  Temp_Dir(const Temp_Dir&) = delete;
  Temp_Dir& operator=(const Temp_Dir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A temporary folder that is also the working folder while the object lives; the game reads and
// writes Save.txt there.
class Work_In_Temp_Dir : public Temp_Dir {
 public:
  Work_In_Temp_Dir();
  explicit Work_In_Temp_Dir(const std::filesystem::path& base);
  ~Work_In_Temp_Dir();

 private:
  std::filesystem::path previous_;
};

// The text of a valid Save.txt: the name, then 148 numbers, one a line. It starts as a new
// character's file in area 1; each setter replaces the lines of one value.
class Save_File {
 public:
  // The skills in the order the file holds them.
  enum Skill { Fishing, Woodcutting, Mining, Firemaking, Cooking };

  explicit Save_File(std::string name = "Alice");

  // Line `number`, counted from 1 (the name), set to `value`.
  Save_File& line(int number, std::string value);
  Save_File& area(int value) { return line(2, std::to_string(value)); }
  Save_File& pick(int value) { return line(3, std::to_string(value)); }
  Save_File& pole(int value) { return line(4, std::to_string(value)); }
  Save_File& axe(int value) { return line(5, std::to_string(value)); }
  Save_File& skill(Skill skill, int level, int experience, int needed);
  Save_File& carried(ItemKind kind, int count);  // not Rune_Essence: the file does not carry it
  Save_File& banked(ItemKind kind, int count);
  Save_File& free_spaces(int total) { return line(148, std::to_string(total)); }
  Save_File& free_bank_spaces(int bank) { return line(149, std::to_string(bank)); }

  // The line numbers of the values that have a line each.
  static int Carried_Line(ItemKind kind) { return 20 + kind; }
  static int Banked_Line(ItemKind kind) { return 84 + kind; }

  std::string text() const;
  operator std::string() const { return text(); }

 private:
  std::vector<std::string> lines_;
};

struct ProgramRun {
  std::string output;
  int status = -1;  // exit status, or -1 when the program did not exit normally
};

// Runs a built program with `input` on its standard input (a pipe) in the folder `dir`.
ProgramRun Run_Program(const std::string& program, std::string_view input, const std::string& dir);

#ifndef _WIN32
// How a built program is run: every test that starts one does it through Launch_Program.
struct Launch {
  std::string program;
  std::vector<std::string> arguments;
  std::string dir = ".";             // its working folder
  std::string input;                 // fed on a pipe to its standard input,
  std::string repeat;                // then these, again and again until the program ends;
  std::string input_path;            // or its standard input is this file
  std::string output_path;           // its standard output goes to this file instead of the test
  bool keep_write_bounds = false;    // standard output is a socket that keeps each write apart
  std::size_t out_limit = SIZE_MAX;  // standard output is closed after this many bytes
  unsigned long file_size = 0;       // the largest file it may write (RLIMIT_FSIZE); 0: any
  int timeout_s = 60;                // then it is killed
};

struct Outcome {
  int status = -1;  // exit status, -1 when it did not exit normally
  bool timed_out = false;
  std::string out, err;
  std::vector<std::string> writes;  // each write to standard output, with keep_write_bounds
};

Outcome Launch_Program(const Launch& how);

// Whether this system has sockets that keep the bounds of writes (keep_write_bounds).
bool Write_Bounds_Can_Be_Kept();
#endif
