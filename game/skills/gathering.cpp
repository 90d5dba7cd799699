/*
 * Runs one shared dialogue for mining, fishing and woodcutting. Each skill is a GatheringSkill
 * constant whose pointers to members pick, in the shared state G, its tool flag, its answer field,
 * and its level, experience and needed counters. The constant also holds the skill's texts and its
 * table of rows. gather asks yes or no, lists the rows is_open admits and reads a choice. It
 * credits the first matching open row with one item, one less free space and that row's
 * experience.
 */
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

// What sets the three gathering skills apart; the dialogue is the same.
struct GatheringSkill {
  // Only a value of exactly 1 lets the dialogue start; anything else returns before printing.
  int GameState::*tool;
  // Holds first the yes-or-no answer, then the menu choice that overwrites it.
  int GameState::*answer;
  int GameState::*level;
  int GameState::*experience;
  int GameState::*needed;
  const char* opening_breaks;
  std::string_view question, menu_question, closing;
  const GatheringRow* rows;
  int row_count;
};

// The only skill whose row count comes from std::size, and the only one that opens with two line
// breaks.
constexpr GatheringSkill Mining = {
    &GameState::pickaxe_answer,
    &GameState::mining,
    &GameState::Mining_Level,
    &GameState::Mining_Skill,
    &GameState::Mining_Level_Needs,
    "\n\n",
    "Would you like to mine? ",
    "What would you like to mine?",
    "Any key to mine nothing",
    Mining_Rows,
    static_cast<int>(std::size(Mining_Rows)),
};

constexpr GatheringSkill Fishing = {
    &GameState::fishing_pole_answer,
    &GameState::fishing,
    &GameState::Fishing_Level,
    &GameState::Fishing_Skill,
    &GameState::Fishing_Level_Needs,
    "",
    "Would you like to fish? ",
    "What would you like to catch?",
    "Any key to catch nothing",
    Fishing_Rows,
    Fishing_Row_Count,
};

constexpr GatheringSkill Woodcutting = {
    &GameState::axe_answer,
    &GameState::woodcutting,
    &GameState::Woodcutting_Level,
    &GameState::Woodcutting_Skill,
    &GameState::Woodcutting_Level_Needs,
    "",
    "Would you like to cut wood? ",
    "What would you like to cut?",
    "Any key to cut nothing",
    Woodcutting_Rows,
    Woodcutting_Row_Count,
};

// Both lowest values must be reached. For example, Iron's row (10 and 10) stays hidden at Mining
// level 12 in area 9, while rows with No_Lowest always pass.
bool is_open(const GatheringSkill& skill, const GatheringRow& row) {
  return G.*skill.level >= row.lowest_level && G.Level_Sel >= row.lowest_area;
}

void gather(const GatheringSkill& skill) {
  if (G.*skill.tool != 1) return;
  print(skill.opening_breaks, skill.question, "\n1 yes, 2 no\n");
  G.*skill.answer = said::read_int(said::Yes_Or_No);
  if (G.*skill.answer != 1) return;
  if (G.free_spaces <= 0) return;  // no free space: the question was asked all the same
  print("\n", skill.menu_question, "\n");
  if (G.Level_Sel > Area_Count) return;  // past the last area the menu stays empty
  print("\n");
  console::Offer menu = console::Offer::answers({});
  for (int r = 0; r < skill.row_count; ++r) {
    if (!is_open(skill, skill.rows[r])) continue;
    print(skill.rows[r].label);
    menu.add(skill.rows[r].choice);
  }
  print(skill.closing, "\n");
  G.*skill.answer = said::read_int(menu);
  for (int r = 0; r < skill.row_count; ++r) {
    const GatheringRow& row = skill.rows[r];
    // A typed number whose row was not offered yields nothing. Tin's empty label is listed within
    // copper's, so 2 still finds the tin row.
    if (row.choice != G.*skill.answer || !is_open(skill, row)) continue;
    console::pause(row.wait);
    print(row.message);
    add_to(G.Carried[row.item], 1);
    add_to(G.free_spaces, -1);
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
