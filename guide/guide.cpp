#include "guide/guide.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "console/console.h"

using console::print;

namespace {

constexpr int Last_Level = 100;
constexpr int First_Level_Needs = 8;  // the experience that level 1 needs

bool running = true;  // nothing ends the menu but the end of the input
int Choice = 0;       // the last menu answer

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

void show_page(const Page& page) {
  console::clear_screen();
  print(page.heading, "\n\n\n");
  for (std::size_t i = 0; i < page.count; ++i)
    print(page.rows[i].level, "\n", page.rows[i].item, "\n\n");
}

}  // namespace

void Level_Up() {
  console::clear_screen();
  print("Level UP Guide:\n\n\n");
  // The game's growth rule: each level needs an eighth more than the one before, cut down.
  std::int64_t experience = First_Level_Needs;
  for (int level = 1; level <= Last_Level; ++level) {
    print("Level: ", level, " = ", experience, " EXP\n\n");
    experience = experience * 9 / 8;
  }
}

int guide_menu() {
  while (running) {
    print(
        "What would you like to see?\n\n"
        "1 = Wood/Firemaking\n"
        "2 = Fish/Cooking\n"
        "3 = Ore\n"
        "4 = Level Up Guide\n");
    Choice = console::read_int();
    if (Choice >= 1 && Choice <= Page_Count) {
      show_page(Pages[Choice - 1]);
    } else if (Choice == Level_Page) {
      Level_Up();
    } else {
      // Nothing more will ever be answered: stop instead of showing the menu forever.
      if (console::out_of_input()) return 0;
      console::clear_screen();
      continue;
    }
    print("Press any key to continue . . . ");
    bool got_key = console::wait_key();
    print("\n");
    if (!got_key) return 0;
    console::clear_screen();
  }
  return 0;
}
