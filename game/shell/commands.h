// What the player asks of the main loop, whatever key gave it: the game's commands, and the one
// table of the keys that give them.
#pragma once

#include "console/console.h"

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
};

// The command a key gives in the main loop.
Command command_for(console::Key key);
