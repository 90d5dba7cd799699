// The gathering rows that fires and cooking share: the fire table follows the woodcutting rows
// and the cooking table the fishing rows, with the same labels.
#pragma once

#include <climits>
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

constexpr int Fishing_Row_Count = 17;
constexpr int Woodcutting_Row_Count = 14;

extern const GatheringRow Fishing_Rows[Fishing_Row_Count];
extern const GatheringRow Woodcutting_Rows[Woodcutting_Row_Count];
