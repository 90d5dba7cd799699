// Inside the console: a grid as a terminal's escape sequences, for the backends that draw on a
// terminal (POSIX, the browser's terminal, memory). Portable: cells in, bytes out.
#pragma once

#include <string>
#include <string_view>

#include "console/grid.h"

namespace console::ansi {

// Appends to `out` what turns a window showing `before` into one showing `after`: cursor moves
// and the cells that changed (in colour when `colour`), then the cursor's place and look. A null
// `before` (or one of another size) clears the window and draws every cell. Leaves the terminal's
// colour as it found it. Allocates nothing once `out` has grown to a drawing's size.
void encode(const Grid& after, const Grid* before, bool colour, std::string& out);

// Terminals that know these paint what stands between them at once.
constexpr std::string_view Sync_Begin = "\x1b[?2026h";
constexpr std::string_view Sync_End = "\x1b[?2026l";

// One drawing as a terminal gets it in one write: `out` replaced by encode's bytes between the
// synchronized-output brackets.
void encode_drawing(const Grid& after, const Grid* before, bool colour, std::string& out);

// Whether a terminal gets colour, from the NO_COLOR and TERM variables (null when unset): not
// when NO_COLOR is set and not empty; else when the terminal has 8 colours or more. `colours` is
// what its description tells (0 for none), or -1 without a description: then every terminal has
// them but a dumb one and those whose names tell a monochrome one (*-mono, *-m, vt1*, vt2*).
bool colour_wanted(const char* no_color, const char* term, int colours);

}  // namespace console::ansi
