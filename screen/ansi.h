// A terminal's escape sequences: the writer of a grid's changed cells, and the few sequences the
// console sends besides. Portable: cells in, bytes out.
#pragma once

#include <string>
#include <string_view>

#include "screen/grid.h"

namespace screen::ansi {

// Appends to `out` what turns a window showing `before` into one showing `after`: cursor moves
// and the cells that changed (in colour when `colour`), then the cursor's place and look. A null
// `before` (or one of another size) clears the window and draws every cell. Leaves the terminal's
// colour as it found it. Allocates nothing once `out` has grown to a drawing's size.
void encode(const Grid& after, const Grid* before, bool colour, std::string& out);

// Clears the window, the cursor at its top left.
constexpr std::string_view Clear_Window = "\x1b[H\x1b[2J";
// Clears the lines scrolled off the window too: after Clear_Window, the byte protocol's clear.
constexpr std::string_view Clear_Scrollback = "\x1b[3J";

// Terminals that know these paint what stands between them at once.
constexpr std::string_view Sync_Begin = "\x1b[?2026h";
constexpr std::string_view Sync_End = "\x1b[?2026l";

// The alternate screen, and back to the terminal's own with the cursor shown (a drawing may hide
// it); with the mouse, its clicks and wheel reported in the SGR form while the screen is shown.
// Every enter and leave of the full screen sends one of these pairs, whatever the path.
struct ScreenSequences {
  std::string_view enter, leave;
};
constexpr ScreenSequences Screen = {"\x1b[?1049h", "\x1b[?25h\x1b[?1049l"};
constexpr ScreenSequences Screen_With_Mouse = {"\x1b[?1049h\x1b[?1000h\x1b[?1006h",
                                               "\x1b[?1006l\x1b[?1000l\x1b[?25h\x1b[?1049l"};
constexpr const ScreenSequences& screen_sequences(bool mouse) {
  return mouse ? Screen_With_Mouse : Screen;
}

// One drawing as a terminal gets it in one write: `out` replaced by encode's bytes between the
// synchronized-output brackets.
void encode_drawing(const Grid& after, const Grid* before, bool colour, std::string& out);

}  // namespace screen::ansi
