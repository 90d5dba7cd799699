// The full screen on a Windows console, as the console's own cells: each grid cell becomes one
// console cell (a UTF-16 character and an attribute), and only the rectangle of cells that
// changed is written. No Windows header here, so that the tests check these on every platform.
#pragma once

#include <cstdint>

#include "screen/grid.h"

namespace console::windows {

// The console's attribute bits (wincon.h).
enum Attribute : std::uint16_t {
  Foreground_Blue = 0x0001,
  Foreground_Green = 0x0002,
  Foreground_Red = 0x0004,
  Foreground_Intensity = 0x0008,
  Foreground_Bits = 0x000f,
  Leading_Byte = 0x0100,   // the left half of a double-width character
  Trailing_Byte = 0x0200,  // its right half
};

// How cells are coloured: the attribute the console had when the game began (its own foreground
// and background), and whether the grid's colours show at all (not when NO_COLOR is set).
struct Palette {
  std::uint16_t normal = Foreground_Red | Foreground_Green | Foreground_Blue;
  bool colour = true;
};

// The colours a console shows: its 16, from its colour table (COLORREF values, 0x00BBGGRR, in
// the console's order of attributes), standing on the background that `attributes` name. A table
// of one colour alone tells nothing: Windows' classic table stands for it.
screen::TerminalColours console_colours(const std::uint32_t (&table)[16], std::uint16_t attributes);

// The attribute of a cell of `colour`: the colour's foreground over the console's own
// background; the console's own attribute for Default and whenever colours are off.
std::uint16_t attribute(screen::Colour colour, const Palette& palette);

struct ConsoleCell {
  char16_t character = u' ';
  std::uint16_t attributes = 0;
};

// The console cell that shows the grid's cell at (row, column). A double-width character takes
// both of its cells, each holding the character, marked Leading_Byte and Trailing_Byte, as the
// console itself reports such a character. A character beyond UTF-16's single units cannot stand
// in a console cell: U+FFFD takes its place (and a blank its right half).
ConsoleCell console_cell(const screen::Grid& grid, int row, int column, const Palette& palette);

// Cells from (top, left) to (bottom, right), both corners included, as the console's own
// rectangles are; empty when bottom < top.
struct Rect {
  int top = 0, left = 0, bottom = -1, right = -1;

  bool empty() const { return bottom < top || right < left; }
  int columns() const { return right - left + 1; }
  int rows() const { return bottom - top + 1; }
  bool operator==(const Rect& other) const {
    return top == other.top && left == other.left && bottom == other.bottom && right == other.right;
  }
};

// The smallest rectangle holding every cell of `after` that differs from `before`, widened so
// that no double-width character is cut in half; the whole grid when `before` is null or of
// another size.
Rect changed_rect(const screen::Grid& after, const screen::Grid* before);

}  // namespace console::windows
