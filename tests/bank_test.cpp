/*
 * Drives Bank_Action through scripted console input and the global state G. Fresh_Game queues the
 * answers, and each test then sets carried and banked counters directly, runs one bank visit and
 * checks the result. Answers run direction, category, item number, amount: "1 1 1 5" deposits five
 * of item 1 of category 1, Copper Ore. The Transaction table checks that counters change and that
 * two sums stay fixed. The Visit and Prompt tables compare printed text, and the last test plays
 * from the start menu to a written save file.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/testing.h"
#include "game/bank/bank.h"
#include "game/shell/shell.h"
#include "game/state/state.h"
#include "tests/support.h"

namespace {

// A good's two counters as a test sets them up.
struct Stock {
  ItemKind kind;
  int carried, banked;
};

// Later entries overwrite earlier ones of the same kind, which is why the parameterized test sets
// the other goods first and the tested good last.
void Set_Stocks(const std::vector<Stock>& stocks) {
  for (const Stock& stock : stocks) {
    G.Carried[stock.kind] = stock.carried;
    G.Banked[stock.kind] = stock.banked;
  }
}

// The two sums that every transaction keeps.
long long Bank_Sum() {
  // The sums are kept in long long so that rows holding INT_MAX or INT_MIN counters add up without
  // wrapping, for example INT_MAX carried Copper Ore plus INT_MAX Tin Ore.
  long long sum = G.free_bank_spaces;
  for (int counter : G.Banked) sum += counter;
  return sum;
}

long long Carried_Sum() {
  long long sum = G.free_spaces;
  for (int counter : G.Carried) sum += counter;
  return sum;
}

// These are matched byte for byte against the output, spelling and newlines included.
const std::string Direction_Question =
    "\nWould you like to withdraw or deposite?\n1 deposite, 2 withdraw\n";
const std::string Deposit_Question =
    "\nWhat would you like to deposite?\n1 ore, 2 fish, 3 wood, 4 cooked fish\n";
const std::string Withdrawal_Question =
    "\nWhat would you like to withdraw?\n1 ore, 2 fish, 3 wood, 4 cooked fish\n";

// ---- Transactions: one good's counters and the capacities before and after one visit.

// One good's two counters and the two capacities.
struct Counters {
  // Rows write these in this order: {carried, banked, free bank spaces, free inventory spaces}.
  int carried, banked, free_bank_spaces, free_spaces;
};

struct Transaction {
  const char* name;
  ItemKind kind;
  Counters before;
  std::string input;
  Counters after;
  std::vector<Stock> others = {};  // other goods carried or stored
  // Checked by whether "How much" appears anywhere in the output.
  bool asks_amount = true;
};

// A visit that asks the amount and then changes nothing.
Transaction Refused(const char* name, ItemKind kind, Counters counters, std::string input,
                    std::vector<Stock> others = {}) {
  // The counters after equal those before, and asks_amount keeps its default of true.
  return {name, kind, counters, std::move(input), counters, std::move(others)};
}

// A visit that selects nothing, so no amount is asked and nothing changes.
Transaction Unasked(const char* name, ItemKind kind, Counters counters, std::string input,
                    std::vector<Stock> others = {}) {
  return {name, kind, counters, std::move(input), counters, std::move(others), false};
}

// Worked row: DepositAllCarried starts with 5 carried, 0 banked, 2800 bank spaces and 23 free
// spaces. Depositing 5 gives 0 carried, 5 banked, 2795 and 28, so the bank sum stays 2800 and the
// carried sum 28. In WithdrawLimitIgnoresTotal, free_spaces of 100 would fit nine, but the
// counters already hold 20 other goods, so nine is refused.
const Transaction Transactions[] = {
    {"DepositAllCarried", Copper_Ore, {5, 0, 2800, 23}, "1 1 1 5", {0, 5, 2795, 28}},
    {"DepositFillsTheBank", Copper_Ore, {5, 0, 5, 23}, "1 1 1 5", {0, 5, 0, 28}},
    {"DepositLastFish", Manta_Ray, {2, 1, 2799, 26}, "1 2 17 2", {0, 3, 2797, 28}},
    {"DepositCookedFishIsCategory4", Cooked_Shark, {3, 0, 2800, 25}, "1 4 15 1", {2, 1, 2799, 26}},
    {"DepositWood", Wood_Log, {4, 0, 2800, 24}, "1 3 1 4", {0, 4, 2796, 28}},
    {"WithdrawAllStored", Copper_Ore, {0, 7, 2793, 28}, "2 1 1 7", {7, 0, 2800, 21}},
    {"WithdrawLogsIsCategory3", Yew_Log, {1, 2, 2798, 27}, "2 3 9 2", {3, 0, 2800, 25}},
    // The limit is the inventory's 28: eight more fit beside twenty of other goods, nine do not.
    {"WithdrawEightOfTwentyCarried",
     Copper_Ore,
     {0, 10, 2790, 8},
     "2 1 1 8",
     {8, 2, 2798, 0},
     {{Rune_Essence, 12, 0}, {Trout, 8, 0}}},
    Refused("WithdrawNineOfTwentyCarried", Copper_Ore, {0, 10, 2790, 8}, "2 1 1 9",
            {{Rune_Essence, 20, 0}}),
    // Not what `total` claims.
    Refused("WithdrawLimitIgnoresTotal", Copper_Ore, {0, 10, 2790, 100}, "2 1 1 9",
            {{Rune_Essence, 20, 0}}),
    Refused("DepositOneMoreThanCarried", Copper_Ore, {5, 0, 2800, 23}, "1 1 1 6"),
    Refused("DepositNothing", Copper_Ore, {5, 0, 2800, 23}, "1 1 1 0"),
    Refused("DepositNegative", Copper_Ore, {1, 0, 2800, 27}, "1 1 1 -3"),
    Refused("DepositNegativeIntoStock", Copper_Ore, {1, 10, 2790, 27}, "1 1 1 -3"),
    Refused("DepositMoreThanFreeSpace", Copper_Ore, {5, 0, 1, 23}, "1 1 1 5"),
    Refused("DepositIntoFullBank", Copper_Ore, {5, 0, 0, 23}, "1 1 1 1"),
    Refused("DepositIntoOverfullBank", Copper_Ore, {5, 0, -4, 23}, "1 1 1 1"),
    Refused("WithdrawOneMoreThanStored", Copper_Ore, {0, 7, 2793, 28}, "2 1 1 8"),
    Refused("WithdrawNothing", Copper_Ore, {0, 7, 2793, 28}, "2 1 1 0"),
    Refused("WithdrawNegative", Copper_Ore, {2, 7, 2793, 26}, "2 1 1 -3"),
    // A label that is not shown: its number selects nothing and no amount is asked.
    Unasked("DepositHiddenLabel", Copper_Ore, {0, 0, 2800, 27}, "1 1 1 1", {{Blurite_Ore, 1, 0}}),
    Unasked("WithdrawHiddenLabel", Copper_Ore, {3, 0, 2799, 25}, "2 1 1 1", {{Tin_Ore, 0, 1}}),
    Unasked("ItemNumberPastTheCategory", Copper_Ore, {3, 0, 2800, 25}, "1 1 16 1",
            {{Minnow, 1, 0}}),
    Unasked("ItemNumberZero", Copper_Ore, {3, 0, 2800, 25}, "1 1 0 1"),
    Unasked("OtherDirection", Copper_Ore, {3, 0, 2800, 25}, "3 1 1 1"),
    Unasked("OtherCategory", Copper_Ore, {3, 0, 2800, 25}, "1 5 1 1"),
    Unasked("NotANumber", Copper_Ore, {3, 0, 2800, 25}, "1 one 1 1"),
    // Counters that a save file left near the 32-bit limits: refused rather than wrapped.
    Refused("DepositWouldOverflowTheStock", Copper_Ore, {1, INT_MAX, 2800, 27}, "1 1 1 1"),
    Refused("DepositWouldOverflowTotal", Copper_Ore, {1, 0, 2800, INT_MAX}, "1 1 1 1"),
    Refused("WithdrawWouldOverflowBank", Copper_Ore, {0, 5, INT_MAX, 28}, "2 1 1 1"),
    Refused("WithdrawWouldUnderflowTotal", Copper_Ore, {0, 5, 2795, INT_MIN}, "2 1 1 1"),
    Refused("WithdrawWouldOverflowCarried", Copper_Ore, {INT_MAX, 5, 2795, 28}, "2 1 1 1",
            {{Tin_Ore, INT_MIN, 0}}),
    Refused("WithdrawWithHugeCarriedSum", Copper_Ore, {INT_MAX, 5, 2795, 28}, "2 1 1 1",
            {{Tin_Ore, INT_MAX, 0}}),
};

// A failure names the row rather than dumping its bytes.
void PrintTo(const Transaction& t, std::ostream* out) {
  *out << t.name;
}

// The fixture has no members and only carries a Transaction as its parameter.
class BankTransaction : public testing::TestWithParam<Transaction> {};

TEST_P(BankTransaction, MovesGoodsAndKeepsBothSums) {
  const Transaction& t = GetParam();
  Fresh_Game(t.input);
  Set_Stocks(t.others);
  // The tested good is set after the others so its counters win if a kind repeats.
  Set_Stocks({{t.kind, t.before.carried, t.before.banked}});
  G.free_bank_spaces = t.before.free_bank_spaces;
  G.free_spaces = t.before.free_spaces;
  // A full copy of the state before the visit, used to check that every other good is unchanged.
  GameState before = G;
  long long bank_sum = Bank_Sum(), carried_sum = Carried_Sum();

  Bank_Action();

  EXPECT_EQ(G.Carried[t.kind], t.after.carried);
  EXPECT_EQ(G.Banked[t.kind], t.after.banked);
  EXPECT_EQ(G.free_bank_spaces, t.after.free_bank_spaces);
  EXPECT_EQ(G.free_spaces, t.after.free_spaces);
  EXPECT_EQ(Bank_Sum(), bank_sum);
  EXPECT_EQ(Carried_Sum(), carried_sum);
  for (int kind = 0; kind < Item_Count; ++kind) {
    if (kind == t.kind) continue;
    EXPECT_EQ(G.Carried[kind], before.Carried[kind]) << Items[kind].name;
    EXPECT_EQ(G.Banked[kind], before.Banked[kind]) << Items[kind].name;
  }
  EXPECT_EQ(console::testing::output().find("How much") != std::string::npos, t.asks_amount);
}

INSTANTIATE_TEST_SUITE_P(Bank, BankTransaction, testing::ValuesIn(Transactions),
                         [](const auto& info) { return std::string(info.param.name); });

// Each answer read is stored in G.choice, so it holds the last one: the amount 3 in "1 1 1 3", and
// the 7 of "2 7", a category past 4, after which no item number or amount is asked.
TEST(Bank, EveryAnswerGoesIntoChoice) {
  Fresh_Game("1 1 1 3");
  G.Carried[Copper_Ore] = 5;
  Bank_Action();
  EXPECT_EQ(G.choice, 3);

  Fresh_Game("2 7");
  Bank_Action();
  EXPECT_EQ(G.choice, 7);
}

TEST(Bank, OverfullBankFromASaveShowsItsNegativeSpace) {
  Fresh_Game("1 1 1 1");
  G.free_bank_spaces = -4;
  G.Carried[Copper_Ore] = 5;
  Bank_Action();
  // rfind with position 0 matches only at the start, so this checks that the output begins with
  // the negative count.
  EXPECT_EQ(console::testing::output().rfind("\nYou have: -4 free bank spaces\n", 0), 0u);
}

// ---- What the bank prints: whole texts of one visit each.

TEST(Bank, StorageListPutsCookedFishBeforeLogs) {
  // The answer 9 is neither deposit nor withdraw, so the visit prints only the listing and the
  // direction question. Log lines carry an extra blank line, and a good is listed only when its
  // banked counter is nonzero.
  Fresh_Game("9");
  G.free_bank_spaces = 2786;
  Set_Stocks({{Rune_Essence, 1, 5},  // never banked, never listed
              {Copper_Ore, 0, 3},
              {Tin_Ore, 0, -2},  // a save file may hold a negative stock; it is listed
              {Manta_Ray, 0, 2},
              {Cooked_Shark, 0, 1},
              {Wood_Log, 0, 4},
              {Crystal_Log, 0, 1}});
  Bank_Action();
  EXPECT_EQ(console::testing::output(),
            "\nYou have: 2786 free bank spaces\n"
            "\nYou have: 3 Copper Ore in storage\n"
            "\nYou have: -2 Tin Ore in storage\n"
            "\nYou have: 2 Manta Ray in storage\n"
            "\nYou have: 1 Cooked Shark in storage\n"
            "\nYou have: 4 Wood Log in storage\n\n"
            "\nYou have: 1 Crystal Log in storage\n\n" +
                Direction_Question);
}

// One visit's starting stocks, bank space, answers and its whole expected output.
struct Visit {
  const char* name;
  std::vector<Stock> stocks;
  int free_bank_spaces;
  std::string input;
  std::string text;
};

// Every good carried once, Rune_Essence included, to show every deposit label.
std::vector<Stock> Everything_Carried() {
  std::vector<Stock> stocks;
  for (int kind = 0; kind < Item_Count; ++kind) stocks.push_back({ItemKind(kind), 1, 0});
  return stocks;
}

const std::string Empty_Bank = "\nYou have: 2800 free bank spaces\n";

// Each row ends its answers with amount 0, which is refused, so the text stops at the "How much"
// line. Labels keep their number within the category even when goods before them are hidden, as in
// "1 Copper Ore, 3 Blurite Ore". In DepositHidesWhatIsNotCarried, the answer 2 names the hidden
// Tin Ore, so no amount is asked.
const Visit Visits[] = {
    {"DepositOre", Everything_Carried(), 2800, "1 1 12 0",
     Empty_Bank + Direction_Question + Deposit_Question +
         "\nWhat type of ore would you like to deposit?\n"
         "1 Copper Ore, 2 Tin Ore, 3 Blurite Ore, 4 Iron Ore, 5 Silver Ore, 6 Elemental Ore, "
         "7 Gold Ore, 8 Mithril Ore, 9 Adamantite Ore, 10 Runite Ore, 11 Magic Ore, "
         "12 Cursed Ore, 13 Blood Ore, 14 Dragon Ore, 15 Crystal Ore, "
         "Any key to deposit nothing. \n"
         "\nHow much Cursed would you like to deposite?\n"},
    {"DepositFish", Everything_Carried(), 2800, "1 2 13 0",
     Empty_Bank + Direction_Question + Deposit_Question +
         "What type of fish would you like to deposit?\n"
         "1 Minnow, 2 Sardine, 3 Herring, 4 Anchovies, 5 Trout, 6 Pike, 7 Salmon, 8 Tuna, "
         "9 Lobster, 10 Bass, 11 Swordfish, 12 Eel, 13 Monk Fish, 14 Sturgeon, 15 Shark, "
         "16 Sea Turtle, 17 Manta Ray, Any key to deposit nothing. \n"
         "\nHow much Monk Fish would you like to deposite?\n"},
    {"DepositWood", Everything_Carried(), 2800, "1 3 1 0",
     Empty_Bank + Direction_Question + Deposit_Question +
         "What type of wood would you like to deposit?\n"
         "1 Wood Log, 2 Oak Log, 3 Willow Log, 4 Teak Log, 5 Maple Log, 6 Mahogany Log, "
         "7 Arctic Pine Log, 8 Eucalyptus Log, 9 Yew Log, 10 Magic Log, 11 Cursed Log, "
         "12 Blood Log, 13 Dragon Log, 14 Crystal Log, Any key to deposit nothing. \n"
         "\nHow much Wood would you like to deposite?\n"},
    {"DepositCookedFish", Everything_Carried(), 2800, "1 4 13 0",
     Empty_Bank + Direction_Question + Deposit_Question +
         "What type of cooked fish would you like to deposit?\n"
         "1 Cooked Minnow, 2 Cooked Sardine, 3 Cooked Herring, 4 Cooked Anchovies, "
         "5 Cooked Trout, 6 Cooked Pike, 7 Cooked Salmon, 8 Cooked Tuna, 9 Cooked Lobster, "
         "10 Cooked Bass, 11 Cooked Swordfish, 12 Cooked Eel, 13 Cooked Monk Fish, "
         "14 Cooked Sturgeon, 15 Cooked Shark, 16 Cooked Sea Turtle, 17 Cooked Manta Ray, "
         "Any key to deposit nothing. \n"
         "\nHow much Cooked Monk Fish would you like to deposite?\n"},
    {"DepositHidesWhatIsNotCarried",
     {{Copper_Ore, 2, 0}, {Blurite_Ore, 1, 0}},
     2800,
     "1 1 2",
     Empty_Bank + Direction_Question + Deposit_Question +
         "\nWhat type of ore would you like to deposit?\n"
         "1 Copper Ore, 3 Blurite Ore, Any key to deposit nothing. \n"},
    {"WithdrawOre",
     {{Copper_Ore, 0, 2}, {Gold_Ore, 0, 5}, {Runite_Ore, 0, 1}},
     2792,
     "2 1 7 0",
     "\nYou have: 2792 free bank spaces\n"
     "\nYou have: 2 Copper Ore in storage\n"
     "\nYou have: 5 Gold Ore in storage\n"
     "\nYou have: 1 Runite Ore in storage\n" +
         Direction_Question + Withdrawal_Question +
         "\nWhat type of ore would you like to withdraw?\n"
         "1 Copper Ore, 7 Gold Ore, 10 Runite Ore, Any key to withdraw nothing. \n"
         "\nHow much Gold would you like to withdraw?\n"},
    {"WithdrawFish",
     {{Minnow, 0, 1}, {Manta_Ray, 0, 3}},
     2796,
     "2 2 17 0",
     "\nYou have: 2796 free bank spaces\n"
     "\nYou have: 1 Minnow in storage\n"
     "\nYou have: 3 Manta Ray in storage\n" +
         Direction_Question + Withdrawal_Question +
         "\nWhat type of fish would you like to withdraw?\n"
         "1 Minnow, 17 Manta Ray, Any key to withdraw nothing. \n"
         "\nHow much Manta Ray would you like to withdraw?\n"},
    {"WithdrawWood",
     {{Wood_Log, 0, 2}, {Yew_Log, 0, 1}, {Crystal_Log, 0, 3}},
     2794,
     "2 3 1 0",
     "\nYou have: 2794 free bank spaces\n"
     "\nYou have: 2 Wood Log in storage\n\n"
     "\nYou have: 1 Yew Log in storage\n\n"
     "\nYou have: 3 Crystal Log in storage\n\n" +
         Direction_Question + Withdrawal_Question +
         "\nWhat type of wood would you like to withdraw?\n"
         "1 wood, 9 Yew Log, 14 Crystal Log, Any key to withdraw nothing. \n"
         "\nHow much Wood Log would you like to withdraw?\n"},
    {"WithdrawCookedFish",
     {{Cooked_Sea_Turtle, 0, 4}},
     2796,
     "2 4 16 0",
     "\nYou have: 2796 free bank spaces\n"
     "\nYou have: 4 Cooked Sea Turtle in storage\n" +
         Direction_Question + Withdrawal_Question +
         "\nWhat type of cooked fish would you like to withdraw?\n"
         "16 Cooked Sea Turtle, Any key to withdraw nothing. \n"
         "\nHow much Cooked Sea Turtle would you like to withdraw?\n"},
    {"WithdrawFromEmptyBank", Everything_Carried(), 2800, "2 3 1",
     Empty_Bank + Direction_Question + Withdrawal_Question +
         "\nWhat type of wood would you like to withdraw?\n"
         "Any key to withdraw nothing. \n"},
};

void PrintTo(const Visit& visit, std::ostream* out) {
  *out << visit.name;
}

class BankVisit : public testing::TestWithParam<Visit> {};

// The output must match the whole expected text, so any change of spacing or wording fails.
TEST_P(BankVisit, PrintsTheDialogue) {
  const Visit& visit = GetParam();
  Fresh_Game(visit.input);
  Set_Stocks(visit.stocks);
  G.free_bank_spaces = visit.free_bank_spaces;
  Bank_Action();
  EXPECT_EQ(console::testing::output(), visit.text);
}

INSTANTIATE_TEST_SUITE_P(Bank, BankVisit, testing::ValuesIn(Visits),
                         [](const auto& info) { return std::string(info.param.name); });

// The amount prompts, the odd ones with a regular neighbour each.
struct Prompt {
  const char* input;
  const char* text;
};

// Each input stops after the item number, so the amount prompt is the last thing printed.
const Prompt Prompts[] = {
    {"1 1 1", "How much Copper Ore would you like to deposite?"},
    {"1 1 13", "How much Blood would you like to deposite?"},
    {"1 1 14", "How much Dragon would you like to deposite?"},
    {"1 1 15", "How much Crystal Ore would you like to deposite?"},
    {"1 3 2", "How much Oak Log would you like to deposite?"},
    {"2 1 1", "How much Copper Ore would you like to withdraw?"},
    {"2 1 10", "How much Runite would you like to withdraw?"},
    {"2 1 12", "How much Cursed would you like to withdraw?"},
    {"2 1 13", "How much Blood Ore would you like to withdraw?"},
    {"2 3 2", "How much Oak Log would you like to withdraw?"},
};

TEST(Bank, AmountPrompts) {
  for (const Prompt& prompt : Prompts) {
    Fresh_Game(prompt.input);
    // Setting both counters of every good to 1 makes every label show in both directions.
    for (int kind = 0; kind < Item_Count; ++kind) G.Carried[kind] = G.Banked[kind] = 1;
    Bank_Action();
    std::string output = console::testing::output();
    // The prompt is expected after two newlines and before one, and ASSERT_GE guards substr from a
    // start past the output's end.
    std::string tail = "\n\n" + std::string(prompt.text) + "\n";
    ASSERT_GE(output.size(), tail.size()) << prompt.input;
    EXPECT_EQ(output.substr(output.size() - tail.size()), tail) << prompt.input;
  }
}

// ---- The whole game: walk into the village bank, deposit, save and quit.

TEST(BankGame, DepositIsSaved) {
  Work_In_Temp_Dir dir;
  // The save puts the player in area 4 with 3 Copper Ore carried and 25 free spaces, 28 in all.
  Write_File("Save.txt", Save_File("Banker").area(4).carried(Copper_Ore, 3).free_spaces(25).text());

  // From the entry at column 1, row 1: down to row 19, east to the door at column 22, up
  // through it into the house, and right against the bank.
  Fresh_Game("2\n" + Repeat(keys::Down, 18) + Repeat(keys::Right, 21) + std::string(keys::Up) +
             std::string(keys::Right) + "1\n1\n1\n3\n" + std::string(keys::Escape) + "1\n2\n");
  EXPECT_EQ(Start_Menu(), 0);
  EXPECT_NE(console::testing::output().find("\nHow much Copper Ore would you like to deposite?\n"),
            std::string::npos);
  // With three deposited, the saved bank has 2800 - 3 = 2797 free spaces and Copper Ore moves from
  // carried to banked.
  EXPECT_EQ(Read_Save(),
            Save_File("Banker").area(4).banked(Copper_Ore, 3).free_bank_spaces(2797).text());
}

}  // namespace
