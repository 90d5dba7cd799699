/*
 * Supplies the shared test helpers: resetting the global game state `G` and the fake console,
 * placing the player, reading the live map, and comparing `GameState` field by field. The
 * comparison walks a table of member pointers, and a static_assert fails the build when the table
 * falls short of the struct. On POSIX, `Launch_Program` forks the program and a separate feeder
 * process for its standard input. The parent then polls standard output and error until both end,
 * a byte limit is hit or the deadline passes. Temporary folders remove themselves when destroyed,
 * and `Save_File` builds the 149 lines of a save.
 */
#include "tests/support.h"

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <random>
#include <sstream>
#include <stdexcept>

#include "console/console.h"
#include "console/testing.h"
#include "game/state/said.h"
#include "game/state/state.h"
#include "game/world/world.h"
#include "screen/text.h"

// The state is reset before the console begins, and `said::history()` is cleared so that lines
// said in an earlier test do not carry into this one.
void Fresh_Game(std::string_view input) {
  G = GameState{};
  said::history().clear();
  console::testing::begin(input);
}

// `Level_Select` runs with the area in `Level_Sel` and `Enter_Level` 0, and the cell it left the
// player on is blanked. Only then is '@' written at row y, column x, so the old position does not
// keep an '@'.
void Place_Player(int area, int x, int y) {
  G.Level_Sel = area;
  G.Enter_Level = 0;
  Level_Select();
  G.Map[G.y][G.x] = ' ';
  G.x = x;
  G.y = y;
  G.Map[y][x] = '@';
}

// Covers rows 0 through 20, which is 21 lines. `strnlen` stops at a NUL or at `Map_Size`, so a row
// without a terminator is still read within bounds.
std::string Map_Text() {
  std::string text;
  for (int row = 0; row <= 20; ++row) {
    text.append(G.Map[row], strnlen(G.Map[row], Map_Size));
    text += '\n';
  }
  return text;
}

// Counts across every `Map_Size` byte of each row, including any bytes after a row's NUL.
int Count_On_Map(char tile) {
  int count = 0;
  for (auto& row : G.Map) count += static_cast<int>(std::count(row, row + Map_Size, tile));
  return count;
}

namespace {

// Every whole-number field of the state, by name.
struct IntField {
  const char* name;
  int GameState::*field;
};

// `#name` stringizes the field, so each failure message names the field it compares.
#define FIELD(name)         \
  IntField {                \
#name, &GameState::name \
  }
const IntField Int_Fields[] = {
    FIELD(x),
    FIELD(y),
    FIELD(Level_Sel),
    FIELD(Enter_Level),
    FIELD(Up),
    FIELD(Down),
    FIELD(Left),
    FIELD(Right),
    FIELD(Move_X),
    FIELD(Move_Y),
    FIELD(Show_Item),
    FIELD(Show_Skill),
    FIELD(Show_Location),
    FIELD(Menu),
    FIELD(choice),
    FIELD(mining),
    FIELD(fishing),
    FIELD(woodcutting),
    FIELD(money),
    FIELD(pickaxe_answer),
    FIELD(fishing_pole_answer),
    FIELD(axe_answer),
    FIELD(free_spaces),
    FIELD(free_bank_spaces),
    FIELD(Health_Level),
    FIELD(Health_Skill),
    FIELD(Health_Level_Needs),
    FIELD(Attack_Level),
    FIELD(Attack_Skill),
    FIELD(Attack_Level_Needs),
    FIELD(Defence_Level),
    FIELD(Defence_Skill),
    FIELD(Defence_Level_Needs),
    FIELD(Fishing_Level),
    FIELD(Fishing_Skill),
    FIELD(Fishing_Level_Needs),
    FIELD(Woodcutting_Level),
    FIELD(Woodcutting_Skill),
    FIELD(Woodcutting_Level_Needs),
    FIELD(Mining_Level),
    FIELD(Mining_Skill),
    FIELD(Mining_Level_Needs),
    FIELD(Firemaking_Level),
    FIELD(Firemaking_Skill),
    FIELD(Firemaking_Level_Needs),
    FIELD(Cooking_Level),
    FIELD(Cooking_Skill),
    FIELD(Cooking_Level_Needs),
    FIELD(Health),
};
#undef FIELD

// A field added to the state and missing here makes the listed bytes fall short of the record
// by more than the padding after the one bool.
constexpr std::size_t Listed_Bytes = sizeof Int_Fields / sizeof Int_Fields[0] * sizeof(int) +
                                     sizeof(GameState::Map) + sizeof(GameState::Game_Running) +
                                     sizeof(GameState::Player_Name) + sizeof(GameState::Carried) +
                                     sizeof(GameState::Banked);
// For instance, with 4-byte alignment the padding after the one bool is at most 3 bytes. An int
// field missing from `Int_Fields` widens the gap by 4, and the assertion fails.
static_assert(sizeof(GameState) >= Listed_Bytes &&
                  sizeof(GameState) - Listed_Bytes < alignof(GameState),
              "a field of GameState is missing from the comparison");

// A map row as text, up to its end.
std::string Row_Text(const char* row) {
  return std::string(row, strnlen(row, Map_Size));
}

}  // namespace

