#include <iterator>
#include <string_view>

#include "console/console.h"
#include "game/skills/skills.h"
#include "game/skills/tables.h"
#include "game/state/said.h"
#include "game/state/state.h"
#include "game/world/world.h"

using said::print;

namespace {

constexpr int None = No_Lowest;

// No row yields Rune_Essence. Copper and tin share one label.
constexpr GatheringRow Mining_Rows[] = {
    {1, "1 copper, 2 tin, ", Copper_Ore, None, None, 3, 1, "You mine some copper."},
    {2, "", Tin_Ore, None, None, 3, 1, "You mine some tin."},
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

}  // namespace

const GatheringRow Fishing_Rows[Fishing_Row_Count] = {
    {1, "1 Minnow, ", Minnow, None, None, 3, 1, "You catch a Minnow."},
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

const GatheringRow Woodcutting_Rows[Woodcutting_Row_Count] = {
    {1, "1 Wood, ", Wood_Log, None, None, 3, 1, "You cut some Wood Logs."},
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

namespace {

// What sets the three gathering skills apart; the dialogue is the same.
struct GatheringSkill {
  int GameState::*tool;
  int GameState::*answer;
  int GameState::*level;
  int GameState::*experience;
  int GameState::*needed;
  const char* opening_breaks;
  std::string_view question, menu_question, closing;
  const GatheringRow* rows;
  int row_count;
};

constexpr GatheringSkill Mining = {
    &GameState::pick,
    &GameState::mining,
    &GameState::Mining_Level,
    &GameState::Mining_Skill,
    &GameState::Mining_Skill_M,
    "\n\n",
    "Would you like to mine? ",
    "What would you like to mine?",
    "Any key to mine nothing",
    Mining_Rows,
    static_cast<int>(std::size(Mining_Rows)),
};

constexpr GatheringSkill Fishing = {
    &GameState::pole,
    &GameState::fishing,
    &GameState::Fishing_Level,
    &GameState::Fishing_Skill,
    &GameState::Fishing_Skill_M,
    "",
    "Would you like to fish? ",
    "What would you like to catch?",
    "Any key to catch nothing",
    Fishing_Rows,
    Fishing_Row_Count,
};

constexpr GatheringSkill Woodcutting = {
    &GameState::axe,
    &GameState::woodcutting,
    &GameState::Woodcutting_Level,
    &GameState::Woodcutting_Skill,
    &GameState::Woodcutting_Skill_M,
    "",
    "Would you like to cut wood? ",
    "What would you like to cut?",
    "Any key to cut nothing",
    Woodcutting_Rows,
    Woodcutting_Row_Count,
};

bool is_open(const GatheringSkill& skill, const GatheringRow& row) {
  return G.*skill.level >= row.lowest_level && G.Level_Sel >= row.lowest_area;
}

void gather(const GatheringSkill& skill) {
  if (G.*skill.tool != 1) return;
  print(skill.opening_breaks, skill.question, "\n1 yes, 2 no\n");
  G.*skill.answer = said::read_int();
  if (G.*skill.answer != 1) return;
  if (G.total <= 0) return;  // no free space: the question was asked all the same
  print("\n", skill.menu_question, "\n");
  if (G.Level_Sel > Area_Count) return;  // past the last area the menu stays empty
  print("\n");
  for (int r = 0; r < skill.row_count; ++r)
    if (is_open(skill, skill.rows[r])) print(skill.rows[r].label);
  print(skill.closing, "\n");
  G.*skill.answer = said::read_int();
  for (int r = 0; r < skill.row_count; ++r) {
    const GatheringRow& row = skill.rows[r];
    if (row.choice != G.*skill.answer || !is_open(skill, row)) continue;
    console::pause(row.wait);
    print(row.message);
    add_to(G.Carried[row.item], 1);
    add_to(G.total, -1);
    console::pause(1);
    Add_Experience(G.*skill.level, G.*skill.experience, G.*skill.needed, row.experience);
    return;
  }
}

}  // namespace

void Start_Mining() {
  gather(Mining);
}
void Start_Fishing() {
  gather(Fishing);
}
void Start_Chopping() {
  gather(Woodcutting);
}
