/*
 * Prints the three side panels of the main screen: items, skills and location. Each reads one show
 * flag of the shared state G, which the main loop's Q, W and E commands toggle. While that flag is
 * not exactly 1, the panel prints only a hint naming its key. The skills panel walks a table of
 * pointers to members, so one print statement serves all eight skills.
 */
#include "console/console.h"
#include "game/shell/shell.h"
#include "game/state/state.h"

using console::print;

void Items_List() {
  if (G.Show_Item != 1) {
    print("Press Q to show Items\n\n");
    return;
  }
  // The three tools are flags: only a value of exactly 1 is listed.
  if (G.pick == 1) print("You have a Pick Axe\n");
  if (G.pole == 1) print("You have a Fishing Pole\n");
  if (G.axe == 1) print("You have an Axe\n");
  // Only kinds with a nonzero count are listed, one line each, in the order of Items.
  for (int kind = 0; kind < Item_Count; ++kind)
    if (G.Carried[kind] != 0) print("\nYou have: ", G.Carried[kind], Items[kind].label, "\n");
  print("\nYou have: ", G.total, " inventory spaces free\n\n");
}

namespace {

struct SkillLine {
  const char* label;
  // Pointers to members let the loop read each skill's counters as G.*line.level,
  // G.*line.experience and G.*line.needed.
  int GameState::*level;
  int GameState::*experience;
  int GameState::*needed;
  const char* after;  // the empty lines that follow the skill's line
};

// Rows print in this order. Health, Attack and Defence are followed by two empty lines, the other
// five skills by one.
constexpr SkillLine Skill_Lines[] = {
    {"Health Level: ", &GameState::Health_Level, &GameState::Health_Skill,
     &GameState::Health_Skill_M, "\n\n"},
    {"Attack Level: ", &GameState::Attack_Level, &GameState::Attack_Skill,
     &GameState::Attack_Skill_M, "\n\n"},
    {"Defence Level: ", &GameState::Defence_Level, &GameState::Defence_Skill,
     &GameState::Defence_Skill_M, "\n\n"},
    {"Mining Level: ", &GameState::Mining_Level, &GameState::Mining_Skill,
     &GameState::Mining_Skill_M, "\n"},
    {"Fishing Level: ", &GameState::Fishing_Level, &GameState::Fishing_Skill,
     &GameState::Fishing_Skill_M, "\n"},
    {"Woodcutting Level: ", &GameState::Woodcutting_Level, &GameState::Woodcutting_Skill,
     &GameState::Woodcutting_Skill_M, "\n"},
    {"Fire Making Level: ", &GameState::Firemaking_Level, &GameState::Firemaking_Skill,
     &GameState::Firemaking_Skill_M, "\n"},
    {"Cooking Level: ", &GameState::Cooking_Level, &GameState::Cooking_Skill,
     &GameState::Cooking_Skill_M, "\n"},
};

}  // namespace

void Skills_List() {
  if (G.Show_Skill != 1) {
    print("Press W to show skills\n\n");
    return;
  }
  print("\n");
  for (const SkillLine& line : Skill_Lines)
    print(line.label, G.*line.level, "  Till next level: ", G.*line.experience, "/", G.*line.needed,
          "\n", line.after);
}

void Location() {
  if (G.Show_Location != 1) {
    print("Press E to show location\n\n");
    return;
  }
  print("\nNorth ", G.Up, ", East ", G.Right, ", South ", G.Down, ", West ", G.Left, "\n\n");
  print("Position X, ", G.x, ", Position Y, ", G.y, "\n\n");
  print("Area #", G.Level_Sel, "\n\n");
}