// `memcmp` compares all `Map_Size` bytes, so a difference after a row's NUL fails too, even though
// the message prints each row only up to its end.
void Expect_Same_Map(const Map_Grid& expected, const Map_Grid& actual) {
  for (int row = 0; row < Map_Size; ++row)
    if (std::memcmp(expected[row], actual[row], Map_Size) != 0)
      ADD_FAILURE() << "Map row " << row << " differs\n  expected: \"" << Row_Text(expected[row])
                    << "\"\n    actual: \"" << Row_Text(actual[row]) << "\"";
}

void Expect_Same_State(const GameState& expected, const GameState& actual) {
  for (const IntField& f : Int_Fields)
    EXPECT_EQ(actual.*f.field, expected.*f.field) << "field " << f.name;
  EXPECT_EQ(actual.Game_Running, expected.Game_Running) << "field Game_Running";
  // The whole buffer, so that bytes behind the name's end count too.
  EXPECT_EQ(std::string(actual.Player_Name, Name_Size),
            std::string(expected.Player_Name, Name_Size))
      << "field Player_Name";
  // `Items[kind].name` labels each failing count with its item.
  for (int kind = 0; kind < Item_Count; ++kind) {
    EXPECT_EQ(actual.Carried[kind], expected.Carried[kind]) << "Carried " << Items[kind].name;
    EXPECT_EQ(actual.Banked[kind], expected.Banked[kind]) << "Banked " << Items[kind].name;
  }
  Expect_Same_Map(expected.Map, actual.Map);
}

// `Snapshot` copied `G` when it was constructed; this compares that copy with the live `G`.
void Expect_Unchanged(const Snapshot& before) {
  Expect_Same_State(before.state, G);
}

