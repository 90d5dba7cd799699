#include "game/save/save.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "game/state/said.h"
#include "game/state/state.h"
#include "game/world/world.h"

namespace {

constexpr const char* Save_Name = "Save.txt";
constexpr int Saved_Numbers = 148;  // every value of the file after the name
static_assert(19 + (Item_Count - Copper_Ore) + (Item_Count - Rune_Essence) + 2 == Saved_Numbers,
              "the save file holds 148 numbers after the name");
// A saved game is a few kilobytes; a first word past this is damage, not a name.
constexpr std::size_t Name_Word_Limit = 1024;
// The most of a file that is read; a file that needs more to hold its values is damaged.
constexpr std::size_t Read_Limit = 1 << 20;
// The first free of Save.txt.damaged, Save.txt.damaged.2, ... keeps a file that was not loaded.
constexpr std::string_view Kept_Suffix = ".damaged";
constexpr int Kept_Names = 1000;

// Where the save is, and what the last Load found that the next save must see to.
struct SaveState {
  SaveFolder folder = nullptr;  // none: the working directory
  LoadReport last_load;
  // Set when the last Load found a file it could not read whole: a save must keep it first, if it
  // is still there.
  bool must_keep = false;
  bool unread_known = false;  // whether the file's identity could be told
  console::FileIdentity unread_file;
};
SaveState state;

// The numbers of the file in their order, after the name: the area, the tool flags, the five
// skills that change, the carried goods (without Rune_Essence), the banked goods, free spaces.
std::array<int*, Saved_Numbers> saved_fields() {
  std::array<int*, Saved_Numbers> fields{};
  std::size_t n = 0;
  for (int* field :
       {&G.Level_Sel, &G.pickaxe_answer, &G.fishing_pole_answer, &G.axe_answer, &G.Fishing_Level,
        &G.Fishing_Skill, &G.Fishing_Level_Needs, &G.Woodcutting_Level, &G.Woodcutting_Skill,
        &G.Woodcutting_Level_Needs, &G.Mining_Level, &G.Mining_Skill, &G.Mining_Level_Needs,
        &G.Firemaking_Level, &G.Firemaking_Skill, &G.Firemaking_Level_Needs, &G.Cooking_Level,
        &G.Cooking_Skill, &G.Cooking_Level_Needs})
    fields[n++] = field;
  for (int kind = Copper_Ore; kind < Item_Count; ++kind) fields[n++] = &G.Carried[kind];
  for (int kind = Rune_Essence; kind < Item_Count; ++kind) fields[n++] = &G.Banked[kind];
  fields[n++] = &G.free_spaces;
  fields[n++] = &G.free_bank_spaces;
  return fields;
}

bool write_save_file(const std::string& file) {
  std::string text = G.Player_Name;
  text += '\n';
  for (int* field : saved_fields()) {
    text += std::to_string(*field);
    text += '\n';
  }
  return console::replace_file(file.c_str(), text);
}

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Whether the file is the save of a game without a name: its first line is empty and its lines
// 2 to 149 hold one value each. Read by position, its first value would be taken for the name.
bool is_nameless_save(std::string_view text, bool cut_short) {
  std::size_t at = 0;
  while (at < text.size() && is_blank(text[at])) ++at;
  if (at == text.size() || text[at] != '\n') return false;
  ++at;
  for (int line = 2; line <= 149; ++line) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (at == text.size() || !is_digit(text[at])) return false;
    while (at < text.size() && is_digit(text[at])) ++at;
    while (at < text.size() && is_blank(text[at])) ++at;
    if (at == text.size()) return line == 149 && !cut_short;  // no line end after the last
    if (text[at++] != '\n') return false;
  }
  return true;
}

// Reads a file held in memory by position: the name is the first word after any white space,
// each value follows after any white space, and what follows the last value is not read.
struct Reader {
  std::string_view text;
  bool cut_short;  // the file goes on past `text`
  std::size_t at = 0;
  int line = 1;

  void skip_space() {
    for (; at < text.size() && is_space(text[at]); ++at)
      if (text[at] == '\n') ++line;
  }

  bool name() {
    if (is_nameless_save(text, cut_short)) {
      G.Player_Name[0] = '\0';
      at = text.find('\n') + 1;
      line = 2;
      return true;
    }
    skip_space();
    std::size_t end = at;
    while (end < text.size() && !is_space(text[end]) && end - at <= Name_Word_Limit) ++end;
    std::string_view word = text.substr(at, end - at);
    if (word.empty() || word.size() > Name_Word_Limit || (end == text.size() && cut_short) ||
        word.find('\0') != std::string_view::npos) {
      line = 1;  // nothing was loaded
      return false;
    }
    at = end;
    // Kept as a typed name is: a longer one is cut, and no control reaches the terminal.
    console::keep_word(word, G.Player_Name, Name_Size);
    return true;
  }

  // A value is an optional sign and decimal digits that make a 32-bit number; one outside lowest
  // to highest is damage too.
  bool number(int& out, int lowest, int highest) {
    skip_space();
    std::size_t first = at;  // from_chars takes a minus sign, not a plus
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) first += text[at++] == '+';
    const std::size_t digits = at;
    while (at < text.size() && is_digit(text[at])) ++at;
    if (at == text.size() && cut_short) return false;  // the value may go on past what was read
    int value = 0;
    bool fits = at > digits &&
                std::from_chars(text.data() + first, text.data() + at, value).ec == std::errc{};
    if (!fits || value < lowest || value > highest) return false;
    out = value;
    return true;
  }
};

