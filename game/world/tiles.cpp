// Doors, tools lying on the ground and the speaking characters.
#include <iterator>

#include "console/console.h"
#include "game/state/said.h"
#include "game/state/state.h"
#include "game/world/world.h"

using said::print;

namespace {

// Moves the player `steps` cells the way of the arrow key being handled; with no arrow being
// handled nothing moves. The cell landed on is overwritten with the player.
void step_player(int steps) {
  int to_x, to_y;
  if (cell_ahead(steps, to_x, to_y)) move_player_to(to_x, to_y);
}

struct Tool {
  const char* question;
  int GameState::*flag;
};

constexpr Tool Pickaxe = {"Would you like to take the pick axe? ", &GameState::pickaxe_answer};
constexpr Tool Axe = {"Would you like to take the axe? ", &GameState::axe_answer};
constexpr Tool Fishing_Pole = {"Would you like to take the fishing pole? ",
                               &GameState::fishing_pole_answer};

// The flag keeps whatever was typed; only 1 takes the tool, by stepping onto it.
void offer_tool(const Tool& tool) {
  print(tool.question, "\n1 yes, 2 no\n");
  G.*tool.flag = said::read_int(said::Yes_Or_No);
  if (G.*tool.flag == 1) step_player(1);
}

bool player_on(const Position* cells, int count) {
  for (int i = 0; i < count; ++i)
    if (G.x == cells[i].x && G.y == cells[i].y) return true;
  return false;
}

// The shopkeeper of area 1 is reached from his left, from below and from his right.
constexpr Position Shopkeeper_Neighbours[] = {{31, 9}, {32, 10}, {33, 9}};

constexpr const char* Shop_List[] = {
    "1, Rusty Sword = 25 gp",
    "2, Rusty Axe = 25 gp",
    "3, Rusty Dagger = 25 gp",
    "4, Rusty Shield = 25 gp",
    "5, Cracked Wooden Air Staff = 25 gp",
};

// The two characters of area 4, each with the cells from which it is spoken to.
struct Speaker {
  const char* words;
  Position cells[4];
  int cell_count;
};

constexpr Speaker Area4_Speakers[] = {
    {"Hi!", {{31, 7}}, 1},
    {"Do you think you could possibly do something for me?",
     {{37, 16}, {39, 16}, {38, 17}, {38, 15}},
     4},
};

}  // namespace

bool cell_ahead(int steps, int& x, int& y) {
  if (G.Move_X == 0 && G.Move_Y == 0) return false;
  x = G.x + G.Move_X * steps;
  y = G.y + G.Move_Y * steps;
  return on_map(x, y);
}

void move_player_to(int x, int y) {
  G.Map[G.y][G.x] = ' ';
  G.x = x;
  G.y = y;
  G.Map[G.y][G.x] = '@';
}

void Door_Action() {
  step_player(2);
}

void Take_Pickaxe() {
  offer_tool(Pickaxe);
}
void Take_Axe() {
  offer_tool(Axe);
}
void Take_Fishingpole() {
  offer_tool(Fishing_Pole);
}

void World1_NPC() {
  if (!player_on(Shopkeeper_Neighbours, static_cast<int>(std::size(Shopkeeper_Neighbours)))) return;
  print(
      "\n\nHi there! Care to buy anything?\n"
      "I haven't got much but I have a few cheap weapons to get you started.\n"
      "1 = Shop, 2 = leave");
  G.choice = said::read_int(console::Offer::answers({1, 2}));
  if (G.choice != 1) return;
  said::clear_screen();
  print("What would you like to purchase?\n\n");
  for (const char* line : Shop_List) print(line, "\n");
  G.choice = said::read_int(console::Offer::answers({1, 2, 3, 4, 5}));  // nothing to sell yet
}

void World4_NPC() {
  for (const Speaker& speaker : Area4_Speakers) {
    if (!player_on(speaker.cells, speaker.cell_count)) continue;
    print("\n\n", speaker.words, "\nPress any key to continue... ");
    G.choice = said::read_any_key();
    return;
  }
}
