#include "console/console.h"
#include "game/skills/skills.h"
#include "game/skills/tables.h"
#include "game/state/said.h"
#include "game/state/state.h"
#include "game/world/world.h"

using said::print;

namespace {

// One row per log, in the order of the woodcutting rows, whose labels and log counters these
// rows use. Each log burns only within its own band of areas.
struct FireRow {
  int lowest_level;
  int first_area, last_area;
};

constexpr FireRow Fire_Rows[Woodcutting_Row_Count] = {
    {No_Lowest, 1, 5}, {5, 6, 10},   {10, 11, 15}, {15, 16, 20}, {20, 21, 25},
    {25, 26, 30},      {30, 31, 35}, {35, 36, 40}, {40, 41, 45}, {45, 46, 50},
    {55, 51, 55},      {65, 56, 60}, {75, 61, 65}, {85, 66, 70},
};

// Where the fire goes, by the answer 1 left, 2 up, 3 right, 4 down.
constexpr int Step_X[] = {-1, 0, 1, 0};
constexpr int Step_Y[] = {0, -1, 0, 1};

bool is_open(int row) {
  const FireRow& fire = Fire_Rows[row];
  return G.Carried[Woodcutting_Rows[row].item] != 0 && G.Firemaking_Level >= fire.lowest_level &&
         G.Level_Sel >= fire.first_area && G.Level_Sel <= fire.last_area;
}

bool is_blank(int x, int y) {
  return on_map(x, y) && G.Map[y][x] == ' ';
}

}  // namespace

void Tab_Action() {
  print("What would you like to do?\nLight a fire?\n1 yes, 2 no\n");
  G.choice = said::read_int(said::Yes_Or_No);
  if (G.choice != 1) return;

  print("\n\nWhat type of wood would you like to burn? ");
  console::Offer logs = console::Offer::answers({});
  for (int row = 0; row < Woodcutting_Row_Count; ++row) {
    if (!is_open(row)) continue;
    if (row == 0) print("\n");  // only the first log starts a line
    print(Woodcutting_Rows[row].label);
    logs.add(Woodcutting_Rows[row].choice);
  }
  print("Any key to cut nothing\n");
  G.choice = said::read_int(logs);
  int log = -1;
  for (int row = 0; row < Woodcutting_Row_Count; ++row)
    if (Woodcutting_Rows[row].choice == G.choice && is_open(row)) log = row;
  if (log < 0) return;

  print("Where would you like to start your fire?\n 1 left, 2 up, 3 right, 4 down\n");
  G.choice = said::read_int(console::Offer::answers({1, 2, 3, 4}));
  if (G.choice >= 1 && G.choice <= 4) {
    int fire_x = G.x + Step_X[G.choice - 1], fire_y = G.y + Step_Y[G.choice - 1];
    if (is_blank(fire_x, fire_y)) {
      G.Map[fire_y][fire_x] = 'F';
      add_to(G.Carried[Woodcutting_Rows[log].item], -1);
      add_to(G.free_spaces, 1);  // the burned log frees its space
      Add_Experience(G.Firemaking_Level, G.Firemaking_Skill, G.Firemaking_Level_Needs, 1);
      return;
    }
  }
  print("You cannot light a fire here.");
  console::pause(1);
}
