#include "game/bank/bank.h"
#include "game/state/said.h"

#include <iterator>
#include <string_view>

#include "console/console.h"
#include "game/state/state.h"

using said::print;

namespace {

// The bank catalogue. Each category's goods follow one another in catalogue order, so a
// category is a range of kinds; its menu number is its place in this table.
struct BankCategory {
  std::string_view word;  // as the category menu and the item headers say it
  ItemKind first, last;
  bool deposit_header_after_empty_line;  // the withdrawal header always has one
};

constexpr BankCategory Categories[] = {
    {"ore", Copper_Ore, Crystal_Ore, true},
    {"fish", Minnow, Manta_Ray, false},
    {"wood", Wood_Log, Crystal_Log, false},
    {"cooked fish", Cooked_Minnow, Cooked_Manta_Ray, false},
};
constexpr int Category_Count = static_cast<int>(std::size(Categories));

// The texts that name a good. Every one is built from the display name, except the few below.
enum BankText { Deposit_Label, Withdrawal_Label, Deposit_Prompt, Withdrawal_Prompt };

struct OddName {
  ItemKind kind;
  BankText text;
  std::string_view name;  // what this text says instead of the display name
};

constexpr OddName Odd_Names[] = {
    {Cursed_Ore, Deposit_Prompt, "Cursed"},    {Blood_Ore, Deposit_Prompt, "Blood"},
    {Dragon_Ore, Deposit_Prompt, "Dragon"},    {Wood_Log, Deposit_Prompt, "Wood"},
    {Gold_Ore, Withdrawal_Prompt, "Gold"},     {Runite_Ore, Withdrawal_Prompt, "Runite"},
    {Cursed_Ore, Withdrawal_Prompt, "Cursed"}, {Wood_Log, Withdrawal_Label, "wood"},
};

std::string_view name_in(ItemKind kind, BankText text) {
  for (const OddName& odd : Odd_Names)
    if (odd.kind == kind && odd.text == text) return odd.name;
  return Items[kind].name;
}

// The two ways through the dialogue differ only in their words and in the counter that the
// item menu looks at.
struct Direction {
  std::string_view verb;       // the direction and category questions, the amount prompt
  std::string_view menu_verb;  // the item header and the "nothing" choice
  int (GameState::*menu_counters)[Item_Count];
  BankText label, prompt;
};

constexpr Direction Deposit{"deposite", "deposit", &GameState::Carried, Deposit_Label,
                            Deposit_Prompt};
constexpr Direction Withdrawal{"withdraw", "withdraw", &GameState::Banked, Withdrawal_Label,
                               Withdrawal_Prompt};

void storage_list() {
  print("\nYou have: ", G.free_bank_spaces, " free bank spaces\n");
  // Catalogue order: ores, fish, cooked fish, then logs, each log line followed by an empty line.
  for (int kind = Copper_Ore; kind < Item_Count; ++kind) {
    if (G.Banked[kind] == 0) continue;
    print("\nYou have: ", G.Banked[kind], " ", Items[kind].name, " in storage\n");
    if (Items[kind].group == ItemGroup::Log) print("\n");
  }
}

// Moves `units` from the carried counter into the bank (a negative number moves them out),
// keeping both sums of free spaces and goods. Refused if any counter would leave 32 bits,
// which a save file near the limits could otherwise bring about.
void move_to_bank(ItemKind kind, long long units) {
  long long banked = G.Banked[kind] + units, bank = G.free_bank_spaces - units;
  long long total = G.free_spaces + units, carried = G.Carried[kind] - units;
  if (!fits_counter(banked) || !fits_counter(bank) || !fits_counter(total) ||
      !fits_counter(carried))
    return;
  G.Banked[kind] = static_cast<int>(banked);
  G.free_bank_spaces = static_cast<int>(bank);
  G.free_spaces = static_cast<int>(total);
  G.Carried[kind] = static_cast<int>(carried);
}

void deposit_goods(ItemKind kind, int amount) {
  if (amount < 1) return;  // no empty and no negative deposits
  if (G.Carried[kind] < amount || G.Carried[kind] <= 0 || G.free_bank_spaces <= 0) return;
  if (amount > G.free_bank_spaces) return;  // the bank must have room for all of it
  move_to_bank(kind, amount);
}

void withdraw_goods(ItemKind kind, int amount) {
  if (amount < 1) return;  // no empty and no negative withdrawals
  // The inventory holds Inventory_Spaces goods, Rune_Essence included, whatever `total` says.
  long long carried = 0;
  for (int counter : G.Carried) carried += counter;
  if (carried + amount > Inventory_Spaces) return;
  if (static_cast<long long>(G.Banked[kind]) - amount < 0) return;
  move_to_bank(kind, -static_cast<long long>(amount));
}

}  // namespace

void Bank_Action() {
  storage_list();

  print("\nWould you like to withdraw or deposite?\n1 deposite, 2 withdraw\n");
  G.choice = said::read_int(console::Offer::answers({1, 2}));
  if (G.choice != 1 && G.choice != 2) return;
  const Direction& way = G.choice == 1 ? Deposit : Withdrawal;

  print("\nWhat would you like to ", way.verb, "?\n");
  console::Offer categories = console::Offer::answers({});
  for (int number = 1; number <= Category_Count; ++number) {
    print(number, " ", Categories[number - 1].word, number < Category_Count ? ", " : "\n");
    categories.add(number);
  }
  G.choice = said::read_int(categories);
  if (G.choice < 1 || G.choice > Category_Count) return;
  const BankCategory& category = Categories[G.choice - 1];

  if (&way == &Withdrawal || category.deposit_header_after_empty_line) print("\n");
  print("What type of ", category.word, " would you like to ", way.menu_verb, "?\n");
  const int* counters = G.*way.menu_counters;
  // Goods with nothing to move keep their number; their label is only left out.
  console::Offer goods_listed = console::Offer::answers({});
  for (int kind = category.first; kind <= category.last; ++kind) {
    if (counters[kind] == 0) continue;
    print(kind - category.first + 1, " ", name_in(ItemKind(kind), way.label), ", ");
    goods_listed.add(kind - category.first + 1);
  }
  print("Any key to ", way.menu_verb, " nothing. \n");
  G.choice = said::read_int(goods_listed);
  int goods = category.last - category.first + 1;
  if (G.choice < 1 || G.choice > goods) return;
  auto kind = ItemKind(category.first + G.choice - 1);
  if (counters[kind] == 0) return;

  print("\nHow much ", name_in(kind, way.prompt), " would you like to ", way.verb, "?\n");
  G.choice = said::read_int({console::Offer::Number});
  if (&way == &Deposit)
    deposit_goods(kind, G.choice);
  else
    withdraw_goods(kind, G.choice);
}
