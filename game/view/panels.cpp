// The three panels below the map, as the lines they show: each panel in full, or the hint that
// names the key which shows it.
#include "game/state/state.h"
#include "game/view/frame.h"

// Rebuilds the panel from scratch on each call. While G.Show_Item is anything but 1, only the
// two-line hint is shown. Otherwise the tools whose flag is 1 come first, then a line for each
// item kind with a nonzero count, each after an empty line, then the free spaces.
void Items_List(view::Lines& panel) {
  panel.clear();
  if (G.Show_Item != 1) {
    panel.add("Press Q to show Items");
    panel.add("");
    return;
  }
  if (G.pickaxe_answer == 1) panel.add("You have a Pick Axe");
  if (G.fishing_pole_answer == 1) panel.add("You have a Fishing Pole");
  if (G.axe_answer == 1) panel.add("You have an Axe");
  for (int kind = 0; kind < Item_Count; ++kind) {
    if (G.Carried[kind] == 0) continue;
    panel.add("");
    panel.add("You have: ", G.Carried[kind], Items[kind].label);
  }
  panel.add("");
  panel.add("You have: ", G.free_spaces, " inventory spaces free");
  panel.add("");
}

namespace {

// One row of the skills panel, read from G through pointers to members so that one loop prints all
// eight skills.
struct SkillLine {
  const char* label;
  int GameState::*level;
  int GameState::*experience;
  int GameState::*needed;
  int empty_after;  // the empty lines that follow the skill's line
};

// The order here is the order on the panel. Health, Attack and Defence are each followed by two
// empty lines, the other five by one.
constexpr SkillLine Skill_Lines[] = {
    {"Health Level: ", &GameState::Health_Level, &GameState::Health_Skill,
     &GameState::Health_Level_Needs, 2},
    {"Attack Level: ", &GameState::Attack_Level, &GameState::Attack_Skill,
     &GameState::Attack_Level_Needs, 2},
    {"Defence Level: ", &GameState::Defence_Level, &GameState::Defence_Skill,
     &GameState::Defence_Level_Needs, 2},
    {"Mining Level: ", &GameState::Mining_Level, &GameState::Mining_Skill,
     &GameState::Mining_Level_Needs, 1},
    {"Fishing Level: ", &GameState::Fishing_Level, &GameState::Fishing_Skill,
     &GameState::Fishing_Level_Needs, 1},
    {"Woodcutting Level: ", &GameState::Woodcutting_Level, &GameState::Woodcutting_Skill,
     &GameState::Woodcutting_Level_Needs, 1},
    {"Fire Making Level: ", &GameState::Firemaking_Level, &GameState::Firemaking_Skill,
     &GameState::Firemaking_Level_Needs, 1},
    {"Cooking Level: ", &GameState::Cooking_Level, &GameState::Cooking_Skill,
     &GameState::Cooking_Level_Needs, 1},
};

}  // namespace

// Uses the same hint rule as Items_List, with G.Show_Skill. With a Mining level of 3, experience
// of 40 and a needed value of 100, the line reads "Mining Level: 3  Till next level: 40/100".
void Skills_List(view::Lines& panel) {
  panel.clear();
  if (G.Show_Skill != 1) {
    panel.add("Press W to show skills");
    panel.add("");
    return;
  }
  panel.add("");
  for (const SkillLine& line : Skill_Lines) {
    panel.add(line.label, G.*line.level, "  Till next level: ", G.*line.experience, "/",
              G.*line.needed);
    for (int i = 0; i < line.empty_after; ++i) panel.add("");
  }
}

// Shows the four direction fields as North (G.Up), East (G.Right), South (G.Down) and West
// (G.Left), then x and y, then G.Level_Sel as the area number.
void Location(view::Lines& panel) {
  panel.clear();
  if (G.Show_Location != 1) {
    panel.add("Press E to show location");
    panel.add("");
    return;
  }
  panel.add("");
  panel.add("North ", G.Up, ", East ", G.Right, ", South ", G.Down, ", West ", G.Left);
  panel.add("");
  panel.add("Position X, ", G.x, ", Position Y, ", G.y);
  panel.add("");
  panel.add("Area #", G.Level_Sel);
  panel.add("");
}
