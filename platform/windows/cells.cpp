/*
 * Converts the screen grid into what a Windows console shows, with no Windows header needed.
 * console_colours reads the console's 16-entry colour table, and the background and foreground of
 * its attribute, into terminal colours. attribute and console_cell turn each grid cell into a
 * UTF-16 unit and attribute bits, splitting a double-width character into a leading and a trailing
 * half. changed_rect compares two grids so only the smallest rectangle of differing cells is
 * redrawn.
 */
#include "platform/windows/cells.h"

namespace console::windows {
namespace {

// The console's foreground bits of each of the 16 standard colours, in their terminal order.
constexpr std::uint16_t Foreground[] = {
    0,
    Foreground_Red,
    Foreground_Green,
    Foreground_Red | Foreground_Green,
    Foreground_Blue,
    Foreground_Red | Foreground_Blue,
    Foreground_Green | Foreground_Blue,
    Foreground_Red | Foreground_Green | Foreground_Blue,
    Foreground_Intensity,
    Foreground_Intensity | Foreground_Red,
    Foreground_Intensity | Foreground_Green,
    Foreground_Intensity | Foreground_Red | Foreground_Green,
    Foreground_Intensity | Foreground_Blue,
    Foreground_Intensity | Foreground_Red | Foreground_Blue,
    Foreground_Intensity | Foreground_Green | Foreground_Blue,
    Foreground_Intensity | Foreground_Red | Foreground_Green | Foreground_Blue,
};

// Windows' classic colour table (COLORREF, 0x00BBGGRR, in the console's order of attributes).
constexpr std::uint32_t Classic_Table[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xc0c0c0,
    0x808080, 0xff0000, 0x00ff00, 0xffff00, 0x0000ff, 0xff00ff, 0x00ffff, 0xffffff,
};

// Whether a character fits in one UTF-16 unit.
bool single_unit(char32_t c) {
  // Excludes the surrogate range as well as anything above U+FFFF.
  return c < 0x10000 && (c < 0xd800 || c > 0xdfff);
}

}  // namespace

screen::TerminalColours console_colours(const std::uint32_t (&table)[16],
                                        std::uint16_t attributes) {
  // A table of one colour tells none (wine's console gives zeros): every colour would vanish.
  bool told = false;
  // A table whose entries all equal the first, such as all zeros, is replaced by Classic_Table.
  for (std::uint32_t entry : table) told = told || entry != table[0];
  const std::uint32_t(&shown)[16] = told ? table : Classic_Table;
  auto value = [&](int index) {
    std::uint32_t bgr = shown[index];
    // Bytes are taken lowest first: 0x800000 gives 0x00, 0x00, 0x80.
    return screen::Rgb{static_cast<std::uint8_t>(bgr), static_cast<std::uint8_t>(bgr >> 8),
                       static_cast<std::uint8_t>(bgr >> 16)};
  };
  screen::TerminalColours colours;
  colours.depth = screen::Depth::Colours_16;
  // Terminal index n reads the table at its console index: n=1, red, reads entry Foreground_Red =
  // 4.
  for (int n = 0; n < 16; ++n) colours.standard[static_cast<std::size_t>(n)] = value(Foreground[n]);
  // Bits 4 to 7 are the background index: attributes 0x1F give index 1.
  colours.background = value((attributes >> 4) & 0xf);
  for (int n = 0; n < 16; ++n)
    if (Foreground[n] == (attributes & 0xf)) colours.own = n;
  return colours;
}

std::uint16_t attribute(screen::Colour colour, const Palette& palette) {
  // Half-width marks are cleared here; only console_cell adds them, per cell.
  std::uint16_t normal = palette.normal & ~(Leading_Byte | Trailing_Byte);
  // A console has the 16 colours alone: no other is ever chosen for it.
  if (!palette.colour || colour.kind() != screen::Colour::Numbered || colour.number() >= 16)
    return normal;
  // Background bits stay and the foreground is swapped: normal 0x17 with colour 1 gives 0x14.
  return static_cast<std::uint16_t>((normal & ~Foreground_Bits) | Foreground[colour.number()]);
}

ConsoleCell console_cell(const screen::Grid& grid, int row, int column, const Palette& palette) {
  const screen::Cell& cell = grid.at(row, column);
  std::uint16_t attributes = attribute(cell.colour, palette);
  if (cell.glyph == screen::Wide_Tail) {
    // A tail in column 0 has no left half, so it shows a blank.
    char32_t lead = column > 0 ? grid.at(row, column - 1).glyph : screen::Wide_Tail;
    if (lead == screen::Wide_Tail || !single_unit(lead)) return {u' ', attributes};
    return {static_cast<char16_t>(lead), static_cast<std::uint16_t>(attributes | Trailing_Byte)};
  }
  // A character outside one UTF-16 unit is shown as U+FFFD; its tail cell becomes a blank.
  if (!single_unit(cell.glyph)) return {u'\ufffd', attributes};
  bool wide = column + 1 < grid.columns() && grid.at(row, column + 1).glyph == screen::Wide_Tail;
  if (wide) attributes |= Leading_Byte;
  return {static_cast<char16_t>(cell.glyph), attributes};
}

Rect changed_rect(const screen::Grid& after, const screen::Grid* before) {
  if (after.columns() == 0 || after.rows() == 0) return {};
  if (!before || before->columns() != after.columns() || before->rows() != after.rows())
    return {0, 0, after.rows() - 1, after.columns() - 1};
  Rect changed;
  // Left starts past the last column and right at -1, so the first differing cell sets both.
  changed.left = after.columns();
  for (int r = 0; r < after.rows(); ++r)
    for (int c = 0; c < after.columns(); ++c) {
      if (after.at(r, c) == before->at(r, c)) continue;
      // Still empty means this is the first difference, which fixes top.
      if (changed.empty()) changed.top = r;
      changed.bottom = r;
      if (c < changed.left) changed.left = c;
      if (c > changed.right) changed.right = c;
    }
  if (changed.empty()) return {};
  // A double-width character is written whole: its two cells stand or go together.
  auto tail = [&](int r, int c) {
    // Either grid counts, so a wide character that vanished is overwritten whole as well.
    return after.at(r, c).glyph == screen::Wide_Tail || before->at(r, c).glyph == screen::Wide_Tail;
  };
  bool widen_left = false, widen_right = false;
  for (int r = changed.top; r <= changed.bottom; ++r) {
    // A tail at the left edge means its left half lies one column further left; a tail just past
    // the right edge is that character's own right half.
    widen_left = widen_left || (changed.left > 0 && tail(r, changed.left));
    widen_right =
        widen_right || (changed.right + 1 < after.columns() && tail(r, changed.right + 1));
  }
  if (widen_left) --changed.left;
  if (widen_right) ++changed.right;
  return changed;
}

}  // namespace console::windows
