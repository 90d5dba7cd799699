#include "game/save/save.h"

#include <array>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "game/state/state.h"

namespace {

constexpr const char* Save_Name = "Save.txt";
constexpr int Saved_Numbers = 148;  // every value of the file after the name
static_assert(19 + (Item_Count - Copper_Ore) + (Item_Count - Rune_Essence) + 2 == Saved_Numbers,
              "the save file holds 148 numbers after the name");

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

bool Write_Save_File() {
  std::string text = G.Player_Name;
  text += '\n';
  for (int* field : Saved_Fields()) {
    text += std::to_string(*field);
    text += '\n';
  }
  return console::replace_file(Save_Name, text);
}

// Reads the file one value at a time, by position: blanks and line ends between values do not
// matter.
struct Reader {
  std::FILE* file;

  static bool Is_Space(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  }

  int Skip_Spaces() {
    int c;
    do c = std::getc(file);
    while (Is_Space(c));
    return c;
  }

  bool Word(char* out, std::size_t capacity) {
    int c = Skip_Spaces();
    if (c == EOF) return false;
    std::size_t n = 0;
    for (; c != EOF && !Is_Space(c); c = std::getc(file))
      if (n + 1 < capacity) out[n++] = static_cast<char>(c);  // a longer name is cut
    out[n] = '\0';
    return true;
  }

  bool Number(int& out) {
    int c = Skip_Spaces();
    console::Int32Parse number;
    if (c == '+' || c == '-') {
      number.sign(static_cast<char>(c));
      c = std::getc(file);
    }
    for (; c >= '0' && c <= '9'; c = std::getc(file)) number.digit(static_cast<char>(c));
    if (c != EOF) std::ungetc(c, file);
    return number.value(out);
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
