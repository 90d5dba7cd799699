// The gathering rows that fires and cooking share: the fire table follows the woodcutting rows
// and the cooking table the fishing rows, with the same labels.
#pragma once

#include <climits>
#include <iterator>
#include <string_view>

#include "game/state/state.h"

// A row without a lowest level or area is always open, whatever a save file put in the counters.
constexpr int No_Lowest = INT_MIN;

struct GatheringRow {
  int choice;
  std::string_view label;  // "" for a row listed in the label of the row before it
  ItemKind item;
  int lowest_level, lowest_area;
  int wait;  // seconds before the message
  int experience;
  std::string_view message;
};

// The rows of the gathering menus, in menu order; the guide's pages print their levels and
// experience.
// clang-format off
// No row yields Rune_Essence. Copper and tin share one label.
inline constexpr GatheringRow Mining_Rows[] = {
    {1, "1 copper, 2 tin, ", Copper_Ore, No_Lowest, No_Lowest, 3, 1, "You mine some copper."},
    {2, "", Tin_Ore, No_Lowest, No_Lowest, 3, 1, "You mine some tin."},
    {3, "3 Blurite, ", Blurite_Ore, 5, 5, 4, 2, "You mine some Blurite."},
    {4, "4 Iron, ", Iron_Ore, 10, 10, 5, 3, "You mine some Iron."},
    {5, "5 Silver, ", Silver_Ore, 15, 15, 6, 4, "You mine some Silver."},
    {6, "6 Elemental, ", Elemental_Ore, 20, 20, 7, 5, "You mine some Elemental."},
    {7, "7 Gold, ", Gold_Ore, 25, 25, 8, 6, "You mine some Gold."},
    {8, "8 Mithril, ", Mithril_Ore, 30, 30, 9, 7, "You mine some Mithril."},
    {9, "9 Adamantite, ", Adamantite_Ore, 35, 35, 10, 8, "You mine some Adamantite."},
    {10, "10 Runite, ", Runite_Ore, 40, 40, 11, 9, "You mine some Runite."},
    {11, "11 Magic, ", Magic_Ore, 45, 45, 11, 10, "You mine some Magic Ore."},
    {12, "12 Cursed, ", Cursed_Ore, 55, 50, 12, 11, "You mine some Cursed Ore."},
    {13, "13 Blood, ", Blood_Ore, 65, 55, 13, 12, "You mine some Blood Ore."},
    {14, "14 Dragon, ", Dragon_Ore, 75, 60, 14, 13, "You mine some Dragon Ore."},
    {15, "15 Crystal, ", Crystal_Ore, 85, 65, 15, 14, "You mine some Crystal Ore."},
};

inline constexpr GatheringRow Fishing_Rows[] = {
    {1, "1 Minnow, ", Minnow, No_Lowest, No_Lowest, 3, 1, "You catch a Minnow."},
    {2, "2 Sardine, ", Sardine, 5, 4, 4, 2, "You catch a Sardine."},
    {3, "3 Herring, ", Herring, 10, 8, 5, 3, "You catch a Herring."},
    {4, "4 Anchovies, ", Anchovies, 15, 12, 6, 4, "You catch a Anchovies."},
    {5, "5 Trout, ", Trout, 20, 16, 7, 5, "You catch a Trout."},
    {6, "6 Pike, ", Pike, 25, 20, 8, 6, "You catch a Pike."},
    {7, "7 Salmon, ", Salmon, 30, 24, 9, 7, "You catch a Salmon."},
    {8, "8 Tuna, ", Tuna, 35, 28, 10, 8, "You catch a Tuna."},
    {9, "9 Lobster, ", Lobster, 40, 32, 11, 9, "You catch a Lobster."},
    {10, "10 Bass, ", Bass, 45, 36, 12, 10, "You catch a Bass."},
    {11, "11 Swordfish, ", Swordfish, 50, 40, 13, 11, "You catch a Swordfish."},
    {12, "12 Eel, ", Eel, 55, 44, 14, 12, "You catch a Eel."},
    {13, "13 Monk Fish, ", Monk_Fish, 65, 48, 15, 13, "You catch a Monk Fish."},
    {14, "14 Sturgeon, ", Sturgeon, 70, 52, 16, 14, "You catch a Sturgeon."},
    {15, "15 Shark, ", Shark, 75, 56, 17, 15, "You catch a Shark."},
    {16, "16 Sea Turtle, ", Sea_Turtle, 80, 60, 18, 16, "You catch a Sea Turtle."},
    {17, "17 Manta Ray, ", Manta_Ray, 85, 65, 19, 17, "You catch a Manta Ray."},
};

inline constexpr GatheringRow Woodcutting_Rows[] = {
    {1, "1 Wood, ", Wood_Log, No_Lowest, No_Lowest, 3, 1, "You cut some Wood Logs."},
    {2, "2 Oak, ", Oak_Log, 5, 5, 4, 2, "You cut some Oak Logs."},
    {3, "3 Willow, ", Willow_Log, 10, 10, 5, 3, "You cut some Willow Logs."},
    {4, "4 Teak, ", Teak_Log, 15, 15, 6, 4, "You cut some Teak Logs."},
    {5, "5 Maple, ", Maple_Log, 20, 20, 7, 5, "You cut some Maple Logs."},
    {6, "6 Mahogany, ", Mahogany_Log, 25, 25, 8, 6, "You cut some Mahogany Logs."},
    {7, "7 Arctic Pine, ", Arctic_Pine_Log, 30, 30, 9, 7, "You cut some Arctic Pine Logs."},
    {8, "8 Eucalyptus, ", Eucalyptus_Log, 35, 35, 10, 8, "You cut some Eucalyptus Logs."},
    {9, "9 Yew, ", Yew_Log, 40, 40, 11, 9, "You cut some Yew Logs."},
    {10, "10 Magic, ", Magic_Log, 45, 45, 11, 10, "You cut some Magic Logs."},
    {11, "11 Cursed, ", Cursed_Log, 55, 50, 12, 11, "You cut some Cursed Logs."},
    {12, "12 Blood, ", Blood_Log, 65, 55, 13, 12, "You cut some Blood Logs."},
    {13, "13 Dragon, ", Dragon_Log, 75, 60, 14, 13, "You cut some Dragon Logs."},
    {14, "14 Crystal, ", Crystal_Log, 85, 65, 15, 14, "You cut some Crystal Logs."},
};
// clang-format on

constexpr int Fishing_Row_Count = static_cast<int>(std::size(Fishing_Rows));
constexpr int Woodcutting_Row_Count = static_cast<int>(std::size(Woodcutting_Rows));
