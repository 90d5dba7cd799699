#include "guide/guide.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "console/console.h"
#include "pager/pager.h"
#include "screen/grid.h"

using console::print;

namespace {

constexpr int Last_Level = 100;
constexpr int First_Level_Needs = 8;  // the experience that level 1 needs
// However narrow the window, an answer at the menu keeps this many columns.
constexpr int Menu_Answer_Columns = 15;

struct PageRow {
  const char* level;
  const char* item;
};

struct Page {
  const char* heading;
  const PageRow* rows;
  std::size_t count;
};

constexpr PageRow Wood_Rows[] = {
    {"Level 1:", "Wood Logs, 1 Exp each"},         {"Level 5:", "Oak Logs, 2 Exp each"},
    {"Level 10:", "Willow Logs, 3 Exp each"},      {"Level 15:", "Teak Logs, 4 Exp each"},
    {"Level 20:", "Maple Logs, 5 Exp each"},       {"Level 25:", "Mahogany Logs, 6 Exp each"},
    {"Level 30:", "Arctic Pine Logs, 7 Exp each"}, {"Level 35:", "Eucalyptus Logs, 8 Exp each"},
    {"Level 40:", "Yew Logs, 9 Exp each"},         {"Level 45:", "Magic Logs, 10 Exp each"},
    {"Level 55:", "Cursed Logs, 11 Exp each"},     {"Level 65:", "Blood Logs, 12 Exp each"},
    {"Level 75:", "Dragon Logs, 13 Exp each"},     {"Level 85:", "Crystal Logs, 14 Exp each"},
};

constexpr PageRow Fish_Rows[] = {
    {"Level 1:", "Minnow, 1 Exp each"},      {"Level 5:", "Sardine, 2 Exp each"},
    {"Level 10:", "Herring, 3 Exp each"},    {"Level 15:", "Anchovies, 4 Exp each"},
    {"Level 20:", "Trout, 5 Exp each"},      {"Level 25:", "Pike, 6 Exp each"},
    {"Level 30:", "Salmon, 7 Exp each"},     {"Level 35:", "Tuna, 8 Exp each"},
    {"Level 40:", "Lobster, 9 Exp each"},    {"Level 45:", "Bass, 10 Exp each"},
    {"Level 50:", "Swordfish, 11 Exp each"}, {"Level 55:", "Eel, 12 Exp each"},
    {"Level 65:", "Monk Fish, 13 Exp each"}, {"Level 70:", "Sturgeon, 14 Exp each"},
    {"Level 75:", "Shark, 15 Exp each"},     {"Level 80:", "Sea Turtle, 16 Exp each"},
    {"Level 85:", "Manta Ray, 17 Exp each"},
};

constexpr PageRow Ore_Rows[] = {
    {"Level 1:", "Rune Essence, 1 Exp each"},   {"Level 1:", "Copper Ore, 1 Exp each"},
    {"Level 1:", "Tin Ore, 1 Exp each"},        {"Level 5:", "Blurite Ore, 2 Exp each"},
    {"Level 10:", "Iron Ore, 3 Exp each"},      {"Level 15:", "Silver Ore, 4 Exp each"},
    {"Level 20:", "Elemental Ore, 5 Exp each"}, {"Level 25:", "Gold Ore, 6 Exp each"},
    {"Level 30:", "Mithril Ore, 7 Exp each"},   {"Level 35:", "Adamantite Ore, 8 Exp each"},
    {"Level 40:", "Runite Ore, 9 Exp each"},    {"Level 45:", "Magic Ore, 10 Exp each"},
    {"Level 55:", "Cursed Ore, 11 Exp each"},   {"Level 65:", "Blood Ore, 12 Exp each"},
    {"Level 75:", "Dragon Ore, 13 Exp each"},   {"Level 85:", "Crystal Ore, 14 Exp each"},
};

// Menu answers 1, 2 and 3, in that order.
constexpr Page Pages[] = {
    {"Wood/Firemaking:", Wood_Rows, std::size(Wood_Rows)},
    {"Fish/Cooking:", Fish_Rows, std::size(Fish_Rows)},
    {"Ore:", Ore_Rows, std::size(Ore_Rows)},
};
constexpr int Page_Count = static_cast<int>(std::size(Pages));
constexpr int Level_Page = Page_Count + 1;  // the menu answer of the computed page

// A table page: its heading, two empty lines, then each row's level line, item line and an empty
// line.
std::string table_text(const Page& page) {
  std::string text = page.heading;
  text += "\n\n\n";
  for (std::size_t i = 0; i < page.count; ++i) {
    text += page.rows[i].level;
    text += '\n';
    text += page.rows[i].item;
    text += "\n\n";
  }
  return text;
}

void append_number(std::string& text, std::int64_t number) {
  char digits[24];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

// The level page: the heading, two empty lines, then each level's line and an empty line.
std::string level_text() {
  std::string text = "Level UP Guide:\n\n\n";
  text.reserve(Last_Level * 32);
  // The game's growth rule: each level needs an eighth more than the one before, cut down.
  std::int64_t experience = First_Level_Needs;
  for (int level = 1; level <= Last_Level; ++level) {
    text += "Level: ";
    append_number(text, level);
    text += " = ";
    append_number(text, experience);
    text += " EXP\n\n";
    experience = experience * 9 / 8;
  }
  return text;
}

// At the menu q and Escape leave the guide.
bool leaves_menu(console::Key key) {
  return key == console::Key::of('q') || key == console::Key::of('Q') ||
         key.name == console::Key::Escape;
}

void show_page(const Page& page) {
  console::clear_screen();
  print(table_text(page));
}

// The page in the pager, which the full screen lays out again (after a resize, say) until the menu
// comes back. Tables are not wrapped: a page wider than the window scrolls sideways.
Pager pager;

// Shows the page of menu answer `choice` in the pager until a key that does not scroll it. False
// at the end of input.
bool page_in_pager(int choice) {
  pager.wraps = false;
  open_pager(pager, choice == Level_Page ? level_text() : table_text(Pages[choice - 1]));
  return page_through(pager);
}

constexpr std::string_view Menu_Keys[] = {
    "Type 1 to 4 and Enter for a page  q or Esc: quit",
    "q or Esc: quit",
};

}  // namespace

// The menu as printed, the answer being typed after it, and the keys on the window's last row
// when a row is left for them. A window too short shows the last rows: those with the answer.
void lay_out_menu(const console::Page& page, screen::Grid& grid) {
  screen::Wrap rows(page.text, grid.columns());
  int count = rows.count();
  for (int skip = count - grid.rows(); skip > 0; --skip) {
    std::string_view row;
    rows.next(row);
  }
  int row = 0, column = 0;
  for (std::string_view line; rows.next(line); ++row) column = grid.put(row, 0, line);
  if (page.answering) grid.place_cursor(std::max(row - 1, 0), column);
  if (count < grid.rows()) put_keys(grid, grid.rows() - 1, 0, Menu_Keys);
}

void Level_Up() {
  console::clear_screen();
  print(level_text());
}

void use_guide_screen() {
  // Ctrl-D at the menu leaves the guide, as the end of a terminal's input does.
  console::use_full_screen(lay_out_menu, Menu_Answer_Columns, console::CtrlD::Ends_Input);
}

int guide_menu() {
  for (;;) {
    print(
        "What would you like to see?\n\n"
        "1 = Wood/Firemaking\n"
        "2 = Fish/Cooking\n"
        "3 = Ore\n"
        "4 = Level Up Guide\n");
    console::Answer answer = console::read_int_or_key(leaves_menu);
    // Only the full screen ends an answer at a key: on a pipe q and Escape are bytes of answers.
    if (answer.key.name != console::Key::None) return 0;
    const int Choice = answer.number;
    if (Choice >= 1 && Choice <= Level_Page) {
      if (console::full_screen()) {
        if (!page_in_pager(Choice)) return 0;
      } else {
        if (Choice == Level_Page)
          Level_Up();
        else
          show_page(Pages[Choice - 1]);
        print("Press any key to continue . . . ");
        bool got_key = console::wait_key().name != console::Key::None;
        print("\n");
        if (!got_key) return 0;
      }
    } else if (console::out_of_input()) {
      // Nothing more will ever be answered: stop instead of showing the menu forever.
      return 0;
    }
    console::clear_screen();
  }
}
