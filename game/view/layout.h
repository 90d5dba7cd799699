// The game on a terminal window: pure functions from what the game shows and the window's size to
// the window's cells, the views the game hands the console. Nothing here allocates: they run on
// every drawing.
#pragma once

#include <optional>
#include <string_view>

#include "console/console.h"
#include "game/view/frame.h"
#include "screen/grid.h"

namespace view {

// The main loop's frame with the dialogue printed after it, on `grid` (already of the window's
// size). The map keeps the @ in view; the name, the health, each panel's lines and the end of the
// dialogue follow as the window allows. While an answer is typed at the dialogue's end, the
// cursor stands after it.
void lay_out_frame(const Frame& frame, const console::Page& dialogue, screen::Grid& grid);

// A cell of the map: its row and column.
struct MapCell {
  int row, column;
};

// The cell of the map that lay_out_frame shows at the window cell (`column`, `row`), counted from
// 0, in a window of `columns` by `rows`; none where no map cell is shown.
std::optional<MapCell> map_cell_at(const Frame& frame, const console::Page& dialogue, int columns,
                                   int rows, int column, int row);

// A page of plain text (a menu, a dialogue after the screen was cleared): its end stays in view.
void lay_out_page(const console::Page& page, screen::Grid& grid);

}  // namespace view
