// The one record of all game state, and the item catalogue that the items panel, the bank and
// the save file share.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

// The 64 kinds of item, in catalogue order. Carried and banked counters are indexed by them.
enum ItemKind : int {
  Rune_Essence,
  Copper_Ore,
  Tin_Ore,
  Blurite_Ore,
  Iron_Ore,
  Silver_Ore,
  Elemental_Ore,
  Gold_Ore,
  Mithril_Ore,
  Adamantite_Ore,
  Runite_Ore,
  Magic_Ore,
  Cursed_Ore,
  Blood_Ore,
  Dragon_Ore,
  Crystal_Ore,
  Minnow,
  Sardine,
  Herring,
  Anchovies,
  Trout,
  Pike,
  Salmon,
  Tuna,
  Lobster,
  Bass,
  Swordfish,
  Eel,
  Monk_Fish,
  Sturgeon,
  Shark,
  Sea_Turtle,
  Manta_Ray,
  Cooked_Minnow,
  Cooked_Sardine,
  Cooked_Herring,
  Cooked_Anchovies,
  Cooked_Trout,
  Cooked_Pike,
  Cooked_Salmon,
  Cooked_Tuna,
  Cooked_Lobster,
  Cooked_Bass,
  Cooked_Swordfish,
  Cooked_Eel,
  Cooked_Monk_Fish,
  Cooked_Sturgeon,
  Cooked_Shark,
  Cooked_Sea_Turtle,
  Cooked_Manta_Ray,
  Wood_Log,
  Oak_Log,
  Willow_Log,
  Teak_Log,
  Maple_Log,
  Mahogany_Log,
  Arctic_Pine_Log,
  Eucalyptus_Log,
  Yew_Log,
  Magic_Log,
  Cursed_Log,
  Blood_Log,
  Dragon_Log,
  Crystal_Log,
  Item_Count
};

enum class ItemGroup { Ore, Fish, CookedFish, Log };

struct ItemInfo {
  ItemGroup group;
  std::string_view name;   // the counter's name with blanks for underscores, as the bank shows it
  std::string_view label;  // as the items panel prints it after the count, with its blank
};

extern const ItemInfo Items[Item_Count];

constexpr int Map_Size = 100;
constexpr int Name_Size = 16;         // one word of at most 15 characters and its NUL
constexpr int Inventory_Spaces = 28;  // goods the player can carry
constexpr int Bank_Spaces = 2800;     // goods the bank can hold

// The experience rule, which the guide prints too: level 1 needs 8, and each level after it an
// eighth more than the one before, cut down.
constexpr int First_Level_Needs = 8;
constexpr long long next_level_needs(long long needed) {
  return needed * 9 / 8;
}

struct GameState {
  // Position, area and map.
  int x = 1, y = 1;
  int Level_Sel = 1;
  int Enter_Level = 0;
  char Map[Map_Size][Map_Size] = {};
  int Up = 0, Down = 0, Left = 0, Right = 0;
  // The step of the arrow key being handled; tile routines that move the player go this way.
  int Move_X = 0, Move_Y = 0;

  bool Game_Running = true;
  int Show_Item = 0, Show_Skill = 0, Show_Location = 0;

  // Answer fields: each holds the last whole number typed in its dialogues.
  int Menu = 0, choice = 0, mining = 0, fishing = 0, woodcutting = 0;

  // Character, tools and capacities.
  char Player_Name[Name_Size] = {};
  int money = 0;
  // The answer last typed to each tool's offer, 1 once it is taken (`pick`, `pole`, `axe`).
  int pickaxe_answer = 0, fishing_pole_answer = 0, axe_answer = 0;
  int free_spaces = Inventory_Spaces;  // free inventory spaces (`total`)
  int free_bank_spaces = Bank_Spaces;  // free bank spaces (`bank`)

  // Skills: level, experience within the level, experience the level needs (`*_Skill_M`).
  int Health_Level = 1, Health_Skill = 0, Health_Level_Needs = First_Level_Needs;
  int Attack_Level = 1, Attack_Skill = 0, Attack_Level_Needs = First_Level_Needs;
  int Defence_Level = 1, Defence_Skill = 0, Defence_Level_Needs = First_Level_Needs;
  int Fishing_Level = 1, Fishing_Skill = 0, Fishing_Level_Needs = First_Level_Needs;
  int Woodcutting_Level = 1, Woodcutting_Skill = 0, Woodcutting_Level_Needs = First_Level_Needs;
  int Mining_Level = 1, Mining_Skill = 0, Mining_Level_Needs = First_Level_Needs;
  int Firemaking_Level = 1, Firemaking_Skill = 0, Firemaking_Level_Needs = First_Level_Needs;
  int Cooking_Level = 1, Cooking_Skill = 0, Cooking_Level_Needs = First_Level_Needs;

  int Health = Health_Level * 10;

  // Item counters: carried, and in the bank (the B_ counters), by ItemKind.
  int Carried[Item_Count] = {};
  int Banked[Item_Count] = {};
};

// The game's one state record.
extern GameState G;

// Counters stay within 32 bits, also when a save file sets them near the limits: sums are worked
// in 64 bits, then either stop at the limit (saturated, add_to) or are refused (fits_counter).
constexpr bool fits_counter(long long value) {
  return value >= INT32_MIN && value <= INT32_MAX;
}
// The counter value nearest to `value`.
constexpr int saturated(long long value) {
  return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}
// Adds to a counter without overflowing: it stops at the 32-bit limits.
void add_to(int& counter, long long amount);
