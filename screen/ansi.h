// A terminal's escape sequences: the writer of a grid's changed cells, and the few sequences the
// console sends besides. Portable: cells in, bytes out.
#pragma once

#include <string>
#include <string_view>

#include "screen/colour.h"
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

// Asks the terminal for its background colour (OSC 11), then for its attributes (DA1), which
// nearly every terminal answers: that reply ends the wait for the first, which a terminal that
// does not know OSC 11 never sends.
constexpr std::string_view Ask_Background = "\x1b]11;?\x1b\\\x1b[c";

// The colour of a reply to OSC 11, told by what stands between its ESC ] and its end ("11;" and a
// colour as X11 writes it: rgb:R/G/B of 1 to 4 hex digits each, or # and 3, 6, 9 or 12 of them);
// false for anything else.
bool background_reply(std::string_view body, Rgb& colour);

// A reply of the terminal's at the start of `bytes`, which begin with ESC.
struct Reply {
  enum Kind {
    None,        // no reply: a key, say
    Unfinished,  // the start of one: its end has not come yet
    Background,  // OSC 11's, with its colour
    Attributes,  // DA1's: ESC [ ? parameters c
    Other,       // another of the form ESC ] ... BEL or ESC \ (an OSC 11 without a colour read)
  };
  Kind kind = None;
  std::size_t size = 0;  // its bytes, ends included
  Rgb colour;            // Background's
};
Reply read_reply(std::string_view bytes);

// One drawing as a terminal gets it in one write: `out` replaced by encode's bytes between the
// synchronized-output brackets.
void encode_drawing(const Grid& after, const Grid* before, bool colour, std::string& out);

}  // namespace screen::ansi