#ifndef _WIN32  // support_windows.cpp has Run_Program for Windows
namespace {

// Closes what is open of `fds`.
void Close(std::initializer_list<int> fds) {
  // Negative descriptors are skipped, so an end already closed and set to -1 can be passed in.
  for (int fd : fds)
    if (fd >= 0) close(fd);
}

// The child's side: its standard streams, its limit and its folder, then the program.
[[noreturn]] void Start(const Launch& how, int in, int out, int err, char* const argv[]) {
  // A file named by `input_path` replaces the pipe's read end, and `output_path` is truncated with
  // mode 0600. Both are opened before `chdir`, so relative paths resolve from the test's folder,
  // not from `dir`.
  if (!how.input_path.empty()) in = open(how.input_path.c_str(), O_RDONLY);
  if (!how.output_path.empty())
    out = open(how.output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Status 126 marks a failed open or `chdir`, apart from 127, which marks a failed `execv`.
  if (in < 0 || out < 0) _exit(126);
  dup2(in, STDIN_FILENO);
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  // A `file_size` of 0 leaves the limit as it was.
  if (how.file_size > 0) {
    struct rlimit limit = {how.file_size, how.file_size};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  if (chdir(how.dir.c_str()) != 0) _exit(126);
  // `execv` takes `argv[0]` as a path and does not search PATH.
  execv(argv[0], argv);
  _exit(127);
}

// The feeder's side: the input, then the repeated bytes until the program stops reading.
[[noreturn]] void Feed(const Launch& how, int to_program) {
  // With the default action, a write after the program's end of the pipe has closed ends the
  // feeder at once.
  signal(SIGPIPE, SIG_DFL);  // the program's end ends the feeding
  auto feed = [&](const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
      ssize_t n = write(to_program, bytes.data() + done, bytes.size() - done);
      // A failed or zero-length write ends the feeder with status 0.
      if (n <= 0) _exit(0);
      done += static_cast<std::size_t>(n);
    }
  };
  feed(how.input);
  // `repeat` is joined until the block holds at least 65536 bytes, so each write is large; a
  // one-byte repeat gives exactly 65536 copies. An empty `repeat` leaves the block empty, and the
  // feeder exits after `input`, so the program sees end of file.
  std::string block;
  while (!how.repeat.empty() && block.size() < 65536) block += how.repeat;
  while (!block.empty()) feed(block);
  _exit(0);
}

}  // namespace

Outcome Launch_Program(const Launch& how) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
  // A `SOCK_SEQPACKET` socket keeps each write as one record, so each read below returns exactly
  // one write of the program.
  if ((how.keep_write_bounds ? socketpair(AF_UNIX, SOCK_SEQPACKET, 0, out) : pipe(out)) != 0)
    throw std::runtime_error("standard output");
  // The program's path becomes `argv[0]`. The `char*` entries point into `words`, which lives
  // until the function returns.
  std::vector<std::string> words = how.arguments;
  words.insert(words.begin(), how.program);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // Fed by a process of its own, so that a large output never blocks the feeding.
  pid_t pid = fork();
  if (pid == 0) {
    Close({in[1], out[0], err[0]});
    Start(how, in[0], out[1], err[1], argv.data());
  }
  // The parent drops the child's ends so that reads see end of file once the program exits.
  Close({in[0], out[1], err[1]});
  pid_t feeder = fork();
  if (feeder == 0) {
    Close({out[0], err[0]});
    Feed(how, in[1]);
  }
  // After this only the feeder holds the write end of standard input; the program reads end of
  // file when the feeder exits.
  Close({in[1]});

  Outcome outcome;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(how.timeout_s);
  int out_fd = out[0], err_fd = err[0];
  std::vector<char> buffer(1 << 20);  // a whole write of a frame, with keep_write_bounds
  char* chunk = buffer.data();
  while (out_fd >= 0 || err_fd >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) {
      outcome.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    struct pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    // On a poll timeout or interruption, the loop goes round again and recomputes `left` from the
    // deadline.
    if (poll(fds, 2, static_cast<int>(left)) <= 0) continue;
    if (out_fd >= 0 && fds[0].revents) {
      // Each read is capped at what remains of `out_limit`: with a limit of 10 and 8 bytes read,
      // at most 2 more are read.
      std::size_t room = std::min(buffer.size(), how.out_limit - outcome.out.size());
      ssize_t n = read(out_fd, chunk, room);
      if (n > 0) {
        outcome.out.append(chunk, static_cast<std::size_t>(n));
        if (how.keep_write_bounds) outcome.writes.emplace_back(chunk, static_cast<std::size_t>(n));
      }
      // Closing at the limit means the program's later writes to standard output fail.
      if (n <= 0 || outcome.out.size() >= how.out_limit) {
        close(out_fd);
        out_fd = -1;
      }
    }
    if (err_fd >= 0 && fds[1].revents) {
      ssize_t n = read(err_fd, chunk, buffer.size());
      if (n > 0) outcome.err.append(chunk, static_cast<std::size_t>(n));
      if (n <= 0) {
        close(err_fd);
        err_fd = -1;
      }
    }
  }
  // After a timeout `break`, either descriptor may still be open; those already closed are -1 and
  // skipped.
  Close({out_fd, err_fd});
  int status = 0;
  waitpid(pid, &status, 0);
  // The feeder may still be writing `repeat` or be blocked, so it is killed, not waited out.
  kill(feeder, SIGKILL);
  waitpid(feeder, nullptr, 0);
  // `status` stays -1 when the program was ended by a signal, as on a timeout.
  if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  return outcome;
}

bool Write_Bounds_Can_Be_Kept() {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds) != 0) return false;
  Close({fds[0], fds[1]});
  return true;
}

