// Travel: the arrow keys that walk the player to the way on or back, or to a cell of the map,
// worked out from the area's cells alone. Each step is one arrow key, handled by the main loop as
// a pressed one is, so no rule of the game is bypassed.
#pragma once

#include <optional>

#include "game/world/directions.h"
#include "game/world/tiles.h"
#include "game/world/world.h"

namespace travel {

// The first arrow key of a shortest route and how many presses the whole route takes, that one
// included. The press made when `steps` is 1 is the last: the step into the goal. With `steps`
// 0 the player stands on the goal and nothing is pressed.
//
// The main loop asks again before every press rather than keeping a route: a press can change the
// map (an answer to a question, a fire put out) or the area, and a route worked out from the map
// as it stands can never walk into what changed. A search over one area costs microseconds.
struct Leg {
  Direction step;
  int steps;
};

// The route walks over open ground, and through doors up or down where the door's far side is
// open ground, and never into anything else before its last step. No route: nothing.

// Toward the nearest passage of the kind `passage` (the way on or back), ending with the step
// into it; one that cannot be reached is passed over.
std::optional<Leg> toward_nearest(const AreaMap& cells, Position player, tiles::Walk passage);

// Toward the cell `goal`: onto it when it is open ground; else next to it and then into it, when
// it is a tile that acts when walked against (a door only up or down, through it). A wall, a mark
// or a cell off the map: no route.
std::optional<Leg> toward_cell(const AreaMap& cells, Position player, Position goal);

}  // namespace travel
