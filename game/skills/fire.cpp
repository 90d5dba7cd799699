#include <string_view>

#include "console/console.h"
#include "game/skills/skills.h"
#include "game/skills/tables.h"
#include "game/state/said.h"
#include "game/state/state.h"
#include "game/world/world.h"

using said::print;

namespace {

// One row per fish, in the order of the fishing rows, whose labels and raw counters these rows
// use. Every fish but the Minnow cooks only at exactly its own Cooking level.
struct CookingRow {
  ItemKind cooked;
  int level;  // No_Lowest: any level
  int experience;
  std::string_view message;
};

constexpr CookingRow Cooking_Rows[Fishing_Row_Count] = {
    {Cooked_Minnow, No_Lowest, 1, "You cook a Minnow."},
    {Cooked_Sardine, 5, 2, "You cook a Sardine."},
    {Cooked_Herring, 10, 3, "You cook a Herring."},
    {Cooked_Anchovies, 15, 4, "You cook a Anchovies."},
    {Cooked_Trout, 20, 5, "You cook a Trout."},
    {Cooked_Pike, 25, 6, "You cook a Pike."},
    {Cooked_Salmon, 30, 7, "You cook a Salmon."},
    {Cooked_Tuna, 35, 8, "You cook a Tuna."},
    {Cooked_Lobster, 40, 9, "You cook a Lobster."},
    {Cooked_Bass, 45, 10, "You cook a Bass."},
    {Cooked_Swordfish, 50, 11, "You cook a Swordfish."},
    {Cooked_Eel, 55, 12, "You cook a Eel."},
    {Cooked_Monk_Fish, 65, 13, "You cook a Monk Fish."},
    {Cooked_Sturgeon, 70, 14, "You cook a Sturgeon."},
    {Cooked_Shark, 75, 15, "You cook a Shark."},
    {Cooked_Sea_Turtle, 80, 16, "You cook a Sea Turtle."},
    {Cooked_Manta_Ray, 85, 17, "You cook a Manta Ray."},
};

bool is_open(int row) {
  int level = Cooking_Rows[row].level;
  return G.Carried[Fishing_Rows[row].item] != 0 && (level == No_Lowest || G.Cooking_Level == level);
}

// The player steps onto the fire's own cell: the one the arrow being handled points at, even
// when an earlier arrow of the same pass set another direction flag.
void put_out() {
  int fire_x, fire_y;
  if (cell_ahead(1, fire_x, fire_y) && G.Map[fire_y][fire_x] == 'F') move_player_to(fire_x, fire_y);
}

void cook() {
  print("What type of fish would you like to cook?\n");
  console::Offer menu = console::Offer::answers({});
  for (int row = 0; row < Fishing_Row_Count; ++row) {
    if (!is_open(row)) continue;
    print(Fishing_Rows[row].label);
    menu.add(Fishing_Rows[row].choice);
  }
  print("Press any key to cook nothing.\n");
  G.choice = said::read_int(menu);
  for (int row = 0; row < Fishing_Row_Count; ++row) {
    if (Fishing_Rows[row].choice != G.choice || !is_open(row)) continue;
    const CookingRow& cooking = Cooking_Rows[row];
    console::pause(3);
    print(cooking.message);
    add_to(G.Carried[Fishing_Rows[row].item], -1);
    add_to(G.Carried[cooking.cooked], 1);
    console::pause(1);
    Add_Experience(G.Cooking_Level, G.Cooking_Skill, G.Cooking_Level_Needs, cooking.experience);
    return;
  }
}

}  // namespace

void Fire_Action() {
  print("Would you like to do with the fire? \n1 extinguish, 2 cook, 3 walk, 4 nothing\n");
  G.choice = said::read_int(console::Offer::answers({1, 2, 3, 4}));
  switch (G.choice) {
    case 1:
      put_out();
      break;
    case 2:
      cook();
      break;
    case 3:
      print("You have been burned.");
      G.choice = said::read_any_key();  // holds the message until the player goes on
      break;
    default:
      break;
  }
}
