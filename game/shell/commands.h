// What the player asks of the main loop, whatever key gave it: the game's commands, and the one
// table of the keys that give them.
#pragma once

#include <optional>

#include "console/console.h"
#include "game/world/directions.h"

enum class Command : unsigned char {
  None,  // a key that does nothing here
  Up,
  Down,
  Right,
  Left,
  Items,     // show or hide the items panel
  Skills,    // the skills panel
  Location,  // the location panel
  Actions,   // the action menu
  Leave,     // the dialogue that saves and quits
  // The comforts of a full screen.
  Way_On,    // travel to the nearest way on, and through it
  Way_Back,  // the same to the nearest way back
  Walk_To,   // travel to the clicked cell
  Help,      // the help page
  History,   // what the game has said
};

// The command a key gives in the main loop. The comforts come only on a full screen: a pipe's
// keys never change.
Command command_for(console::Key key, bool full_screen);

// The way a walking command walks; none for the others.
std::optional<Direction> direction_of(Command command);