// Runs with the defaults of `Launch`: output captured in memory, no limit, 60 seconds.
ProgramRun Run_Program(const std::string& program, std::string_view input, const std::string& dir) {
  Launch how;
  how.program = program;
  how.dir = dir;
  how.input = std::string(input);
  Outcome outcome = Launch_Program(how);
  return {outcome.out, outcome.status};
}
#endif

// A `times` of zero or less gives an empty string.
std::string Repeat(std::string_view text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

void Set_Environment(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value ? value : "");  // an empty value unsets it there
#else
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
#endif
}

std::string Read_File(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Drops the CR of each CR LF: "a\r\nb\r\n" becomes "a\nb\n". The search resumes at the same index,
// which now holds the LF.
std::string Read_Save(const std::filesystem::path& path) {
  std::string text = Read_File(path);
  std::string::size_type at = 0;
  while ((at = text.find("\r\n", at)) != std::string::npos) text.erase(at, 1);
  return text;
}

// Throws if the file could not be opened or written.
void Write_File(const std::filesystem::path& path, std::string_view text) {
  std::ofstream file(path, std::ios::binary);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

// A final line end adds no empty line, and "a\n\nb" gives "a", "", "b".
std::vector<std::string> Lines_Of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// `Wide_Tail` cells are skipped, so a wide glyph is appended once. A row of blanks yields `npos`,
// plus 1 is 0, and the row erases to empty.
std::vector<std::string> Rows_Of(const screen::Grid& grid) {
  std::vector<std::string> rows;
  for (int r = 0; r < grid.rows(); ++r) {
    std::string row;
    for (int c = 0; c < grid.columns(); ++c)
      if (grid.at(r, c).glyph != screen::Wide_Tail) screen::append_utf8(row, grid.at(r, c).glyph);
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  return rows;
}

Temp_Dir::Temp_Dir() : Temp_Dir(std::filesystem::temp_directory_path()) {}

// Tries up to 100 random names; `create_directory` returns false for a name already taken and
// throws on other errors.
Temp_Dir::Temp_Dir(const std::filesystem::path& base) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    path_ = base / ("ferrowmoor-test-" + std::to_string(random()));
    // False when the name is taken: try another.
    if (std::filesystem::create_directory(path_)) return;
  }
  throw std::runtime_error("no free temporary folder name under " + base.string());
}

// The `error_code` overload keeps the destructor from throwing when removal fails.
Temp_Dir::~Temp_Dir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

Work_In_Temp_Dir::Work_In_Temp_Dir() : Work_In_Temp_Dir(std::filesystem::temp_directory_path()) {}

// `previous_` is taken before the working folder changes. The derived destructor runs before
// `~Temp_Dir`, so the working folder is restored before the folder is removed.
Work_In_Temp_Dir::Work_In_Temp_Dir(const std::filesystem::path& base)
    : Temp_Dir(base), previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(path());
}

Work_In_Temp_Dir::~Work_In_Temp_Dir() {
  // Leave the folder before it is removed.
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

Save_File::Save_File(std::string name) : lines_(149, "0") {
  lines_[0] = std::move(name);
  area(1);
  for (Skill skill : {Fishing, Woodcutting, Mining, Firemaking, Cooking})
    this->skill(skill, 1, 0, 8);
  free_spaces(28);
  free_bank_spaces(2800);
}

// Valid numbers run from 1 to `lines_.size()`, which is 149.
Save_File& Save_File::line(int number, std::string value) {
  if (number < 1 || number > static_cast<int>(lines_.size()))
    throw std::out_of_range("Save.txt has no line " + std::to_string(number));
  lines_[number - 1] = std::move(value);
  return *this;
}

Save_File& Save_File::skill(Skill skill, int level, int experience, int needed) {
  const int first = 6 + 3 * skill;
  line(first, std::to_string(level));
  line(first + 1, std::to_string(experience));
  return line(first + 2, std::to_string(needed));
}

Save_File& Save_File::carried(ItemKind kind, int count) {
  if (kind == Rune_Essence) throw std::invalid_argument("carried Rune_Essence is not saved");
  return line(Carried_Line(kind), std::to_string(count));
}

Save_File& Save_File::banked(ItemKind kind, int count) {
  return line(Banked_Line(kind), std::to_string(count));
}

// Every line ends with "\n", the last one too.
std::string Save_File::text() const {
  std::string text;
  for (const std::string& line : lines_) text += line + "\n";
  return text;
}