// The n-th name for keeping `file`: beside it, in its folder.
std::string kept_name(const std::string& file, int n) {
  std::string name = file + std::string(Kept_Suffix);
  return n == 1 ? name : name + "." + std::to_string(n);
}

// The name the next save keeps the unread file under, as things stand.
std::string free_kept_name(const std::string& file) {
  for (int n = 1; n <= Kept_Names; ++n)
    if (!console::file_exists(kept_name(file, n).c_str())) return kept_name(file, n);
  return {};
}

// Whether `path` is still the file that the last Load could not read whole. Another game that
// loaded it too may have kept it and saved over it, or the player may have moved it.
bool is_unread_file(const char* path) {
  console::FileIdentity now;
  return !state.unread_known || (console::file_identity(path, now) && now == state.unread_file);
}

// Keeps the file the last Load could not read whole under the first name that is free now; true
// once it is kept, or gone.
bool keep_unread_file(const std::string& file) {
  for (int n = 1; n <= Kept_Names; ++n) {
    if (!is_unread_file(file.c_str())) return true;
    std::string name = kept_name(file, n);
    if (state.unread_known && is_unread_file(name.c_str())) return true;  // kept by another game
    if (console::keep_file(file.c_str(), name.c_str())) return true;
    if (!console::file_exists(name.c_str())) return false;  // not for want of a free name
  }
  return false;
}

// Remembers, for the next save, the file a Load could not read whole.
void must_keep_unread_file(const std::string& file, bool known,
                           const console::FileIdentity& identity) {
  state.must_keep = true;
  state.unread_known = known;
  state.unread_file = identity;
  state.last_load.kept_as = free_kept_name(file);
}

// Where Save.txt is; "" when its folder cannot be had.
std::string save_path(bool make) {
  if (!state.folder) return Save_Name;
  std::string folder = state.folder(make);
  return folder.empty() ? folder : folder + "/" + Save_Name;
}

}  // namespace

void Keep_Save_In(SaveFolder folder) {
  state.folder = folder;
}

bool Save() {
  // Through a link, the file it points to is kept and replaced, and the link stays.
  const std::string file = console::link_target(save_path(true).c_str());
  if (file.empty() || (state.must_keep && !keep_unread_file(file))) {
    said::print("The game could not be saved.\n");
    return false;
  }
  state.must_keep = false;
  if (write_save_file(file)) return true;
  said::print("The game could not be saved.\n");
  return false;
}

bool Load() {
  state.last_load = LoadReport{};
  state.must_keep = false;
  const std::string file = console::link_target(save_path(false).c_str());
  if (file.empty()) {  // no folder for it
    state.last_load.result = LoadResult::Missing;
    return false;
  }
  // Told before reading, so that a file put there after the reading is never taken for it.
  console::FileIdentity identity;
  bool known = console::file_identity(file.c_str(), identity);
  std::string contents;
  switch (console::read_file(file.c_str(), Read_Limit + 1, contents)) {
    case console::FileRead::Read:
      break;
    case console::FileRead::Missing:
      state.last_load.result = LoadResult::Missing;
      return false;
    case console::FileRead::Folder:
      state.last_load.result = LoadResult::Folder;
      return false;
    case console::FileRead::Not_Regular:  // a device or a FIFO is never moved: saves fail
      state.last_load.result = LoadResult::Not_A_File;
      return false;
    case console::FileRead::Failed:
      state.last_load.result = LoadResult::Unreadable;
      must_keep_unread_file(file, known, identity);
      return false;
  }
  bool cut_short = contents.size() > Read_Limit;
  Reader reader{std::string_view(contents).substr(0, Read_Limit), cut_short};
  bool whole = reader.name();
  // Only the area indexes a table (the maps): every other value is a count, a level or a flag
  // that the game compares and adds to, within the 32-bit range.
  if (whole)
    for (int* field : saved_fields()) {
      bool area = field == &G.Level_Sel;
      if (!(whole = reader.number(*field, area ? 1 : INT32_MIN, area ? Area_Count : INT32_MAX)))
        break;
    }
  if (!whole) {
    state.last_load.result = LoadResult::Damaged;
    state.last_load.damaged_line = reader.line;
    must_keep_unread_file(file, known, identity);
  }
  return whole;
}

const LoadReport& last_load_report() {
  return state.last_load;
}

std::string load_message() {
  std::string text;
  switch (state.last_load.result) {
    case LoadResult::Whole:
      return text;
    case LoadResult::Missing:
      return "There is no saved game (Save.txt): a new game starts.\n";
    case LoadResult::Folder:
      return "Save.txt is a folder, not a saved game: a new game starts.\n";
    case LoadResult::Not_A_File:
      text = "Save.txt is not a regular file and was not read: a new game starts.\n";
      break;
    case LoadResult::Unreadable:
      text = "Save.txt could not be read: a new game starts.\n";
      break;
    case LoadResult::Damaged:
      text = "Save.txt is damaged: the values from line " +
             std::to_string(state.last_load.damaged_line) + " on were not loaded.\n";
      break;
  }
  if (!state.last_load.kept_as.empty())
    text +=
        "The next save keeps that file as " + console::printable(state.last_load.kept_as) + ".\n";
  return text;
}
