#include "guide/guide.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "console/console.h"
#include "game/skills/tables.h"
#include "game/state/state.h"
#include "pager/pager.h"
#include "screen/grid.h"
#include "screen/text.h"

using console::print;

namespace {

constexpr int Last_Level = 100;
// However narrow the window, an answer at the menu keeps this many columns.
constexpr int Menu_Answer_Columns = 15;

// A page's row: a good and the name the guide gives it (logs in the plural). Its level and
// experience are those of the game's gathering row for that good.
struct PageRow {
  ItemKind item;
  const char* name;
};

struct Page {
  const char* heading;
  const PageRow* rows;
  std::size_t count;
  const GatheringRow* game_rows;  // where the levels and experience come from
  std::size_t game_row_count;
};

constexpr PageRow Wood_Rows[] = {
    {Wood_Log, "Wood Logs"},
    {Oak_Log, "Oak Logs"},
    {Willow_Log, "Willow Logs"},
    {Teak_Log, "Teak Logs"},
    {Maple_Log, "Maple Logs"},
    {Mahogany_Log, "Mahogany Logs"},
    {Arctic_Pine_Log, "Arctic Pine Logs"},
    {Eucalyptus_Log, "Eucalyptus Logs"},
    {Yew_Log, "Yew Logs"},
    {Magic_Log, "Magic Logs"},
    {Cursed_Log, "Cursed Logs"},
    {Blood_Log, "Blood Logs"},
    {Dragon_Log, "Dragon Logs"},
    {Crystal_Log, "Crystal Logs"},
};

constexpr PageRow Fish_Rows[] = {
    {Minnow, "Minnow"},       {Sardine, "Sardine"},
    {Herring, "Herring"},     {Anchovies, "Anchovies"},
    {Trout, "Trout"},         {Pike, "Pike"},
    {Salmon, "Salmon"},       {Tuna, "Tuna"},
    {Lobster, "Lobster"},     {Bass, "Bass"},
    {Swordfish, "Swordfish"}, {Eel, "Eel"},
    {Monk_Fish, "Monk Fish"}, {Sturgeon, "Sturgeon"},
    {Shark, "Shark"},         {Sea_Turtle, "Sea Turtle"},
    {Manta_Ray, "Manta Ray"},
};

constexpr PageRow Ore_Rows[] = {
    {Rune_Essence, "Rune Essence"},     {Copper_Ore, "Copper Ore"}, {Tin_Ore, "Tin Ore"},
    {Blurite_Ore, "Blurite Ore"},       {Iron_Ore, "Iron Ore"},     {Silver_Ore, "Silver Ore"},
    {Elemental_Ore, "Elemental Ore"},   {Gold_Ore, "Gold Ore"},     {Mithril_Ore, "Mithril Ore"},
    {Adamantite_Ore, "Adamantite Ore"}, {Runite_Ore, "Runite Ore"}, {Magic_Ore, "Magic Ore"},
    {Cursed_Ore, "Cursed Ore"},         {Blood_Ore, "Blood Ore"},   {Dragon_Ore, "Dragon Ore"},
    {Crystal_Ore, "Crystal Ore"},
};

// The guide has always listed Rune Essence as ore of level 1 for 1 experience, though no rock
// of the game yields it: the one row with no gathering row of the game's.
constexpr GatheringRow Rune_Essence_Row = {0, "", Rune_Essence, 1, No_Lowest, 0, 1, ""};

// Menu answers 1, 2 and 3, in that order.
constexpr Page Pages[] = {
    {"Wood/Firemaking:", Wood_Rows, std::size(Wood_Rows), Woodcutting_Rows,
     std::size(Woodcutting_Rows)},
    {"Fish/Cooking:", Fish_Rows, std::size(Fish_Rows), Fishing_Rows, std::size(Fishing_Rows)},
    {"Ore:", Ore_Rows, std::size(Ore_Rows), Mining_Rows, std::size(Mining_Rows)},
};
constexpr int Page_Count = static_cast<int>(std::size(Pages));
constexpr int Level_Page = Page_Count + 1;  // the menu answer of the computed page

void append_number(std::string& text, std::int64_t number) {
  char digits[24];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

// The game's gathering row of a page's row.
const GatheringRow& game_row(const Page& page, const PageRow& row) {
  for (std::size_t i = 0; i < page.game_row_count; ++i)
    if (page.game_rows[i].item == row.item) return page.game_rows[i];
  return Rune_Essence_Row;
}

// A table page: its heading, two empty lines, then each row's level line, item line and an empty
// line.
std::string table_text(const Page& page) {
  std::string text = page.heading;
  text += "\n\n\n";
  for (std::size_t i = 0; i < page.count; ++i) {
    const GatheringRow& row = game_row(page, page.rows[i]);
    text += "Level ";
    append_number(text, row.lowest_level == No_Lowest ? 1 : row.lowest_level);
    text += ":\n";
    text += page.rows[i].name;
    text += ", ";
    append_number(text, row.experience);
    text += " Exp each\n\n";
  }
  return text;
}

// The level page: the heading, two empty lines, then each level's line and an empty line.
std::string level_text() {
  std::string text = "Level UP Guide:\n\n\n";
  text.reserve(Last_Level * 32);
  // The game's rule; the game's counters stop at the 32-bit limit, which level 100 is far below.
  std::int64_t experience = First_Level_Needs;
  for (int level = 1; level <= Last_Level; ++level) {
    text += "Level: ";
    append_number(text, level);
    text += " = ";
    append_number(text, experience);
    text += " EXP\n\n";
    experience = next_level_needs(experience);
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
    "Press 1 to 4 for a page  q or Esc: quit",
    "1 to 4: page  q Esc: quit",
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
  if (count < grid.rows()) put_keys(page, grid, grid.rows() - 1, 0, Menu_Keys);
}

void Level_Up() {
  console::clear_screen();
  print(level_text());
}

void use_guide_screen() {
  // Ctrl-D at the menu leaves the guide, as the end of a terminal's input does.
  console::use_palette(screen::Keys_Shades);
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
    console::Answer answer =
        console::read_int_or_key(console::Offer::answers({1, 2, 3, 4}), leaves_menu);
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
