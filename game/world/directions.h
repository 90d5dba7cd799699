// The four ways the player walks, in one table: each one's step on the map and the location
// panel's flag for the way last walked. The arrow keys walk them, and travel's search tries them
// in the table's order, which decides between routes of equal length: that order is part of
// every route a player sees.
#pragma once

#include "game/state/state.h"

enum class Direction : unsigned char { Up, Down, Left, Right };

struct Way {
  Direction direction;
  int step_x, step_y;
  int GameState::*flag;
};

constexpr Way Directions[] = {
    {Direction::Up, 0, -1, &GameState::Up},
    {Direction::Down, 0, 1, &GameState::Down},
    {Direction::Left, -1, 0, &GameState::Left},
    {Direction::Right, 1, 0, &GameState::Right},
};

constexpr const Way& way_of(Direction direction) {
  for (const Way& way : Directions)
    if (way.direction == direction) return way;
  return Directions[0];
}
