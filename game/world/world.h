// The world: the 70 areas drawn from 17 templates, area changes, and the tile routines of
// doors, tools lying on the ground and the speaking characters.
#pragma once

#include "game/state/state.h"

constexpr int Area_Count = 70;
constexpr int Template_Count = 17;

using AreaMap = char[Map_Size][Map_Size];

// Template 0 to 16, built once from the drawings.
const AreaMap& area_template(int number);
// The template that area `area` is drawn from now (the tool areas depend on their tool flag),
// or -1 for a number outside 1 to 70.
int template_of_area(int area);

// Loads area Level_Sel into Map; an area number outside 1 to 70 loads nothing.
void Level_Select();
// Walking onto a passage: area Level_Sel + step, entered at column 1, row 1.
void change_area(int step);

// A cell of the map: its column and row.
struct Position {
  int x, y;
};

// True for a cell inside the map.
constexpr bool on_map(int x, int y) {
  return x >= 0 && x < Map_Size && y >= 0 && y < Map_Size;
}
// The cell `steps` cells away in the direction of the arrow key being handled (Move_X, Move_Y);
// false when no arrow is being handled or the cell is off the map.
bool cell_ahead(int steps, int& x, int& y);
// The player's one way of moving: the cell left becomes floor, the cell landed on the player.
void move_player_to(int x, int y);

void Door_Action();
void Take_Pickaxe();
void Take_Axe();
void Take_Fishingpole();
void World1_NPC();
void World4_NPC();
