// Inside the console: what the core's units share, and what the tests' seam reaches.
#pragma once

namespace screen {
class Grid;
}  // namespace screen

namespace console {

// Whether the full screen draws in colour: on a terminal that shows colours, unless NO_COLOR (null
// when unset) is set and not empty.
bool colour_wanted(const char* no_color, bool terminal_colours);

// Forgets everything, as at the program's start: for a test that begins.
void reset_core();
// The grid the window shows: the last one drawn.
const screen::Grid& shown_grid();

}  // namespace console
