// The game on a terminal window: pure functions from what the game shows and the window's size to
// the window's cells. Nothing here allocates: they run on every drawing.
#pragma once

#include <string_view>

#include "game/view/frame.h"
#include "screen/grid.h"

namespace view {

// The main loop's frame with the dialogue printed after it, on `grid` (already of the window's
// size). The map keeps the @ in view; the name, the health, each panel's lines and the end of the
// dialogue follow as the window allows. `answering`: an answer is being typed at the dialogue's
// end, and the cursor stands after it.
void lay_out_frame(const Frame& frame, std::string_view dialogue, bool answering,
                   screen::Grid& grid);

// A page of plain text (a menu, a dialogue after the screen was cleared): its end stays in view.
void lay_out_page(std::string_view text, bool answering, screen::Grid& grid);

// The colour a map tile is drawn in.
screen::Colour tile_colour(char tile);

// The line naming the keys, as much of it as `columns` columns hold.
std::string_view key_help(int columns);

}  // namespace view
