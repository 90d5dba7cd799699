#include "game/save/save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "game/state/state.h"

namespace {

constexpr const char* Save_Name = "Save.txt";
constexpr int Saved_Numbers = 148;  // every value of the file after the name

// The numbers of the file in their order, after the name: the area, the tool flags, the five
// skills that change, the carried goods (without Rune_Essence), the banked goods, free spaces.
std::array<int*, Saved_Numbers> Saved_Fields() {
  std::array<int*, Saved_Numbers> fields{};
  std::size_t n = 0;
  for (int* field : {&G.Level_Sel, &G.pick, &G.pole, &G.axe, &G.Fishing_Level, &G.Fishing_Skill,
                     &G.Fishing_Skill_M, &G.Woodcutting_Level, &G.Woodcutting_Skill,
                     &G.Woodcutting_Skill_M, &G.Mining_Level, &G.Mining_Skill, &G.Mining_Skill_M,
                     &G.Firemaking_Level, &G.Firemaking_Skill, &G.Firemaking_Skill_M,
                     &G.Cooking_Level, &G.Cooking_Skill, &G.Cooking_Skill_M})
    fields[n++] = field;
  for (int kind = Copper_Ore; kind < Item_Count; ++kind) fields[n++] = &G.Carried[kind];
  for (int kind = Rune_Essence; kind < Item_Count; ++kind) fields[n++] = &G.Banked[kind];
  fields[n++] = &G.total;
  fields[n++] = &G.bank;
  return fields;
}

bool Write_All(int fd, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Makes the rename itself last through a crash.
void Sync_Folder() {
  int folder = ::open(".", O_RDONLY | O_DIRECTORY);
  if (folder < 0) return;
  ::fsync(folder);
  ::close(folder);
}

bool Write_Save_File() {
  std::string text = G.Player_Name;
  text += '\n';
  for (int* field : Saved_Fields()) {
    text += std::to_string(*field);
    text += '\n';
  }
  // The old save stays whole until the new one is complete on disk: write a fresh file beside
  // it (created exclusively, so never through a link planted there) and rename it over.
  char temporary[] = "Save.txt.XXXXXX";
  int fd = ::mkstemp(temporary);
  if (fd < 0) return false;
  mode_t mask = ::umask(0);
  ::umask(mask);
  bool written = ::fchmod(fd, 0666 & ~mask) == 0 && Write_All(fd, text) && ::fsync(fd) == 0;
  written = ::close(fd) == 0 && written;
  if (written && ::rename(temporary, Save_Name) == 0) {
    Sync_Folder();
    return true;
  }
  ::unlink(temporary);
  return false;
}

// Reads the file one value at a time, by position: blanks and line ends between values do not
// matter.
struct Reader {
  std::FILE* file;

  int Skip_Spaces() {
    int c;
    do c = std::getc(file);
    while (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f');
    return c;
  }

  bool Word(char* out, std::size_t capacity) {
    int c = Skip_Spaces();
    if (c == EOF) return false;
    std::size_t n = 0;
    for (; c != EOF && !std::isspace(c); c = std::getc(file))
      if (n + 1 < capacity) out[n++] = static_cast<char>(c);  // a longer name is cut
    out[n] = '\0';
    return true;
  }

  bool Number(int& out) {
    int c = Skip_Spaces();
    bool negative = c == '-';
    if (c == '+' || c == '-') c = std::getc(file);
    long long value = 0;
    bool digits = false;
    for (; c >= '0' && c <= '9'; c = std::getc(file)) {
      digits = true;
      if (value <= (1LL << 32)) value = value * 10 + (c - '0');
    }
    if (c != EOF) std::ungetc(c, file);
    if (negative) value = -value;
    if (!digits || value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
  }
};

}  // namespace

bool Save() {
  if (Write_Save_File()) return true;
  console::print("The game could not be saved.\n");
  return false;
}

bool Load() {
  std::FILE* file = std::fopen(Save_Name, "r");
  if (!file) return false;
  Reader reader{file};
  bool whole = reader.Word(G.Player_Name, Name_Size);
  if (whole)
    for (int* field : Saved_Fields())
      if (!(whole = reader.Number(*field))) break;
  std::fclose(file);
  return whole;
}
