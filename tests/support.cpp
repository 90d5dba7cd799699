#include "tests/support.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "console/console.h"
#include "console/testing.h"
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

namespace {

// Every whole-number field of the state, by name.
struct IntField {
  const char* name;
  int GameState::*field;
};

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
    FIELD(pick),
    FIELD(pole),
    FIELD(axe),
    FIELD(total),
    FIELD(bank),
    FIELD(Health_Level),
    FIELD(Health_Skill),
    FIELD(Health_Skill_M),
    FIELD(Attack_Level),
    FIELD(Attack_Skill),
    FIELD(Attack_Skill_M),
    FIELD(Defence_Level),
    FIELD(Defence_Skill),
    FIELD(Defence_Skill_M),
    FIELD(Fishing_Level),
    FIELD(Fishing_Skill),
    FIELD(Fishing_Skill_M),
    FIELD(Woodcutting_Level),
    FIELD(Woodcutting_Skill),
    FIELD(Woodcutting_Skill_M),
    FIELD(Mining_Level),
    FIELD(Mining_Skill),
    FIELD(Mining_Skill_M),
    FIELD(Firemaking_Level),
    FIELD(Firemaking_Skill),
    FIELD(Firemaking_Skill_M),
    FIELD(Cooking_Level),
    FIELD(Cooking_Skill),
    FIELD(Cooking_Skill_M),
    FIELD(Health),
};
#undef FIELD

// A field added to the state and missing here makes the listed bytes fall short of the record
// by more than the padding after the one bool.
constexpr std::size_t Listed_Bytes = sizeof Int_Fields / sizeof Int_Fields[0] * sizeof(int) +
                                     sizeof(GameState::Map) + sizeof(GameState::Game_Running) +
                                     sizeof(GameState::Player_Name) + sizeof(GameState::Carried) +
                                     sizeof(GameState::Banked);
static_assert(sizeof(GameState) >= Listed_Bytes &&
                  sizeof(GameState) - Listed_Bytes < alignof(GameState),
              "a field of GameState is missing from the comparison");

// A map row as text, up to its end.
std::string Row_Text(const char* row) {
  return std::string(row, strnlen(row, Map_Size));
}

}  // namespace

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
  for (int kind = 0; kind < Item_Count; ++kind) {
    EXPECT_EQ(actual.Carried[kind], expected.Carried[kind]) << "Carried " << Items[kind].name;
    EXPECT_EQ(actual.Banked[kind], expected.Banked[kind]) << "Banked " << Items[kind].name;
  }
  Expect_Same_Map(expected.Map, actual.Map);
}

void Expect_Unchanged(const Snapshot& before) {
  Expect_Same_State(before.state, G);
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
#endif

std::string Repeat(std::string_view text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

std::string Read_File(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string Read_Save(const std::filesystem::path& path) {
  std::string text = Read_File(path);
  std::string::size_type at = 0;
  while ((at = text.find("\r\n", at)) != std::string::npos) text.erase(at, 1);
  return text;
}

void Write_File(const std::filesystem::path& path, std::string_view text) {
  std::ofstream file(path, std::ios::binary);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::string> Lines_Of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

Temp_Dir::Temp_Dir() : Temp_Dir(std::filesystem::temp_directory_path()) {}

Temp_Dir::Temp_Dir(const std::filesystem::path& base) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    path_ = base / ("ferrowmoor-test-" + std::to_string(random()));
    // False when the name is taken: try another.
    if (std::filesystem::create_directory(path_)) return;
  }
  throw std::runtime_error("no free temporary folder name under " + base.string());
}

Temp_Dir::~Temp_Dir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

Work_In_Temp_Dir::Work_In_Temp_Dir() : Work_In_Temp_Dir(std::filesystem::temp_directory_path()) {}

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

std::string Save_File::text() const {
  std::string text;
  for (const std::string& line : lines_) text += line + "\n";
  return text;
}
